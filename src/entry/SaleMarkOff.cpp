#include "entry/SaleMarkOff.h"
#include "core/App.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"

namespace vemo {

bool SaleMarkOffAvailable(const App& app)
{
    return app.shell && app.shell->isWindowAvailable(Win::BuyList);
}

} // namespace vemo
