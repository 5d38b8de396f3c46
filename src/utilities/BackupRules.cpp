/*
 * Plans the copy of data files between the data folder and a backup folder, in either direction,
 * and words what the user is asked and told about it. Looks at names taken with lookAt go into
 * planCopy, which settles for one file whether it is refused, passed over, written through a link
 * or put in a link's place, and what must be set aside first. Portfolio groups then tie files
 * together, so that heldBack can keep a portfolio, the portfolio list and the settings file from
 * being copied in part. The message builders turn plans and comparisons into text, and
 * selectedQuestion gathers them for a file copied alone.
 */
#include "utilities/BackupRules.h"
#include "core/DataFileKinds.h"
#include "portfolio/DataFileEntries.h"
#include "utilities/BackupCopy.h"
#include "portfolio/PortfolioFiles.h"
#include "portfolio/Records.h"
#include "reflists/BankLedger.h"
#include "reflists/SrnList.h"
#include "core/App.h"
#include "core/Dates.h"
#include "core/Format.h"
#include "core/FileHelpers.h"
#include "core/FolderIndex.h"
#include "core/Ini.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vemo::backup {

// ---- folders ----

QString folderForm(const QString& folder)
{
    // Trims spaces and trailing slashes, so that "/data/", "/data//" and " /data " give one form,
    // "/data". The size test keeps the root: "/" stays "/" and does not become empty. An empty or
    // blank setting comes out empty, which copyContext takes as a folder not set.
    QString f = folder.trimmed();
    while (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    return f;
}

// Gives one spelling to a folder reached by different paths, so that folders can be compared as
// strings. The canonical path follows links but is empty when the folder does not exist; then the
// absolute path with its "." and ".." parts removed stands in, which follows no links.
QString realFolder(const QString& folder)
{
    const QFileInfo fi(files::resolve(folderForm(folder)));
    const QString canonical = fi.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : canonical;
}

bool isFolder(const QString& folder) { return QFileInfo(files::resolve(folderForm(folder))).isDir(); }

CopyContext copyContext(const App& app, const QString& from, const QString& to, const QString& toFound)
{
    // The destination is kept in two forms: as it was found, for building paths and texts, and as
    // its real folder, for comparing with where links end. The list of held folders starts empty
    // and is filled below.
    CopyContext c{from, toFound, realFolder(to), false, {}};
    const SettingsState& s = app.settings;
    // Gathers the real form of both folders of the copy and of the program's configured ones.
    // planCopy looks a link's end up in this list, to tell a file of the user's elsewhere from one
    // the program holds under another name.
    for (const QString& f : {from, to, s.DataPath, s.PFBakPath, s.ValuesPath, s.ChtDataPath, s.ChtBakPath})
        if (!folderForm(f).isEmpty())
            c.held << realFolder(f);
    // The direction is found by comparing real folders, so a data folder chosen through a link or
    // with a trailing slash still counts as the data folder. With no data folder set, the copy is
    // treated as one into a backup.
    c.intoData = !folderForm(s.DataPath).isEmpty() && realFolder(to) == realFolder(s.DataPath);
    return c;
}

// ---- one look at a name ----

Look lookAt(const QString& path)
{
    // Takes one look at a path without following a link at first, so that a link is seen as such.
    // A path that cannot be looked at, an empty one among them, comes back as not there; holdSame
    // relies on this when one side has no file.
    Look l;
    const QByteArray n = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(n.constData(), &st) != 0)
        return l;
    l.there = true;
    l.link = S_ISLNK(st.st_mode);
    // For a link the second call overwrites st with what the link names, so the size and date
    // below are the target's. When the target is not there the look returns early, marked as a
    // link but not as a file; planCopy knows a broken link by that pair.
    if (l.link && ::stat(n.constData(), &st) != 0)
        return l;
    l.file = S_ISREG(st.st_mode);
    l.size = l.file ? qint64(st.st_size) : 0;
    l.modified = qint64(st.st_mtim.tv_sec);
    return l;
}

// Remembers the first look at a name, so that later questions about it get the same answer without
// touching the disk again. A file changed after its first look is still shown as it was then; a
// new DestinationLooks is needed to see the change.
Look DestinationLooks::at(const QString& name)
{
    auto it = looks_.constFind(name);
    if (it == looks_.constEnd())
        it = looks_.insert(name, lookAt(dataFile(folder_, name)));
    return *it;
}

// Reads a whole file, or gives no bytes at all: a read that fails part of the way hands back an
// empty array, so half a file cannot pass for its content. Empty bytes alone do not tell an empty
// file from a failure; err does, and it must point to a FileError.
QByteArray readLooked(const QString& path, FileError* err)
{
    files::ReadFile f;
    QByteArray data;
    *err = f.openLooked(path);
    if (!*err)
        *err = f.readRest(data);
    return *err ? QByteArray() : data;
}

// Gives the bytes the copy will put in place. Where the plan carries bytes of its own in
// codesTaken, those are the content and the source is not read; err is cleared then, so an error
// left from an earlier call does not linger.
QByteArray broughtBytes(const CopyPlan& plan, FileError* err)
{
    if (plan.codesTaken) {
        *err = {};
        return *plan.codesTaken;
    }
    return readLooked(plan.src, err);
}

// Proves that a file can be read to its end without holding it in memory, a mebibyte at a time. A
// read that does not fill the piece ends the loop.
bool readsWhole(const QString& path, FileError* err)
{
    files::ReadFile f;
    *err = f.openLooked(path);
    std::vector<char> piece(size_t(1) << 20);
    // The count starts at a full piece so that the first read happens at all. A file of 2.5 MiB
    // takes three reads, the last one half full; one of exactly 1 MiB takes a second read that
    // returns nothing and so ends the loop. After a failed open the loop does not run.
    for (qint64 got = qint64(piece.size()); !*err && got == qint64(piece.size());)
        *err = f.read(piece.data(), qint64(piece.size()), &got);
    return !*err;
}

// Compares two files by what they hold. A missing file and an empty one count alike, so nothing
// beside an empty file is no difference. What is not an ordinary file, or cannot be read, counts
// as different, since sameness was not shown.
bool holdSame(const QString& a, const QString& b)
{
    const Look la = lookAt(a), lb = lookAt(b);
    const bool noneA = !la.there || (la.file && la.size == 0), noneB = !lb.there || (lb.file && lb.size == 0);
    if (noneA || noneB)
        return noneA && noneB;
    // Sizes are compared first, so files of different length are told apart without reading
    // either.
    if (!la.file || !lb.file || la.size != lb.size)
        return false;
    FileError ea, eb;
    const QByteArray ba = readLooked(a, &ea);
    return !ea && ba == readLooked(b, &eb) && !eb;
}

// ---- what files hold, and whose they are ----

namespace {

// "1,152 bytes", "1 trade".
QString countOf(qint64 n, const QString& one, const QString& many)
{
    // The English locale is named outright so that thousands are parted by commas whatever the
    // system's locale: 1152 becomes "1,152 bytes", and 1 takes the singular.
    return QLocale(QLocale::English).toString(n) + QLatin1Char(' ') + (n == 1 ? one : many);
}

// "1,152 bytes, 14/12/2026 10:31": what tells two files of one name apart at a glance.
QString sizeAndDate(const Look& l)
{
    return countOf(l.size, QStringLiteral("byte"), QStringLiteral("bytes")) + QStringLiteral(", ")
        + QDateTime::fromSecsSinceEpoch(l.modified).toString(QStringLiteral("dd/MM/yyyy hh:mm"));
}

// Whose a file is, as the two portfolio lists name its portfolio: "Family (portfolio 3)", both
// names where they differ; empty for a file of no portfolio.
QString ownerOf(const QString& name, const ListedNames& names)
{
    // The range test keeps n within the name arrays. For portfolio 3 the result runs from
    // "Portfolio 3", when neither list names it, through the name from the backup's list or the
    // data folder's, to both names when they differ. Either list may be absent, and then counts as
    // giving no name.
    if (const int n = PortfolioOfFile(name); n > 0 && n <= MaxPortfolios) {
        const QString mine = names.data ? (*names.data)[size_t(n)] : QString();
        const QString backup = names.backup ? (*names.backup)[size_t(n)] : QString();
        return mine.isEmpty() && backup.isEmpty() ? QStringLiteral("Portfolio %1").arg(n)
            : mine.isEmpty()                     ? QStringLiteral("%1 (portfolio %2 in the backup's list)").arg(backup).arg(n)
            : backup.isEmpty() || backup == mine ? QStringLiteral("%1 (portfolio %2)").arg(mine).arg(n)
                                                 : QStringLiteral("%1 (portfolio %2; the backup's list names it %3)")
                                                       .arg(mine).arg(n).arg(backup);
    }
    if (SharedBankFile(name))
        return QStringLiteral("The bank accounts the portfolios share");
    return {};
}

// "Family (portfolio 3): the trades file DORI3.EQY ...", or the line alone, begun in capitals.
QString ownedLine(const QString& owner, const QString& line)
{
    // A line without an owner opens the sentence itself, so its first letter is raised; after an
    // owner and a colon it stays in lower case. Callers therefore write their lines beginning in
    // lower case.
    return owner.isEmpty() ? line.left(1).toUpper() + line.mid(1) : owner + QStringLiteral(": ") + line;
}

} // namespace

// Says what a file holds in the words of its kind, such as a number of trades, and falls back to a
// count of bytes where entries cannot be counted. The size comes from the caller's look; the path
// may be empty when there is no file to read.
QString holdsText(const QString& path, const QString& name, qint64 size)
{
    // Every kind by its entries, never its bytes: a file of records counted by its length, one of
    // lines, the list or JUV.ini read.
    const DataFileKind* k = DataFileKindOf(name);
    if (!k)
        return countOf(size, QStringLiteral("byte"), QStringLiteral("bytes"));
    // A bank accounts list is counted by the slots that hold an account, which takes its bytes.
    const bool byLength = k->length > 0 && k->form != DataEntries::Register
        && (k->form != DataEntries::Accounts || path.isEmpty());
    // With records of 100 bytes, a size of 300 gives three entries, while 250 is no whole number
    // of records and is shown as "250 bytes" and not rounded to two.
    if (byLength)
        return size % k->length == 0 ? EntriesCount(*k, size / k->length) : countOf(size, QStringLiteral("byte"), QStringLiteral("bytes"));
    // Without a path the content cannot be read, so a kind that is counted by content can be put
    // in entries at size 0 alone.
    if (path.isEmpty())
        return size == 0 ? EntriesCount(*k, 0) : countOf(size, QStringLiteral("byte"), QStringLiteral("bytes"));
    FileError err;
    const QByteArray bytes = readLooked(path, &err);
    // If the file has changed length since the caller's look, a count of its entries would
    // describe other content than the size in hand, so the bytes are named instead.
    if (err || bytes.size() != size)
        return countOf(size, QStringLiteral("byte"), QStringLiteral("bytes"));
    return EntriesCounted(name, bytes);
}

QString kindText(const QString& name)
{
    const DataFileKind* k = DataFileKindOf(name);
    return k ? QLatin1String(k->what) : QStringLiteral("file");
}

int recordLength(const QString& name)
{
    // Gives 0 for a name of no known kind and for files of lines or settings, which have no fixed
    // record length. planCopy takes 0 to mean that there is no whole-records test to make.
    const DataFileKind* k = DataFileKindOf(name);
    return k && k->form != DataEntries::Lines && k->form != DataEntries::Settings ? k->length : 0;
}

std::optional<PortfolioNames> namesListedIn(const QString& folder)
{
    return namesListedAt(files::resolve(dataFile(folder, PFHeadFile)));
}

// Has three outcomes that callers must keep apart: nullopt when the list cannot be read or is no
// whole number of records, a set of empty names when there is no list file, and otherwise the
// names in it. groupsNamedApart and portfolioGone draw no conclusion from nullopt.
std::optional<PortfolioNames> namesListedAt(const QString& path)
{
    PortfolioNames out;
    FileError err;
    const std::optional<QByteArray> bytes = files::readAllIfThere(path, &err);
    if (err || (bytes && bytes->size() % PFHeadRecord::Length != 0))
        return std::nullopt;
    if (!bytes)
        return out;
    // Names are stored under the portfolio's own number, so record n starts at (n - 1) lengths:
    // portfolio 3 is read from two lengths in, and slot 0 stays unused. A list shorter than the
    // maximum leaves the remaining names empty, and records past the maximum are ignored.
    for (qsizetype n = 1; n <= MaxPortfolios && n * PFHeadRecord::Length <= bytes->size(); ++n)
        out[size_t(n)] = PFHeadRecord::decode(QByteArrayView(*bytes).sliced((n - 1) * PFHeadRecord::Length, PFHeadRecord::Length))
                             .PortName.trimmed();
    return out;
}

// Gives the key under which files are held back or copied together. DORI3.EQY belongs to "3", or
// to "*" when the portfolios share their bank accounts, since one ledger then carries postings of
// several portfolios. An empty key means the file belongs to no group.
QString groupOf(const QString& name, bool sharedBanks)
{
    if (const int n = PortfolioOfFile(name))
        return sharedBanks ? QStringLiteral("*") : QString::number(n);
    return sharedBanks && SharedBankFile(name) ? QStringLiteral("*") : QString();
}

// Words a group's key for the user. The key "*" and the keys of the list and the settings file
// have texts of their own; what remains is taken to be a portfolio number as groupOf makes it.
QString groupText(const QString& group, const QStringList& names)
{
    const QString whose = group == QLatin1String("*")
        ? QStringLiteral("the portfolios and the bank accounts they share: ")
        : group == ListGroup ? QStringLiteral("the portfolio list, which names a portfolio left as it is otherwise than the other "
                                              "folder's list: ")
        : group == SettingsGroup
        ? QStringLiteral("the portfolios' settings, which hold the dividend headings of a portfolio left as "
                         "it is otherwise than the other folder's: ")
        : QStringLiteral("portfolio %1: ").arg(group);
    return whose + names.join(QStringLiteral(", "));
}

// Finds the portfolios whose names differ between the two lists, as group keys that can be set
// against those of groupOf. An empty name beside a filled one counts as different here, unlike in
// namedOtherwise. If either list is unknown, nothing is reported.
QSet<QString> groupsNamedApart(const std::optional<PortfolioNames>& source,
                               const std::optional<PortfolioNames>& destination, bool sharedBanks)
{
    QSet<QString> out;
    if (!source || !destination)
        return out;
    // With shared bank accounts the key is the same for each difference found: portfolios 3 and 5
    // named apart give the one group "*", otherwise the two groups "3" and "5".
    for (int n = 1; n <= MaxPortfolios; ++n)
        if ((*source)[size_t(n)] != (*destination)[size_t(n)])
            out << (sharedBanks ? QStringLiteral("*") : QString::number(n));
    return out;
}

// Boils a settings file down to one text per portfolio that can be compared with ==. An empty path
// stands for no file and gives empty texts. An unreadable file gives nullopt, and so does one of
// size 0 that the program did not leave so, so that its emptiness is not taken for settings.
std::optional<PortfolioSettings> settingsAt(const QString& path, bool leftEmptyByProgram)
{
    if (path.isEmpty())
        return PortfolioSettings{};
    // Read by the program's own reader, each key it reads of a portfolio's section: what differs
    // there differs in what the program shows.
    const ini::File juv(path);
    if (juv.error() || (files::size(path) == 0 && !leftEmptyByProgram))
        return std::nullopt;
    static const QStringList keys{QStringLiteral("Div0"), QStringLiteral("Div1"), QStringLiteral("Div2"), QStringLiteral("Div3"),
                                  QStringLiteral("Div4"), QStringLiteral("Div5"), QStringLiteral("Extended")};
    PortfolioSettings out;
    // The keys are written in one fixed order, with those absent left out, so equal settings give
    // equal texts wherever the keys stand in the file. A portfolio with just Div0 and Extended set
    // gets two lines, "Div0=..." and then "Extended=...".
    for (int n = 1; n <= MaxPortfolios; ++n)
        for (const QString& key : keys)
            if (const QString v = juv.value(QStringLiteral("DORI%1").arg(n), key); v != IniUnknown)
                out[size_t(n)] += key + QLatin1Char('=') + v + QLatin1Char('\n');
    return out;
}

QSet<QString> groupsSetApart(const std::optional<PortfolioSettings>& source,
                             const std::optional<PortfolioSettings>& destination, bool sharedBanks)
{
    // One text a portfolio on each side, as the names are.
    return groupsNamedApart(source, destination, sharedBanks);
}

// Works out everything that must stay behind once something does, so that no portfolio ends up
// under another's name or headings. The result takes in the portfolio groups, the list and the
// settings file, each able to pull in the others.
HeldBack heldBack(const QSet<QString>& passing, const QSet<QString>& holding, const QSet<QString>& namedApart,
                  bool listPassed, const QSet<QString>& setApart, bool settingsPassed)
{
    // The start is the groups found in both sets; a group in passing alone or in holding alone
    // sets nothing off. The two flags start as the caller found the list and the settings file.
    HeldBack out{passing & holding, listPassed, settingsPassed};
    // A portfolio left as it is keeps the list that names it so, and the settings file that holds
    // its settings so; a list (or a settings file) left as it is keeps every portfolio it names
    // (or holds) otherwise than the source's, files and all; and so on, each keeping the other.
    for (;;) {
        // Say group 3 is held, 3 and 5 are named apart, and 5 is set apart. The first round holds
        // the list, which adds 5, which then holds the settings file; the second round changes
        // nothing and returns. Groups are added and flags raised but not taken back, so the loop
        // must come to an end.
        const HeldBack before = out;
        if (out.groups.intersects(namedApart))
            out.list = true;
        if (out.list)
            out.groups |= namedApart;
        if (out.groups.intersects(setApart))
            out.settings = true;
        if (out.settings)
            out.groups |= setApart;
        if (out.groups == before.groups && out.list == before.list && out.settings == before.settings)
            return out;
    }
}

// Tells whether the source has given a portfolio up: its list leaves the name empty and the source
// has no files of it. Both are needed, and an unknown list gives false, because failing to read
// the names is no proof that the portfolio was removed.
bool portfolioGone(const QString& name, const std::optional<PortfolioNames>& sourceNames, const QSet<int>& sourcePortfolios)
{
    const int n = PortfolioOfFile(name);
    return n > 0 && n <= MaxPortfolios && sourceNames && (*sourceNames)[size_t(n)].isEmpty() && !sourcePortfolios.contains(n);
}

bool leftByProgram(const QString& name, const QSet<QString>& record) { return record.contains(name); }

// ---- the plan of one file ----

Refusal notCopied(const QString& reason, bool holdsPortfolio, Refusal::Why why)
{
    // The reason opens the sentence and the two endings close it, the first for a question asked
    // before the copy, the second for the report after it. holdsPortfolio tells whether this
    // refusal also holds back the rest of the file's portfolio.
    return {reason, QStringLiteral("it is not copied."), QStringLiteral("it was not copied."), holdsPortfolio, why};
}

namespace {
Refusal notReplaced(const QString& reason)
{
    return {reason, QStringLiteral("it is not replaced."), QStringLiteral("it was not replaced."), true};
}

// A link is copied as the file it names: why the link at `src` cannot be (it names nothing, or
// no ordinary file).
QString brokenLinkReason(const QString& src)
{
    // The exists test follows the link, so it tells a link to a folder or a device from one whose
    // target is not there.
    const QFileInfo s(src);
    return src + QStringLiteral(" is a link to ") + s.symLinkTarget()
        + (s.exists() ? QStringLiteral(", which is not an ordinary file") : QStringLiteral(", which is not there"));
}

QString sameButCaseText(const QString& path, const QString& read, const QString& fate)
{
    return sameButCaseReason(path, read) + QStringLiteral("; ") + fate;
}

// Finds the name to use on the other side of a pair. The very same spelling wins; otherwise the
// one the program would read among those there. When the other side has no file of that name, the
// given name is used, which gives a new copy the same spelling.
QString counterpart(const QString& dataName, const QStringList& names)
{
    if (names.isEmpty() || names.contains(dataName))
        return dataName;
    return NameTheProgramReads(names);
}

QString describeLink(const QString& path)
{
    const QFileInfo fi(path);
    return QStringLiteral("%1 (a link to %2)").arg(fi.fileName(), QDir::toNativeSeparators(fi.symLinkTarget()));
}
} // namespace

Refusal leftAsItIs(const QString& reason)
{
    return {reason, QStringLiteral("it is left as it is."), QStringLiteral("it was left as it is."), true};
}

Refusal keptAsChosen(const QString& line)
{
    return {line, QStringLiteral("it is kept, as chosen."), QStringLiteral("it was kept, as chosen."), true, Refusal::Why::Kept};
}

QString unreadableReason(const QString& src, const FileError& err)
{
    return src + QStringLiteral(" cannot be read (") + (err.reason.isEmpty() ? err.description : err.reason) + QLatin1Char(')');
}

QString sameButCaseReason(const QString& path, const QString& read)
{
    return path + QStringLiteral(" differs only in letter case from ") + read + QStringLiteral(", the name the program reads");
}

// Picks the source and destination spelling, in that order, when names may differ in letter case.
// The data folder's spelling leads, whichever side it is on: going into data, the destination's
// names are asked first and the sources only when it has none; going into a backup, the source's
// name leads.
Pairing pairNames(const QStringList& sources, const QStringList& destinations, bool intoData)
{
    if (intoData) {
        const QString read = NameTheProgramReads(destinations.isEmpty() ? sources : destinations);
        return {counterpart(read, sources), read};
    }
    const QString read = NameTheProgramReads(sources);
    return {read, counterpart(read, destinations)};
}

bool programName(const QString& name) { return !ProgramSpelling(name).isEmpty(); }

// Lists the names in the destination that stand for the same file as this one. For a name the
// program gives, other letter cases count too, leaving out its work files; for a file unknown to
// it just the exact spelling counts, since "Notes.txt" and "notes.txt" may be two different files.
QStringList destinationNames(files::FolderIndex& destination, const QString& name)
{
    QStringList out;
    if (!programName(name)) {
        if (destination.names().all().contains(name))
            out << name;
        return out;
    }
    for (const QString& n : destination.names().matching(name))
        if (!IsProgramWorkFile(n))
            out << n;
    return out;
}

// Covers the names that destinationNames matches exactly: when the destination has no file of this
// spelling but one in another case, the copy is refused. An empty Refusal means there is no
// objection. The refusal does not hold back a portfolio, as the file is not one the program names.
Refusal otherFileInAnotherCase(files::FolderIndex& destination, const QString& fromFolder, const QString& name)
{
    if (programName(name) || destination.names().all().contains(name))
        return {};
    for (const QString& other : destination.names().matching(name))
        if (!IsProgramWorkFile(other))
            return notCopied(QStringLiteral("%1 would replace %2, another file whose name differs only in letter case (the "
                                            "program gives no file that name)")
                                 .arg(dataFile(fromFolder, name), dataFile(destination.folder(), other)),
                             false);
    return {};
}

// Decides what happens to one file from the two looks given, in a fixed order: what is wrong with
// the source, what stands in the destination's place, where a link leads, and last what an empty
// source means. The first refusal found ends the plan, so later fields are filled in just for a
// copy that can go ahead. Nothing is written here.
CopyPlan planCopy(const CopyContext& c, const Look& s, const Look& d, const QString& sourceName, const QString& destinationName)
{
    CopyPlan p;
    p.src = dataFile(c.from, sourceName);
    p.dst = dataFile(c.toFound, destinationName);
    p.source = s;
    p.destination = d;
    // A source that has gone is marked missing as well as refused, so that selectedRefusal can
    // give it a shorter text than other refusals.
    if (!s.there) {
        p.missing = true;
        p.refusal = notCopied(p.src + QStringLiteral(" is no longer there"));
        return p;
    }
    // This must come before the test for an ordinary file: a broken link would fail that one too,
    // and would lose the text that names its target.
    if (s.link && !s.file) {
        p.refusal = notCopied(brokenLinkReason(p.src), true, Refusal::Why::Unread);
        return p;
    }
    if (!s.file) {
        p.refusal = notCopied(p.src + QStringLiteral(" is not an ordinary file"));
        return p;
    }
    const int length = RecordLengthOfFile(sourceName);
    // A file of fixed records must divide evenly: with 100-byte records, 250 bytes means that the
    // last record is cut. Copying it could put a damaged file over a whole one, so it is refused
    // here, and the refusal holds back its portfolio.
    if (length > 0 && s.size % length != 0) {
        p.refusal = notCopied(QStringLiteral("%1 is %2 bytes long, which is not a whole number of %3-byte records")
                                  .arg(p.src, QString::number(s.size), QString::number(length)),
                              true, Refusal::Why::Damaged);
        // A data file damaged so: the backup's whole copy, where it holds one, is the way back.
        if (!c.intoData && d.file && d.size > 0 && d.size % length == 0) {
            // When a backup is being made and its older copy is a whole number of records, the
            // refusal also says what that copy holds and how to bring it back.
            p.refusal.now = QStringLiteral("it is not copied, and the backup's copy, which holds %1, stays: Restore Data "
                                           "From Backup brings it back with Restore Selected File.")
                                .arg(holdsText(p.dst, destinationName, d.size));
            // The past form is made from the present one by swapping its opening words, so the two
            // stay alike. The phrase searched for must match the text above letter for letter, or
            // the report would remain in the present tense.
            p.refusal.then = QString(p.refusal.now).replace(QStringLiteral("it is not copied"), QStringLiteral("it was not copied"));
        }
        return p;
    }
    // Anything in the destination's place that is not a file or a link is left as it is.
    if (d.there && !d.link && !d.file) {
        p.refusal = notReplaced(p.dst + QStringLiteral(" is not an ordinary file"));
        return p;
    }
    // The path whose content will be written over. It is emptied when a link is replaced by name,
    // which tells replacesOtherData and the test for empty files below that no existing content is
    // overwritten.
    p.written = p.dst;
    if (d.link) {
        // A backup's copy is the program's: a link in its place is replaced by name, and what it
        // names is left as it is. In the data folder the file is the user's: written where the
        // user's link points, as a save writes it, unless that is a file the program holds under
        // another name. One that cannot be written through (its folder away) may hold anything: it
        // is no place to pass over.
        p.written.clear();
        if (!c.intoData) {
            p.linkReplaced = describeLink(p.dst);
        } else {
            FileError err;
            // Follows the link to the file at its end, which is where a save through the link
            // would land.
            const QString end = files::linkedFileOf(p.dst, &err);
            if (err) {
                p.refusal = notReplaced(p.dst + QStringLiteral(" is a link that cannot be written through (") + err.description
                                        + QLatin1Char(')'));
                return p;
            }
            // A link in the data folder that ends in that folder or in another held one leads to a
            // file with a role of its own. If DORI3.EQY were a link to DORI4.EQY, writing through
            // it would overwrite portfolio 4's trades, so the link itself is replaced.
            const QString endFolder = QFileInfo(end).absolutePath();
            if (endFolder == realFolder(QFileInfo(p.dst).absolutePath()) || c.held.contains(endFolder)) {
                p.linkReplaced = describeLink(p.dst);
            } else {
                // The link leads outside the program's folders: it is kept, and its target becomes
                // the file written, compared and, if need be, set aside.
                p.atLink = files::AtLink::Keep;
                p.written = end;
            }
        }
    }
    // An empty file holds no records. Beside nothing or an empty file it is passed over; over a
    // file that holds data it goes in, that file set aside first, so that nothing the copy
    // replaces is lost (where the program cannot account for the empty file, only as the user
    // chooses).
    if (s.size == 0) {
        // The destination's look follows a link, so a link to a file with data counts as data
        // here. Where such a link is to be replaced by name, neither branch applies: the empty
        // file takes the link's place, and the target keeps its content without being set aside.
        if (!(d.file && d.size > 0)) {
            p.skipped = true;
        } else if (!p.written.isEmpty()) {
            p.emptiesData = true;
            p.keep = p.written;
        }
    }
    return p;
}

// Marks a plan that would overwrite different data in the data folder, and names the file to set
// aside first. The direction is tested before the content, so making a backup does not pay for
// reading both files here.
void noteDataReplaced(CopyPlan& plan, bool intoData, const QByteArray* brought)
{
    if (intoData && replacesOtherData(plan, brought)) {
        plan.replacesData = true;
        plan.keep = plan.written;
    }
}

// Tells whether replacesOtherData would have to read both files to decide: the copy goes ahead,
// and both hold the same number of bytes, more than none. In the other cases the looks settle it.
bool comparesContent(const CopyPlan& plan)
{
    return plan.refusal.isEmpty() && !plan.skipped && !plan.emptiesData && !plan.written.isEmpty() && plan.destination.file
        && plan.destination.size > 0 && plan.destination.size == plan.source.size;
}

// Tells whether the copy would overwrite content that differs from what comes in. A destination
// that is empty or not there has nothing to lose. Empty sources are left out, as planCopy has
// already marked them and set what to keep. The bytes in brought, if given, stand for the source.
bool replacesOtherData(const CopyPlan& plan, const QByteArray* brought)
{
    // The destination's look is the file a kept link names: what the copy writes over.
    if (!plan.refusal.isEmpty() || plan.skipped || plan.emptiesData || plan.written.isEmpty() || !plan.destination.file
        || plan.destination.size == 0)
        return false;
    // Different lengths cannot hold the same content, so the answer comes without reading.
    if (plan.destination.size != plan.source.size)
        return true;
    FileError a, b;
    // With brought bytes the source is not read and its error stays clear. A failed read on either
    // side gives true, so that the file is set aside and not overwritten unseen.
    const QByteArray read = brought ? QByteArray() : readLooked(plan.src, &a);
    const QByteArray held = readLooked(plan.written, &b);
    return a || b || (brought ? *brought : read) != held;  // what cannot be read to tell is kept
}

// Deals with destination files whose names differ from the chosen one in letter case alone. Into a
// backup they are set aside, so that one copy remains under the name the program reads; in the
// data folder, or when nothing is copied, they are left and reported. Each text gives both names.
OtherNames otherNames(const CopyContext& c, DestinationLooks& looks, const QStringList& sources,
                      const QStringList& destinations, const QString& kept, const Look& copied, bool copying,
                      const QStringList& linkedFromData, const QString& keptFolder)
{
    OtherNames out;
    for (const QString& other : destinations) {
        if (other == kept)
            continue;
        const QString path = dataFile(c.toFound, other);
        // A spelling that the source has too is left alone, since it has a counterpart there and
        // is no leftover of an earlier backup.
        if (!c.intoData && copying && !sources.contains(other)) {
            // A link in the data folder may end at this very file in the backup; moving the file
            // would break that link. The real folder is used for the comparison because the list
            // holds the files the links end at, not the paths the user typed.
            if (linkedFromData.contains(dataFile(c.toReal, other))) {
                out.leftAsIs << sameButCaseText(path, kept, QStringLiteral("a link of the data folder names it, so it was left as it is."));
                continue;
            }
            const Look l = looks.at(other);
            // A link is set aside even when its target is gone, and is then described as a link,
            // having no size or date to show. Something that is neither link nor file, such as a
            // folder, falls through and is left.
            if (l.link || l.file) {
                out.aside << path;
                // The values go in through one call of arg, which fills the places in a single
                // pass, so a percent sign in a file name is not taken for a place to fill.
                out.asideText << QStringLiteral("%1 (%2) differs only in letter case from %3 (%4), the name the program "
                                                "reads; it is set aside in the folder %5 beside it.")
                                     .arg(path, l.link && !l.file ? QStringLiteral("a link") : sizeAndDate(l), kept,
                                          sizeAndDate(copied), keptFolder);
                continue;
            }
        }
        out.leftAsIs << sameButCaseText(path, kept, QStringLiteral("it was left as it is."));
    }
    return out;
}

// Lists the files at the end of a folder's links, for otherNames to compare with. The looks run
// parallel to the names, so names must be at least as long. Broken links are left out by their
// look, and links that cannot be followed by their empty result.
QStringList linkedFiles(const QString& folder, const QStringList& names, const std::vector<Look>& looks)
{
    QStringList out;
    for (size_t i = 0; i < looks.size(); ++i)
        if (looks[i].link && looks[i].file)
            if (const QString end = files::linkedFileOf(dataFile(folder, names[qsizetype(i)])); !end.isEmpty())
                out << end;
    return out;
}

// Finds the other files of the same portfolio group that differ between two folders, which is what
// makes copying one file alone risky. The file itself is left out, in whatever letter case, and so
// are the program's work files. A file of no group has no companions.
QStringList portfolioFilesApart(const QString& from, const QStringList& fromNames, const QString& to,
                                const QStringList& toNames, const QString& name, bool sharedBanks)
{
    const QString group = groupOf(name, sharedBanks);
    if (group.isEmpty())
        return {};
    // Pairing by case-folded name lets DORI3.DIV in one folder meet dori3.div in the other. A file
    // found on one side keeps an empty name on the other. The map's order also gives the user a
    // list sorted by name.
    QMap<QString, std::pair<QString, QString>> others;  // by name case-folded: its names in `from` and `to`
    for (const QString& n : fromNames)
        if (!IsProgramWorkFile(n) && groupOf(n, sharedBanks) == group && n.toCaseFolded() != name.toCaseFolded())
            others[n.toCaseFolded()].first = n;
    for (const QString& n : toNames)
        if (!IsProgramWorkFile(n) && groupOf(n, sharedBanks) == group && n.toCaseFolded() != name.toCaseFolded())
            others[n.toCaseFolded()].second = n;
    QStringList apart;
    for (const auto& [f, t] : std::as_const(others)) {
        const QString shown = t.isEmpty() ? f : t;
        // An empty path reaches holdSame as a file that is not there. So a file with data on one
        // side alone is reported, while an empty one facing nothing is not. The destination's
        // spelling is the one shown where it exists.
        if (!holdSame(f.isEmpty() ? QString() : dataFile(from, f), t.isEmpty() ? QString() : dataFile(to, t)))
            apart << shown;
    }
    return apart;
}

// For a file brought back from a set-aside folder, finds the files of the opposite kind that were
// not set aside with it: ledgers for a file of entries, files of entries for a ledger. Those stay
// as they are while this one goes back, so entries and postings may no longer match.
QStringList postingsNotSetAside(const QString& name, const QStringList& asideNames, const QString& to,
                                const QStringList& toNames, bool sharedBanks)
{
    // Both patterns ignore letter case and are built once. DORI3.EQY matches the entries and
    // Bank1.b3 the ledgers; a name that matches neither has no postings to set against entries,
    // and the answer is empty.
    static const QRegularExpression ledger(QStringLiteral("^Bank\\d+\\.(b\\d+|Dat)$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression entries(QStringLiteral("^DORI\\d+\\.(EQY|DIV|OPT|DEP|PRO)$"), QRegularExpression::CaseInsensitiveOption);
    const QString group = groupOf(name, sharedBanks);
    const bool isLedger = ledger.match(name).hasMatch();
    if (group.isEmpty() || (!isLedger && !entries.match(name).hasMatch()))
        return {};
    QSet<QString> aside;
    for (const QString& n : asideNames)
        aside << n.toCaseFolded();
    QStringList out;
    // A candidate must share the group, be of the opposite kind and hold data. The look at the
    // disk comes last, so it is taken just for files that pass the tests by name.
    for (const QString& n : toNames)
        if (groupOf(n, sharedBanks) == group && !aside.contains(n.toCaseFolded()) && !IsProgramWorkFile(n)
            && (isLedger ? entries : ledger).match(n).hasMatch() && lookAt(dataFile(to, n)).holdsData())
            out << n;
    // The names may come in the order a folder gives them, so they are sorted for a steady text.
    std::sort(out.begin(), out.end());
    return out;
}

// ---- entries no copy holds ----

namespace {

// The entry a posting's particulars name, as the entry writers make them (EntryPostings): its
// file's kind and its code; nullopt for a posting no entry made (typed in the ledger itself).
std::optional<std::pair<DataEntries, QString>> postedBy(const QString& particulars)
{
    // Both the raw and the trimmed text are needed: the leading space is part of some of the
    // wordings matched below, while the code is taken from text without spaces around it.
    const QString p = particulars;
    const QString trimmed = p.trimmed();
    // For a trade the code is the last word: " Bought  500 abc" gives Trades and "ABC". Codes are
    // raised to capitals here and in postingsWithoutEntry, so the two can be compared.
    if (p.startsWith(QLatin1String(" Bought  ")) || p.startsWith(QLatin1String(" Instalment  "))
        || p.startsWith(QLatin1String("Sold  ")))
        return std::pair{DataEntries::Trades, trimmed.section(QLatin1Char(' '), -1).toUpper()};
    // Here the code comes first: "ABC    Dividend" loses the eight letters of the last word, then
    // the spaces, and leaves "ABC".
    if (trimmed.endsWith(QLatin1String("    Dividend")) || p.endsWith(QLatin1String("    Dividend")))
        return std::pair{DataEntries::Dividends, trimmed.chopped(QStringLiteral("Dividend").size()).trimmed().toUpper()};
    // The code stands before the words, so they must begin past the first position: "abc Deposit
    // Savings" has them at 3 and gives "ABC". Found at 0, they have no code in front, and the
    // posting is not taken for one made by an entry.
    for (const char* words : {" Deposit  ", " Withdrawal  ", " Interest  ", " Costs  "})
        if (const qsizetype at = p.indexOf(QLatin1String(words)); at > 0)
            return std::pair{DataEntries::Deposits, p.left(at).trimmed().toUpper()};
    for (const char* words : {" Purchase:  ", " Loan:  ", " Sale:  ", " Expense:  ", " Expense :  ", " Rent:  "})
        if (const qsizetype at = p.indexOf(QLatin1String(words)); at > 0)
            return std::pair{DataEntries::Property, p.left(at).trimmed().toUpper()};
    return std::nullopt;
}

} // namespace

// Finds the ledger postings whose entry is not in the file about to come back, so that the user
// can be told which entries to type again. The bytes in back are that file's content as it will
// stand. Postings are matched to entries by code and date, not by amount.
QStringList postingsWithoutEntry(const QString& folder, const QString& name, const QByteArray& back, bool sharedBanks,
                                 PostingsLook* kept)
{
    // A caller that asks about several files can pass its own PostingsLook, and then the folder is
    // listed once and each file read once for them all. Without one, a look of the call's own
    // serves and is dropped at the end. A kept look must be used with the same folder, as its
    // names carry no path.
    PostingsLook own;
    PostingsLook& look = kept ? *kept : own;
    const auto readOnce = [&look, &folder](const QString& n) {
        if (const auto it = look.read.constFind(n); it != look.read.constEnd())
            return *it;
        FileError err;
        QByteArray bytes = readLooked(dataFile(folder, n), &err);
        // An unreadable file is remembered as empty: it adds no postings and no entries, and it is
        // not tried again.
        if (err)
            bytes.clear();
        look.read.insert(n, bytes);
        return bytes;
    };
    const DataFileKind* kind = DataFileKindOf(name);
    const int portfolio = DataFilePortfolio(name);
    // Trades, dividends, deposits and property are the kinds whose postings postedBy can
    // recognise; other files, and those of no portfolio, have nothing to look for. A positive
    // length is also what makes the loop over records advance.
    if (!kind || portfolio <= 0 || kind->length <= 0
        || (kind->form != DataEntries::Trades && kind->form != DataEntries::Dividends && kind->form != DataEntries::Deposits
            && kind->form != DataEntries::Property))
        return {};
    // The entries of that kind by code and date: the file as it comes back, and where the
    // portfolios share their bank accounts, every other portfolio's file of the kind too.
    QSet<QString> entries;
    // The earliest date in the file coming back. It stays empty when that file has no dated entry,
    // and then no posting is passed over for its age.
    QString earliest;
    const auto take = [&](const QByteArray& bytes, bool own) {
        // Walks whole records; a cut one at the end is ignored. The code is the six bytes from
        // offset 1 and the date the eight from offset 7, so code ABC on 20240115 becomes the key
        // "ABC 20240115".
        for (qsizetype at = 0; at + kind->length <= bytes.size(); at += kind->length) {
            const QByteArrayView r = QByteArrayView(bytes).sliced(at, kind->length);
            const QString code = QString::fromLatin1(r.sliced(1, 6)).trimmed().toUpper();
            const QString date = QString::fromLatin1(r.sliced(7, 8)).trimmed();
            entries << code + QLatin1Char(' ') + date;
            // Dates with the year first sort as text in the order of time, so a plain string
            // comparison finds the earliest. Other portfolios' files give keys but do not move
            // this date, which is about the file coming back.
            if (own && date.size() == 8 && (earliest.isEmpty() || date < earliest))
                earliest = date;
        }
    };
    take(back, true);
    // The folder is listed on first need and kept in the look, for a later call with the same
    // look.
    if (!look.names) {
        files::FolderIndex index(folder);
        const QSet<QString>& all = index.names().all();
        look.names = QStringList(all.begin(), all.end());
    }
    QStringList ledgers;
    for (const QString& n : std::as_const(*look.names)) {
        const DataFileKind* k = DataFileKindOf(n);
        if (!k || IsProgramWorkFile(n))
            continue;
        // With shared bank accounts the shared ledgers are searched, and the other portfolios'
        // files of this kind add their keys, since a posting there may be of their making.
        // Otherwise the ledgers of this portfolio alone count.
        if (k->form == DataEntries::Postings && (sharedBanks ? k->shared : DataFilePortfolio(n) == portfolio))
            ledgers << n;
        else if (sharedBanks && k == kind && DataFilePortfolio(n) != portfolio)
            take(readOnce(n), false);
    }
    std::sort(ledgers.begin(), ledgers.end());
    QStringList out;
    for (const QString& ledger : std::as_const(ledgers)) {
        const QByteArray bytes = readOnce(ledger);
        for (qsizetype at = 0; at + BankTxRecord::Length <= bytes.size(); at += BankTxRecord::Length) {
            const BankTxRecord p = BankTxRecord::decode(QByteArrayView(bytes).sliced(at, BankTxRecord::Length));
            const QString date = p.TranDate.trimmed();
            // With an earliest entry of 20240115, a posting of 20230610 is passed over and one of
            // 20240220 is checked. A posting is reported when its wording names this kind of entry
            // and no entry has its code and date; one typed straight into the ledger gives nullopt
            // and is left out.
            const auto by = postedBy(p.Particulars.toString());
            // Postings older than anything the file holds are of entries a clearance took out.
            if (!by || by->first != kind->form || (!earliest.isEmpty() && date < earliest)
                || entries.contains(by->second + QLatin1Char(' ') + date))
                continue;
            // A debit above zero is shown as money out of the ledger; otherwise the credit is
            // shown as money into it.
            const bool out_ = p.Debit > Money{};
            out << QStringLiteral("%1 \"%2\", %3 %4 %5")
                       .arg(date.size() == 8 ? DateYmdToDmy(date) : QStringLiteral("no date"), p.Particulars.trimmed(),
                            FormatMoney(out_ ? p.Debit : p.Credit, QStringLiteral("#,##0.00")),
                            out_ ? QStringLiteral("out of") : QStringLiteral("into"), ledger);
        }
    }
    return out;
}

// Says what to do about the postings found by postingsWithoutEntry. With no lines the message is
// empty, so selectedQuestion can join it without asking first; the other notes below that test for
// an empty list can be used the same way.
ListMessage postingsWithoutEntryNote(const QStringList& lines)
{
    if (lines.isEmpty())
        return {};
    return MakeListMessage(QStringLiteral("\n\nNo copy holds the entries of these postings, made before the file was lost: "
                                          "type each entry again; its posting stands already in the ledger named, so "
                                          "delete the second posting the entry makes:\n"),
                           lines, {}, ListLayout::Lines);
}

// ---- setting aside ----

QString freshAsideName(files::FolderIndex& folder, const QStringList& others)
{
    // The name carries the time to the second, so a second copy within the same second would meet
    // the first one's name. A number starting at 2 is then added and raised until the name is
    // free: the stamp, then the stamp with "-2", then "-3".
    const QString stamp = SetAsideFolderPrefix + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // Folder names that files::lossCopyFolders gives, for this folder and the others passed in,
    // count as taken as well, even when no such folder stands in this one. Letter case is ignored
    // in both tests.
    QStringList named = files::lossCopyFolders(folder.folder());
    for (const QString& other : others)
        if (!other.isEmpty())
            named << files::lossCopyFolders(other);
    QString name = stamp;
    for (int n = 2; !folder.names().matching(name).isEmpty() || named.contains(name, Qt::CaseInsensitive); ++n)
        name = QStringLiteral("%1-%2").arg(stamp).arg(n);
    return name;
}

// Sets a batch of files aside and notes them in kept once that has succeeded. After an error kept
// is unchanged, so it lists just the files for which dropKept may remove a copy.
FileError keepAside(const QStringList& aside, const QString& keptFolder, QStringList* kept)
{
    if (const FileError e = files::keepApart(aside, keptFolder))
        return e;
    *kept << aside;
    return {};
}

// Takes back a setting aside that is no longer wanted. A copy is removed when something still
// stands at the original path; where nothing does, the copy may be the last one and stays. The
// copies are found by file name alone, as they lie side by side in the one folder.
void dropKept(const QStringList& kept, const QString& keptFolder)
{
    for (const QString& path : kept) {
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0)
            ::unlink(QFile::encodeName(dataFile(keptFolder, QFileInfo(path).fileName())).constData());
    }
    ::rmdir(QFile::encodeName(keptFolder).constData());  // only when nothing is left in it
}

// ---- texts ----

QString emptyBesideData(const QString& name, const QString& held, bool intoData, const ListedNames& names, bool missing)
{
    // Picks one of four sentences by direction and by whether the file is missing or empty. The
    // kind and name go in as one value, and held is the text of what the other side's file holds.
    const QString line = intoData ? (missing ? QStringLiteral("the %1 is not in the backup; the data folder's holds %2")
                                             : QStringLiteral("the %1 in the backup is empty; the data folder's holds %2"))
        : missing ? QStringLiteral("the %1 is not in the data folder; the backup's copy holds %2")
                  : QStringLiteral("the %1 in the data folder is empty; the backup's copy holds %2");
    return ownedLine(ownerOf(name, names), line.arg(kindText(name) + QLatin1Char(' ') + name, held));
}

QString lostBesideData(const QString& name, bool foundMissing, const QString& holds, const QString& held,
                       const ListedNames& names)
{
    const QString found = foundMissing ? QStringLiteral("was found missing and made again since")
                                       : QStringLiteral("was found empty and written since");
    return ownedLine(ownerOf(name, names),
                     QStringLiteral("the %1 %2 in the data folder %3, and holds %4; the backup's earlier copy holds %5")
                         .arg(kindText(name), name, found, holds, held));
}

QString lostKeptLine(const QString& name, const QString& held, bool intoData, const ListedNames& names)
{
    return ownedLine(ownerOf(name, names),
                     (intoData ? QStringLiteral("the %1 %2 in the data folder was lost outside the program and holds what was "
                                                "entered since; the backup holds no copy of it")
                               : QStringLiteral("the %1 %2 in the data folder was lost outside the program and holds nothing; "
                                                "the backup's copy, which holds %3, stays as it is"))
                         .arg(kindText(name), name, held));
}

QString lostNoCopyLine(const QString& name, const ListedNames& names)
{
    return ownedLine(ownerOf(name, names), QStringLiteral("the %1 %2 in the data folder was lost outside the program and holds "
                                                          "nothing; the backup holds no copy of it")
                                               .arg(kindText(name), name));
}

// Builds the refusal for a file lost outside the program, with the line from lostKeptLine or
// lostNoCopyLine as a reason. Into a backup, the text also points the user to the command that
// brings the entries back.
Refusal lostKept(const QString& line, bool intoData)
{
    Refusal r;
    r.reason = line;
    r.now = intoData ? QStringLiteral("it stays in the data folder as it is.")
                     : QStringLiteral("it is not copied: Restore Data From Backup brings the entries back with Restore "
                                      "Selected File.");
    r.then = intoData ? QStringLiteral("it stayed in the data folder as it is.")
                      : QStringLiteral("it was not copied: Restore Data From Backup brings the entries back with Restore "
                                       "Selected File.");
    // In a backup the copy kept holds back what it pairs with otherwise (keptInBackup); in a
    // restore the data folder's file stays beside its portfolio brought back.
    r.holdsPortfolio = !intoData;
    r.why = Refusal::Why::Lost;
    return r;
}

QString replacedLine(const QString& name, const QString& held, const QString& brought, const ListedNames& names)
{
    return ownedLine(ownerOf(name, names), QStringLiteral("the %1 %2 holds %3; %4").arg(kindText(name), name, held, brought));
}

// An empty source is worded as empty and not counted, since planCopy sets emptiesData when the
// file has no bytes and would replace data.
QString broughtText(const QString& copy, const CopyPlan& plan, const QString& name)
{
    return copy + (plan.emptiesData ? QStringLiteral(" is empty") : QStringLiteral(" holds ") + holdsText(plan.src, name, plan.source.size));
}

// Used both by the question about a whole copy and by the one about a single file, so the two
// explain an empty file in the same words. It gives the harmless causes and the harmful ones,
// because the user has to judge which applies.
const QString EmptyFileHint = QStringLiteral(
    "The program leaves a file empty when an end-of-year clearance removes all its entries, when a portfolio is named "
    "or duplicated, and when every entry of a file is deleted; an empty file that was not emptied so (cut short by a "
    "sync tool, another program's crash, or a stick pulled out without ejecting it) may be damaged, and the copy "
    "that holds data may be the only good one.");

const QString LostWayBack = QStringLiteral(
    "Restore Data From Backup lists it there, and Restore Selected File brings it back into the data folder with what "
    "was entered since kept, each entry once; the loss stands till then.");

const QString LostFileHint = QStringLiteral(
    "A file found missing or empty outside the program (deleted by mistake, cut by a sync tool, a stick pulled out) "
    "and written since holds only what was entered after: the backup's copy may hold what was entered before, and "
    "be the only good one.");

// Yes is the answer that leaves the data folder's files alone; No puts the empty files in, with
// the others set aside first. The text in withThem is set directly after "keeps them", so it must
// bring its own leading space or comma, or be empty.
ListMessage emptyFilesQuestion(const QStringList& lines, const QString& withThem, const QString& keptFolder)
{
    return MakeListMessage(QStringLiteral("These files of the backup are empty, and the data folder's files of those names "
                                          "hold data:\n"),
                           lines,
                           QStringLiteral("\n\n") + EmptyFileHint
                               + QStringLiteral("\n\nKeep the data folder's files? Yes keeps them%1; No puts the empty files "
                                                "in their places, each of those files set aside first in the folder %2 of the "
                                                "data folder.")
                                     .arg(withThem, keptFolder),
                           ListLayout::Lines);
}

// Has two stories, each before and after the copy. With back set, the entries since and the
// earlier copy are brought together in both folders and the loss is over. Without it, the backup
// takes the file as it is, and the loss stands until the user restores the copy set aside, as
// LostWayBack explains.
ListMessage lostReplacedNote(const QStringList& lines, const QString& keptFolder, bool done, bool back)
{
    if (lines.isEmpty())
        return {};
    const QString aside = (done ? QStringLiteral("the backup's earlier copy of each was set aside first in the folder %1 of "
                                                 "the backup folder")
                                : QStringLiteral("the backup's earlier copy of each is set aside first in the folder %1 of "
                                                 "the backup folder"))
                              .arg(keptFolder);
    if (back)
        return MakeListMessage(
            done ? QStringLiteral("\n\nThese files were found missing or empty outside the program, written since, and "
                                  "brought together with the backup's earlier copy:\n")
                 : QStringLiteral("\n\nThese files were found missing or empty outside the program, written since, and are "
                                  "brought together with the backup's earlier copy:\n"),
            lines,
            (done ? QStringLiteral("\n\nEach went so into the data folder and the backup: its entries are back in both, and "
                                   "its loss is over; ")
                  : QStringLiteral("\n\nEach goes so into the data folder and the backup: its entries are back in both, and "
                                   "its loss is over; "))
                + aside + QLatin1Char('.'),
            ListLayout::Lines);
    return MakeListMessage(
        QStringLiteral("\n\nThese files were found missing or empty outside the program and written since:\n"), lines,
        (done ? QStringLiteral("\n\nEach went into the backup as the data folder holds it, so the backup holds every entry "
                               "made since; ")
              : QStringLiteral("\n\nEach goes into the backup as the data folder holds it, so the backup holds every entry "
                               "made since; "))
            + aside + QStringLiteral(". ") + LostWayBack,
        ListLayout::Lines);
}

// Gives the records that the backup's copy holds and the data folder has no account of. An empty
// array means that there are none, as it does for a name of no known kind or an empty copy;
// nullopt is passed on when the comparison itself gives no answer.
std::optional<QByteArray> entriesOnlyInCopy(const QString& name, const QByteArray& copy, const QByteArray& now,
                                            const QByteArray& letGo)
{
    if (!DataFileKindOf(name) || copy.isEmpty())
        return QByteArray();
    // What the program took out counts as the data folder's own: those entries left by the user's act.
    QByteArray accounted = now;
    // Entries the user removed are added to those present before comparing. With A, B and C in the
    // copy, A in the data folder and B let go, A and B are accounted for and C is the answer. If
    // the two cannot be merged, the data folder's bytes alone count, and B would be reported as
    // well.
    if (!letGo.isEmpty())
        if (const std::optional<MergedEntries> both = MergeEntries(name, letGo, now))
            accounted = both->bytes;
    const std::optional<QByteArray> only = EntriesLacking(name, copy, accounted);
    // As the merge keeps them: a record marked deleted is no entry.
    if (only && !only->isEmpty())
        if (const std::optional<MergedEntries> kept = MergeEntries(name, QByteArray(), *only))
            return kept->bytes;
    return only;
}

QString lacksLine(const QString& name, const QString& holds, const QString& only, const ListedNames& names)
{
    return ownedLine(ownerOf(name, names),
                     QStringLiteral("the %1 %2 in the data folder holds %3 and lacks %4 that the backup's copy holds")
                         .arg(kindText(name), name, holds, only));
}

namespace {
QString copyHoldsWhatOnlyItHolds(const QString& name, bool missing, const QString& only, const ListedNames& names)
{
    return ownedLine(ownerOf(name, names),
                     QStringLiteral("the %1 %2 %3; the backup's copy holds %4 that nothing in the program took out")
                         .arg(kindText(name), name,
                              missing ? QStringLiteral("is not in the data folder") : QStringLiteral("in the data folder is empty"),
                              only));
}
} // namespace

// The same sentence as copyOnlyThereLine uses, with the outcome added: this one reports a copy
// that stays, the other goes into a question still to be answered.
QString copyStaysLine(const QString& name, bool missing, const QString& only, const ListedNames& names)
{
    return copyHoldsWhatOnlyItHolds(name, missing, only, names) + QStringLiteral(", and stays as it is");
}

QString copyOnlyThereLine(const QString& name, const QString& only, const ListedNames& names)
{
    return copyHoldsWhatOnlyItHolds(name, true, only, names);
}

// Yes leaves the backup's files in place at the price of a backup that is not completed; No moves
// them into the named folder, from which they can be restored.
ListMessage copiesOnlyThereQuestion(const QStringList& lines, const QString& keptFolder)
{
    return MakeListMessage(QStringLiteral("These files of the backup hold entries that the data folder does not hold:\n"), lines,
                           QStringLiteral("\n\nKeep them in the backup folder? Yes keeps each where it is, and the backup is "
                                          "not completed while it stays; No sets each aside in the folder %1 of the backup "
                                          "folder, where Restore Data From Backup lists it and Restore Selected File brings "
                                          "it back.")
                               .arg(keptFolder),
                           ListLayout::Lines);
}

ListMessage copiesOnlyThereSetAsideNote(const QStringList& lines, const QString& keptFolder)
{
    if (lines.isEmpty())
        return {};
    return MakeListMessage(QStringLiteral("\n\nSet aside as you chose in the folder %1 of the backup folder, where Restore Data "
                                          "From Backup lists them and Restore Selected File brings each back:\n")
                               .arg(keptFolder),
                           lines, {}, ListLayout::Lines);
}

// The line break at the start parts this note from the text it is joined to. The done flag changes
// the tense alone; in both forms the backup's copy is set aside before it is replaced.
ListMessage lacksNote(const QStringList& lines, const QString& keptFolder, bool done)
{
    if (lines.isEmpty())
        return {};
    return MakeListMessage(
        QStringLiteral("\n\nThese files of the data folder lack entries of the backup's copies that nothing in the program "
                       "took out (a folder or file lost, or an earlier copy put back, outside the program):\n"),
        lines,
        (done ? QStringLiteral("\n\nEach went into the backup as the data folder holds it; the backup's copy of each was set "
                               "aside first in the folder %1 of the backup folder, where Restore Data From Backup lists it "
                               "and Restore Selected File brings it back.")
              : QStringLiteral("\n\nEach goes into the backup as the data folder holds it; the backup's copy of each is set "
                               "aside first in the folder %1 of the backup folder, where Restore Data From Backup lists it "
                               "and Restore Selected File brings it back."))
            .arg(keptFolder),
        ListLayout::Lines);
}

ListMessage lostKeptNote(const QStringList& lines)
{
    if (lines.isEmpty())
        return {};
    return MakeListMessage(QStringLiteral("\n\nLost outside the program, and left as they are:\n"), lines, {}, ListLayout::Lines);
}

// Makes up to two lists under one shared opening: files the copy comes back into with nothing set
// aside, and files set aside first in their present state. Either may be empty, and its heading is
// then left out.
ListMessage mergedNote(const QStringList& lines, const QStringList& setAside, const QString& keptFolder)
{
    static const QString comeBack = QStringLiteral("\n\nThese files of the data folder were lost outside the program: the "
                                                   "backup's copies come back into them with what was entered since kept, "
                                                   "each entry once");
    // A file that holds only what was entered since goes whole into the copy: nothing of it is set aside.
    const ListMessage kept =
        lines.isEmpty() ? ListMessage{} : MakeListMessage(comeBack + QStringLiteral(":\n"), lines, {}, ListLayout::Lines);
    if (setAside.isEmpty())
        return kept;
    return JoinListMessages(kept, MakeListMessage(comeBack + QStringLiteral("; each as it is now is set aside first in the "
                                                                            "folder %1 of the data folder:\n")
                                                                 .arg(keptFolder),
                                                  setAside, {}, ListLayout::Lines));
}

ListMessage asideBroughtNote(const QStringList& lines)
{
    if (lines.isEmpty())
        return {};
    return MakeListMessage(QStringLiteral("\n\nBrought back with the backup's copies, each entry once, the earlier copies set "
                                          "aside for their losses:\n"),
                           lines, {}, ListLayout::Lines);
}

// Before the copy the text explains that the changes are made as the file comes in; afterwards it
// is a plain heading. Each has a form for one file and one for several.
ListMessage codesMadeNote(const QStringList& lines, bool done)
{
    if (lines.isEmpty())
        return {};
    const bool one = lines.size() == 1;
    return MakeListMessage(done ? (one ? QStringLiteral("\n\nBrought back from a copy older than code changes made since:\n")
                                       : QStringLiteral("\n\nBrought back from copies older than code changes made since:\n"))
                                : (one ? QStringLiteral("\n\nComes back from a copy older than code changes made since, "
                                                        "which are made in it as it comes:\n")
                                       : QStringLiteral("\n\nCome back from copies older than code changes made since, "
                                                        "which are made in each as it comes:\n")),
                           lines, {}, ListLayout::Lines);
}

// Lists the changes in the order given, as "ABC to XYZ, DEF to UVW" for two pairs, after the path
// in the system's own notation.
QString codesMadeLine(const QString& path, const std::vector<std::pair<QString, QString>>& made)
{
    QStringList changes;
    for (const auto& [from, to] : made)
        changes << QStringLiteral("%1 to %2").arg(from, to);
    // In the words the notice of a copy of the user's put back uses.
    return QStringLiteral("%1: the code changes made since it was copied made in it (%2)")
        .arg(QDir::toNativeSeparators(path), changes.join(QStringLiteral(", ")));
}

// A name of no known kind is still worded, as "list" and "entries", because the pointer to the
// kind may be null here.
ListMessage codesKeptNote(const QString& name, const QStringList& codes, const QString& copy)
{
    if (codes.isEmpty())
        return {};
    const DataFileKind* kind = DataFileKindOf(name);
    return MakeListMessage(QStringLiteral("\n\nKept in the %1 %2 as the data folder's list holds them, the %3 %4 lacks: ")
                               .arg(QLatin1String(kind ? kind->what : "list"), name, QLatin1String(kind ? kind->many : "entries"), copy),
                           codes, QStringLiteral("."));
}

ListMessage asideStayingNote(const QStringList& shown)
{
    if (shown.isEmpty())
        return {};
    // The singular and plural words are chosen together, so that one copy "stays" and is brought
    // back as "it", while several "stay" and "each" is brought back.
    const bool one = shown.size() == 1;
    return MakeListMessage(QStringLiteral("\n\n%1 set aside earlier, which no loss lacks, %2 where Restore Data From Backup "
                                          "lists %3, and Restore Selected File brings %4 back:\n")
                               .arg(countOf(shown.size(), QStringLiteral("copy"), QStringLiteral("copies")),
                                    one ? QStringLiteral("stays") : QStringLiteral("stay"),
                                    one ? QStringLiteral("it") : QStringLiteral("them"),
                                    one ? QStringLiteral("it") : QStringLiteral("each")),
                           shown, {}, ListLayout::Lines);
}

ListMessage asideNote(const QStringList& asideText)
{
    if (asideText.isEmpty())
        return {};
    return MakeListMessage(QStringLiteral("\n\nThe data folder holds no file of these names:\n"), asideText, {},
                           ListLayout::Lines);
}

ListMessage emptiedNote(const QStringList& names, const QString& keptFolder)
{
    if (names.isEmpty())
        return {};
    // A single file becomes the subject of the sentence, so its name comes first; several are
    // listed after a heading and spoken of in the plural.
    if (names.size() == 1)
        return MakeListMessage(QStringLiteral("\n\n"), names,
                               QStringLiteral(" is empty: the destination's file of that name, which holds data, is set "
                                              "aside in the folder %1 beside it, and the empty file put in its place.")
                                   .arg(keptFolder));
    return MakeListMessage(QStringLiteral("\n\nThese files are empty: "), names,
                           QStringLiteral(". The destination's files of those names, which hold data, are set aside in "
                                          "the folder %1 beside them, and the empty files put in their places.")
                               .arg(keptFolder));
}

ListMessage replacedNote(const QStringList& lines, const QString& keptFolder)
{
    if (lines.isEmpty())
        return {};
    return MakeListMessage(QStringLiteral("\n\nThe backup's copies replace these files of the data folder, which hold other "
                                          "data; each is set aside first in the folder %1 of the data folder:\n")
                               .arg(keptFolder),
                           lines, {}, ListLayout::Lines);
}

// Speaks of files that the source has no counterpart for. They are set aside because a portfolio
// copied with leftovers from another time would mix two states; the two texts say which state the
// portfolio then stands in.
ListMessage extrasNote(const QStringList& lines, bool intoData, const QString& keptFolder)
{
    if (lines.isEmpty())
        return {};
    return MakeListMessage(intoData ? QStringLiteral("\n\nThe backup holds no copy of these files of the data folder's "
                                                     "portfolios: ")
                                    : QStringLiteral("\n\nThe data folder no longer holds these files of portfolios in the "
                                                     "backup: "),
                           lines,
                           (intoData ? QStringLiteral(". They are set aside in the folder %1 of the data folder, so that "
                                                      "each portfolio stands as it did at the backup.")
                                     : QStringLiteral(". They are set aside in the folder %1 of the backup folder, so that "
                                                      "each portfolio stands as the data folder holds it."))
                               .arg(keptFolder));
}

namespace {
// The way back for whatever a copy sets aside.
const QString BringBackNote = QStringLiteral("Restore Data From Backup lists them, and Restore Selected File brings each back.");
} // namespace

// Reports what was set aside: the folder once, with its path, then the bare file names, as
// repeating the path for each would add nothing. The two parts are made apart and joined, so that
// folder and names are each passed as list items.
ListMessage asideDone(const QStringList& aside, const QString& keptFolder)
{
    if (aside.isEmpty())
        return {};
    QStringList kept;
    for (const QString& path : aside)
        kept << QFileInfo(path).fileName();
    return JoinListMessages(MakeListMessage(QStringLiteral("\n\nSet aside in the folder "),
                                            {QDir::toNativeSeparators(keptFolder)}, QStringLiteral(": ")),
                            MakeListMessage({}, kept, QStringLiteral(". ") + BringBackNote));
}

ListMessage heldNote(const QStringList& lines, bool done)
{
    if (lines.isEmpty())
        return {};
    return MakeListMessage(done ? QStringLiteral("\n\nThese were not copied either, so that each portfolio is copied whole "
                                                 "or not at all:\n")
                                : QStringLiteral("\n\nThese are not copied either, so that each portfolio is copied whole "
                                                 "or not at all:\n"),
                           lines, {}, ListLayout::Lines);
}

ListMessage notCopiedNote(const QStringList& lines)
{
    if (lines.isEmpty())
        return {};
    return MakeListMessage(QStringLiteral("\n\nNot copied:\n"), lines, {}, ListLayout::Lines);
}

namespace {
// The command names quoted in the advice of the two functions below. They tell the user what to
// choose again, so they need to agree with the names shown in the program.
QString copyCommand(bool intoData, bool whole)
{
    return intoData ? (whole ? QStringLiteral("Restore all files") : QStringLiteral("Restore Selected File"))
                    : (whole ? QStringLiteral("Backup all files") : QStringLiteral("Backup Selected File"));
}
} // namespace

QString listingStoppedWayOn(const QString& folder, bool intoData, bool whole)
{
    return QStringLiteral("\nThe folder %1 cannot be listed: once it can be read (its disk or share there, its "
                          "permissions set right), %2 copies again.")
        .arg(QDir::toNativeSeparators(folder), copyCommand(intoData, whole));
}

// Chooses advice on how to go on after a copy stopped. The order counts: an unfinished change
// explains itself, a full disk has its own wording even without a path, and the general texts come
// after both.
QString copyStoppedWayOn(const FileError& err, bool intoData, bool whole)
{
    const QString command = copyCommand(intoData, whole);
    if (err.number == FileErr::UnfinishedChange)
        return {};  // its own message says what finishes it
    const QString file = QDir::toNativeSeparators(err.path);
    if (err.number == FileErr::DiskFull)
        return QStringLiteral("\nOnce there is room on the disk that holds %1, %2 copies again.")
            .arg(file.isEmpty() ? QStringLiteral("the destination") : file, command);
    // Without a path there is no file to point at, so the advice speaks of both folders. This also
    // keeps the texts below from naming an empty file.
    if (file.isEmpty())
        return QStringLiteral("\nOnce both folders can be read and written, %1 copies again.").arg(command);
    // A work file of the program's own (the journal of a change, a folder's mark, a change's copy)
    // is what finishes or undoes a change: moved, a change waiting on it could not be settled.
    if (IsProgramWorkFile(QFileInfo(err.path).fileName()))
        return QStringLiteral("\nThe copy stopped at %1, a file the program keeps for its own work: once its folder can be "
                              "read and written (its disk checked, its permissions set right), %2 copies again. Leave the "
                              "file where it is: the program needs it to finish or undo a change.")
            .arg(file, command);
    // For an ordinary file, moving it out of the folder is offered as a way on; the text for the
    // program's own work files leaves that out and asks for them to stay.
    return QStringLiteral("\nThe copy stopped at %1: once it can be read and written (its disk checked, its permissions "
                          "set right, or the file moved out of the folder), %2 copies again.")
        .arg(file, command);
}

// Puts one sentence of advice for each situation that came up after the opening line. Files kept
// by choice get theirs on a restore alone, as it speaks of the backup's empty files.
ListMessage wayForward(bool intoData, bool done, bool unread, bool kept, bool held)
{
    QStringList ways;
    if (unread)
        ways << (intoData ? QStringLiteral("Restore Selected File brings back a file that could not be read, once it can be.")
                          : QStringLiteral("Backup Selected File copies a file that could not be read, once it can be."));
    if (kept && intoData)
        ways << QStringLiteral("Restore all files asks again about each empty file of the backup.");
    if (held)
        ways << (intoData ? QStringLiteral("Restore Selected File brings back a file of a portfolio left as it is, alone.")
                          : QStringLiteral("Backup Selected File copies a file of a portfolio left as it is, alone."));
    QString text = done ? QStringLiteral("\n\nThe files below were not copied, each named with what it held back.")
                        : QStringLiteral("\n\nThe files below are not copied, each named with what it holds back.");
    if (!ways.isEmpty())
        text += QLatin1Char(' ') + ways.join(QLatin1Char(' '));
    return {text, {}};
}

// ---- one file copied alone ----

namespace {
// Reads both lists without testing them, as namedOtherwise does; namedApartAlone and setApartAlone
// make sure that both are there before calling either.
QString apartText(int n, const ListedNames& names)
{
    return QStringLiteral("%1 (%2 in the data folder, %3 in the backup)").arg(n).arg((*names.data)[size_t(n)], (*names.backup)[size_t(n)]);
}
// Counts names as apart when both are filled in and differ. A portfolio named on one side alone
// gives no clash of names, so copying a single file raises no warning about it.
bool namedOtherwise(int n, const ListedNames& names)
{
    const QString& data = (*names.data)[size_t(n)];
    const QString& backup = (*names.backup)[size_t(n)];
    return !data.isEmpty() && !backup.isEmpty() && data != backup;
}
} // namespace

// For a single file, finds whether its portfolio goes by different names in the two folders. For
// the portfolio list itself it checks all numbers, but reports just those in heldThere, where a
// wrong name would have files to mislabel.
QStringList namedApartAlone(const QString& name, const ListedNames& names, const QSet<int>& heldThere)
{
    const bool isList = name.compare(PFHeadFile, Qt::CaseInsensitive) == 0;
    const int own = PortfolioOfFile(name);
    if ((!isList && (own <= 0 || own > MaxPortfolios)) || !names.data || !names.backup)
        return {};
    QStringList out;
    // One loop serves both cases: the list runs from 1 to the maximum, while DORI3.EQY runs from 3
    // to 3.
    for (int n = isList ? 1 : own; n <= (isList ? MaxPortfolios : own); ++n)
        if (namedOtherwise(n, names) && (!isList || heldThere.contains(n)))
            out << apartText(n, names);
    return out;
}

// For the settings file copied alone: a portfolio is reported when both its name and its settings
// differ, as its number then stands for another portfolio on the other side. Differing settings
// under one name are not reported here.
QStringList setApartAlone(const ListedNames& names, const ListedSettings& settings)
{
    if (!names.data || !names.backup || !settings.data || !settings.backup)
        return {};
    QStringList out;
    for (int n = 1; n <= MaxPortfolios; ++n)
        if (namedOtherwise(n, names) && (*settings.data)[size_t(n)] != (*settings.backup)[size_t(n)])
            out << apartText(n, names);
    return out;
}

// Applies to a dividends file alone, as the headings give its entries their meaning. The kind is
// recognised by its display text, so rewording that text in the table of kinds would switch this
// warning off.
bool headingsApartAlone(const QString& name, const ListedSettings& settings)
{
    const int n = PortfolioOfFile(name);
    return n > 0 && n <= MaxPortfolios && kindText(name) == QLatin1String("dividends file") && settings.data
        && settings.backup && (*settings.data)[size_t(n)] != (*settings.backup)[size_t(n)];
}

SelectedAsks selectedAsks(const CopyPlan& plan, bool intoData, bool leftByProgram)
{
    // An empty file that the program itself left empty is a state to be copied, not a sign of
    // damage, so it does not raise the question about empty files. Going into the data folder it
    // is asked about as an ordinary replacement: emptiesData, leftByProgram and intoData all true
    // give false, true, false.
    const bool leftSo = plan.emptiesData && leftByProgram;
    return {plan.emptiesData && !leftSo, (plan.replacesData && intoData) || (leftSo && intoData), plan.replacesData && !intoData};
}

QString mergedLine(const QString& name, const QString& since, const QString& earlier, const QString& copy,
                   const ListedNames& names)
{
    return ownedLine(ownerOf(name, names),
                     QStringLiteral("the %1 %2 in the data folder was lost outside the program and holds %3 entered since; "
                                    "%4 holds %5")
                         .arg(kindText(name), name, since, copy, earlier));
}

// The promise that nothing needs typing again is made when allHeld says so; otherwise the text
// claims no more than that each entry stands once.
QString mergedDone(const QString& since, bool allHeld)
{
    return QStringLiteral("\n\nKept with it, entered since the loss: %1. ").arg(since)
        + (allHeld ? QStringLiteral("Nothing needs typing again: each entry stands once") : QStringLiteral("Each entry stands once"))
        + QStringLiteral(", and the postings of those entered since stand already.");
}

// Builds the whole question for a file copied alone. An empty message means there is nothing to
// ask about. A new reason to ask must be added to the first test as well, or it would go unasked
// when it stands alone.
ListMessage selectedQuestion(const SelectedQuestion& q)
{
    if (q.replaced.isEmpty() && q.empty.isEmpty() && q.lost.isEmpty() && q.lacks.isEmpty() && q.merged.isEmpty()
        && q.asideText.isEmpty()
        && q.apart.isEmpty() && q.notAside.isEmpty() && q.namedApart.isEmpty() && q.setApart.isEmpty() && !q.headingsApart
        && q.orphans.isEmpty() && q.codesMade.isEmpty() && q.codesKept.text.isEmpty())
        return {};
    ListMessage m{q.src + QStringLiteral(" is copied to ") + q.dst + QLatin1Char('.'), {}};
    // This and the four tests after it each replace the opening text instead of adding to it, so
    // where several apply the last one wins: lacks, then lost, empty, merged and replaced. They
    // must therefore run before the notes are joined on.
    if (!q.replaced.isEmpty())
        // What the data folder's file holds, and what comes in its place.
        m.text = q.replaced + QStringLiteral(".\n\n") + q.src + QStringLiteral(" is copied to ") + q.dst
            + QStringLiteral(", which is set aside first in the folder %1 of the data folder, where Restore Data From "
                             "Backup lists it.")
                  .arg(q.keptFolder);
    if (!q.merged.isEmpty())
        // Both are kept: what was entered since the loss and what the copy brings back.
        m.text = q.merged + QStringLiteral(".\n\n") + q.src
            + (q.orphans.isEmpty() ? QStringLiteral(" is brought back with what was entered since kept, each entry once, so "
                                                    "nothing needs typing again and no posting or trade stands twice. ")
                                   : QStringLiteral(" is brought back with what was entered since kept, each entry once, "
                                                    "and no posting or trade stands twice. "))
            + q.dst
            + QStringLiteral(" as it is now is set aside first in the folder %1 of the data folder, where Restore Data From "
                             "Backup lists it.")
                  .arg(q.keptFolder);
    if (!q.empty.isEmpty())
        // What is at stake, as Copy all files names it.
        m.text = q.empty + QStringLiteral(".\n\n") + EmptyFileHint + QStringLiteral("\n\n") + q.src
            + QStringLiteral(" is copied to ") + q.dst
            + QStringLiteral(", which is set aside first in the folder %1 beside it.").arg(q.keptFolder);
    if (!q.lost.isEmpty())
        m.text = q.lost + QStringLiteral(".\n\n") + LostFileHint + QStringLiteral("\n\n") + q.src
            + QStringLiteral(" is copied to ") + q.dst
            + QStringLiteral(", which is set aside first in the folder %1 beside it. ").arg(q.keptFolder) + LostWayBack;
    if (!q.lacks.isEmpty())
        m.text = q.lacks + QStringLiteral(".\n\n") + q.src + QStringLiteral(" is copied to ") + q.dst
            + QStringLiteral(", which is set aside first in the folder %1 beside it, where Restore Data From Backup lists "
                             "it and Restore Selected File brings it back.")
                  .arg(q.keptFolder);
    // From here on text is added to the opening. Notes with nothing to say are empty messages, so
    // they are joined without a test.
    m = JoinListMessages(m, postingsWithoutEntryNote(q.orphans));
    m = JoinListMessages(m, codesMadeNote(q.codesMade, false));
    m = JoinListMessages(m, q.codesKept);
    m = JoinListMessages(m, asideNote(q.asideText));
    // A file of a portfolio copied alone, while its other files differ, leaves the portfolio
    // mixed where it goes.
    if (!q.apart.isEmpty())
        m = JoinListMessages(
            m, q.fromAside ? MakeListMessage(QStringLiteral("\n\nIt is copied alone: these files of its portfolio, set "
                                                            "aside with it, differ from those of the destination and "
                                                            "stay as they are, so an entry may stand there without its "
                                                            "posting, or a posting without its entry: "),
                                             q.apart,
                                             QStringLiteral(". Restore Selected File brings back each of them, listed "
                                                            "with it."))
                           : MakeListMessage(QStringLiteral("\n\nIt is copied alone: these files of its portfolio differ "
                                                            "between the two folders and stay as they are, so an entry may "
                                                            "stand there without its posting, or a posting without its "
                                                            "entry: "),
                                             q.apart,
                                             q.intoData ? QStringLiteral(". Restore all files copies the portfolio whole.")
                                                        : QStringLiteral(". Backup all files copies the portfolio whole.")));
    // When the paragraph on differing files was shown, this one is shortened to a continuation
    // with "too", so the warning about entries and postings is not given twice.
    if (!q.notAside.isEmpty())
        m = JoinListMessages(
            m, MakeListMessage(q.apart.isEmpty() ? QStringLiteral("\n\nIt is copied alone: these files of its portfolio were not set "
                                                                  "aside with it and stay as they are, so an entry may stand "
                                                                  "there without its posting, or a posting without its entry: ")
                                                 : QStringLiteral("\n\nThese files of its portfolio were not set aside with it and "
                                                                  "stay as they are too: "),
                               q.notAside, QStringLiteral(".")));
    // The list and a portfolio's file are at risk in opposite ways: the list copied alone would
    // rename files that stay, while a file copied alone would come under a name that stays.
    if (!q.namedApart.isEmpty())
        m = JoinListMessages(
            m, q.isList ? MakeListMessage(QStringLiteral("\n\nThe two portfolio lists name these portfolios apart, and their "
                                                         "files stay as they are: "),
                                          q.namedApart,
                                          QStringLiteral(". Copied alone, the list would name each one's files as another "
                                                         "portfolio's."))
                        : MakeListMessage(QStringLiteral("\n\nThe two portfolio lists name its portfolio apart: "), q.namedApart,
                                          QStringLiteral(". Copied alone, it would stand under another portfolio's name.")));
    if (!q.setApart.isEmpty())
        m = JoinListMessages(m, MakeListMessage(QStringLiteral("\n\nThe two portfolio lists name these portfolios apart, and "
                                                               "each one's dividend headings differ "
                                                               "between the two files: "),
                                                q.setApart,
                                                QStringLiteral(". Copied alone, it would give each one another portfolio's dividend headings.")));
    // There is no list to show here, so the sentence goes straight onto the text. It must follow
    // the joined notes to read in order, and the closing question must follow it.
    if (q.headingsApart)
        m.text += QStringLiteral("\n\nIts portfolio's dividend headings differ between the two JUV.ini files and stay "
                                 "as they are: its dividends may stand under other headings, or count in the "
                                 "dividend total otherwise, than when they were entered.");
    // The closing question says "alone" when one of the warnings about the rest of the portfolio,
    // its name or its headings was given. Orphaned postings, changed codes and names set aside do
    // not change it.
    m.text += q.apart.isEmpty() && q.notAside.isEmpty() && q.namedApart.isEmpty() && q.setApart.isEmpty() && !q.headingsApart
        ? QStringLiteral("\n\nCopy it?")
        : QStringLiteral("\n\nCopy it alone?");
    return m;
}

QString selectedRefusal(const CopyPlan& plan)
{
    // Asked first because planCopy also gives a missing file a refusal, which would otherwise
    // bring the longer text. An empty result means that the plan was not refused.
    if (plan.missing)
        return QStringLiteral("File not found");
    return plan.refusal.isEmpty() ? QString() : plan.refusal.after();
}

ListMessage selectedDone(const QString& copied, const QString& linkReplaced, const QStringList& aside,
                         const QString& keptPath, const QStringList& leftAsIs, const ListMessage& asideHeld)
{
    // The notes are joined in the order they should be read: links replaced, copies set aside for
    // a loss, files set aside now, and names left as they are. The first sentence is put in front
    // of the joined text at the end, while the detail is carried over as it is.
    ListMessage note = LinksReplacedNote(linkReplaced.isEmpty() ? QStringList() : QStringList{linkReplaced}, true);
    note = JoinListMessages(note, asideHeld);
    note = JoinListMessages(note, asideDone(aside, keptPath));
    if (!leftAsIs.isEmpty())
        note = JoinListMessages(note, MakeListMessage(QStringLiteral("\n\n"), leftAsIs, {}, ListLayout::Lines));
    return {QStringLiteral("File ") + copied + QStringLiteral(" copied") + note.text, note.detail};
}

} // namespace vemo::backup

namespace vemo {

// Answers under the outer namespace what backup::recordLength finds. planCopy asks by this name,
// so a change to the rule for files of lines or settings reaches its whole-records test too.
int RecordLengthOfFile(const QString& name)
{
    return backup::recordLength(name);
}

} // namespace vemo
