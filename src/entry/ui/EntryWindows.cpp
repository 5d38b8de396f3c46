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
    registry.registerProcedure(Win::CheckEarlierDeposits, [](App& app) { OfferToTurnEarlierDepositPostings(app); });
    // The ledger's save that runs it stops when it fails: no file is changed then.
    registry.registerCheckedProcedure(Win::KeepEarlierDepositTies, [](App& app) {
        const FileError e = KeepEarlierDepositTies(app, app.hand.LastBank);
        if (e && app.prompter)
            ShowNothingChanged(*app.prompter, e);
        return !e;
    });
}

} // namespace vemo
