#include "reflists/ui/RefListWindows.h"
#include "reflists/ui/ASXListWindow.h"
#include "widgets/WindowRegistry.h"

namespace vemo {

void registerRefListWindows(WindowRegistry& registry)
{
    // The code list window; the add-a-code dialog is built by the entry windows themselves,
    // which read its result.
    registry.registerWindow(QStringLiteral("ASXList"), [](App& app, QWidget* parent) -> QWidget* {
        return new ASXList(app, parent);
    });
}

} // namespace vemo
