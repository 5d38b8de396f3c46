/*
 * Gives the registry a factory for each of three windows, which builds the widget from the app and
 * a parent, along with traits such as the help number and the menu rule.
 */
#include "print/ui/PrintWindows.h"
#include "core/App.h"
#include "core/WindowNames.h"
#include "print/ui/JUVPageDialog.h"
#include "print/ui/PFontsDialog.h"
#include "print/ui/RFormatDialog.h"
#include "widgets/WindowRegistry.h"

namespace vemo {

void registerPrintWindows(WindowRegistry& registry)
{
    using Menus = WindowTraits::Menus;
    registry.registerWindow(Win::JUVPage, [](App& app, QWidget* parent) -> QWidget* {
        return new JUVPageDialog(app, parent);
    }, {.help = 140});
    registry.registerWindow(Win::PFonts, [](App& app, QWidget* parent) -> QWidget* {
        return new PFontsDialog(app, parent);
    }, {.help = 99, .menus = Menus::BlockedUnlessListsOpen, .actForm = true});
    // The editor gets app.repStyle by reference, so it edits the shared style state directly.
    registry.registerWindow(Win::RFormat, [](App& app, QWidget* parent) -> QWidget* {
        return new RFormatDialog(app, app.repStyle, parent);
    }, {.help = 703});
    // Only traits are registered here, without a factory.
    registry.registerDialog(Win::SaveExl, {.menus = Menus::Blocked});
}

} // namespace vemo
