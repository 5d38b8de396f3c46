#pragma once
// The last step of the market-value update for the sources other than the keyboard: the
// price files (charting programs, text files, the service's files) and MetaStock. Each
// runs once the price list window holds the codes and fixed values, closes the update
// dialog, and leaves the price list window with the prices and the list's date, or closes
// it when no price came.
namespace vemo {

struct App;
struct MetaStockState;

void UpdatePricesFromFiles(App& app);
// The price list window of an update that failed or was cancelled closes without saving:
// it was made for the update and holds nothing the user typed.
void CloseUpdateListUnsaved(App& app);
// `state` is the MetaStock reader of the run.
void UpdateMvFromMetastock(App& app, MetaStockState& state);

} // namespace vemo
