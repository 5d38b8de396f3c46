#pragma once
// The index update: the index numbers of the consumer-price-index table and the capital-gains
// figures written into the records of an equity file. Buys and instalments get the index of
// their quarter; each sale gets its index, its parcel's index, its gain and its indexed gain;
// the sale-only fields of every other record are cleared. Records keep their places.
#include "adjust/IndexNumbers.h"
#include "portfolio/Records.h"
#include "core/FileIO.h"
#include "core/ListMessage.h"
#include "core/Money.h"
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vemo {

struct App;
namespace files {
class StagedFiles;
}

// The index of the quarter `date` ("yyyymmdd") falls in: the frozen index for a date after
// 30 September 1999, else the answer of GetCpiIndex (its own year and quarter only); 0 when
// there is none.
float LookupQtrIndex(const IndexTable& table, const QString& date);

// The cost of the units a sale from an instalment parcel takes, from the parcel's instalment
// records dated on or before the sale (each instalment's average price times the units sold,
// to three decimals), and the same with each instalment indexed to the sale's quarter unless
// it was paid within the twelve months before the sale (to two decimals).
struct InstalmentCosts {
    Money cost;
    Money indexed;
    // yyyymmdd of an instalment held twelve months whose quarter has no index (it is then
    // taken at cost); empty when there is none.
    QString unindexed;
};

// The instalment records of one equity file by code, parcel date and SeqNo, gathered in one
// pass, so that each instalment sale is costed without reading the file again.
class InstalmentRecords {
public:
    explicit InstalmentRecords(const std::vector<EqyRecord>& records);
    InstalmentCosts SumInstalmentCosts(const EqyRecord& sale) const;

private:
    const std::vector<EqyRecord>& records_;
    // code | parcel date | SeqNo -> record indices, in file order
    std::vector<std::pair<QByteArray, size_t>> byParcel_;
};

// The purchase index an instalment sale records: the one index that takes the instalments'
// cost to their indexed cost at `saleIndex`, to three decimals; 0 when there is none.
float InstalmentBuyIndex(const InstalmentCosts& c, float saleIndex);

// The instalment costs of `sale` (its code, parcel date in BuyDate, SeqNo, date, units and
// index) from `parcelRecords`, the instalment records of its parcel. A record without an
// index number takes its quarter's from `table`, as the update gives it, so a sale costed
// before the update gets the figures the update will write.
InstalmentCosts CostInstalmentSale(std::vector<EqyRecord> parcelRecords, const EqyRecord& sale,
                                   const IndexTable& table);

// The index number the update gives a buy, instalment or sale record (CPI, and BuyCPI of a
// sale, as its first pass sets them); other records are left.
void AddIndexNumbers(EqyRecord& r, const IndexTable& table);

// What an update left undone in one file: the sales whose indexed gain still wants an index
// number the table cannot give (as the realised report would name them), and a date in each
// quarter wanted, once each, in date order.
struct IndexGaps {
    int sales = 0;
    QStringList quarters;  // "yyyymmdd"
};

// Both passes of the update on the records of one file, in place; returns what is left wanting.
IndexGaps AddIndexToRecords(std::vector<EqyRecord>& records, const IndexTable& table);

// Reads the equity file, updates it and rewrites it atomically (a missing or empty file is
// left as it is); `gaps`, when given, gets what is left wanting once the file is in place. The
// file is unchanged after a failure.
FileError UpdateEquityFile(const QString& path, const IndexTable& table, IndexGaps* gaps = nullptr);
// The same update staged in `staged`, for a run over several portfolios whose files are put in
// place together; `gaps` gets what is left wanting once the file is staged.
FileError StageEquityFileUpdate(const QString& path, const IndexTable& table, files::StagedFiles& staged,
                                IndexGaps* gaps = nullptr);

// One portfolio's gaps after an update, under the name the closing message gives it.
struct PortfolioGaps {
    QString name;
    IndexGaps gaps;
};
// The closing message of an update: `done` ("All Files Updated", "Growth Updated") only when no
// sale is left wanting; else how many sales of each portfolio still lack their indexed gain
// and the quarters whose index numbers they want, in the one form of a listed message.
ListMessage IndexUpdateClosing(const QString& done, const std::vector<PortfolioGaps>& portfolios);

// The table for an update from Indexnos.dat in the program folder. A table that cannot be read
// is reported with the file-error message; an empty one with "There are no index numbers in
// the Index Numbers List." (title "Index Numbers"); nothing is returned then.
std::optional<IndexTable> IndexTableForUpdate(App& app);

} // namespace vemo
