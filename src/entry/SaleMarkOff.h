#pragma once
// The hand-over of a sale from the share entry window to the sale mark-off window, which
// the subsystem that marks off the sold parcels registers under Win::BuyList.
//
// The entry window, after its checks, leaves the sale in the entry buffer (TrCode, TrDate,
// TrUnits, TrPrice, TrTotal, TrCharges, TrGST, TrDetails, TrBroker, TrSRN, TrBankAc), sets
// KeepEntry and PickNo 0 and opens the mark-off window without waiting. That window refuses
// a sale of more units than are held by setting PickNo to 1 while it loads (it has told the
// user); the entry window then unloads it, clears KeepEntry and puts the focus back in the
// units box. Otherwise the mark-off window writes the sale with its own SAVE and clears
// KeepEntry.
#include <QString>

namespace vemo {

struct App;

// The mark-off window is registered: a sale can be saved.
bool SaleMarkOffAvailable(const App& app);

inline const QString SaleNotAvailableText =
    QStringLiteral("A sale is saved by marking off the parcels it sells, which this version of the "
                   "program cannot do yet. The sale has not been saved.");

// PickNo as the mark-off window leaves it when it refuses the sale.
constexpr int SaleRefused = 1;

} // namespace vemo
