#include "portfolio/ui/PortfolioWindows.h"
#include "portfolio/ui/PFCopyWindow.h"
#include "portfolio/ui/PFFilesWindow.h"
#include "portfolio/ui/PFSelWindow.h"
#include "portfolio/ui/SpLossDialog.h"
#include "portfolio/Sorts.h"
#include "portfolio/StopLoss.h"
#include "portfolio/VersionCheck.h"
#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/WindowNames.h"
#include "widgets/WindowRegistry.h"

namespace vemo {

void registerPortfolioWindows(WindowRegistry& registry)
{
    using Menus = WindowTraits::Menus;
    registry.registerWindow(Win::PFSel, [](App& app, QWidget* parent) -> QWidget* {
        return new PFSel(app, parent);
    }, {.help = 210, .menus = Menus::Blocked});
    registry.registerWindow(Win::PFCopy, [](App& app, QWidget* parent) -> QWidget* {
        return new PFCopy(app, parent);
    }, {.help = 250, .menus = Menus::Blocked, .actForm = true});
    registry.registerWindow(Win::PFFiles, [](App& app, QWidget* parent) -> QWidget* {
        return new PFFiles(app, parent);
    }, {.actForm = true});
    registry.registerWindow(Win::SpLoss, [](App& app, QWidget* parent) -> QWidget* {
        // A register that cannot be read shows no stop percentage as the stored one: told.
        FileError unread;
        const QString stored = StopLossText(app, &unread);
        if (unread) {
            TellStopLossUnread(app, unread, false);
            return nullptr;
        }
        return new SpLoss(app, stored, parent);
    }, {.help = 99, .actForm = true});
    registry.registerProcedure(Win::CheckPortfolioFiles, [](App& app) { CheckPortfolioFiles(app); });

    // Each reports its own failure; the command that runs them tells whether all were done.
    registry.registerCheckedProcedure(Win::SortEquities, [](App& app) { return !SortEquities(app); });
    registry.registerCheckedProcedure(Win::SortDividends, [](App& app) { return !SortDividends(app); });
    registry.registerCheckedProcedure(Win::SortOptions, [](App& app) { return !SortOptions(app); });
    registry.registerCheckedProcedure(Win::SortDeposits, [](App& app) { return !SortDeposits(app); });
    registry.registerCheckedProcedure(Win::SortProperty, [](App& app) { return !SortProperty(app); });
    registry.registerProcedure(Win::SortAsxCodes, [](App& app) { SortAsxCodes(app); });
    // Run by name there is no caller's handler to take the error, so it is reported here.
    registry.registerProcedure(Win::SortMiscCodes, [](App& app) {
        if (FileError e = SortMiscCodes(app); e && app.prompter)
            ShowFileError(*app.prompter, e);
    });
}

} // namespace vemo
