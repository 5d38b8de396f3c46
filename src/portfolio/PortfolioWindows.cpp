/*
 * Ties names to factories that build the portfolio windows, and one name to a check that runs
 * without a window. Registering builds nothing: app and parent arrive only when a factory is
 * called.
 */
#include "PortfolioWindows.h"
#include "PFCopyWindow.h"
#include "PFFilesWindow.h"
#include "PFSelWindow.h"
#include "SpLossDialog.h"
#include "VersionCheck.h"
#include "shell/WindowRegistry.h"

namespace vemo {

void registerPortfolioWindows(WindowRegistry& registry)
{
    // The stated return type makes the factory give a QWidget*; left out, it would be PFSel*.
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
}

} // namespace vemo
