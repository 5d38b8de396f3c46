#include "utilities/ui/UtilityWindows.h"
#include "utilities/ui/CodeChgWindow.h"
#include "utilities/ui/CombineWindow.h"
#include "utilities/ui/FindInvWindow.h"
#include "utilities/ui/PFBakWindow.h"
#include "core/WindowNames.h"
#include "widgets/WindowRegistry.h"

namespace vemo {

void registerUtilityWindows(WindowRegistry& registry)
{
    using Menus = WindowTraits::Menus;
    registry.registerWindow(Win::CodeChg, [](App& app, QWidget* parent) -> QWidget* {
        return new CodeChg(app, parent);
    }, {.help = 1008, .menus = Menus::Blocked, .actForm = true});
    // The search holds ActForm, so the main menus' commands would do nothing while it is
    // open: they are greyed, as for the other utilities.
    registry.registerWindow(Win::FindInv, [](App& app, QWidget* parent) -> QWidget* {
        return new FindInv(app, parent);
    }, {.help = 910, .menus = Menus::Blocked, .actForm = true});
    registry.registerWindow(Win::Combine, [](App& app, QWidget* parent) -> QWidget* {
        return new combine(app, parent);
    }, {.help = 230, .menus = Menus::Blocked, .actForm = true, .actFormAs = QStringLiteral("Combine")});
    registry.registerWindow(Win::PFBak, [](App& app, QWidget* parent) -> QWidget* {
        return new PFBak(app, parent);
    }, {.help = 900, .menus = Menus::Blocked, .actForm = true});
}

} // namespace vemo
