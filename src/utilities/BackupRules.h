#pragma once
// The rules of backup and restore, each a function of what it is given, and the texts of their
// messages: what CopyBackupFiles and CopySelectedFile are made of, step by step. For those two
// and their tests only.
#include "core/FileIO.h"
#include "core/LeftEmpty.h"
#include "core/ListMessage.h"
#include "portfolio/PortfolioRegister.h"
#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace vemo {
struct App;
namespace files {
class FolderIndex;
}
} // namespace vemo

namespace vemo::backup {

// ---- folders ----

// A folder as the messages name it: without its closing separator.
QString folderForm(const QString& folder);
// The folder's own path with links followed, or, for one that does not exist yet, the clean
// absolute path it will have.
QString realFolder(const QString& folder);
bool isFolder(const QString& folder);

// The folders of one copy, as it found them.
struct CopyContext {
    QString from;       // the source folder as given
    QString toFound;    // the destination as found, letter case resolved
    QString toReal;     // its own path, links followed
    bool intoData = false;  // the destination is the data folder: the user's links there are kept
    QStringList held;   // the real paths of the program's folders and of the two of the copy
};
CopyContext copyContext(const App& app, const QString& from, const QString& to, const QString& toFound);

// ---- one look at a name ----

// What lstat found at a name and, for a link, what stat found at the end of it. Every check of
// a copy is made from it.
struct Look {
    bool there = false;  // anything stands under the name, a link that names nothing too
    bool link = false;
    bool file = false;    // an ordinary file, or a link to one
    qint64 size = 0;      // of that file
    qint64 modified = 0;  // its content's last change, in seconds since 1970
    // Whether it may hold records: anything but an ordinary empty file (a link is the user's, and
    // what it names may be away).
    bool holdsData() const { return there && (link || !file || size > 0); }
};
Look lookAt(const QString& path);

// The entries of a destination, each looked at once whatever asks about it.
class DestinationLooks {
public:
    explicit DestinationLooks(QString folder) : folder_(std::move(folder)) {}
    Look at(const QString& name);

private:
    QString folder_;
    QHash<QString, Look> looks_;
};

// The content of a file already looked at, read whole or refused (`err`).
QByteArray readLooked(const QString& path, FileError* err);
// Whether the whole of a file reads, in pieces let go as they come.
bool readsWhole(const QString& path, FileError* err);
// Whether two files hold the same: both absent (or empty, no records as no file), or the same
// bytes. A file that cannot be read counts as differing.
bool holdSame(const QString& a, const QString& b);

// ---- what files hold, and whose they are ----

// "5 trades", "3 portfolios", "1,152 bytes": what a file of `size` bytes holds, as the user
// counts it (the portfolio list by the portfolios it names, read from it).
QString holdsText(const QString& path, const QString& name, qint64 size);
// "trades file", "bank ledger", ...: what the user calls the file; "file" for another.
QString kindText(const QString& name);
// Its record length; 0 for a file not of records.
int recordLength(const QString& name);

// The portfolios' names as a portfolio list gives them, by number (blank where it names none).
using PortfolioNames = std::array<QString, MaxPortfolios + 1>;
// Those of the list at `path`; all blank where there is none, nullopt where it cannot be read
// as one (cut short, or unreadable): its names are not known.
std::optional<PortfolioNames> namesListedAt(const QString& path);
// Those of the list in `folder`, found in any letter case.
std::optional<PortfolioNames> namesListedIn(const QString& folder);
// The portfolios' names as the data folder's list gives them, and as the backup's does.
struct ListedNames {
    std::optional<PortfolioNames> data, backup;
};

// The files of one portfolio are copied together or not at all: the key of the files that go
// together with `name` ("3" for portfolio 3's; "*" for every portfolio and the bank accounts
// they share where they share one list), empty for a file that stands alone.
QString groupOf(const QString& name, bool sharedBanks);
// What goes with the portfolio list: the portfolios it names otherwise than the other side's
// list, each held back with it where either is left as it is.
inline const QString ListGroup = QStringLiteral("=list");
QString groupText(const QString& group, const QStringList& names);

// The groups of the portfolios that the two lists name otherwise (a number freed and filled
// again, a portfolio named or renamed since): none where either list's names are not known.
QSet<QString> groupsNamedApart(const std::optional<PortfolioNames>& source,
                               const std::optional<PortfolioNames>& destination, bool sharedBanks);

// JUV.ini keeps what is each portfolio's own beside its files: its extended dividend headings,
// whether each counts in the dividend total, and their switch (section DORI<n>). The last
// portfolio and the last bank account it keeps too are where a list starts, no portfolio's figures.
inline const QString SettingsFile = QStringLiteral("JUV.ini");
// What goes with the settings file: the portfolios whose settings it holds otherwise than the
// other side's, each held back with it where either is left as it is.
inline const QString SettingsGroup = QStringLiteral("=settings");
// Each portfolio's settings as JUV.ini holds them, by number, as one text to compare: the values
// of its section as the program reads them (a key not there or empty as none).
using PortfolioSettings = std::array<QString, MaxPortfolios + 1>;
// Those of the JUV.ini at `path`: all none where there is no file (each portfolio's settings are
// then its defaults); nullopt where it cannot be read, or is empty where the program did not leave
// it so (`leftEmptyByProgram` false: files::leftByProgram): its settings are not known.
std::optional<PortfolioSettings> settingsAt(const QString& path, bool leftEmptyByProgram);
// The settings on each side, as the data folder's JUV.ini holds them and as the backup's does.
struct ListedSettings {
    std::optional<PortfolioSettings> data, backup;
};
// The groups of the portfolios whose settings the two files hold otherwise: none where either's
// are not known.
QSet<QString> groupsSetApart(const std::optional<PortfolioSettings>& source,
                             const std::optional<PortfolioSettings>& destination, bool sharedBanks);

// What a copy leaves as it is, so that no portfolio stands in the destination under a name
// that is not its own, nor with another's settings: a group passed over (a file of it refused,
// or kept by the user's choice) where the destination holds any of it; the portfolio list with
// any such group the two lists name apart, or when it is passed over itself, and then every group
// they name apart; the settings file likewise with the groups whose settings it holds otherwise;
// until nothing more is held.
struct HeldBack {
    QSet<QString> groups;
    bool list = false;
    bool settings = false;
};
HeldBack heldBack(const QSet<QString>& passing, const QSet<QString>& holding, const QSet<QString>& namedApart,
                  bool listPassed, const QSet<QString>& setApart = {}, bool settingsPassed = false);

// Whether the source's missing file `name` is of a portfolio the source's list no longer names
// and the source holds no file of (`sourcePortfolios`): a portfolio deleted with its name, which
// only the program does.
bool portfolioGone(const QString& name, const std::optional<PortfolioNames>& sourceNames,
                   const QSet<int>& sourcePortfolios);

// Whether an empty (or, with `missing`, absent) file of the source beside a copy holding data
// is the program's own doing: its record names it. Otherwise the user is asked.
bool leftByProgram(const QString& name, const QSet<QString>& record);

// ---- the plan of one file ----

// Why a file is passed over, and what becomes of it: said in the question before anything is
// copied, and again after.
struct Refusal {
    // What the way on is: the same command once the file can be read; none from these folders
    // (a file damaged); or the user's own choice, asked again at the next copy of all files.
    // A file of the data folder lost outside the program that holds nothing (`Lost`): the other
    // side's copy, which may hold its entries, stays as it is, and the copy goes on without it.
    enum class Why { Other, Unread, Damaged, Kept, Lost };
    QString reason;
    QString now, then;  // "it is not copied." and "it was not copied."
    // Its portfolio's other files are left as they are with it where the destination holds any of
    // them (every refusal but that of a name the program does not read, whose file is copied under
    // the name it reads).
    bool holdsPortfolio = true;
    Why why = Why::Other;
    bool isEmpty() const { return reason.isEmpty(); }
    QString before() const { return reason + QStringLiteral("; ") + now; }
    QString after() const { return reason + QStringLiteral("; ") + then; }
};
Refusal notCopied(const QString& reason, bool holdsPortfolio = true, Refusal::Why why = Refusal::Why::Other);
Refusal leftAsItIs(const QString& reason);
Refusal keptAsChosen(const QString& line);
QString unreadableReason(const QString& src, const FileError& err);
QString sameButCaseReason(const QString& path, const QString& read);

// Of names the program gives its files, which is copied onto which (see CopyBackupFiles).
struct Pairing {
    QString source, destination;
};
Pairing pairNames(const QStringList& sources, const QStringList& destinations, bool intoData);
// A name the program gives its files, read in any letter case.
bool programName(const QString& name);
// The destination's names of `name`: in any letter case for a name the program gives its
// files, else the name itself where it stands; never the program's work files.
QStringList destinationNames(files::FolderIndex& destination, const QString& name);
// A name the program does not give its files, which the destination holds only in another
// letter case: refused, named.
Refusal otherFileInAnotherCase(files::FolderIndex& destination, const QString& fromFolder, const QString& name);

// What becomes of one file of a copy, worked out from one look at each side.
struct CopyPlan {
    QString src, dst;   // paths
    Refusal refusal;    // why it is not copied
    bool missing = false;      // the source is no longer there
    bool skipped = false;      // empty, the destination holding no data
    // Empty, over a destination file that holds data: that file is set aside (`keep`, the file
    // itself or the one a user's link there names) and the empty file put in its place.
    bool emptiesData = false;
    // In a restore, a copy over a file of the data folder that holds other data: that file set
    // aside (`keep`) first. In a backup, a file of the data folder lost outside the program and
    // written since, copied over the backup's copy holding other data as the user chose: that copy
    // set aside first.
    bool replacesData = false;
    QString keep;
    QString written;  // the file whose content the copy replaces (empty where it is a link replaced)
    files::AtLink atLink = files::AtLink::Replace;
    QString linkReplaced;  // "NAME (a link to WHAT IT NAMES)": a link in the destination's place, replaced by name
    Look source, destination;
    // In a restore over a file made again after its loss: the backup's entries and those entered
    // since, each once, put in place of the copy's bytes; what was entered since, in words.
    std::optional<QByteArray> merged;
    QString since;
    // In a backup, of a lost list or JUV.ini made again: what of the backup's earlier copy the
    // merged file (`merged`) brings back, in words. The merged file goes into the data folder too.
    QString broughtBack;
    // Of a file of the data folder lost outside the program: where the entries it lacks are once
    // the copy stands (the backup's earlier copy set aside; LossNoCopy where none holds them), or,
    // in a restore, that the copy brings them back (`settlesLoss`).
    QString lossCopy;
    bool settlesLoss = false;
    // In a restore over a lost file whose entries a backup set aside: that earlier copy (its path),
    // whose entries come back with the backup's copy, as Restore Selected File brings them.
    QString asideBack;
    // In a restore, of a loss the backup's copy carried that the copy does not end: the data
    // folder's file is lost from then on, its entries in this copy (its path, LossNoCopy, or empty
    // for the backup's copy of the same name).
    std::optional<QString> takesLoss;
    QByteArray takesLossStamp;  // that copy's length and checksum as the loss knows them (empty: not known)
    QMap<QString, QByteArray> takesLossNaming;  // of a list, how the files naming its rows stood at the loss
    // In a restore, over a file of the data folder lost outside the program: the way back its
    // notice names, asked of in one plain question whose default brings it.
    bool wayBack = false;
    // In a backup, the entries of the backup's copy that the data folder's file lacks and nothing in
    // the program took out, in words (entriesOnlyInCopy): that copy is set aside, never written over.
    QString onlyThere;
    // In a restore, a share, dividend or option file or the code list copied before code changes
    // made since: the copy with them made, what goes in in place of its bytes; the changes (old
    // code, new code), in order.
    std::optional<QByteArray> codesTaken;
    std::vector<std::pair<QString, QString>> codesMade;
    // In a restore of a code list (the security or the other codes list): the codes the data
    // folder's list holds that the copy lacks, kept in it (`merged`) as the data folder holds them,
    // those of a lost list made again too.
    QStringList codesKept;
    // In a restore of a holder numbers file made again after its loss: each row typed since that
    // the copy fills with another holder number, and the row it goes to (from, to); in words, with
    // the trades entered since renumbered with it. `rowsStay` where it cannot come in so: the data
    // folder's file stays as it is, and so do the trades naming its rows.
    std::vector<std::pair<int, int>> rowsMoved;
    QString rowsMovedText;
    bool rowsStay = false;
};
// What of the source a copy brings: its bytes, or those with the code changes made since it was
// taken made in them.
QByteArray broughtBytes(const CopyPlan& plan, FileError* err);
// Where a loss's entries are once no copy holds them.
inline const QString LossNoCopy = files::NoLossCopy;
CopyPlan planCopy(const CopyContext& c, const Look& s, const Look& d, const QString& sourceName,
                  const QString& destinationName);
// In a restore, whether the copy of `plan` replaces a file of the data folder that holds other
// data than the copy brings (`brought`, where the source is read already): then that file is to
// be set aside first.
bool replacesOtherData(const CopyPlan& plan, const QByteArray* brought = nullptr);
// Whether telling that takes the content of both files (the same length on both sides).
bool comparesContent(const CopyPlan& plan);
// Where it does, that file is to be set aside first (`keep`).
void noteDataReplaced(CopyPlan& plan, bool intoData, const QByteArray* brought = nullptr);

// The destination's other names of a file in another letter case (see CopyBackupFiles).
struct OtherNames {
    QStringList aside;      // paths, to set aside
    QStringList asideText;  // each named for the question, with its size and date
    QStringList leftAsIs;
};
OtherNames otherNames(const CopyContext& c, DestinationLooks& looks, const QStringList& sources,
                      const QStringList& destinations, const QString& kept, const Look& copied, bool copying,
                      const QStringList& linkedFromData, const QString& keptFolder);
// The files the data folder's links name (in `names`, looked at in `looks`).
QStringList linkedFiles(const QString& folder, const QStringList& names, const std::vector<Look>& looks);
// The other files of the portfolio `name` belongs to that differ between the two folders.
QStringList portfolioFilesApart(const QString& from, const QStringList& fromNames, const QString& to,
                                const QStringList& toNames, const QString& name, bool sharedBanks);

// For a file of a portfolio brought back alone from a folder a copy set files aside in, over one
// that holds other data: the destination's files of its portfolio, not set aside with it
// (`asideNames`), that may hold the postings of the entries it replaces (for an entry file, its
// ledgers) or the entries of the postings (for a ledger, the entry files), holding data.
QStringList postingsNotSetAside(const QString& name, const QStringList& asideNames, const QString& to,
                                const QStringList& toNames, bool sharedBanks);

// ---- entries no copy holds ----

// Of a lost file of entries (trades, dividends, deposits, property) coming back into `folder` as
// `back`: the postings of its portfolio's ledgers (with `sharedBanks`, the shared ledgers, every
// portfolio's entries of the kind taken) whose entry, known by its code and date as the entry
// writers post it, is in no file: an entry no copy holds, each "01/03/2005 " Bought  1000   NAB",
// 5,029.95 out of Bank3.b1". Postings older than the file's first entry are a clearance's.
// `read` keeps the ledgers and files it reads, and the folder's names, for the next lost file of
// the same look: a restore of many reads each once.
struct PostingsLook {
    std::optional<QStringList> names;
    QHash<QString, QByteArray> read;
};
QStringList postingsWithoutEntry(const QString& folder, const QString& name, const QByteArray& back, bool sharedBanks,
                                 PostingsLook* read = nullptr);
// Those postings, with what to do: each entry typed again, its posting standing already.
ListMessage postingsWithoutEntryNote(const QStringList& lines);

// ---- the backup is the last line ----

// Of the backup's copy (`copy`) of the data file `name`, the entries the data folder's file (`now`)
// lacks that the program did not take out of it itself (`letGo`, EntriesLetGo.h): what only the
// copy holds. Empty where there is none, or the file is of no kind whose entries are told apart;
// nullopt where that cannot be told (either not read as its kind).
std::optional<QByteArray> entriesOnlyInCopy(const QString& name, const QByteArray& copy, const QByteArray& now,
                                            const QByteArray& letGo);
// "Growth (portfolio 1): the trades file DORI1.EQY in the data folder holds 1 trade (NAB 01/03/2005)
// and lacks 6 trades dated 01/03/2003 to 01/06/2004 that the backup's copy holds": a file going into
// the backup while the copy it replaces holds entries it lacks (`only`) that nothing in the program
// took out.
QString lacksLine(const QString& name, const QString& holds, const QString& only, const ListedNames& names);
// The same of a file empty in the data folder (`missing`: not there), whose backup copy stays.
QString copyStaysLine(const QString& name, bool missing, const QString& only, const ListedNames& names);
// The backup's copy of a file the data folder does not hold, holding `only` that nothing in the
// program took out: "... is not in the data folder; the backup's copy holds ... that nothing in the
// program took out".
QString copyOnlyThereLine(const QString& name, const QString& only, const ListedNames& names);
// Whether to keep such copies (copyOnlyThereLine) in the backup folder (Yes) or set them aside in
// `keptFolder` (No), asked once for all of them.
ListMessage copiesOnlyThereQuestion(const QStringList& lines, const QString& keptFolder);
// Those the user had set aside.
ListMessage copiesOnlyThereSetAsideNote(const QStringList& lines, const QString& keptFolder);
// Those lacksLine names, whose backup copies a backup sets aside (`done`: did).
ListMessage lacksNote(const QStringList& lines, const QString& keptFolder, bool done = false);

// ---- setting aside ----

// A name for the folder a copy sets files aside in that the folder does not hold yet, nor the
// records of it and of `others` name as holding a loss's copy (one moved away since).
QString freshAsideName(files::FolderIndex& folder, const QStringList& others = {});
// Each of `aside` given a second name in `keptFolder`; `kept` takes those given.
FileError keepAside(const QStringList& aside, const QString& keptFolder, QStringList* kept);
// After a change that failed: those second names go again where the file stands again.
void dropKept(const QStringList& kept, const QString& keptFolder);

// ---- texts ----

// "Main Shares (portfolio 3): the trades file DORI3.EQY in the data folder is empty; the backup's
// copy holds 5 trades": an empty (with `missing`, absent) file of the source beside the
// destination's copy of `name` that holds `held`, with its portfolio as the lists name it.
QString emptyBesideData(const QString& name, const QString& held, bool intoData, const ListedNames& names,
                        bool missing = false);
// "Growth (portfolio 1): the trades file DORI1.EQY in the data folder was lost outside the program
// and holds 1 trade entered since; the backup's earlier copy holds 5 trades": a file of the data
// folder lost outside the program (`foundMissing` how it was met) and written since, which holds
// `holds`, beside the backup's copy of `name` that holds `held`.
QString lostBesideData(const QString& name, bool foundMissing, const QString& holds, const QString& held,
                       const ListedNames& names);
// "Growth (portfolio 1): the trades file DORI1.EQY in the data folder was lost outside the program
// and holds nothing; the backup's copy, which holds 5 trades, stays": a lost file that holds nothing
// beside the other side's copy, which is kept.
QString lostKeptLine(const QString& name, const QString& held, bool intoData, const ListedNames& names);
// The same of one that holds nothing where the backup holds no copy of it either.
QString lostNoCopyLine(const QString& name, const ListedNames& names);
Refusal lostKept(const QString& line, bool intoData);
// What the data folder's file of `name` that a restore replaces holds, and what comes in its
// place (`brought`): "Family (portfolio 3): the trades file DORI3.EQY holds 2 trades; the
// backup's copy holds 1 trade".
QString replacedLine(const QString& name, const QString& held, const QString& brought, const ListedNames& names);
// What comes in place of a file: "the backup's copy is empty", "the copy set aside holds 1
// trade" (`copy` names it).
QString broughtText(const QString& copy, const CopyPlan& plan, const QString& name);
// What tells an empty file the program left from one damaged.
extern const QString EmptyFileHint;
// What a file lost outside the program and written since may have lost.
extern const QString LostFileHint;
// The one question of a restore about the empty files of the backup (`lines`) beside the data
// folder's files holding data: kept (the default), or the empty files put in their places.
ListMessage emptyFilesQuestion(const QStringList& lines, const QString& withThem, const QString& keptFolder);
// The files lost outside the program and written since (`lines`, lostBesideData's) whose backup
// copies, holding other data, a backup sets aside to put the data folder's in their places, with
// the way back; before the copy, or `done`. With `back`, files whose copy goes into both folders
// brought together with the backup's, their entries back and their losses over: no way back.
ListMessage lostReplacedNote(const QStringList& lines, const QString& keptFolder, bool done = false, bool back = false);
// The files lost outside the program that a copy leaves as they are (`lines`, each a refusal's
// words), beside the other side's copy that holds the entries the loss lacks.
ListMessage lostKeptNote(const QStringList& lines);
// In a restore, the files of the data folder lost outside the program that the backup's copies come
// back into with what was entered since kept (`lines`, mergedLine's; `setAside`, those whose file
// of the data folder is set aside first).
ListMessage mergedNote(const QStringList& lines, const QStringList& setAside, const QString& keptFolder);
// After a restore of all files: the earlier copies a backup set aside for losses that came back
// with the backup's copies (`lines`, a file and its copy each).
ListMessage asideBroughtNote(const QStringList& lines);
// The files brought back from copies older than code changes made since, each "NAME: the code
// changes made since it was copied made in it (BHP to BHX)", as a closing message names them.
ListMessage codesMadeNote(const QStringList& lines, bool done = true);
QString codesMadeLine(const QString& path, const std::vector<std::pair<QString, QString>>& made);
// The code list `name` brought back from `copy` ("the backup's copy") with the codes the data
// folder's list holds and the copy lacks (`codes`) kept.
ListMessage codesKeptNote(const QString& name, const QStringList& codes, const QString& copy);
// The copies set aside earlier that no loss lacks (`shown`, as the restore window lists them), which
// stay where they are.
ListMessage asideStayingNote(const QStringList& shown);
// How a lost file's earlier copy, set aside, comes back.
extern const QString LostWayBack;
ListMessage asideNote(const QStringList& asideText);
ListMessage emptiedNote(const QStringList& names, const QString& keptFolder);
ListMessage replacedNote(const QStringList& lines, const QString& keptFolder);
ListMessage extrasNote(const QStringList& lines, bool intoData, const QString& keptFolder);
ListMessage asideDone(const QStringList& aside, const QString& keptFolder);
ListMessage heldNote(const QStringList& lines, bool done);
ListMessage notCopiedNote(const QStringList& lines);
ListMessage wayForward(bool intoData, bool done, bool unread, bool kept, bool held);
// After a copy's failure (of all files with `whole`): the file it stopped at and the way on.
QString copyStoppedWayOn(const FileError& err, bool intoData, bool whole);
// The way on after a folder of the copy could not be listed (nothing was copied).
QString listingStoppedWayOn(const QString& folder, bool intoData, bool whole);

// ---- entries in a user's words, and a lost file's entries brought together ----

// (What a file holds in entries, and the entries of two copies brought together: DataFileEntries.h.)

// ---- one file copied alone (Copy Selected File) ----

// The portfolios a copy of the one file `name` would leave under another's name: for a file of
// a portfolio, its portfolio where the two lists name it otherwise; for the list itself, each
// portfolio it names otherwise of which the destination holds a file (`heldThere`): "7 (Newer in
// the data folder, Older in the backup)". None where either list's names are not known (a
// folder a copy set aside files in holds no list).
QStringList namedApartAlone(const QString& name, const ListedNames& names, const QSet<int>& heldThere);
// For the settings file copied alone: the portfolios the two lists name otherwise whose settings
// it holds otherwise, each of which it would give another portfolio's.
QStringList setApartAlone(const ListedNames& names, const ListedSettings& settings);

// For a portfolio's dividends file copied alone: whether the two settings files hold its
// portfolio's dividend headings otherwise, so that its dividends would stand under other headings
// (and flags) than they were entered under. Not where either's are not known.
bool headingsApartAlone(const QString& name, const ListedSettings& settings);

// What is asked or told before the one file is copied, beyond its portfolio.
struct SelectedAsks {
    bool askEmpty = false;      // an empty file over a file holding data, not left so by the program
    bool tellReplaced = false;  // a file of the data folder holding data is replaced: what it holds is told
    bool askLost = false;       // a file lost outside the program and written since over the backup's other data
};
// An empty file the program itself left so asks nothing where it goes over a backup's copy;
// brought back over a file of the data folder, that file's data is named as any other's. A file
// of the data folder lost outside the program and written since, over a backup's copy holding
// other data (`replacesData` in a backup), is asked about.
SelectedAsks selectedAsks(const CopyPlan& plan, bool intoData, bool leftByProgram);

// What the question before the one file is copied is made of.
struct SelectedQuestion {
    QString src, dst, keptFolder;
    bool intoData = false;
    bool fromAside = false;  // from a folder a copy set files aside in
    bool isList = false;
    QString replaced;  // replacedLine(...) where a file of the data folder holding data is replaced
    QString empty;     // emptyBesideData(...) where an empty file is asked about
    QString lost;      // lostBesideData(...) where a file lost outside the program is asked about
    QStringList asideText;  // the destination's other names set aside with it
    QStringList apart;      // its portfolio's other files that differ between the two folders
    QStringList notAside;   // postingsNotSetAside(...)
    QStringList namedApart; // namedApartAlone(...)
    QStringList setApart;   // setApartAlone(...)
    bool headingsApart = false;  // headingsApartAlone(...)
    QString merged;    // mergedLine(...) where the copy is brought back with what was entered since kept
    QStringList orphans;  // of a lost file brought back: the postings that stand without their entry in any copy
    QString lacks;        // lacksLine(...) where a backup sets aside a copy holding entries the file lacks
    QStringList codesMade;  // codesMadeLine(...) where the copy takes code changes made since it was taken
    ListMessage codesKept;  // codesKeptNote(...) where the code list keeps codes the copy lacks
};
// A file of the data folder made again after its loss, brought back from `copy` with what was
// entered since kept: "Family (portfolio 3): the trades file DORI3.EQY in the data folder was lost
// outside the program and holds 1 trade (NAB 01/03/2005) entered since; the backup's copy holds 5
// trades dated ...".
QString mergedLine(const QString& name, const QString& since, const QString& earlier, const QString& copy,
                   const ListedNames& names);
// Said after it: what was entered since, kept.
QString mergedDone(const QString& since, bool allHeld = true);
// The question, OK or Cancel; empty where there is nothing to ask.
ListMessage selectedQuestion(const SelectedQuestion& q);
// Why the file is not copied ("File not found", or its refusal); empty where it is.
QString selectedRefusal(const CopyPlan& plan);
// "File ... copied" (`copied`, its source path), naming the link it replaced, the entries of the
// copy it set aside (`asideHeld`), what it set aside in `keptPath` and the destination's names of
// it left as they are.
ListMessage selectedDone(const QString& copied, const QString& linkReplaced, const QStringList& aside,
                         const QString& keptPath, const QStringList& leftAsIs, const ListMessage& asideHeld = {});

} // namespace vemo::backup
