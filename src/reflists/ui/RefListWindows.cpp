#include "reflists/ui/RefListWindows.h"
#include "reflists/ui/ASXListWindow.h"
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
}

} // namespace vemo
