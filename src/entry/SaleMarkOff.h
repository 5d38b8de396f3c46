#pragma once
// A share sale marked off the buy parcels it is taken from: the unsold parcels of the code,
// how the mark-off window opens, the check of a mark typed by hand, and the SAVE that writes
// one sale record per parcel used, reduces the parcels' holdings and posts the proceeds.
//
// Callers (the share entry window, an option exercise that sells shares) fill the entry
// buffer first: TrCode (the share code), TrPrice (price per unit), TrTotal (net proceeds,
// posted to the bank), TrCharges and TrGST (of the whole sale), TrDetails, TrBroker, TrSRN,
// TrBankAc, TrAvgCost and TrIndexNo; and pass the rest in a SaleRequest. An option exercise
// puts the share code in TrCode and the strike in TrPrice, and passes its total shares as the
// units sold, over which the charges and GST are spread. The window (MarkOffSale, entry ui)
// runs modally and says how it ended (SaleOutcome); "SAVED" is the caller's to show once it
// has finished its own side.
#include "adjust/MarkOff.h"
#include "portfolio/Records.h"
#include "core/CommitJournal.h"
#include "core/FileIO.h"
#include "core/Money.h"
#include <QString>
#include <functional>
#include <vector>

namespace vemo {

struct App;

struct SaleRequest {
    Money unitsSold;  // the entry's units; an option exercise's total shares
    QString saleYmd;  // the sale date, yyyymmdd
    int account = 0;  // the bank account the proceeds are posted to; 0 for none
    // A caller's own files that stand or fall with the sale (an option exercise stages its
    // option records here): staged after the sale's equity file, before the posting, and put
    // in place with them; true when staged. When it fails (it has told the user why), nothing
    // is written and SAVE reports so.
    std::function<bool(files::StagedFiles&)> companion;
    // A put exercise: the premium paid for the contracts exercised, taken off the sale
    // records' proceeds (spread over the parcels by units); the posting stays the money received.
    Money premium;
};

enum class SaleOutcome {
    Refused,         // more units sold than held, or the parcels could not be read: the user
                     // has been told and the window was not shown; nothing written
    Cancelled,       // nothing written
    Saved,           // the sale records, the parcels' holdings and the posting are written
};

inline const QString MarkOffTitle = QStringLiteral("Mark Off");
// The first line of the message after a sale saved without its indexed gain; the missing
// quarters follow.
inline const QString SavedWithoutIndexText =
    QStringLiteral("The sale has been saved without its indexed gain:");

// One unsold buy parcel as listed.
struct SaleParcel {
    qint64 recNo = 0;     // in the equity file when listed
    EqyRecord buy;        // the record as listed
    bool instalment = false;
    double unitCost = 0;  // its unit price with the later instalments paid by the sale date
};

// The parcels of `code` still held (types B and 1..9 with a Holding, not marked "X") in file
// order, which is oldest first. Only the code's records are kept while the file is read.
FileError ListBuys(const App& app, const QString& code, const QString& saleYmd,
                   std::vector<SaleParcel>& out);

// How the window opens for `unitsSold`.
struct MarkOffOpening {
    bool refused = false;     // more sold than held
    Money held;               // units held in all the parcels
    std::vector<Money> marks; // marked when it opens (all sold, or exactly the first parcel)
    bool offerAuto = false;   // nothing marked: "Auto Mark Off" is offered
};
MarkOffOpening OpenMarkOff(const std::vector<SaleParcel>& parcels, Money unitsSold);
// The message of a refused sale, titled SellTitle.
QString SellingMoreText(Money held);
inline const QString SellTitle = QStringLiteral("Sell Transaction");

// Units as the window's labels show them: a blank before a positive number, "0" for none.
QString MarkOffUnitsText(Money units);

// A mark typed by hand into the row `row` (0-based) of the parcels.
struct MarkCheck {
    bool accepted = false;
    Money total;      // the marks' total with the typed one in its row (when it was worked out)
    bool totalWorked = false;
    QString message;  // why it was refused, titled MarkOffTitle
};
// A negative mark, a mark above the parcel's units and a total above the units sold are
// refused. (A text that is no number is refused before, by IsValidNumber.)
MarkCheck CheckMark(const std::vector<SaleParcel>& parcels, const std::vector<Money>& marks, size_t row,
                    Money typed, Money unitsSold);

// What SAVE did.
enum class SaleSave {
    Refused,         // the marks do not make up the sale (told); nothing written
    Changed,         // a parcel is no longer as listed (told); nothing written; list again
    NotWritten,      // a file could not be read or written (told); nothing written
    Saved,           // the sale records, the new holdings, the caller's files and the posting
};
// Writes the sale marked off `parcels` (marks in the same order) in the current portfolio.
// Each marked parcel is read again and must still be the one listed, holding at least its
// mark; the sorted equity file with the sale records and the new holdings, the caller's own
// files and the one posting of the proceeds are written as one commit: all of them or none.
// Failures are reported through the prompter.
SaleSave SaveSale(App& app, const SaleRequest& request, const std::vector<SaleParcel>& parcels,
                  const std::vector<Money>& marks);

} // namespace vemo
