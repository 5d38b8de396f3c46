#pragma once
// What a data file holds in a user's words, and the entries of two copies of one data file
// brought together, each once, by the kind the table of data files gives it (DataFileKinds.h).
#include <QByteArray>
#include <QSet>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace vemo {

// What `bytes`, the content of the data file `name`, holds, in words a user can judge: "1 trade
// (NAB 01/03/2005)", "12 postings dated 01/07/2004 to 30/06/2005", "2 portfolios (1 Growth,
// 3 Family)", "the dividend headings of portfolios 1 and 3", "3 brokers"; never bytes. A file of
// another name, or one that is not whole records of its kind, by its length.
QString EntriesText(const QString& name, const QByteArray& bytes);
// The count alone: "5 trades", "the dividend headings of 2 portfolios".
QString EntriesCounted(const QString& name, const QByteArray& bytes);
// Whether `bytes` holds no entry of its kind (no record, no line that is not blank, no portfolio's
// dividend headings).
bool HoldsNoEntries(const QString& name, const QByteArray& bytes);
// Whether `name` is a portfolio's holder numbers file, whose rows the trades name by number.
bool IsHolderNumbersFile(const QString& name);

struct MergedEntries {
    QByteArray bytes;      // the whole file
    qsizetype count = 0;   // entries (names, values) of `since` that were not in the earlier copy
    QByteArray added;      // of a file of records or lines, those records or lines
};
// The earlier copy's entries followed by those of `since` that it does not hold, each once, then
// the file's own sort; trades' parcels keep a number of their own. An entry is the same entry
// however a merge, a sort or a renumbering rewrote it (its parcel's number, the letter case of its
// code, an earlier version's form of the record), so that bringing the same copy in twice adds
// nothing the second time. For the list, each portfolio named in `since` under that name, the
// others as the earlier copy names them; for JUV.ini, each value set in `since` over the earlier
// copy's. nullopt where either is not whole records of its kind, the name is of no data file, or
// (a holder numbers file, whose rows trades name; a bank accounts list, whose slots number the
// ledgers) a row or slot both fill, each otherwise.
// `earlierOwes`, the code changes (old code, new code, in order) the file owes that the earlier
// copy has not taken (nor, it may be, what was entered since): an entry of either is the same entry
// as one typed again under the new code.
using CodeSwaps = std::vector<std::pair<QString, QString>>;
std::optional<MergedEntries> MergeEntries(const QString& name, const QByteArray& earlier, const QByteArray& since,
                                          const CodeSwaps& earlierOwes = {});
// The slots (from 1) that both bank accounts lists fill, each with another account, whose ledger
// would read as the other's: the judgment MergeEntries makes of them. An account is its number
// (renamed, or its type changed, it is the same account); one without a number, its name and type.
QSet<int> SlotsFilledApart(const QByteArray& a, const QByteArray& b);
// The entries of `copy` that `now` does not hold, as MergeEntries tells entries apart (records or
// lines of the kind, in `copy`'s order); nullopt where either cannot be read as its kind. Each
// side's codes are taken as the code changes it has not taken (`copyOwes`, `nowOwes`) give them,
// so that an entry matches only its own entry under its new code.
std::optional<QByteArray> EntriesLacking(const QString& name, const QByteArray& copy, const QByteArray& now,
                                         const CodeSwaps& copyOwes = {}, const CodeSwaps& nowOwes = {});
// The rows of a holder numbers file the program reads (its later lines are not read).
constexpr int HinRowCount = 6;
// Rows of a holder numbers file placed elsewhere by a merge, each (from, to), counted from 1.
using HinRowsMoved = std::vector<std::pair<int, int>>;
// MergeEntries of a holder numbers file made again after its loss (`since`), whose trades entered
// since are renumbered with it: a row the earlier copy fills with another holder number goes to
// the copy's row holding the same holder number and broker, else to the first row after the copy's
// last that neither fills; `moved` takes each row so placed. nullopt where no row is left for one.
std::optional<MergedEntries> MergeHolderNumbers(const QByteArray& earlier, const QByteArray& since, HinRowsMoved& moved);
// Of a share or option file `name` (`bytes`), whose records name a holder numbers file's rows:
// each record that `earlier` lacks (entered since) and that names a row `moved` places elsewhere
// renumbered to its new row; `renumbered` takes those records as they were. nullopt where either
// cannot be read as its kind, or the name is of neither kind.
std::optional<QByteArray> RowsRenumbered(const QString& name, const QByteArray& bytes, const QByteArray& earlier,
                                         const HinRowsMoved& moved, QByteArray& renumbered);
// Of a lost list or JUV.ini made again (`since`) over an earlier copy: the earlier copy's names or
// values that the file made again does not hold, in words; empty where it brings nothing back.
QString BroughtBackText(const QString& name, const QByteArray& earlier, const QByteArray& since);
// Of two settings files' content: the dividend headings `copy` holds that `now` holds under another
// name, as settings lines (empty where none is).
QByteArray HeadingsRenamed(const QByteArray& copy, const QByteArray& now);

} // namespace vemo
