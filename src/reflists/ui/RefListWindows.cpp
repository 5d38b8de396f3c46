#include "reflists/ui/RefListWindows.h"
#include "reflists/ui/ASXListWindow.h"
#include "reflists/ui/BankACWindow.h"
#include "reflists/ui/BankListWindow.h"
#include "reflists/ui/BrokerWindows.h"
#include "reflists/ui/IndClassWindows.h"
#include "reflists/ui/SRNOWindow.h"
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

    // The classes and the groups open together and leave the menus alone.
    registry.registerWindow(Win::ReportGPS, [](App& app, QWidget* parent) -> QWidget* {
        return new ReportGPS(app, parent);
    }, {.help = IndClassHelp});
    registry.registerWindow(Win::IndClassJUV, [](App& app, QWidget* parent) -> QWidget* {
        return new IndClassJUV(app, parent);
    }, {.help = IndClassHelp, .actForm = true});
    registry.registerWindow(Win::BrokerH, [](App& app, QWidget* parent) -> QWidget* {
        return new BrokerH(app, parent);
    }, {.help = HinHelp});
    registry.registerWindow(Win::Broker3, [](App& app, QWidget* parent) -> QWidget* {
        return new Broker3(app, parent);
    }, {.help = BrokersHelp, .actForm = true});
    registry.registerWindow(Win::Broker1, [](App& app, QWidget* parent) -> QWidget* {
        return new Broker1(app, parent);
    }, {.help = BrokersHelp});
    registry.registerWindow(Win::SRNO, [](App& app, QWidget* parent) -> QWidget* {
        return new SRNO(app, parent);
    });
}

} // namespace vemo
