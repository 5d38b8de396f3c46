#include "lists/ui/ListWindows.h"
#include "lists/ui/DataListWindow.h"
#include "lists/ui/HistoryListWindow.h"
#include "lists/ui/THTypeDialog.h"
#include "lists/ui/TLTypeDialog.h"
#include "lists/ui/TranCodeWindow.h"
#include "core/WindowNames.h"
#include "widgets/WindowRegistry.h"

namespace vemo {

void registerListWindows(WindowRegistry& registry)
{
    using Menus = WindowTraits::Menus;
    // The list holds the main menus while it is open and is the active window.
    registry.registerWindow(Win::DataList, [](App& app, QWidget* parent) -> QWidget* {
        return new DataList(app, parent);
    }, {.help = TransListHelp, .menus = Menus::Blocked, .actForm = true});
    // The history list likewise, known in ActForm as "DatalstX".
    registry.registerWindow(Win::DataLstX, [](App& app, QWidget* parent) -> QWidget* {
        return new DataLstX(app, parent);
    }, {.help = TransListHelp, .menus = Menus::Blocked, .actForm = true, .actFormAs = Win::DatalstXActForm});
    registry.registerWindow(Win::TLType, [](App& app, QWidget* parent) -> QWidget* {
        return new TLType(app, parent);
    }, {.help = TransListHelp});
    // It holds the main menus until the list it opens takes them over or it is cancelled.
    registry.registerWindow(Win::THType, [](App& app, QWidget* parent) -> QWidget* {
        return new THType(app, parent);
    }, {.menus = Menus::Blocked});
    registry.registerWindow(Win::TranCode, [](App& app, QWidget* parent) -> QWidget* {
        return new TranCode(app, parent);
    }, {.help = TransListHelp});
    // Built and run by the list, which reads their answers.
    registry.registerDialog(Win::Recalc, {});
    registry.registerDialog(Win::PTran, {});
}

} // namespace vemo
