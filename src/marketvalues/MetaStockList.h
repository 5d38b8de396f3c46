#pragma once
// MetaStock prices: the folder list "ms2000.txt" (each security's symbol and its MetaStock
// folder, found by walking the tree below the MetaStock data folder), and the reading of
// one day's closes from the folders of the codes to price. The reader keeps its state
// (initialised, the folder held open) for the whole run.
#include "marketvalues/metastock/Msfl.h"
#include "core/FileIO.h"
#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace vemo {

struct App;
class Prompter;
class Sheet;

inline const QString MsListFile = QStringLiteral("ms2000.txt");
inline const QString MsPathFile = QStringLiteral("mspath.txt");
// Folders below the data folder this deep and no deeper are searched.
inline constexpr int MsFolderDepth = 8;

// The reader and what it holds open, for the whole run.
struct MetaStockState {
    msfl::Library library;
    int MetDirNo = 0;       // the folder held open, 0 for none
    int MetSecCount = 0;    // its securities
    std::vector<std::pair<QString, int>> WorkArr;  // each security's symbol and handle
    QStringList ReadProblems;  // folders and files that could not be read as they are, told once
    QSet<QString> ReadProblemsTold;  // the same, to find one at once
    bool ReadIncomplete = false;  // something of them was left unread
};

// Shows the text of a failure answer, titled "Error"; nothing for 0 and above or -370.
void ShowMsflError(Prompter& prompter, const msfl::Library& library, int code);
// Initialises the reader; on failure says so and shuts it down (false).
bool InitMsfl(Prompter& prompter, msfl::Library& library);
// Initialises the reader unless it is already; false when that failed.
bool EnsureMsfl(Prompter& prompter, msfl::Library& library);

// Opens `path` as the folder held open (closing the one held before) and lists its
// securities into WorkArr; returns the reader's answer. A folder that does not open leaves
// none, and is noted in ReadProblems with the damage met while it opened.
int OpenMsDirectory(MetaStockState& state, Prompter& prompter, const QString& path);
// The close of the security `handle` on the day `ymd`; nothing when it has no record then.
// A damaged data file is noted in ReadProblems, to be told once for the whole update.
// `unread`, when given, is set when there is no close because the file, or the records that
// could hold the day, could not be read (not merely no record of the day).
std::optional<double> ReadMsPricesByDate(MetaStockState& state, int handle, int ymd, bool* unread = nullptr);
// Shows, in one box, `headline` (when given) and the problems noted since the last call, as
// a list message: the first few in the text, all of them in the box's detail. Titled "Error"
// when there are problems, else `title`; nothing when there is neither. Returns whether
// something was left unread.
bool ShowMsReadProblems(MetaStockState& state, Prompter& prompter, const QString& headline = {},
                        const QString& title = QStringLiteral("M/V Update"));

// True when `folder` lies below `root` (both must exist; links are resolved first).
bool IsBelowFolder(const QString& folder, const QString& root);

// Makes `folder` the MetaStock data folder, in vemo.ini and then in the settings; a failed
// write is told and leaves both as they were (false).
bool StoreMetPath(App& app, const QString& folder);

// Builds "mspath.txt" and "ms2000.txt" in the program folder from the folder confirmed in
// the set-up dialog (else the MetaStock data folder), which becomes the data folder once the
// list is written. Shows the progress box and its own messages; the folders refused, the
// damage met and the codes of the old list that the new one leaves out (each with its folders
// and why) are told in one box at the end. False when no list was built; a walk that
// finds no security keeps the old list.
bool BuildMsFileList(MetaStockState& state, App& app);

// "ms2000.txt" read once: each symbol (in capitals) to the folders of its lines, in the list's
// order, each spelling once. A missing file gives FileNotFound; one that is not a regular file
// is not opened.
QHash<QString, QStringList> ReadMsFileList(const QString& sysPath, FileError* err);
// True when nothing of the name "ms2000.txt" is in the program folder.
bool MsListMissing(const QString& sysPath);

// Prices codes from their MetaStock folders on the day `ymd`, each folder opened once.
// `codeFolders` gives each code's folders (none: not listed), found in any letter case, and
// each code is matched to the folders' symbols in capitals; two spellings of one folder are
// one folder. A folder that is not below `metPath`, or is that folder itself, is not opened.
// The result holds, for each code, its close or nothing. A code in several folders has the
// close they all give (a daily file before weekly or monthly ones); where they give different
// closes, or one gives a close and another cannot be read for the code or holds it back for
// damage, it has none and that is noted. A folder that gives no reading of the code (gone, not
// where the list may name it, without index files, or not naming the code) does not count.
// Every folder that gives no security (missing, not a folder, a broken link, unreadable,
// without a usable index) and every damaged file is noted in the state, to be told in one box
// (ShowMsReadProblems). So is every code left without a close for a cause (a folder that no
// longer names it, is gone, or could not be read for it), naming each of its folders and why:
// only a code that a folder read and found without a record of the day is not. With `unpriced`,
// that line (without its end, UnpricedEnd) goes there, one for each code, for the caller to
// note.
std::vector<std::optional<double>> ReadMetaStockCloses(MetaStockState& state, Prompter& prompter,
                                                       const std::vector<std::pair<QString, QStringList>>& codeFolders,
                                                       int ymd, const QString& metPath,
                                                       std::vector<QString>* unpriced = nullptr);

// The MetaStock set-up the price update runs when "ms2000.txt" is missing: the folder dialog,
// then the offer to build the list. False when the user cancelled either.
bool SetMetastockPaths(MetaStockState& state, App& app);

// The price update from MetaStock: the close of `date` of each code of the grid, divided by
// the MetaStock divisor and rounded once, from the close as stored, to the price list's
// decimals, into its price cell. A code found without a price keeps the fixed
// value its cell holds; so does one whose close rounds to nothing at the price list's three
// decimals, which is told, as is each code left without a close for a cause
// (ReadMetaStockCloses), saying whether it keeps its fixed value. Returns the number of prices written; nothing when the update could
// not run (no folder list or one that lists nothing, the reader would not start), after its
// message and the box "Market Values Update incomplete". Folders and files that could not be
// read in full are told in one box at the end, which also says when no price was found at
// all; when something was left unread the prices found are written and the box "Market Values
// Update incomplete" follows.
std::optional<int> PriceRowsFromMetaStock(MetaStockState& state, App& app, Sheet& s, const QDate& date);

} // namespace vemo
