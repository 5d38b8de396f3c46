#include "portfolio/ui/PortfolioWindows.h"
#include "portfolio/ui/PFCopyWindow.h"
#include "portfolio/ui/PFFilesWindow.h"
#include "portfolio/ui/PFSelWindow.h"
#include "portfolio/ui/SpLossDialog.h"
#include "portfolio/Sorts.h"
#include "portfolio/VersionCheck.h"
#include "core/App.h"
#include "core/FileHelpers.h"
#include "widgets/WindowRegistry.h"

namespace vemo {

void registerPortfolioWindows(WindowRegistry& registry)
{
    registry.registerWindow(QStringLiteral("PFSel"), [](App& app, QWidget* parent) -> QWidget* {
        return new PFSel(app, parent);
    });
    registry.registerWindow(QStringLiteral("PFCopy"), [](App& app, QWidget* parent) -> QWidget* {
        return new PFCopy(app, parent);
    });
    registry.registerWindow(QStringLiteral("PFFiles"), [](App& app, QWidget* parent) -> QWidget* {
        return new PFFiles(app, parent);
    });
    registry.registerWindow(QStringLiteral("SpLoss"), [](App& app, QWidget* parent) -> QWidget* {
        return new SpLoss(app, parent);
    });
    registry.registerProcedure(QStringLiteral("CheckPortfolioFiles"),
                               [](App& app) { CheckPortfolioFiles(app); });

    registry.registerProcedure(QStringLiteral("SortEquities"), [](App& app) { SortEquities(app); });
    registry.registerProcedure(QStringLiteral("SortDividends"), [](App& app) { SortDividends(app); });
    registry.registerProcedure(QStringLiteral("SortOptions"), [](App& app) { SortOptions(app); });
    registry.registerProcedure(QStringLiteral("SortDeposits"), [](App& app) { SortDeposits(app); });
    registry.registerProcedure(QStringLiteral("SortProperty"), [](App& app) { SortProperty(app); });
    registry.registerProcedure(QStringLiteral("SortAsxCodes"), [](App& app) { SortAsxCodes(app); });
    // Run by name there is no caller's handler to take the error, so it is reported here.
    registry.registerProcedure(QStringLiteral("SortMiscCodes"), [](App& app) {
        if (FileError e = SortMiscCodes(app); e && app.prompter)
            ShowFileError(*app.prompter, e);
    });
}

} // namespace vemo
