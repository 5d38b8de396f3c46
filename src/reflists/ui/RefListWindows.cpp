#include "reflists/ui/RefListWindows.h"
#include "widgets/WindowRegistry.h"

namespace vemo {

void registerRefListWindows(WindowRegistry& registry)
{
    Q_UNUSED(registry);
}

} // namespace vemo
