/*
 * Ties the names of the entry windows, dialogs and procedures to the code behind them, so that the
 * registry can start them by name. Windows come with a factory, dialogs with their traits alone,
 * procedures with a function to run.
 */
#include "entry/ui/EntryWindows.h"
#include "entry/ui/DivHeadsDialog.h"
#include "entry/ui/PFDataWindow.h"
#include "entry/EarlierDeposits.h"
#include "core/FileHelpers.h"
#include "core/WindowNames.h"
#include "widgets/WindowRegistry.h"

namespace vemo {

void registerEntryWindows(WindowRegistry& registry)
{
    using Menus = WindowTraits::Menus;
    // The factory returns a bare pointer; the parent passed to the constructor owns the window.
    registry.registerWindow(Win::PFData, [](App& app, QWidget* parent) -> QWidget* {
        return new PFData(app, parent);
    }, {.help = 310, .menus = Menus::Blocked, .actForm = true});
    registry.registerWindow(Win::DivHeads, [](App& app, QWidget* parent) -> QWidget* {
        return new DivHeads(app, parent);
    }, {.help = 240, .actForm = true});
    // Built and run by the entry window, which reads their results.
    registry.registerDialog(Win::InstType, {});
    registry.registerDialog(Win::InstList, {});
    registry.registerDialog(Win::BuyList, {.help = 313});
    // These procedures take only the App and hand no window back to the registry.
    registry.registerProcedure(Win::CheckEarlierDeposits, [](App& app) { OfferToTurnEarlierDepositPostings(app); });
    registry.registerProcedure(Win::KeepEarlierDepositTies, [](App& app) { SaveFoldedLedger(app); });
    registry.registerProcedure(Win::TurnRemovedDeposits, [](App& app) { TurnRemovedPortfolioDeposits(app); });
    registry.registerProcedure(Win::TurnSourceDeposits, [](App& app) { TurnSourceDepositsBeforeCopy(app); });
}

} // namespace vemo
