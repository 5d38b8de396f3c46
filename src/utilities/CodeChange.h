#pragma once
// The change of a security code in every file that names it: the share, dividend and option
// files of every named portfolio, the security code list and every price list. All the new
// files are written beside the old ones first and put in place together, so a failure leaves
// every file as it was.
#include "core/FileIO.h"
#include "core/LinksAwayQuestion.h"
#include "core/LeftEmpty.h"
#include <QString>
#include <QStringList>
#include <functional>

namespace vemo {

struct App;
class LossesLetGo;

inline const QString CodeChangeTitle = QStringLiteral("Code changed");
inline const QString CodeChangedTitle = QStringLiteral("Code Changed");
inline const QString CodeChangeDone = QStringLiteral("FILES CHECKED AND CHANGES MADE");

// The explanation the window shows until a change starts.
QString CodeChangeExplanation();

// Why a typed code (trimmed, upper case) cannot be used; empty when it can. A code has at most
// six characters, none of them a blank, comma, double quote or control character, and each
// one the data files can hold.
QString CodeEntryRefusal(const QString& code);

// The checks of "Make Changes" on the two codes as typed: the message and the box (1 old,
// 2 new) that gets the focus; no message when the change may be asked for.
struct CodeEntryCheck {
    QString oldCode, newCode;  // trimmed, upper case
    QString message;
    int focus = 0;
    bool ok() const { return message.isEmpty(); }
};
CodeEntryCheck CheckCodeEntries(const QString& oldText, const QString& newText);

struct CodeChangeResult {
    FileError error;            // what stopped the change; then no file was changed
    QStringList changedFiles;   // the files rewritten, full paths, in the order they were planned
    // The portfolios with files the change could not read (behind a link into a folder that is
    // away): those files are kept in the record of changes still to be made, the rest changed.
    std::vector<PortfolioLeftOut> leftOut;
    // Files an earlier change is still to be made in that are not there now: they owe this one
    // too, kept with it in the record.
    QStringList missing;
    // Files an earlier change is still to be made in that cannot be written now (their folder back
    // read-only): they owe this one too, kept with it in the record; each error names its file
    // (`path`, in the data folder) and why.
    std::vector<FileError> unwritten;
    // The same of files that cannot be read now (a failing disk): each kept with this change too.
    std::vector<FileError> unread;
    // Files lost outside the program (files::lossOf: not there, empty, or holding only what was
    // entered since): what was entered since took this change now; the entries they lack owe it
    // till they are back (kept in the record), whatever is written into the file meanwhile.
    struct LostFile {
        QString path;  // in the data folder
        bool missing = false;  // not there now
        files::LostFile loss;
    };
    std::vector<LostFile> lost;
    // Files of the record still owed earlier changes that this change did not look at (their
    // portfolio no longer named): kept, and named.
    QStringList stillOwed;
    // Files made anew in the place of the one earlier changes are owed to (one the user said is
    // new): the change is made in them as in any file, and owed to that one too.
    QStringList madeAnew;
    // Price lists that stand empty (0 bytes): nothing in them took the change.
    QStringList emptyLists;
};

// The work of the change, on codes that passed CheckCodeEntries: every record whose code
// (trimmed, any case) is the old one gets the new one in the share, dividend and option files
// of each portfolio named in the register of `dataPath` (and those of the others that are lost
// outside the program, the register lost with them, as below); the first entry of the old code in
// the code list gets the new code, or is dropped when the new code is listed already; and
// every price-list line of the old code in `valuesPath` gets the new code. Share parcels of
// the changed records that would share a date and number with parcels of the new code are
// numbered after them. Changed portfolio files and the code list are sorted as their sorts
// sort them. A portfolio whose share file has no record takes the change in its earlier
// version's share file (.EQT), which its selection converts. A portfolio file that cannot be read now (behind a link into a folder that is
// away) goes into the record of changes still to be made, with the rest of the change; one an
// earlier change could not read gets that change first; one that stands empty, no loss (the
// program's own, or never known holding entries), holds nothing of either. A file lost outside the
// program (files::lossOf) owes the change till the entries it lacks are back, what was entered
// into it since changed now; a code list lost so stops the change, naming it, but where `letGo`
// holds its loss (the user let its entries go), whose losses end with the change. `phase` is told
// the name of each phase as it starts.
CodeChangeResult ChangeSecurityCode(const QString& dataPath, const QString& valuesPath,
                                    const QString& oldCode, const QString& newCode,
                                    const std::function<void(const QString&)>& phase = {},
                                    const LossesLetGo* letGo = nullptr);

// What the closing message of a change says in place of CodeChangeDone when the sort of the
// selected portfolio's files `unsorted` failed after the change was made; without `changed`, no
// file held the code and none was changed.
QString CodeChangeNotSorted(const QStringList& unsorted, bool changed = true);

// MakeChanges: the change on the application's folders, with the busy pointer; a failure is
// reported naming its file. After a change the selected portfolio's files that the change did
// not rewrite are sorted, and the files changed are listed under "FILES CHECKED AND CHANGES
// MADE", or, when a sort failed (it tells why), under CodeChangeNotSorted. True when the change
// was made.
bool MakeChanges(App& app, const QString& oldCode, const QString& newCode,
                 const std::function<void(const QString&)>& phase = {});

} // namespace vemo
