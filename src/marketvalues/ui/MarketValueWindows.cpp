#include "marketvalues/ui/MarketValueWindows.h"
#include "marketvalues/ui/MPriceWindow.h"
#include "marketvalues/ui/MVMsgWindow.h"
#include "marketvalues/ui/MVSelDialog.h"
#include "marketvalues/ui/MVUpdat1Window.h"
#include "marketvalues/ui/StaticMVWindow.h"
#include "core/WindowNames.h"
#include "widgets/WindowRegistry.h"

namespace vemo {

void registerMarketValueWindows(WindowRegistry& registry)
{
    using Menus = WindowTraits::Menus;
    registry.registerWindow(Win::MVSel, [](App& app, QWidget* parent) -> QWidget* {
        return new MVSel(app, parent);
    });
    // The price list and the update hold the main menus until they close.
    registry.registerWindow(Win::MPrice, [](App& app, QWidget* parent) -> QWidget* {
        return new MPrice(app, parent);
    }, {.help = MarketValuesHelp, .menus = Menus::Blocked, .actForm = true});
    registry.registerWindow(Win::MVMsg, [](App& app, QWidget* parent) -> QWidget* {
        return new MVMsg(app, parent);
    });
    const WindowRegistry* readers = &registry;
    registry.registerWindow(Win::MVUpdat1, [readers](App& app, QWidget* parent) -> QWidget* {
        return new MVUpdat1(app, readers, parent);
    }, {.help = MarketValuesHelp, .menus = Menus::Blocked});
    registry.registerWindow(Win::StaticMV, [](App& app, QWidget* parent) -> QWidget* {
        return new StaticMV(app, parent);
    }, {.actForm = true});
    // Built and run by their callers, which read their answers.
    registry.registerDialog(Win::OpenVemo, {});
    registry.registerDialog(Win::SaveVemo, {});
    registry.registerDialog(Win::GetDate, {});
}

} // namespace vemo
