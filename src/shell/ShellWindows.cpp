/*
 * Enters the shell's windows in the registry under their Win names, two with a factory and traits,
 * the password one with traits alone.
 */
#include "shell/ShellWindows.h"
#include "core/App.h"
#include "core/WindowNames.h"
#include "shell/PFPathWindow.h"
#include "shell/PrefWindow.h"
#include "widgets/WindowRegistry.h"

namespace vemo {

void registerShellWindows(WindowRegistry& registry)
{
    using Menus = WindowTraits::Menus;
    registry.registerWindow(Win::PFPath, [](App& app, QWidget* parent) -> QWidget* {
        return new PFPathWindow(app, parent);
    }, {.help = 110, .menus = Menus::Blocked, .actForm = true});
    // actForm is not named here, so it keeps its WindowTraits default.
    registry.registerWindow(Win::Pref, [](App& app, QWidget* parent) -> QWidget* {
        return new PrefWindow(app, parent);
    }, {.help = 145, .menus = Menus::Blocked});
    // No factory is passed, so this entry cannot itself build a window.
    registry.registerDialog(Win::Password, {.actForm = true});
}

} // namespace vemo
