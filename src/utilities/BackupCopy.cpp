#include "utilities/BackupCopy.h"
#include "portfolio/PendingCodeChanges.h"
#include "marketvalues/StaticValues.h"
#include "portfolio/AsxCodeList.h"
#include "portfolio/PortfolioFiles.h"
#include "portfolio/PortfolioRegister.h"
#include "portfolio/Records.h"
#include "portfolio/Sorts.h"
#include "reflists/Brokers.h"
#include "reflists/IndClasses.h"
#include "reflists/MasterList.h"
#include "reflists/ReportGroups.h"
#include "reflists/BankLedger.h"
#include "reflists/SrnList.h"
#include "core/App.h"
#include "core/CommitJournal.h"
#include "core/FileHelpers.h"
#include "core/FolderIndex.h"
#include "core/Ini.h"
#include "core/ListMessage.h"
#include "core/ShellServices.h"
#include "core/SettingsUnread.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vemo {

namespace {

// A folder as the messages name it: without its closing separator.
QString folderForm(const QString& folder)
{
    QString f = folder.trimmed();
    while (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    return f;
}

// The folder's own path with links followed, or, for one that does not exist yet, the clean
// absolute path it will have.
QString realFolder(const QString& folder)
{
    const QFileInfo fi(files::resolve(folderForm(folder)));
    const QString canonical = fi.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : canonical;
}

bool inside(const QString& inner, const QString& outer)
{
    return inner == outer || inner.startsWith(outer.endsWith(QLatin1Char('/')) ? outer : outer + QLatin1Char('/'));
}

bool isFolder(const QString& folder) { return QFileInfo(files::resolve(folderForm(folder))).isDir(); }

FileError folderNotMade(const QString& folder)
{
    return FileError{FileErr::PathNotFound, QStringLiteral("Path not found: ") + folder, folder};
}

// The checks before any copy: the pair of folders, the source there, the destination made.
bool foldersReady(App& app, const QString& from, const QString& to)
{
    Prompter& ask = *app.prompter;
    if (const QString why = FolderPairRefusal(from, to); !why.isEmpty()) {
        ask.message(why, BackupRestoreTitle);
        return false;
    }
    if (!isFolder(from)) {
        ask.message(QStringLiteral(" Directory ") + folderForm(from) + QStringLiteral(" not found"),
                    QStringLiteral("Backup directory "));
        return false;
    }
    if (!isFolder(to)) {
        ask.message(QStringLiteral("Directory not found - creating ") + folderForm(to), QString());
        if (!QDir().mkpath(folderForm(to))) {
            ask.message(CopyFailureText(folderNotMade(folderForm(to))), CopyFilesTitle);
            return false;
        }
    }
    return true;
}

// What the list of files to copy shows: an ordinary file, or a link whatever it names.
bool copyListed(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode));
}

} // namespace

QStringList ListCopyFiles(const QString& folder, FileError* err)
{
    if (err)
        *err = {};
    QStringList out;
    const QString f = files::resolve(folderForm(folder));
    if (!QFileInfo(f).isDir()) {
        if (err)
            *err = folderNotMade(folderForm(folder));
        return out;
    }
    const files::FolderListing listing = files::listFolder(f);
    if (listing.error) {
        if (err)
            *err = files::errorForErrno(listing.error, f, QStringLiteral("list"));
        return out;
    }
    // Ordinary files, and links whatever they name: a data file kept as a link is copied as the
    // file it names, or named as not copied; never left out unseen.
    for (const QString& name : listing.names) {
        if (IsProgramWorkFile(name))
            continue;
        if (copyListed(dataFile(f, name)))
            out << name;
    }
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return out;
}

QString ProgramSpelling(const QString& name)
{
    struct Form {
        QRegularExpression pattern;
        QString spelling;  // with %1 and %2 for the pattern's numbers or extension
    };
    // Made once: a backup asks for every file it copies.
    static const std::vector<Form> forms = [] {
        const std::pair<const char*, const char*> given[] = {
            {"DORI(\\d+)\\.(EQY|DIV|OPT|DEP|PRO|BNK|SRN|ADJ)", "DORI%1.%2"},
            {"Bank(\\d+)\\.b(\\d+)", "Bank%1.b%2"},
            {"Bank(\\d+)\\.Dat", "Bank%1.Dat"},
            {"HIN(\\d+)\\.dat", "HIN%1.dat"},
        };
        std::vector<Form> out;
        for (const auto& [pattern, spelling] : given)
            out.push_back({QRegularExpression(QStringLiteral("^%1$").arg(QLatin1String(pattern)),
                                              QRegularExpression::CaseInsensitiveOption),
                           QLatin1String(spelling)});
        return out;
    }();
    static const QStringList fixed = {PFHeadFile, QStringLiteral("JUV.ini"), AsxCodesFile, QStringLiteral("ASXCodes.dat"),
                                      MiscCodesFile, QStringLiteral("BankList.Dat"), IndClassFile, RepGroupFile,
                                      BrokersFileName, QStringLiteral("Indexnos.dat"), MasterListFile, MasterIndexFile,
                                      StaticValuesFile, QStringLiteral("ASXCodes.bak"), QStringLiteral("Miscodes.bak"),
                                      QStringLiteral("brokers.bak"), QStringLiteral("Indexnos.bak"),
                                      QStringLiteral("PFHead.BAK")};
    for (const Form& f : forms)
        if (const QRegularExpressionMatch m = f.pattern.match(name); m.hasMatch())
            return !f.spelling.contains(QLatin1String("%2"))
                ? f.spelling.arg(m.captured(1))
                : f.spelling.arg(m.captured(1), f.spelling.contains(QLatin1String("DORI")) ? m.captured(2).toUpper() : m.captured(2));
    for (const QString& f : fixed)
        if (f.compare(name, Qt::CaseInsensitive) == 0)
            return f;
    return {};
}

QString NameTheProgramReads(const QStringList& sameButCase)
{
    if (sameButCase.isEmpty())
        return {};
    // As files::resolve finds the program's own spelling: itself where it stands, else the first
    // of the others in the order of their characters' codes (capitals first).
    if (const QString own = ProgramSpelling(sameButCase.front()); !own.isEmpty() && sameButCase.contains(own))
        return own;
    return *std::min_element(sameButCase.begin(), sameButCase.end());
}

bool IsProgramWorkFile(const QString& name)
{
    // Hidden: the commit journal and the staged and kept copies beside their files.
    if (name.startsWith(QLatin1Char('.')))
        return true;
    // The lock of a running copy (and the lock layer's own stale-lock file), and the
    // temporary files of the program's work: PFCodes.tmp, PFHead.TMP, TempEQY.tmp, ...
    for (const char* end : {".lock", ".rmlock", ".tmp"})
        if (name.endsWith(QLatin1String(end), Qt::CaseInsensitive))
            return true;
    return false;
}

QString FolderPairRefusal(const QString& from, const QString& to)
{
    const QString a = realFolder(from);
    const QString b = realFolder(to);
    // A folder a copy set files aside in is the one folder inside another that a file comes back from.
    const bool setAsideThere = QFileInfo(a).fileName().startsWith(SetAsideFolderPrefix) && QFileInfo(a).absolutePath() == b;
    if (folderForm(from).isEmpty() || folderForm(to).isEmpty() || (inside(a, b) && !setAsideThere) || inside(b, a))
        return QStringLiteral("The files cannot be copied from %1 to %2: the two folders must be different "
                              "folders, neither inside the other. Check the directory paths option.")
            .arg(folderForm(from), folderForm(to));
    return {};
}

namespace {

// What a data file holds, by its name: its record length (0 for a file not of records), what the
// user calls it, and what its records are.
struct FileKind {
    QRegularExpression pattern;
    int length = 0;
    QString what, one, many;  // "trades file", "trade", "trades"
};

const FileKind* kindOf(const QString& name)
{
    // Made once: a backup asks for every file it copies.
    static const std::vector<FileKind> kinds = [] {
        const struct {
            const char* pattern;
            int length;
            const char *what, *one, *many;
        } given[] = {
            {"DORI\\d+\\.EQY", EqyRecord::Length, "trades file", "trade", "trades"},
            {"DORI\\d+\\.DIV", DivRecord::Length, "dividends file", "dividend", "dividends"},
            {"DORI\\d+\\.OPT", OptRecord::Length, "options file", "option entry", "option entries"},
            {"DORI\\d+\\.DEP", DepRecord::Length, "deposits file", "deposit entry", "deposit entries"},
            {"DORI\\d+\\.PRO", ProRecord::Length, "property file", "property entry", "property entries"},
            {"DORI\\d+\\.BNK", BankListRecord::Length, "bank accounts list", "bank account", "bank accounts"},
            {"DORI\\d+\\.SRN", SrnRecord::Length, "holder numbers file", "holder number", "holder numbers"},
            {"PFHEAD\\.JUV", PFHeadRecord::Length, "portfolio list", "portfolio", "portfolios"},
            {"ASXCodes\\.lst", AsxRecord::Length, "security code list", "code", "codes"},
            {"MisCodes\\.DAT", MiscRecord::Length, "other codes list", "code", "codes"},
            {"BankList\\.Dat", BankListRecord::Length, "shared bank accounts list", "bank account", "bank accounts"},
            {"Bank\\d+\\.b\\d+", BankTxRecord::Length, "bank ledger", "posting", "postings"},
            {"Bank\\d+\\.Dat", BankTxRecord::Length, "shared bank ledger", "posting", "postings"},
        };
        std::vector<FileKind> out;
        for (const auto& g : given)
            out.push_back({QRegularExpression(QStringLiteral("^%1$").arg(QLatin1String(g.pattern)),
                                              QRegularExpression::CaseInsensitiveOption),
                           g.length, QLatin1String(g.what), QLatin1String(g.one), QLatin1String(g.many)});
        return out;
    }();
    for (const FileKind& k : kinds)
        if (k.pattern.match(name).hasMatch())
            return &k;
    return nullptr;
}

} // namespace

int RecordLengthOfFile(const QString& name)
{
    const FileKind* k = kindOf(name);
    return k ? k->length : 0;
}

namespace {

// One look at a name of a folder: what lstat found there and, for a link, what stat found at
// the end of it. Every check of a copy is made from it.
struct Look {
    bool there = false;  // anything stands under the name, a link that names nothing too
    bool link = false;
    bool file = false;  // an ordinary file, or a link to one
    qint64 size = 0;    // of that file
    qint64 modified = 0;  // its content's last change, in seconds since 1970
    // Whether it may hold records: anything but an ordinary empty file (a link is the user's, and
    // what it names may be away).
    bool holdsData() const { return there && (link || !file || size > 0); }
};

Look lookAt(const QString& path)
{
    Look l;
    const QByteArray n = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(n.constData(), &st) != 0)
        return l;
    l.there = true;
    l.link = S_ISLNK(st.st_mode);
    if (l.link && ::stat(n.constData(), &st) != 0)
        return l;
    l.file = S_ISREG(st.st_mode);
    l.size = l.file ? qint64(st.st_size) : 0;
    l.modified = qint64(st.st_mtim.tv_sec);
    return l;
}

// The entries of a destination, each looked at once whatever asks about it.
class DestinationLooks {
public:
    explicit DestinationLooks(QString folder) : folder_(std::move(folder)) {}
    Look at(const QString& name)
    {
        auto it = looks_.constFind(name);
        if (it == looks_.constEnd())
            it = looks_.insert(name, lookAt(dataFile(folder_, name)));
        return *it;
    }

private:
    QString folder_;
    QHash<QString, Look> looks_;
};

// "1,152 bytes", "1 trade".
QString countOf(qint64 n, const QString& one, const QString& many)
{
    QString digits = QString::number(n);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return digits + QLatin1Char(' ') + (n == 1 ? one : many);
}

// "1,152 bytes, 14/12/2026 10:31": what tells two files of one name apart at a glance.
QString sizeAndDate(const Look& l)
{
    return countOf(l.size, QStringLiteral("byte"), QStringLiteral("bytes")) + QStringLiteral(", ")
        + QDateTime::fromSecsSinceEpoch(l.modified).toString(QStringLiteral("dd/MM/yyyy hh:mm"));
}

// The content of a source file already looked at: opened without waiting and checked on the
// open file (still an ordinary file), not looked up by its name again; read whole or refused,
// a read that fails part-way by the system's reason.
QByteArray readLooked(const QString& path, FileError* err)
{
    files::ReadFile f;
    QByteArray data;
    *err = f.openLooked(path);
    if (!*err)
        *err = f.readRest(data);
    return *err ? QByteArray() : data;
}

// Whether the whole of a source file reads, in pieces that are let go as they come: a file the
// disk cannot read is found, and named, before the question, never met half-way through a copy.
bool readsWhole(const QString& path, FileError* err)
{
    files::ReadFile f;
    *err = f.openLooked(path);
    std::vector<char> piece(size_t(1) << 20);
    for (qint64 got = qint64(piece.size()); !*err && got == qint64(piece.size());)
        *err = f.read(piece.data(), qint64(piece.size()), &got);
    return !*err;
}

// "5 trades", "3 portfolios", "1,152 bytes": what a file of `size` bytes holds, as the user counts
// it (the portfolio list by the portfolios it names, read from it).
QString holdsText(const QString& path, const QString& name, qint64 size)
{
    const FileKind* k = kindOf(name);
    if (!k || k->length == 0 || size % k->length != 0)
        return countOf(size, QStringLiteral("byte"), QStringLiteral("bytes"));
    qint64 n = size / k->length;
    if (k->length == PFHeadRecord::Length && name.compare(PFHeadFile, Qt::CaseInsensitive) == 0) {
        FileError err;
        const QByteArray bytes = readLooked(path, &err);
        if (err || bytes.size() != size)
            return countOf(n, QStringLiteral("record"), QStringLiteral("records"));
        n = 0;
        for (qsizetype at = 0; at + PFHeadRecord::Length <= bytes.size(); at += PFHeadRecord::Length)
            if (!PFHeadRecord::decode(QByteArrayView(bytes).sliced(at, PFHeadRecord::Length)).PortName.isBlank())
                ++n;
    }
    return countOf(n, k->one, k->many);
}

// The portfolios' names as the portfolio list of `folder` gives them, by number; blank where it
// names none, and all blank where it cannot be read.
using PortfolioNames = std::array<QString, MaxPortfolios + 1>;
PortfolioNames namesListedIn(const QString& folder)
{
    PortfolioNames out;
    FileError err;
    const QByteArray bytes = readLooked(files::resolve(dataFile(folder, PFHeadFile)), &err);
    for (qsizetype n = 1; !err && n <= MaxPortfolios && n * PFHeadRecord::Length <= bytes.size(); ++n)
        out[size_t(n)] = PFHeadRecord::decode(QByteArrayView(bytes).sliced((n - 1) * PFHeadRecord::Length, PFHeadRecord::Length))
                             .PortName.trimmed();
    return out;
}

// Why a file is passed over, and what becomes of it: said in the question before anything is
// copied, and again after.
struct Refusal {
    // What the way on is: the same command once the file can be read; none from these folders
    // (a file damaged); or the user's own choice, asked again at the next copy of all files.
    enum class Why { Other, Unread, Damaged, Kept };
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

Refusal notCopied(const QString& reason, bool holdsPortfolio = true, Refusal::Why why = Refusal::Why::Other)
{
    return {reason, QStringLiteral("it is not copied."), QStringLiteral("it was not copied."), holdsPortfolio, why};
}

Refusal notReplaced(const QString& reason)
{
    return {reason, QStringLiteral("it is not replaced."), QStringLiteral("it was not replaced."), true};
}

Refusal leftAsItIs(const QString& reason)
{
    return {reason, QStringLiteral("it is left as it is."), QStringLiteral("it was left as it is."), true};
}

// A link is copied as the file it names: why the link at `src` cannot be (it names nothing, or
// no ordinary file).
QString brokenLinkReason(const QString& src)
{
    const QFileInfo s(src);
    return src + QStringLiteral(" is a link to ") + s.symLinkTarget()
        + (s.exists() ? QStringLiteral(", which is not an ordinary file") : QStringLiteral(", which is not there"));
}

QString unreadableReason(const QString& src, const FileError& err)
{
    return src + QStringLiteral(" cannot be read (")
        + (err.reason.isEmpty() ? err.description : err.reason) + QLatin1Char(')');
}

QString sameButCaseReason(const QString& path, const QString& read)
{
    return path + QStringLiteral(" differs only in letter case from ") + read + QStringLiteral(", the name the program reads");
}

QString sameButCaseText(const QString& path, const QString& read, const QString& fate)
{
    return sameButCaseReason(path, read) + QStringLiteral("; ") + fate;
}

// Of the names of one file in any letter case on the two sides of a copy, which is copied onto
// which: on the data folder's side the name the program reads there; on the other side that
// same name where it stands (an earlier backup's copy of it), else the one the program would read
// there. A backup and a restore so pair the same two files, whichever side has more names.
struct Pairing {
    QString source, destination;
};

QString counterpart(const QString& dataName, const QStringList& names)
{
    if (names.isEmpty() || names.contains(dataName))
        return dataName;
    return NameTheProgramReads(names);
}

Pairing pairNames(const QStringList& sources, const QStringList& destinations, bool intoData)
{
    if (intoData) {
        const QString read = NameTheProgramReads(destinations.isEmpty() ? sources : destinations);
        return {counterpart(read, sources), read};
    }
    const QString read = NameTheProgramReads(sources);
    return {read, counterpart(read, destinations)};
}

// Names the program gives its own files are read in any letter case, so that names of one file
// that differ only in case are one file; any other name (another program's NOTES.TXT in a shared
// backup folder) is a file of its own, copied onto its own name only.
bool programName(const QString& name) { return !ProgramSpelling(name).isEmpty(); }

struct CopyContext {
    QString from;       // the source folder as given
    QString toFound;    // the destination as found, letter case resolved
    QString toReal;     // its own path, links followed
    bool intoData = false;  // the destination is the data folder: the user's links there are kept
    QStringList held;   // the real paths of the program's folders and of the two of the copy
};

CopyContext copyContext(const App& app, const QString& from, const QString& to, const QString& toFound)
{
    CopyContext c{from, toFound, realFolder(to), false, {}};
    const SettingsState& s = app.settings;
    for (const QString& f : {from, to, s.DataPath, s.PFBakPath, s.ValuesPath, s.ChtDataPath, s.ChtBakPath})
        if (!folderForm(f).isEmpty())
            c.held << realFolder(f);
    c.intoData = !folderForm(s.DataPath).isEmpty() && realFolder(to) == realFolder(s.DataPath);
    return c;
}

// The destination's names of `name`: in any letter case for a name the program gives its files,
// else the name itself where it stands; never the program's work files.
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

// A name the program does not give its files, which the destination holds only in another letter
// case: the file layer, which finds names in any case, would write that other file (another
// program's NOTES.TXT beside the data folder's notes.txt), so the copy is refused, named.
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

// What becomes of one file of a copy, worked out from one look at each side.
struct CopyPlan {
    QString src, dst;   // paths
    Refusal refusal;    // why it is not copied
    bool missing = false;      // the source is no longer there
    bool skipped = false;      // empty, the destination holding no data
    // Empty, over a destination file that holds data: that file is set aside (`keep`, the file
    // itself or the one a user's link there names) and the empty file put in its place.
    bool emptiesData = false;
    QString keep;
    files::AtLink atLink = files::AtLink::Replace;
    QString linkReplaced;  // "NAME (a link to WHAT IT NAMES)": a link in the destination's place, replaced by name
    Look source;
};

QString describeLink(const QString& path)
{
    const QFileInfo fi(path);
    return QStringLiteral("%1 (a link to %2)").arg(fi.fileName(), QDir::toNativeSeparators(fi.symLinkTarget()));
}

CopyPlan planCopy(const CopyContext& c, const Look& s, const Look& d, const QString& sourceName,
                  const QString& destinationName)
{
    CopyPlan p;
    p.src = dataFile(c.from, sourceName);
    p.dst = dataFile(c.toFound, destinationName);
    p.source = s;
    if (!s.there) {
        p.missing = true;
        p.refusal = notCopied(p.src + QStringLiteral(" is no longer there"));
        return p;
    }
    if (s.link && !s.file) {
        p.refusal = notCopied(brokenLinkReason(p.src), true, Refusal::Why::Unread);
        return p;
    }
    if (!s.file) {
        p.refusal = notCopied(p.src + QStringLiteral(" is not an ordinary file"));
        return p;
    }
    const int length = RecordLengthOfFile(sourceName);
    if (length > 0 && s.size % length != 0) {
        p.refusal = notCopied(QStringLiteral("%1 is %2 bytes long, which is not a whole number of %3-byte records")
                                  .arg(p.src, QString::number(s.size), QString::number(length)),
                              true, Refusal::Why::Damaged);
        // A data file damaged so: the backup's whole copy, where it holds one, is the way back.
        if (!c.intoData && d.file && d.size > 0 && d.size % length == 0) {
            p.refusal.now = QStringLiteral("it is not copied, and the backup's copy, which holds %1, stays: Restore Data "
                                           "From Backup brings it back with Restore Selected File.")
                                .arg(holdsText(p.dst, destinationName, d.size));
            p.refusal.then = QString(p.refusal.now).replace(QStringLiteral("it is not copied"), QStringLiteral("it was not copied"));
        }
        return p;
    }
    // Anything in the destination's place that is not a file or a link is left as it is.
    if (d.there && !d.link && !d.file) {
        p.refusal = notReplaced(p.dst + QStringLiteral(" is not an ordinary file"));
        return p;
    }
    QString written = p.dst;  // the file whose content the copy replaces
    if (d.link) {
        // A backup's copy is the program's: a link in its place is replaced by name, and what it
        // names is left as it is. In the data folder the file is the user's: written where the
        // user's link points, as a save writes it, unless that is a file the program holds under
        // another name. One that cannot be written through (its folder away) may hold anything: it
        // is no place to pass over.
        written.clear();
        if (!c.intoData) {
            p.linkReplaced = describeLink(p.dst);
        } else {
            FileError err;
            const QString end = files::linkedFileOf(p.dst, &err);
            if (err) {
                p.refusal = notReplaced(p.dst + QStringLiteral(" is a link that cannot be written through (") + err.description
                                        + QLatin1Char(')'));
                return p;
            }
            const QString endFolder = QFileInfo(end).absolutePath();
            if (endFolder == realFolder(QFileInfo(p.dst).absolutePath()) || c.held.contains(endFolder)) {
                p.linkReplaced = describeLink(p.dst);
            } else {
                p.atLink = files::AtLink::Keep;
                written = end;
            }
        }
    }
    // An empty file holds no records: a clearance, a new portfolio, Duplicate and earlier versions
    // all leave them, and a record file is no less whole for it. Beside nothing or an empty file it
    // is passed over; over a file that holds data it goes in, that file set aside first, so that
    // nothing the copy replaces is lost.
    if (s.size == 0) {
        if (!(d.file && d.size > 0)) {
            p.skipped = true;
        } else if (!written.isEmpty()) {
            p.emptiesData = true;
            p.keep = written;
        }
    }
    return p;
}

// The destination's other names of a file in another letter case. The backup folder is the
// program's copy of the data folder: in a backup, a name there that the data folder does not hold
// (an old copy under an earlier spelling, a twin copied there by hand) goes with the copy, so that
// the backup holds what the data folder holds and a restore finds one name; it is set aside,
// never deleted, for it may hold what nothing else does. The rest are left as they are: every one
// in the data folder (the user's), any that is not a file or a link, and any file that a link of
// the data folder names (the user's own file, kept there).
struct OtherNames {
    QStringList aside;      // paths, to set aside
    QStringList asideText;  // each named for the question, with its size and date
    QStringList leftAsIs;
};

OtherNames otherNames(const CopyContext& c, DestinationLooks& looks, const QStringList& sources,
                      const QStringList& destinations, const QString& kept, const Look& copied, bool copying,
                      const QStringList& linkedFromData, const QString& keptFolder)
{
    OtherNames out;
    for (const QString& other : destinations) {
        if (other == kept)
            continue;
        const QString path = dataFile(c.toFound, other);
        if (!c.intoData && copying && !sources.contains(other)) {
            if (linkedFromData.contains(dataFile(c.toReal, other))) {
                out.leftAsIs << sameButCaseText(path, kept, QStringLiteral("a link of the data folder names it, so it was left as it is."));
                continue;
            }
            const Look l = looks.at(other);
            if (l.link || l.file) {
                out.aside << path;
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

ListMessage asideNote(const QStringList& asideText)
{
    if (asideText.isEmpty())
        return {};
    return MakeListMessage(QStringLiteral("\n\nThe data folder holds no file of these names:\n"), asideText, {},
                           ListLayout::Lines);
}

// Empty files put in the places of files that hold data, those set aside first.
ListMessage emptiedNote(const QStringList& names, const QString& keptFolder)
{
    if (names.isEmpty())
        return {};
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

// The destination's files of portfolios (and of a shared bank list) that the source does not
// hold: each portfolio is to stand as the source holds it, with nothing of another time mixed in.
ListMessage extrasNote(const QStringList& names, bool intoData, const QString& keptFolder)
{
    if (names.isEmpty())
        return {};
    return MakeListMessage(intoData ? QStringLiteral("\n\nThe backup holds no copy of these files of the data folder's "
                                                     "portfolios: ")
                                    : QStringLiteral("\n\nThe data folder no longer holds these files of portfolios in the "
                                                     "backup: "),
                           names,
                           (intoData ? QStringLiteral(". They are set aside in the folder %1 of the data folder, so that "
                                                      "each portfolio stands as it did at the backup.")
                                     : QStringLiteral(". They are set aside in the folder %1 of the backup folder, so that "
                                                      "each portfolio stands as the data folder holds it."))
                               .arg(keptFolder));
}

// The way back for whatever a copy sets aside.
const QString BringBackNote = QStringLiteral("Restore Data From Backup lists them, and Restore Selected File brings each back.");

// What a copy set aside: every file goes into the one folder, named once.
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

// A name for the folder a copy sets files aside in that the folder does not hold yet.
QString freshAsideName(files::FolderIndex& folder)
{
    const QString stamp = SetAsideFolderPrefix + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = stamp;
    for (int n = 2; !folder.names().matching(name).isEmpty(); ++n)
        name = QStringLiteral("%1-%2").arg(stamp).arg(n);
    return name;
}

// Each of `aside` is given a second name in the folder `keptFolder` before the change removes or
// replaces it; after a change that failed, those second names go again where the file stands
// again (nothing else is ever removed: a file the failed change could not put back keeps its
// second name).
FileError keepAside(const QStringList& aside, const QString& keptFolder, QStringList* kept)
{
    for (const QString& path : aside) {
        if (const FileError e = files::keepApart(path, keptFolder))
            return e;
        *kept << path;
    }
    return {};
}

void dropKept(const QStringList& kept, const QString& keptFolder)
{
    for (const QString& path : kept) {
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0)
            ::unlink(QFile::encodeName(dataFile(keptFolder, QFileInfo(path).fileName())).constData());
    }
    ::rmdir(QFile::encodeName(keptFolder).constData());  // only when nothing is left in it
}

// The files the data folder's links name (in `names`, looked at in `looks`): the user's own,
// wherever they lie, and never taken out of a folder by a copy.
QStringList linkedFiles(const QString& folder, const QStringList& names, const std::vector<Look>& looks)
{
    QStringList out;
    for (size_t i = 0; i < looks.size(); ++i)
        if (looks[i].link && looks[i].file)
            if (const QString end = files::linkedFileOf(dataFile(folder, names[qsizetype(i)])); !end.isEmpty())
                out << end;
    return out;
}

// The files of one portfolio are copied together or not at all: the key of the files that go
// together with `name` ("3" for portfolio 3's), empty for a file that stands alone. Where every
// portfolio posts to one shared list of bank accounts, those ledgers hold every portfolio's
// postings: a part copied without the rest would leave an entry apart from its posting, in the
// data folder or in the backup a restore brings back, so they tie every portfolio together.
QString groupOf(const QString& name, bool sharedBanks)
{
    if (const int n = PortfolioOfFile(name))
        return sharedBanks ? QStringLiteral("*") : QString::number(n);
    return sharedBanks && SharedBankFile(name) ? QStringLiteral("*") : QString();
}

QString groupText(const QString& group, const QStringList& names)
{
    return (group == QLatin1String("*") ? QStringLiteral("the portfolios and the bank accounts they share: ")
                                        : QStringLiteral("portfolio %1: ").arg(group))
        + names.join(QStringLiteral(", "));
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

// The failure of the source's listing or of the destination's reading, told, nothing changed.
FileError foldersRead(Prompter& ask, const files::FolderListing& source, const QString& fromFolder,
                      files::FolderIndex& destination)
{
    FileError err;
    if (source.error)
        err = files::errorForErrno(source.error, folderForm(fromFolder), QStringLiteral("list"));
    else if (const int e = destination.names().error())
        err = files::errorForErrno(e, destination.folder(), QStringLiteral("list"));
    if (err)
        ask.message(CopyFailureText(err) + NothingChangedNote, CopyFilesTitle);
    return err;
}

// The way on from a copy that passes files over, said before the lists of what is passed over
// (which a long list may carry into the details): only ways that work from the window the user
// is in, for the files there are (a damaged file's own line says whether a copy brings it back).
ListMessage wayForward(bool intoData, bool done, bool unread, bool kept, bool held)
{
    QStringList ways;
    if (unread)
        ways << (intoData ? QStringLiteral("Restore Selected File brings back a file that could not be read, once it can be.")
                          : QStringLiteral("Backup Selected File copies a file that could not be read, once it can be."));
    if (kept)
        ways << (intoData ? QStringLiteral("Restore all files asks again about each empty file of the backup.")
                          : QStringLiteral("Backup all files asks again about each empty file of the data folder; Restore "
                                           "Data From Backup brings back the backup's copy with Restore Selected File."));
    if (held)
        ways << (intoData ? QStringLiteral("Restore Selected File brings back a file of a portfolio left as it is, alone.")
                          : QStringLiteral("Backup Selected File copies a file of a portfolio left as it is, alone."));
    QString text = done ? QStringLiteral("\n\nThe files below were not copied, each named with what it held back.")
                        : QStringLiteral("\n\nThe files below are not copied, each named with what it holds back.");
    if (!ways.isEmpty())
        text += QLatin1Char(' ') + ways.join(QLatin1Char(' '));
    return {text, {}};
}

// What tells an empty file the program left from one damaged, said beside every question that
// offers to copy an empty file over a copy holding data.
const QString EmptyFileHint = QStringLiteral(
    "The program leaves a file empty when an end-of-year clearance removes all its entries, when a portfolio is named "
    "or duplicated, and when every entry of a file is deleted; an empty file that was not emptied so (cut short by a "
    "sync tool, another program's crash, or a stick pulled out without ejecting it) may be damaged, and the copy "
    "that holds data may be the only good one.");

// The one question about the empty files `lines` names beside copies holding data: Yes keeps the
// copies (`withThem` says what it leaves as it is with them), No sets them aside in `keptFolder`.
ListMessage emptyFilesQuestion(const QStringList& lines, bool intoData, const QString& withThem, const QString& keptFolder)
{
    return MakeListMessage(
        intoData ? QStringLiteral("These files of the backup are empty, and the data folder's files of those names hold data:\n")
                 : QStringLiteral("These files of the data folder are empty, and the backup's copies of them hold data:\n"),
        lines,
        QStringLiteral("\n\n") + EmptyFileHint + QStringLiteral("\n\n")
            + (intoData ? QStringLiteral("Keep the data folder's files? Yes keeps them%1; No puts the empty files in their "
                                         "places, each of those files set aside first in the folder %2 of the data folder.")
                        : QStringLiteral("Keep the backup's copies? Yes keeps them%1; No puts the empty files in their "
                                         "places, each copy set aside first in the folder %2 of the backup folder."))
                  .arg(withThem, keptFolder),
        ListLayout::Lines);
}

// The portfolios' names as the data folder's portfolio list gives them, and as the backup's does.
struct ListedNames {
    PortfolioNames data, backup;
};
ListedNames portfolioNames(const CopyContext& c, const QString& from)
{
    return {namesListedIn(c.intoData ? c.toFound : from), namesListedIn(c.intoData ? from : c.toFound)};
}

// "Main Shares (portfolio 3): the trades file DORI3.EQY in the data folder is empty; the backup's
// copy holds 5 trades": an empty file of the source beside the destination's copy of `name`
// that holds `held`, with the portfolio it belongs to as the portfolio lists name it (both, where
// they differ: a number freed and filled again).
QString emptyBesideData(const QString& name, const QString& held, bool intoData, const ListedNames& names)
{
    QString who;
    if (const int n = PortfolioOfFile(name); n > 0 && n <= MaxPortfolios) {
        const QString& mine = names.data[size_t(n)];
        const QString& backup = names.backup[size_t(n)];
        who = mine.isEmpty() && backup.isEmpty() ? QStringLiteral("Portfolio %1").arg(n)
            : mine.isEmpty()                     ? QStringLiteral("%1 (portfolio %2 in the backup's list)").arg(backup).arg(n)
            : backup.isEmpty() || backup == mine ? QStringLiteral("%1 (portfolio %2)").arg(mine).arg(n)
                                                 : QStringLiteral("%1 (portfolio %2; the backup's list names it %3)")
                                                       .arg(mine).arg(n).arg(backup);
    } else if (SharedBankFile(name)) {
        who = QStringLiteral("The bank accounts the portfolios share");
    }
    const FileKind* k = kindOf(name);
    const QString file = (k ? k->what : QStringLiteral("file")) + QLatin1Char(' ') + name;
    const QString line = intoData ? QStringLiteral("the %1 in the backup is empty; the data folder's holds %2").arg(file, held)
                                  : QStringLiteral("the %1 in the data folder is empty; the backup's copy holds %2").arg(file, held);
    return who.isEmpty() ? line.left(1).toUpper() + line.mid(1) : who + QStringLiteral(": ") + line;
}

// Whether two files hold the same: both absent (or empty, no records as no file), or the same
// bytes. A file that cannot be read counts as differing: nothing tells it matches.
bool holdSame(const QString& a, const QString& b)
{
    const Look la = lookAt(a), lb = lookAt(b);
    const bool noneA = !la.there || (la.file && la.size == 0), noneB = !lb.there || (lb.file && lb.size == 0);
    if (noneA || noneB)
        return noneA && noneB;
    if (!la.file || !lb.file || la.size != lb.size)
        return false;
    FileError ea, eb;
    const QByteArray ba = readLooked(a, &ea);
    return !ea && ba == readLooked(b, &eb) && !eb;
}

// The other files of the portfolio `name` belongs to (with the bank accounts it shares) that differ
// between the two folders: a file copied alone would stand beside them, a trade without its
// posting or a posting without its trade.
QStringList portfolioFilesApart(const QString& from, const QStringList& fromNames, const QString& to,
                                const QStringList& toNames, const QString& name, bool sharedBanks)
{
    const QString group = groupOf(name, sharedBanks);
    if (group.isEmpty())
        return {};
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
        if (!holdSame(f.isEmpty() ? QString() : dataFile(from, f), t.isEmpty() ? QString() : dataFile(to, t)))
            apart << shown;
    }
    return apart;
}

} // namespace

QString CopyFailureText(const FileError& err)
{
    // A refusal while an earlier change is not finished is no unexpected error: it says so.
    if (err.number == FileErr::UnfinishedChange)
        return FileErrorNamingFile(err);
    const QString head = err.number == FileErr::DiskFull
        ? QStringLiteral("Disk full. Cannot continue")
        : QStringLiteral("Unexpected Error No. ") + QString::number(err.number) + QStringLiteral(" Cannot continue");
    return head + QLatin1Char('\n') + err.description;
}

namespace {

// "Copy all files", in the steps it takes: each reads what the steps before it found.
class CopyAll {
public:
    CopyAll(App& app, const QString& from, const QString& to, const QStringList& names)
        : app_(app), ask_(*app.prompter), from_(from), to_(to), names_(names), sharedBanks_(app.settings.LimitBanks)
    {
    }

    CopyAllResult run()
    {
        MakePendingCodeChanges(app_, false);  // no file is copied that still owes a code change
        if (!foldersReady(app_, from_, to_) || !readFolders())
            return r_;
        planFiles();
        readThrough();
        holdBack();
        chooseForEmptyFiles();
        gather();
        if (!confirm() || !putInPlace())
            return r_;
        tell();
        if (c_.intoData)
            MakePendingCodeChanges(app_, true);  // what the files brought back still owe, made or told
        return r_;
    }

private:
    struct Item {
        QString name, group, destination;
        QStringList sources, destinations;
        CopyPlan plan;
    };
    // The destination's file of a portfolio that the source does not hold under any letter case.
    struct Extra {
        QString name, group;
        Look look;
    };

    // What each folder holds is judged by this command's own reading of it: one that cannot be
    // read is never taken for empty (a destination's portfolio for none, a source's for gone).
    // The destination is read once, whatever the count; each file on either side is looked at
    // once, and every check made from that look.
    bool readFolders()
    {
        destination_.emplace(to_);
        source_ = files::listFolder(files::resolve(folderForm(from_)));
        if ((r_.error = foldersRead(ask_, source_, from_, *destination_)))
            return false;
        c_ = copyContext(app_, from_, to_, destination_->folder());
        looksThere_.emplace(c_.toFound);
        keptFolder_ = freshAsideName(*destination_);
        return true;
    }

    // Each file's copy worked out from one look at each side. Of names that differ only in case,
    // one file is copied onto one: the others would go onto the same destination, or be passed
    // over unseen.
    void planFiles()
    {
        auto caseKey = [](const QString& name) { return programName(name) ? name.toCaseFolded() : QLatin1Char('=') + name; };
        QHash<QString, QStringList> sameButCase;
        for (const QString& name : names_)
            sameButCase[caseKey(name)] << name;
        std::vector<Look> looks(size_t(names_.size()));
        items_.reserve(names_.size());
        for (qsizetype i = 0; i < names_.size(); ++i) {
            const QString& name = names_[i];
            Item item{name, groupOf(name, sharedBanks_), {}, sameButCase[caseKey(name)], destinationNames(*destination_, name), {}};
            const Pairing pair = programName(name) ? pairNames(item.sources, item.destinations, c_.intoData) : Pairing{name, name};
            item.destination = pair.destination;
            if (name != pair.source) {
                item.plan.refusal = notCopied(sameButCaseReason(dataFile(from_, name), pair.source), false);
            } else if (const Refusal other = otherFileInAnotherCase(*destination_, from_, name); !other.isEmpty()) {
                item.plan.refusal = other;
            } else {
                looks[size_t(i)] = lookAt(dataFile(from_, name));
                item.plan = planCopy(c_, looks[size_t(i)], looksThere_->at(pair.destination), name, pair.destination);
            }
            items_.push_back(std::move(item));
        }
        linkedFromData_ = c_.intoData ? QStringList() : linkedFiles(from_, names_, looks);
    }

    // Every file to copy is read through before the questions: one the disk cannot read is named
    // there, and holds back only its own portfolio, never the whole copy.
    void readThrough()
    {
        BusyPointer busy(app_.shell);
        for (Item& item : items_)
            if (item.plan.refusal.isEmpty() && !item.plan.skipped)
                if (FileError err; !readsWhole(item.plan.src, &err))
                    item.plan.refusal = notCopied(unreadableReason(item.plan.src, err), true, Refusal::Why::Unread);
    }

    // An empty file beside a copy holding data: a clearance's doing, or damage the user did not
    // do. Which, the user says, knowing what each side holds, in one question for all; keeping the
    // copies holding data is the default (Enter and Esc), each then held as a file passed over.
    void chooseForEmptyFiles()
    {
        std::vector<Item*> stakes;  // not asked about where their portfolio is held back anyway
        for (Item& item : items_)
            if (item.plan.refusal.isEmpty() && item.plan.emptiesData && !held_.contains(item.group))
                stakes.push_back(&item);
        if (stakes.empty())
            return;
        const ListedNames names = portfolioNames(c_, from_);
        QStringList lines;
        bool tied = false, ofPortfolio = false;  // files of portfolios, tied by the bank accounts they share
        for (Item* item : stakes) {
            const Look kept = lookAt(item->plan.keep);
            lines << emptyBesideData(item->destination, holdsText(item->plan.keep, item->destination, kept.size), c_.intoData,
                                     names);
            tied = tied || item->group == QLatin1String("*");
            ofPortfolio = ofPortfolio || !item->group.isEmpty();
        }
        const QString withThem = tied ? QStringLiteral(", and the portfolios and the bank accounts they share are left as they are")
            : ofPortfolio             ? QStringLiteral(", each with the other files of its portfolio left as they are")
                                      : QString();
        const ListMessage q = emptyFilesQuestion(lines, c_.intoData, withThem, keptFolder_);
        if (ask_.detailedMessage(q.text, q.detail, QStringLiteral("Copy all Files"), MsgButtons::YesNoEscapeKeeps,
                                 MsgIcon::Exclamation)
            == MsgAnswer::No)
            return;
        for (size_t i = 0; i < stakes.size(); ++i) {
            Refusal& kept = stakes[i]->plan.refusal;
            kept = {lines[qsizetype(i)], QStringLiteral("it is kept, as chosen."), QStringLiteral("it was kept, as chosen."), true,
                    Refusal::Why::Kept};
            r_.kept << stakes[i]->name;
            if (holding_.contains(stakes[i]->group))
                held_ << stakes[i]->group;
        }
    }

    // A file passed over holds back its portfolio where the destination holds any of it: a part
    // copied would stand beside the rest of another time. Where the destination holds none of it
    // (a first backup, a restore into a folder emptied by a lost disk) nothing can mix, and the
    // rest of the portfolio is copied. In a restore, a file of the data folder that cannot be
    // reached (a link into a folder that is away) may hold anything: its portfolio is left whole.
    void holdBack()
    {
        QSet<QString> fromNames;
        for (const QString& name : source_.names)
            fromNames << name.toCaseFolded();
        const QSet<QString>& there = destination_->names().all();
        QStringList all(there.begin(), there.end());
        std::sort(all.begin(), all.end());
        for (const QString& other : std::as_const(all)) {
            const QString group = groupOf(other, sharedBanks_);
            if (group.isEmpty() || IsProgramWorkFile(other))
                continue;
            const Look l = looksThere_->at(other);
            if (l.holdsData())
                holding_ << group;
            if (!fromNames.contains(other.toCaseFolded()) && (l.file || l.link))
                extras_.push_back({other, group, l});
        }
        QSet<QString> passing;
        for (const Item& item : items_)
            if (!item.group.isEmpty() && !item.plan.refusal.isEmpty() && item.plan.refusal.holdsPortfolio)
                passing << item.group;
        for (const Extra& x : extras_)
            if (c_.intoData && x.look.link && !x.look.file) {
                extraRefusals_ << leftAsItIs(dataFile(c_.toFound, x.name) + QStringLiteral(" is a link to a file that cannot be reached"));
                passing << x.group;
            }
        held_ = passing & holding_;
    }

    // What is copied, what is passed over or held back, and what is set aside: the files holding
    // data that an empty file takes the place of, the backup's other names of a file, and the
    // destination's files of a portfolio copied that the source does not hold.
    void gather()
    {
        for (const Item& item : items_) {
            const CopyPlan& plan = item.plan;
            const bool passed = !plan.refusal.isEmpty() || held_.contains(item.group);
            // A name the program does not read is no file's other name: it has none of its own.
            const bool paired = plan.refusal.isEmpty() || plan.refusal.holdsPortfolio;
            const OtherNames others = paired ? otherNames(c_, *looksThere_, item.sources, item.destinations, item.destination,
                                                          plan.source, !passed, linkedFromData_, keptFolder_)
                                             : OtherNames{};
            r_.leftAsIs << others.leftAsIs;
            aside_ << others.aside;
            removed_ << others.aside;
            asideText_ << others.asideText;
            if (!plan.refusal.isEmpty()) {
                refusals_ << plan.refusal;
                continue;
            }
            if (passed) {
                if (!plan.skipped)
                    heldNames_[item.group] << item.name;
                continue;
            }
            if (plan.skipped) {
                r_.skipped << item.name;
                continue;
            }
            if (!plan.linkReplaced.isEmpty())
                links_ << plan.linkReplaced;
            if (plan.emptiesData) {
                emptied_ << item.destination;
                aside_ << plan.keep;
            }
            copies_.push_back(&item);
        }
        refusals_ << extraRefusals_;
        for (const Refusal& why : std::as_const(refusals_))
            r_.refused << why.after();
        // Not left to mix into a portfolio copied (a deleted portfolio's ledger under a new one of
        // its number, a ledger opened since the backup). An empty one holds no records, as no file;
        // a file a link of the data folder names is the user's own, kept where it is.
        for (const Extra& x : extras_) {
            if (held_.contains(x.group) || (x.look.link && !x.look.file && c_.intoData))
                continue;
            if (!x.look.link && x.look.size == 0)
                continue;
            const QString path = dataFile(c_.toFound, x.name);
            if (!c_.intoData && linkedFromData_.contains(dataFile(c_.toReal, x.name))) {
                r_.leftAsIs << path + QStringLiteral(" is a file of a portfolio that the data folder does not hold under that "
                                                     "name; a link of the data folder names it, so it was left as it is.");
                continue;
            }
            extraNames_ << x.name;
            aside_ << path;
            removed_ << path;
        }
        for (auto it = heldNames_.begin(); it != heldNames_.end(); ++it) {
            heldLines_ << groupText(it.key(), *it);
            r_.heldBack << *it;
        }
    }

    // The way on from what is passed over, and what that is, then what the copies replace beyond
    // the files themselves and the links replaced by name; OK replaces the destination's files
    // of the same names (in a restore, the data itself).
    bool confirm()
    {
        QStringList now;
        for (const Refusal& why : std::as_const(refusals_))
            now << why.before();
        ListMessage note = passedOver(false, now);
        note = JoinListMessages(note, JoinListMessages(emptiedNote(emptied_, keptFolder_),
                                                       extrasNote(extraNames_, c_.intoData, keptFolder_)));
        note = JoinListMessages(note, JoinListMessages(asideNote(asideText_), LinksReplacedNote(links_)));
        const QString question = QStringLiteral("From: \n") + folderForm(from_) + QStringLiteral("\nTo  : \n") + folderForm(to_)
            + note.text;
        if (ask_.detailedMessage(question, note.detail, QStringLiteral("Copy all Files"), MsgButtons::OkCancelDefaultCancel)
            != MsgAnswer::Ok)
            return false;
        r_.asked = true;
        return true;
    }

    // Every copy is staged first and all are put in place together: a failure changes nothing.
    // What the copy takes out of its destination, or puts an empty file in the place of, keeps a
    // name in a folder of its own there.
    bool putInPlace()
    {
        keptPath_ = dataFile(c_.toFound, keptFolder_);
        BusyPointer busy(app_.shell);
        files::StagedFiles staged(app_.settings.DataPath.trimmed());
        staged.describe(QStringLiteral("the copy of the files of %1 to %2")
                            .arg(QDir::toNativeSeparators(from_), QDir::toNativeSeparators(to_)));
        QStringList copied, emptiedNames, kept;
        for (const Item* item : copies_) {
            const QByteArray bytes = readLooked(item->plan.src, &r_.error);
            if (r_.error || (r_.error = staged.stage(item->plan.dst, bytes, item->plan.atLink)))
                break;
            copied << item->name;
            if (item->plan.emptiesData)
                emptiedNames << item->name;
        }
        if (!r_.error && !aside_.isEmpty())
            r_.error = keepAside(aside_, keptPath_, &kept);
        for (const QString& path : std::as_const(removed_))
            if (!r_.error)
                r_.error = staged.stageRemoval(path);
        if (!r_.error)
            r_.error = StageCodeChangesOfCopy({from_, c_.toFound, c_.intoData, true, copied, removed_}, staged);
        if (!r_.error)
            r_.error = staged.commit();
        if (r_.error) {
            if (!aside_.isEmpty())
                dropKept(kept, keptPath_);
            ShowChangeFailed(ask_, CopyFailureText(r_.error), r_.error, CopyFilesTitle);
            return false;
        }
        r_.copied = copied;
        r_.emptied = emptiedNames;
        r_.setAside = aside_;
        if (!aside_.isEmpty())
            r_.keptFolder = keptPath_;
        return true;
    }

    // Done only when the two folders hold the same: else how many were copied, and the files
    // passed over, or left in another letter case, named.
    void tell()
    {
        const ListMessage asideTold = asideDone(r_.setAside, keptPath_);
        if (r_.refused.isEmpty() && r_.leftAsIs.isEmpty() && r_.heldBack.isEmpty()) {
            ShowListMessage(ask_, JoinListMessages(ListMessage{BackupRestoreDone, {}}, asideTold), BackupRestoreTitle);
            return;
        }
        ListMessage told = JoinListMessages(ListMessage{BackupRestoreNotDone(r_.copied.size()), {}}, passedOver(true, r_.refused));
        if (!r_.leftAsIs.isEmpty())
            told = JoinListMessages(told, MakeListMessage(QStringLiteral("\n\nLeft as they are:\n"), r_.leftAsIs, {},
                                                          ListLayout::Lines));
        told = JoinListMessages(told, asideTold);
        ShowListMessage(ask_, told, BackupRestoreTitle, MsgButtons::Ok, MsgIcon::Exclamation);
    }

    // The files passed over and those held back with them, after the way on from them.
    ListMessage passedOver(bool done, const QStringList& lines) const
    {
        if (lines.isEmpty() && heldLines_.isEmpty())
            return {};
        const auto any = [this](Refusal::Why why) {
            return std::any_of(refusals_.begin(), refusals_.end(), [why](const Refusal& r) { return r.why == why; });
        };
        ListMessage m = wayForward(c_.intoData, done, any(Refusal::Why::Unread), any(Refusal::Why::Kept), !heldLines_.isEmpty());
        m = JoinListMessages(m, notCopiedNote(lines));
        return JoinListMessages(m, heldNote(heldLines_, done));
    }

    App& app_;
    Prompter& ask_;
    const QString from_, to_;
    const QStringList& names_;
    const bool sharedBanks_;
    std::optional<files::FolderIndex> destination_;  // made once the folder is
    files::FolderListing source_;
    CopyContext c_;
    std::optional<DestinationLooks> looksThere_;
    QString keptFolder_, keptPath_;
    std::vector<Item> items_;
    QStringList linkedFromData_;
    std::vector<Extra> extras_;
    QList<Refusal> extraRefusals_, refusals_;
    QSet<QString> holding_;  // groups the destination holds a file of that may hold records
    QSet<QString> held_;
    QStringList links_, emptied_, aside_, asideText_, extraNames_, heldLines_;
    QStringList removed_;  // of `aside_`, the names that go; the others are replaced by their copies
    QMap<QString, QStringList> heldNames_;
    std::vector<const Item*> copies_;
    CopyAllResult r_;
};

} // namespace

CopyAllResult CopyBackupFiles(App& app, const QString& fromFolder, const QString& toFolder, const QStringList& names)
{
    return CopyAll(app, fromFolder, toFolder, names).run();
}

bool CopySelectedFile(App& app, const QString& fromFolder, const QString& toFolder, const QString& name)
{
    Prompter& ask = *app.prompter;
    if (name.isEmpty()) {
        ask.message(QStringLiteral("Select the file to copy in the list."), CopyFilesTitle);
        return false;
    }
    MakePendingCodeChanges(app, false);  // no file is copied that still owes a code change
    if (!foldersReady(app, fromFolder, toFolder))
        return false;
    files::FolderIndex destination(toFolder);
    if (foldersRead(ask, {}, fromFolder, destination))
        return false;
    const CopyContext c = copyContext(app, fromFolder, toFolder, destination.folder());
    DestinationLooks looksThere(c.toFound);
    const QString keptFolder = freshAsideName(destination);
    CopyPlan plan;
    QString destinationName;
    QStringList leftAsIs;
    OtherNames others;
    QStringList apart;  // its portfolio's other files that differ between the two folders
    // A file a copy set aside, brought back: of its portfolio's other files, only those set aside
    // with it are its own time's.
    const bool fromAside = QFileInfo(folderForm(fromFolder)).fileName().startsWith(SetAsideFolderPrefix);
    {
        BusyPointer busy(app.shell);
        // The file's names in other letter cases: only the one paired with the destination's is copied.
        const QString folder = files::resolve(folderForm(fromFolder));
        QStringList sources;
        const files::FolderListing listing = files::listFolder(folder);
        if (programName(name))
            for (const QString& other : files::FolderNames(folder, listing.names).matching(name))
                if (!IsProgramWorkFile(other))
                    sources << other;
        if (!sources.contains(name))
            sources << name;
        const QStringList destinations = destinationNames(destination, name);
        const Pairing pair = programName(name) ? pairNames(sources, destinations, c.intoData) : Pairing{name, name};
        destinationName = pair.destination;
        if (name != pair.source) {
            plan.refusal = notCopied(sameButCaseReason(dataFile(fromFolder, name), pair.source), false);
        } else if (const Refusal other = otherFileInAnotherCase(destination, fromFolder, name); !other.isEmpty()) {
            plan.refusal = other;
        } else {
            plan = planCopy(c, lookAt(dataFile(fromFolder, name)), looksThere.at(pair.destination), name, pair.destination);
            // Without the source's names known, none of the destination's can be told to go.
            const bool copying = plan.refusal.isEmpty() && !listing.error;
            QStringList linked;
            if (!c.intoData && copying && destinations.size() > 1) {
                std::vector<Look> looks;
                QStringList entries;
                for (const QString& entry : listing.names)
                    if (!IsProgramWorkFile(entry)) {
                        entries << entry;
                        looks.push_back(lookAt(dataFile(folder, entry)));
                    }
                linked = linkedFiles(folder, entries, looks);
            }
            others = otherNames(c, looksThere, sources, destinations, pair.destination, plan.source, copying, linked,
                                keptFolder);
            leftAsIs = others.leftAsIs;
            if (copying && !plan.missing) {
                QSet<QString> held;
                for (const QString& n : listing.names)
                    held << n.toCaseFolded();
                QStringList there;
                for (const QString& n : destination.names().all())
                    if (!fromAside || held.contains(n.toCaseFolded()))
                        there << n;
                apart = portfolioFilesApart(folder, listing.names, c.toFound, there, name, app.settings.LimitBanks);
            }
        }
    }
    if (plan.missing) {
        ask.message(QStringLiteral("File not found"), CopyFilesTitle);
        return false;
    }
    if (!plan.refusal.isEmpty()) {
        ask.message(plan.refusal.after(), CopyFilesTitle);
        return false;
    }
    // The one file selected is copied whether empty or not; over a file that holds data that file
    // is set aside first, and so are the backup's other names of it, after asking.
    // A file of a portfolio copied alone, while its other files differ, leaves the portfolio
    // mixed where it goes: copied only when the user says so, having seen which.
    QStringList aside = others.aside;
    if (plan.emptiesData)
        aside << plan.keep;
    if (plan.emptiesData || !others.aside.isEmpty() || !apart.isEmpty()) {
        ListMessage q{plan.src + QStringLiteral(" is copied to ") + plan.dst + QLatin1Char('.'), {}};
        if (plan.emptiesData) {
            // What is at stake, as Copy all files names it.
            const ListedNames names = portfolioNames(c, fromFolder);
            q.text = emptyBesideData(destinationName, holdsText(plan.keep, destinationName, lookAt(plan.keep).size),
                                     c.intoData, names)
                + QStringLiteral(".\n\n") + EmptyFileHint + QStringLiteral("\n\n") + plan.src
                + QStringLiteral(" is copied to ") + plan.dst
                + QStringLiteral(", which is set aside first in the folder %1 beside it.").arg(keptFolder);
        }
        q = JoinListMessages(q, asideNote(others.asideText));
        if (!apart.isEmpty())
            q = JoinListMessages(
                q, fromAside ? MakeListMessage(QStringLiteral("\n\nIt is copied alone: these files of its portfolio, set "
                                                              "aside with it, differ from those of the destination and "
                                                              "stay as they are, so an entry may stand there without its "
                                                              "posting, or a posting without its entry: "),
                                               apart,
                                               QStringLiteral(". Restore Selected File brings back each of them, listed "
                                                              "with it."))
                             : MakeListMessage(QStringLiteral("\n\nIt is copied alone: these files of its portfolio differ "
                                                              "between the two folders and stay as they are, so an entry may "
                                                              "stand there without its posting, or a posting without its "
                                                              "entry: "),
                                               apart,
                                               c.intoData ? QStringLiteral(". Restore all files copies the portfolio whole.")
                                                          : QStringLiteral(". Backup all files copies the portfolio whole.")));
        q.text += apart.isEmpty() ? QStringLiteral("\n\nCopy it?") : QStringLiteral("\n\nCopy it alone?");
        if (ask.detailedMessage(q.text, q.detail, CopyFilesTitle, MsgButtons::OkCancelDefaultCancel) != MsgAnswer::Ok)
            return false;
    }
    FileError err;
    const QString keptPath = dataFile(c.toFound, keptFolder);
    const CodeChangesCopied owed{fromFolder, c.toFound, c.intoData, false, {destinationName}, others.aside};
    {
        BusyPointer busy(app.shell);
        if (aside.isEmpty() && !CodeChangesChangedBy(owed)) {
            err = files::copy(plan.src, plan.dst, plan.atLink);
        } else {
            // The copy and the removals are put in place together: a stop leaves all or none; what
            // goes, or what the copy replaces with an empty file, keeps a name in its own folder.
            files::StagedFiles staged(app.settings.DataPath.trimmed());
            staged.describe(QStringLiteral("the copy of %1 to %2")
                                .arg(QDir::toNativeSeparators(plan.src), QDir::toNativeSeparators(plan.dst)));
            QStringList kept;
            const QByteArray bytes = readLooked(plan.src, &err);
            if (!err)
                err = staged.stage(plan.dst, bytes, plan.atLink);
            if (!err)
                err = keepAside(aside, keptPath, &kept);
            for (const QString& path : others.aside)
                if (!err)
                    err = staged.stageRemoval(path);
            if (!err)
                err = StageCodeChangesOfCopy(owed, staged);
            if (!err)
                err = staged.commit();
            if (err)
                dropKept(kept, keptPath);
        }
    }
    if (err && !aside.isEmpty()) {
        ShowChangeFailed(ask, CopyFailureText(err), err, CopyFilesTitle);
        return false;
    }
    if (err) {
        // A copy is written beside its destination first: a failure leaves it as it was.
        ask.message(CopyFailureText(err) + (err.number == FileErr::UnfinishedChange ? NothingChangedNote : QString()),
                    CopyFilesTitle);
        return false;
    }
    ListMessage note = LinksReplacedNote(plan.linkReplaced.isEmpty() ? QStringList() : QStringList{plan.linkReplaced}, true);
    note = JoinListMessages(note, asideDone(aside, keptPath));
    if (!leftAsIs.isEmpty())
        note = JoinListMessages(note, MakeListMessage(QStringLiteral("\n\n"), leftAsIs, {}, ListLayout::Lines));
    ask.detailedMessage(QStringLiteral("File ") + dataFile(fromFolder, name) + QStringLiteral(" copied") + note.text, note.detail,
                        CopyFilesTitle);
    if (c.intoData)
        AfterFileRestored(app, fromFolder, destinationName);  // what it owes made, a code since changed told
    return true;
}

QString BackupRestoreNotDone(qsizetype copied)
{
    const QString what = copied == 0 ? QStringLiteral("no file was copied")
        : copied == 1               ? QStringLiteral("1 file was copied")
                                    : QStringLiteral("%1 files were copied").arg(copied);
    return QStringLiteral("File Backup/Restore not completed: ") + what + QLatin1Char('.');
}

std::vector<SetAsideFile> ListSetAsideFiles(const QString& folder, const QString& where)
{
    std::vector<SetAsideFile> out;
    const QString f = files::resolve(folderForm(folder));
    const files::FolderListing listing = files::listFolder(f);
    QStringList asides;
    for (const QString& name : listing.names)
        if (const QFileInfo fi(dataFile(f, name)); name.startsWith(SetAsideFolderPrefix) && fi.isDir() && !fi.isSymLink())
            asides << name;
    // The names carry the time they were made: the latest first.
    std::sort(asides.begin(), asides.end(), std::greater<>());
    for (const QString& aside : std::as_const(asides)) {
        const QDateTime made = QDateTime::fromString(aside.mid(SetAsideFolderPrefix.size(), 15), QStringLiteral("yyyyMMdd-HHmmss"));
        const QString when = made.isValid() ? made.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : aside;
        const QString kept = dataFile(f, aside) + QLatin1Char('/');
        for (const QString& name : ListCopyFiles(kept))
            out.push_back({kept, name, QStringLiteral("%1 (set aside %2, %3)").arg(name, when, where)});
    }
    return out;
}

QString NothingToRestoreText(const QString& backupFolder)
{
    return QStringLiteral("There are no files in the backup directory/diskette to restore. Make sure the "
                          "directory path ")
        + backupFolder + QStringLiteral(" for Portfolio Data Backup is correct. ");
}


namespace {

// The backup folder a copy found holding files, kept beside the program's settings: a later
// backup finding it missing or empty (a stick or share not mounted) says so before it copies
// onto whatever stands at that path, where the real backup would never see the copy.
const QString BackupHeldSection = QStringLiteral("BackupFolder");
const QString BackupHeldKey = QStringLiteral("HeldBackup");

bool holdsCopies(const QString& folder)
{
    const QString f = files::resolve(folderForm(folder));
    if (!QFileInfo(f).isDir())
        return false;
    const files::FolderListing l = files::listFolder(f);
    return l.error || std::any_of(l.names.begin(), l.names.end(), [](const QString& n) { return !IsProgramWorkFile(n); });
}

QString backupFolderOf(const App& app, const QString& to)
{
    const QString bak = QDir::cleanPath(folderForm(app.settings.PFBakPath.trimmed()));
    return !bak.isEmpty() && QDir::cleanPath(folderForm(to)) == bak ? bak : QString();
}

} // namespace

void NoteBackupHeld(const App& app, const QString& to)
{
    // Nothing is written from a settings file that cannot be read.
    FileError unread;
    if (const QString bak = backupFolderOf(app, to);
        !bak.isEmpty() && QDir::cleanPath(ReadVemoIni(BackupHeldSection, BackupHeldKey, &unread).trimmed()) != bak && !unread)
        WriteVemoIni(BackupHeldSection, BackupHeldKey, bak);
}

bool BackupFolderThere(App& app, const QString& to)
{
    const QString bak = backupFolderOf(app, to);
    if (bak.isEmpty())
        return true;
    for (;;) {
        if (holdsCopies(to)) {
            NoteBackupHeld(app, to);
            return true;
        }
        // Where the record of it cannot be read, the folder is asked about as one that may have
        // held a backup: never taken for one that held none.
        FileError unread;
        if (QDir::cleanPath(ReadVemoIni(BackupHeldSection, BackupHeldKey, &unread).trimmed()) != bak && !unread)
            return true;
        const QString shown = ElideMiddle(QDir::toNativeSeparators(bak));
        const QString now = isFolder(to) ? QStringLiteral("holds nothing") : QStringLiteral("is not there");
        const QString head = unread ? QStringLiteral("The backup folder %1 %2, and whether it held a backup before is not known (%3): it")
                                          .arg(shown, now, SettingsUnreadText(unread))
                                    : QStringLiteral("The backup folder %1 %2, though it held a backup before: it").arg(shown, now);
        const QString text = head
            + QStringLiteral(" may be on a stick, disk or share that is not mounted, and a copy made now would not be on "
                             "it.\nChoose Retry once it is back; Go On to copy into the folder as it is; or Cancel to copy "
                             "nothing.");
        switch (app.prompter->detailedMessage(text, QStringLiteral("The backup folder:\n") + QDir::toNativeSeparators(bak),
                                              BackupRestoreTitle, MsgButtons::RetryGoOnCancel, MsgIcon::Exclamation)) {
        case MsgAnswer::Retry: continue;
        case MsgAnswer::GoOn: return true;
        default: return false;
        }
    }
}

} // namespace vemo
