#include "reflists/ui/RefListWindows.h"
#include "reflists/ui/ASXListWindow.h"
#include "reflists/ui/BankACWindow.h"
#include "reflists/ui/BankListWindow.h"
#include "core/WindowNames.h"
#include "widgets/WindowRegistry.h"

namespace vemo {

void registerRefListWindows(WindowRegistry& registry)
{
    // The code list sets its help number by the list it shows; it leaves the menus alone.
    registry.registerWindow(Win::ASXList, [](App& app, QWidget* parent) -> QWidget* {
        return new ASXList(app, parent);
    });
    // Built and run by their callers, which read their results.
    registry.registerDialog(Win::NewASX, {});
    registry.registerDialog(Win::MasterUp, {});

    using Menus = WindowTraits::Menus;
    // The accounts list holds the main menus; it does not become the active window, whose
    // name tells it whether an entry window is picking.
    registry.registerWindow(Win::BankList, [](App& app, QWidget* parent) -> QWidget* {
        return new BankList(app, parent);
    }, {.help = BankHelp, .menus = Menus::Blocked});
    registry.registerWindow(Win::BankAC, [](App& app, QWidget* parent) -> QWidget* {
        return new BankAC(app, parent);
    }, {.help = BankHelp, .actForm = true});
}

} // namespace vemo
