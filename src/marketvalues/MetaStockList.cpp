#include "marketvalues/MetaStockList.h"
#include "marketvalues/PriceListSheet.h"
#include "marketvalues/PriceUpdate.h"
#include "marketvalues/metastock/MsFormat.h"
#include "core/Dates.h"
#include "core/Sheet.h"
#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/Ini.h"
#include "core/MainCaption.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <utility>

namespace vemo {

namespace {

const QString Application = QStringLiteral("Vemo");
const QString User = QStringLiteral("VemoUser");

// A problem to tell at the end, once.
void noteProblem(MetaStockState& state, const QString& text, bool lost)
{
    if (!state.ReadProblemsTold.contains(text)) {
        state.ReadProblemsTold.insert(text);
        state.ReadProblems << text;
    }
    state.ReadIncomplete = state.ReadIncomplete || lost;
}

// A failure answer of the reader, each of its lines a problem of its own (a folder refused
// for the faults of two index files names each on a line).
void noteAnswer(MetaStockState& state, int answer)
{
    for (const QString& line : state.library.GetErrorMessage(answer).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        noteProblem(state, line, true);
}

// Starts a new list of problems to tell.
void clearProblems(MetaStockState& state)
{
    state.ReadProblems.clear();
    state.ReadProblemsTold.clear();
    state.ReadIncomplete = false;
    state.library.TakeNotes();
}

// The damage the reader met while reading the rest, in the order it was met; true when
// something of it was left unread.
bool takeReaderNotes(MetaStockState& state)
{
    bool lost = false;
    for (const ms::IndexNote& n : state.library.TakeNotes()) {
        noteProblem(state, n.text, n.lost);
        lost = lost || n.lost;
    }
    return lost;
}

// Opens a folder, read only when the reader asks for that.
int openFolder(msfl::Library& lib, const QString& path, int& no)
{
    const int answer = lib.OpenDirectory(path, no, msfl::OpenReadWrite);
    return answer == msfl::ReadOnlyFolder ? lib.OpenDirectory(path, no, msfl::OpenReadOnly) : answer;
}

// Opens a folder for the list and gives the reader's answer; the folder counts as open when
// the answer is Ok (a folder without index files is closed again).
int TestMsDirectory(MetaStockState& state, Prompter& prompter, const QString& path)
{
    msfl::Library& lib = state.library;
    int no = 0;
    const int answer = openFolder(lib, path, no);
    takeReaderNotes(state);
    if (answer == msfl::NoIndexFiles) {
        if (no != state.MetDirNo)
            ShowMsflError(prompter, lib, lib.CloseDirectory(no));
        return answer;
    }
    // A refused folder is told with the others at the end of the build.
    if (answer < 0) {
        if (answer != msfl::NoMoreSecurities)
            noteAnswer(state, answer);
        return answer;
    }
    if (state.MetDirNo != 0 && state.MetDirNo != no)
        ShowMsflError(prompter, lib, lib.CloseDirectory(state.MetDirNo));
    state.MetDirNo = no;
    return msfl::Ok;
}

// The securities of the folder held open, in the order the reader gives them.
void CountMsSecurities(MetaStockState& state, Prompter& prompter)
{
    msfl::Library& lib = state.library;
    state.WorkArr.clear();
    state.MetSecCount = 0;
    if (state.MetDirNo == 0)
        return;
    msfl::SecurityInfo info;
    int answer = lib.GetFirstSecurityInfo(state.MetDirNo, info);
    ShowMsflError(prompter, lib, answer);
    int count = 0;
    ShowMsflError(prompter, lib, lib.GetSecurityCount(state.MetDirNo, count));
    if (answer < 0)
        return;
    for (int i = 0; i < count; ++i) {
        state.WorkArr.emplace_back(info.symbol, info.handle);
        if (lib.GetNextSecurityInfo(info.handle, info) < 0)
            break;
    }
    state.MetSecCount = int(state.WorkArr.size());
}

// A close that the price list would show as 0.00: `close` as read, `divisor` 1 or 100; `fixed`
// the fixed value the code's cell keeps, if any.
QString tinyCloseText(const QString& code, const QDate& date, double close, int divisor, const QString& fixed)
{
    return RoundsToNothing(QStringLiteral("The MetaStock close of %1 on %2 is %3%4")
                               .arg(code, date.toString(QStringLiteral("dd/MM/yyyy")), CloseText(close),
                                    divisor == 100 ? QStringLiteral(" cents") : QString()),
                           code, fixed);
}

// Why a folder gives no close of a code, as a clause after the folder's name.
const QString GoneClause = QStringLiteral("which is gone");
const QString NotOpenedClause = QStringLiteral("which was not read");
const QString NotReadClause = QStringLiteral("which could not be read");
const QString NotReadForItClause = QStringLiteral("which could not be read for it");
const QString NoIndexClause = QStringLiteral("which holds no index file any more");
const QString NoSecurityClause = QStringLiteral("which holds no security");
const QString HeldBackClause = QStringLiteral("which holds it back for the damage told");

// The folder's index does not name the code: with what the index lacks (Library::IndexLacking).
QString notNamedClause(const QStringList& lacking)
{
    const QString clause = QStringLiteral("whose index does not name it any more");
    return lacking.isEmpty() ? clause : clause + QStringLiteral(" (") + lacking.join(QStringLiteral("; ")) + QLatin1Char(')');
}

// "ABC is listed in the MetaStock folder P/, <clause>", or for several folders "ABC is listed
// in 2 MetaStock folders: P/, <clause>; Q/, <clause>"; `verb` is "is" or "was".
QString listedWithClauses(const QString& code, const QString& verb,
                          const std::vector<std::pair<QString, QString>>& folderClauses)
{
    QStringList parts;
    for (const auto& [folder, clause] : folderClauses)
        parts << folder + QStringLiteral(", ") + clause;
    if (parts.size() == 1)
        return QStringLiteral("%1 %2 listed in the MetaStock folder %3").arg(code, verb, parts.first());
    return QStringLiteral("%1 %2 listed in %3 MetaStock folders: %4")
        .arg(code, verb, QString::number(parts.size()), parts.join(QStringLiteral("; ")));
}

bool isUnset(const QString& folder)
{
    const QString f = folder.trimmed();
    return f.isEmpty() || f.compare(IniUnknown, Qt::CaseInsensitive) == 0 || QDir(f).isRoot();
}

// A symbol that a line of the list can hold.
bool listable(const QString& symbol)
{
    return !symbol.isEmpty() && !symbol.contains(QLatin1Char(',')) && !symbol.contains(QLatin1Char('\n'))
        && !symbol.contains(QLatin1Char('\r')) && !symbol.contains(QChar(0));
}

// The folders below `root`, breadth first, `depth` levels deep; hidden folders and links
// are not followed.
QStringList walkFolders(const QString& root, int depth)
{
    QStringList all;
    QStringList level{WithSlash(root)};
    for (int d = 0; d < depth && !level.isEmpty(); ++d) {
        QStringList next;
        for (const QString& folder : std::as_const(level)) {
            for (const QString& name : FolderSubfolderNames(folder)) {
                if (name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')))
                    continue;
                next << folder + name + QLatin1Char('/');
            }
        }
        all << next;
        level = next;
    }
    return all;
}

// A folder as a line of the list names it: where it is, in any letter case, the key that is
// the same for every spelling of it, and why it is not read.
struct ListedFolder {
    QString path;
    QString key;
    QString problem;
    bool gone = false;  // nothing of that name is there
};

ListedFolder findListedFolder(const QString& folder, const QString& metPath)
{
    ListedFolder f;
    const QString shown = QDir::toNativeSeparators(folder);
    f.path = files::resolve(QDir::cleanPath(folder));
    const QFileInfo fi(f.path);
    f.key = fi.exists() ? fi.canonicalFilePath() : QDir::cleanPath(f.path).toCaseFolded();
    QString unlooked;
    if (msfl::FolderGone(f.path, folder, &unlooked)) {
        f.gone = true;
        f.problem = QStringLiteral("The MetaStock folder %1 does not exist.").arg(shown);
    } else if (!unlooked.isEmpty()) {
        f.problem = unlooked;
    } else if (const QString broken = msfl::BrokenFolderLink(f.path, folder); !broken.isEmpty()) {
        f.problem = broken;
    } else if (const QString root = QFileInfo(files::resolve(metPath)).canonicalFilePath(); !root.isEmpty() && f.key == root) {
        f.problem = QStringLiteral("The MetaStock folder %1 is the MetaStock data folder itself, whose own files are not "
                                   "read: only the folders below it are. Build the list again with \"Update "
                                   "VEMO/Metastock master list\".")
                        .arg(shown);
    } else if (!IsBelowFolder(f.path, files::resolve(metPath))) {
        f.problem = QStringLiteral("The MetaStock folder %1 is not below the MetaStock data folder %2, so it was not "
                                   "read. Build the list again with \"Update VEMO/Metastock master list\".")
                        .arg(shown, QDir::toNativeSeparators(metPath));
    }
    return f;
}

QByteArray joinLines(const QList<QByteArray>& lines)
{
    QByteArray out;
    for (const QByteArray& l : lines)
        out += l + "\r\n";
    return out;
}

} // namespace

void ShowMsflError(Prompter& prompter, const msfl::Library& library, int code)
{
    if (code >= 0 || code == msfl::NoMoreSecurities)
        return;
    prompter.message(library.GetErrorMessage(code), QStringLiteral("Error"), MsgButtons::Ok,
                     MsgIcon::Exclamation);
}

bool InitMsfl(Prompter& prompter, msfl::Library& library)
{
    const int answer = library.Initialize(Application, User, msfl::Version);
    ShowMsflError(prompter, library, answer);
    if (answer == msfl::Ok || answer == msfl::AlreadyInitialised)
        return true;
    prompter.message(QStringLiteral("Unable to access Metastock data. Error = ") + QString::number(answer)
                         + QStringLiteral(" Contact VEMO"),
                     QStringLiteral("VEMO"));
    library.Shutdown();
    return false;
}

bool EnsureMsfl(Prompter& prompter, msfl::Library& library)
{
    return library.GetMSFLState() != msfl::NotInitialised || InitMsfl(prompter, library);
}

int OpenMsDirectory(MetaStockState& state, Prompter& prompter, const QString& path)
{
    msfl::Library& lib = state.library;
    int no = 0;
    const int answer = openFolder(lib, path, no);
    takeReaderNotes(state);
    if (answer < 0) {
        noteAnswer(state, answer);
        no = 0;
    }
    if (state.MetDirNo != 0 && state.MetDirNo != no)
        lib.CloseDirectory(state.MetDirNo);
    state.MetDirNo = no;
    CountMsSecurities(state, prompter);
    return answer;
}

std::optional<double> ReadMsPricesByDate(MetaStockState& state, int handle, int ymd, bool* unread)
{
    msfl::Library& lib = state.library;
    lib.LockSecurity(handle, 16);
    double close = 0;
    int count = 1;
    const int answer = lib.ReadMultipleRecsByDates(handle, close, ymd, ymd, count, 2);
    lib.UnlockSecurity(handle);
    if (answer == msfl::DamagedData)
        noteAnswer(state, answer);
    const bool lost = takeReaderNotes(state);
    const bool found = answer >= 0 && count >= 1;
    if (unread)
        *unread = !found && ((answer < 0 && answer != msfl::NoRecord) || lost);
    if (!found)
        return std::nullopt;
    return close;
}

bool ShowMsReadProblems(MetaStockState& state, Prompter& prompter, const QString& headline, const QString& title)
{
    takeReaderNotes(state);
    const QStringList lines = std::exchange(state.ReadProblems, {});
    const bool incomplete = std::exchange(state.ReadIncomplete, false);
    state.ReadProblemsTold.clear();
    ShowUpdateLines(prompter, headline, lines, title);
    return incomplete;
}

bool IsBelowFolder(const QString& folder, const QString& root)
{
    const QString f = QFileInfo(folder).canonicalFilePath();
    const QString r = QFileInfo(root).canonicalFilePath();
    if (f.isEmpty() || r.isEmpty())
        return false;
    return f.startsWith(WithSlash(r)) && f != r;
}

bool StoreMetPath(App& app, const QString& folder)
{
    if (folder.trimmed().isEmpty())
        return false;
    // Held only once it is kept: a setting the next start would not find is no setting.
    if (!WriteVemoIni(QStringLiteral("VemoPaths"), QStringLiteral("Metastock"), folder.trimmed())) {
        if (app.prompter)
            app.prompter->message(QStringLiteral("The MetaStock data folder could not be saved in the settings file ")
                                      + QDir::toNativeSeparators(VemoIniFile())
                                      + QStringLiteral(".\nThe folder stays as it was."),
                                  QStringLiteral("Error"));
        return false;
    }
    app.settings.MetPath = folder.trimmed();
    return true;
}

bool BuildMsFileList(MetaStockState& state, App& app)
{
    Prompter& prompter = *app.prompter;
    // The folder confirmed in the set-up dialog, else the one the list was last built from.
    const QString chosen = std::exchange(app.hand.PriceUpdate.MetPathChosen, QString()).trimmed();
    const QString metPath = chosen.isEmpty() ? app.settings.MetPath.trimmed() : chosen;
    if (isUnset(metPath)) {
        prompter.message(QStringLiteral("Folder for data files has not been set"), ProgramName);
        // No list holds a folder below an unset path, so the folder set here is kept at once.
        if (app.shell && app.shell->openWindowModal(Win::SMPath) == ModalResult::Accepted)
            StoreMetPath(app, std::exchange(app.hand.PriceUpdate.MetPathChosen, QString()));
        return false;
    }
    ProgressBox* box = app.shell ? &app.shell->taskBox() : nullptr;
    auto text = [&](const char* t) {
        if (box)
            box->setText(QString::fromLatin1(t));
    };
    clearProblems(state);
    // The outcome, the folders refused and the damage met are told in one box, after the
    // progress box.
    auto done = [&](bool built, const QString& outcome = QString()) {
        if (app.shell)
            app.shell->setBusy(false);
        if (box)
            box->close();
        ShowMsReadProblems(state, prompter, outcome, QStringLiteral("Metastock Folders"));
        return built;
    };
    if (box)
        box->start(QStringLiteral("Updating VEMO/Metastock file list  ms2000.txt"), QStringLiteral("CHECKING FOLDERS"));
    if (app.shell) {
        app.shell->processEvents();
        app.shell->setBusy(true);
    }
    if (!QFileInfo(metPath).isDir()) {
        return done(false, QStringLiteral("No Metastock files/folders found at that path"));
    }
    const QStringList folders = walkFolders(metPath, MsFolderDepth);
    QList<QByteArray> pathLines;
    for (const QString& f : folders)
        pathLines << f.toUtf8();
    const QString sys = app.settings.SysPath.trimmed();
    if (const FileError err = files::writeAtomic(files::resolve(dataFile(sys, MsPathFile)), joinLines(pathLines))) {
        ShowFileError(prompter, err);
        return done(false);
    }
    text("CREATING LIST");
    if (!EnsureMsfl(prompter, state.library))
        return done(false);

    // The list as it was, to name the codes the new one leaves out and why; a list that cannot
    // be read names none, and says so. Its folders are found as the update finds them.
    FileError beforeErr;
    const QHash<QString, QStringList> before = ReadMsFileList(sys, &beforeErr);
    if (beforeErr && beforeErr.number != FileErr::FileNotFound)
        noteProblem(state, beforeErr.description + QStringLiteral(" The codes the new list leaves out of it cannot be named."),
                    false);
    QHash<QString, ListedFolder> beforeFolder;  // each spelling of a folder
    QHash<QString, QSet<QString>> beforeIn;     // a folder's key to the symbols it held
    for (auto it = before.begin(); it != before.end(); ++it) {
        for (const QString& spelt : it.value()) {
            auto f = beforeFolder.find(spelt);
            if (f == beforeFolder.end())
                f = beforeFolder.insert(spelt, findListedFolder(spelt, metPath));
            beforeIn[f->key].insert(it.key());
        }
    }
    QSet<QString> listed;            // the symbols of the new list
    QHash<QString, QString> whyNot;  // a folder's key, alone or with a symbol, to why it lists nothing of it

    QList<QByteArray> lines;
    for (const QString& folder : folders) {
        const int answer = TestMsDirectory(state, prompter, folder);
        const QString key = QFileInfo(folder).canonicalFilePath();
        const auto held = beforeIn.constFind(key);
        if (answer != msfl::Ok) {
            if (held != beforeIn.constEnd())
                whyNot.insert(key, answer == msfl::NoIndexFiles ? NoIndexClause : NotReadClause);
            continue;
        }
        // The folders of the MetaStock smart charts are not price folders.
        if (folder.toUpper().contains(QLatin1String("MSSMART")))
            continue;
        CountMsSecurities(state, prompter);
        QSet<QString> here;
        for (const auto& [symbol, handle] : state.WorkArr) {
            if (!listable(symbol))
                continue;
            lines << (symbol + QLatin1Char(',') + folder.trimmed()).toUtf8();
            here.insert(ms::SymbolKey(symbol));
        }
        listed |= here;
        if (held == beforeIn.constEnd())
            continue;
        const QString notNamed = state.MetSecCount < 1 ? NoSecurityClause
                                                       : notNamedClause(state.library.IndexLacking(state.MetDirNo));
        for (const QString& symbol : *held)
            if (!here.contains(symbol))
                whyNot.insert(key + QLatin1Char('\n') + symbol,
                              state.library.SymbolHeldBack(state.MetDirNo, symbol) ? HeldBackClause : notNamed);
    }
    if (lines.isEmpty()) {
        // An empty list would price nothing without a word: the old list and folder stay.
        return done(false, QStringLiteral("No Metastock securities were found below ") + QDir::toNativeSeparators(metPath)
                               + QStringLiteral(".\nThe file list ms2000.txt has been left as it was."));
    }
    text("SORTING LIST");
    std::sort(lines.begin(), lines.end());
    if (const FileError err = files::writeAtomic(files::resolve(dataFile(sys, MsListFile)), joinLines(lines))) {
        ShowFileError(prompter, err);
        return done(false);
    }
    StoreMetPath(app, metPath);
    text("FINISHED");
    // The codes of the old list that the new one leaves out, each with why, after the damage.
    QStringList dropped = before.keys();
    dropped.removeIf([&listed](const QString& symbol) { return listed.contains(symbol); });
    std::sort(dropped.begin(), dropped.end());
    for (const QString& symbol : std::as_const(dropped)) {
        std::vector<std::pair<QString, QString>> clauses;
        for (const QString& spelt : before.value(symbol)) {
            const ListedFolder& f = beforeFolder[spelt];
            QString why = whyNot.value(f.key + QLatin1Char('\n') + symbol, whyNot.value(f.key));
            if (why.isEmpty())
                why = f.gone ? GoneClause
                             : QStringLiteral("which is not among the folders searched below the MetaStock data folder %1")
                                   .arg(QDir::toNativeSeparators(metPath));
            clauses.emplace_back(QDir::toNativeSeparators(spelt), why);
        }
        noteProblem(state, listedWithClauses(symbol, QStringLiteral("was"), clauses)
                               + QStringLiteral(": the new list leaves %1 out.").arg(symbol),
                    false);
    }
    if (dropped.isEmpty())
        return done(true);
    return done(true, QStringLiteral("The file list ms2000.txt has been built again without %1 that it held before.")
                          .arg(dropped.size() == 1 ? QStringLiteral("1 code")
                                                   : QStringLiteral("%1 codes").arg(dropped.size())));
}

QHash<QString, QStringList> ReadMsFileList(const QString& sysPath, FileError* err)
{
    QHash<QString, QStringList> out;
    const QString path = files::resolve(dataFile(sysPath, MsListFile));
    auto failed = [&](int number, const QString& text) {
        if (err)
            *err = {number, text, path};
        return QHash<QString, QStringList>();
    };
    if (err)
        *err = {};
    if (MsListMissing(sysPath))
        return failed(FileErr::FileNotFound, QStringLiteral("File not found: ") + path);
    // Opened only as a regular file, so that nothing in its place can make the update wait.
    files::ReadFile f;
    QString why;
    switch (f.open(path, why)) {
    case files::OpenedAs::File: break;
    case files::OpenedAs::NotAFile:
        return failed(FileErr::BadFileFormat,
                      QStringLiteral("The MetaStock file list %1 is not a file.").arg(QDir::toNativeSeparators(path)));
    case files::OpenedAs::Failed:
        return failed(FileErr::PathFileAccess, QStringLiteral("The MetaStock file list %1 could not be opened for "
                                                              "reading: %2")
                                                   .arg(QDir::toNativeSeparators(path), why));
    }
    // A line at a time, each line bounded: the list holds a symbol and a folder a line; one
    // longer than any folder's is passed over. A read that fails part-way ends it, told.
    constexpr qint64 LongestLine = 8192;
    const FileError e = f.forEachLine(LongestLine, [&out](QByteArrayView line) {
        const qsizetype comma = line.indexOf(',');
        if (comma < 0)
            return true;
        const QString symbol = ms::SymbolKey(QString::fromUtf8(line.first(comma)));
        const QString folder = QString::fromUtf8(line.sliced(comma + 1)).trimmed();
        if (symbol.isEmpty())
            return true;
        QStringList& folders = out[symbol];
        if (!folders.contains(folder))
            folders << folder;
        return true;
    });
    if (e) {
        FileError told = e;
        told.description = QStringLiteral("The MetaStock file list %1 could not be read (%2).")
                               .arg(QDir::toNativeSeparators(path), e.reason.isEmpty() ? e.description : e.reason);
        if (err)
            *err = told;
        return {};
    }
    return out;
}

bool MsListMissing(const QString& sysPath)
{
    // One that stands but cannot be looked at, or a link that leads nowhere, is there: its read
    // names it.
    const QString p = files::resolve(dataFile(sysPath, MsListFile));
    FileError looked;
    return !files::fileToRead(p, &looked) && !looked && !QFileInfo(p).isSymLink();
}

namespace {

// What one folder gives of a code on the day.
struct FolderReading {
    // None: the folder gives no reading of the code (it is gone, is no MetaStock folder any more,
    // or does not name the code), so it does not count against those that do. Unread: it could
    // not be read for the code; HeldBack: it names the code but holds it back for damage.
    enum Kind { None, NoClose, Close, Unread, HeldBack } kind = Unread;
    double close = 0;
    char period = 0;  // of the security read, as its index gives it
    QString why = NotReadClause;  // without a close: why, as a clause after the folder's name
};

// A code without a close whose folders could not all be read, or none of which names it any
// more, is told: only a folder that read it and holds no record of the day leaves it untold.
bool unpricedForACause(const std::vector<FolderReading>& readings)
{
    bool read = false;
    for (const FolderReading& r : readings) {
        if (r.kind == FolderReading::Close)
            return false;
        if (r.kind == FolderReading::Unread || r.kind == FolderReading::HeldBack)
            return true;
        read = read || r.kind == FolderReading::NoClose;
    }
    return !read;
}

// A code's close from the readings of the folders that list it: one close that every folder
// read agrees on, else nothing, and then why (without its end, UnpricedEnd), when a close was
// found. A folder that gives no reading does not count. A daily file beside weekly or monthly
// ones of the symbol in other folders is the symbol's file, as it is within one folder.
std::optional<double> agreedClose(const QString& code, std::vector<FolderReading> readings,
                                  const QStringList& folders, int ymd, QString& why)
{
    QStringList read = folders;
    for (std::size_t i = readings.size(); i-- > 0;)
        if (readings[i].kind == FolderReading::None)
            readings.erase(readings.begin() + std::ptrdiff_t(i)), read.removeAt(qsizetype(i));
    std::vector<char> periods;
    for (const FolderReading& r : readings)
        periods.push_back(r.period);
    if (ms::OneDailyBesideLonger(periods)) {
        for (std::size_t i = readings.size(); i-- > 0;)
            if (readings[i].period != 'D')
                readings.erase(readings.begin() + std::ptrdiff_t(i)), read.removeAt(qsizetype(i));
    }
    std::optional<double> found;
    bool differ = false;
    QStringList closes, closesIn, unread, heldBack;
    for (std::size_t i = 0; i < readings.size(); ++i) {
        const FolderReading& r = readings[i];
        if (r.kind == FolderReading::Close) {
            differ = differ || (found && *found != r.close);
            found = found.value_or(r.close);
            closes << CloseText(r.close);
            closesIn << read[qsizetype(i)];
        } else if (r.kind == FolderReading::Unread) {
            unread << read[qsizetype(i)];
        } else if (r.kind == FolderReading::HeldBack) {
            heldBack << read[qsizetype(i)];
        }
    }
    if (!found || (!differ && unread.isEmpty() && heldBack.isEmpty()))
        return found;
    const QString listed = QStringLiteral("%1 is listed in %2 MetaStock folders (%3)")
                               .arg(code, QString::number(folders.size()), folders.join(QStringLiteral(", ")));
    const QString day = YmdToDisplay(QString::number(ymd));
    if (differ) {
        why = listed + QStringLiteral(", which give different closes of %1 (%2)").arg(day, closes.join(QStringLiteral(", ")));
    } else {
        QStringList gaps;
        if (!unread.isEmpty())
            gaps << QStringLiteral("%1 could not be read for it").arg(unread.join(QStringLiteral(", ")));
        if (!heldBack.isEmpty())
            gaps << QStringLiteral("%1 holds it back for the damage told").arg(heldBack.join(QStringLiteral(", ")));
        why = listed + QStringLiteral(": ") + gaps.join(QStringLiteral(" and "))
            + QStringLiteral(", so the close of %1 in %2 (%3) may not be its only one")
                  .arg(day, closesIn.join(QStringLiteral(", ")), closes.first());
    }
    return std::nullopt;
}

} // namespace

std::vector<std::optional<double>> ReadMetaStockCloses(MetaStockState& state, Prompter& prompter,
                                                       const std::vector<std::pair<QString, QStringList>>& codeFolders,
                                                       int ymd, const QString& metPath, std::vector<QString>* unpriced)
{
    if (unpriced)
        unpriced->assign(codeFolders.size(), QString());
    const QString day = YmdToDisplay(QString::number(ymd));
    std::vector<std::optional<double>> closes(codeFolders.size());
    clearProblems(state);
    // Each spelling of a folder is looked up once; the spellings that name one folder are one
    // group, so the folder is opened, and its problem told, once. Each row keeps, for each of
    // its folders, the group and what the group's folder gives of its code.
    QHash<QString, ListedFolder> bySpelling;
    QHash<QString, std::size_t> groupOf;  // a folder's key to its group
    std::vector<ListedFolder> groups;
    std::vector<QString> groupSpelt;
    std::vector<std::vector<std::size_t>> groupRows;
    std::vector<std::vector<std::pair<std::size_t, FolderReading>>> rowReadings(codeFolders.size());
    for (std::size_t r = 0; r < codeFolders.size(); ++r) {
        if (codeFolders[r].first.isEmpty())
            continue;
        for (const QString& spelt : codeFolders[r].second) {
            if (spelt.isEmpty())
                continue;
            auto it = bySpelling.find(spelt);
            if (it == bySpelling.end())
                it = bySpelling.insert(spelt, findListedFolder(spelt, metPath));
            const std::size_t g = groupOf.value(it->key, groups.size());
            if (g == groups.size()) {
                groupOf.insert(it->key, g);
                groups.push_back(*it);
                groupSpelt.push_back(spelt);
                groupRows.emplace_back();
            }
            auto& mine = rowReadings[r];
            if (std::none_of(mine.begin(), mine.end(), [g](const auto& x) { return x.first == g; })) {
                mine.emplace_back(g, FolderReading{});
                groupRows[g].push_back(r);
            }
        }
    }
    auto readingOf = [&](std::size_t r, std::size_t g) -> FolderReading& {
        for (auto& [group, reading] : rowReadings[r])
            if (group == g)
                return reading;
        Q_UNREACHABLE();
    };
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const ListedFolder& folder = groups[g];
        // A folder gone, or no longer where the list may name it, gives no reading.
        if (!folder.problem.isEmpty()) {
            noteProblem(state, folder.problem, true);
            for (std::size_t k : groupRows[g]) {
                readingOf(k, g).kind = FolderReading::None;
                readingOf(k, g).why = folder.gone ? GoneClause : NotOpenedClause;
            }
            continue;
        }
        const QString& spelt = groupSpelt[g];
        const QString shown = QDir::toNativeSeparators(spelt);
        const int answer =
            OpenMsDirectory(state, prompter, spelt.endsWith(QLatin1Char('/')) ? WithSlash(folder.path) : folder.path);
        if (answer == msfl::NoIndexFiles)
            noteProblem(state,
                        QStringLiteral("The MetaStock folder %1 holds no index file (MASTER, EMASTER or XMASTER).").arg(shown),
                        true);
        else if (answer >= 0 && state.MetSecCount < 1)
            noteProblem(state, QStringLiteral("The MetaStock folder %1 holds no security.").arg(shown), true);
        // A folder without index files or securities gives no reading, unless it holds the code
        // back for damage; one that did not open (damaged, unreadable) could not be read.
        if (state.MetDirNo == 0 || state.MetSecCount < 1) {
            for (std::size_t k : groupRows[g]) {
                if (answer < 0)
                    continue;
                FolderReading& reading = readingOf(k, g);
                const bool heldBack = state.library.SymbolHeldBack(state.MetDirNo, codeFolders[k].first);
                reading.kind = heldBack ? FolderReading::HeldBack : FolderReading::None;
                reading.why = heldBack ? HeldBackClause : answer == msfl::NoIndexFiles ? NoIndexClause : NoSecurityClause;
            }
            continue;
        }
        const QString notNamed = notNamedClause(state.library.IndexLacking(state.MetDirNo));
        // The reader gives each symbol (in capitals) one security at most.
        QHash<QString, int> handles;
        handles.reserve(qsizetype(state.WorkArr.size()));
        for (const auto& [symbol, handle] : state.WorkArr)
            if (const QString key = ms::SymbolKey(symbol); !handles.contains(key))
                handles.insert(key, handle);
        // A code on several rows is read once.
        QHash<int, FolderReading> read;
        for (std::size_t k : groupRows[g]) {
            FolderReading& reading = readingOf(k, g);
            const auto h = handles.constFind(ms::SymbolKey(codeFolders[k].first));
            if (h == handles.constEnd()) {
                const bool heldBack = state.library.SymbolHeldBack(state.MetDirNo, codeFolders[k].first);
                reading.kind = heldBack ? FolderReading::HeldBack : FolderReading::None;
                reading.why = heldBack ? HeldBackClause : notNamed;
                continue;
            }
            if (const auto done = read.constFind(*h); done != read.constEnd()) {
                reading = *done;
                continue;
            }
            bool unread = false;
            const auto v = ReadMsPricesByDate(state, *h, ymd, &unread);
            reading.period = state.library.SecurityPeriod(*h);
            reading.kind = v ? FolderReading::Close : unread ? FolderReading::Unread : FolderReading::NoClose;
            reading.close = v.value_or(0);
            reading.why = unread ? NotReadForItClause : QStringLiteral("which holds no close of %1").arg(day);
            read.insert(*h, reading);
        }
    }
    // A code listed in one folder has what that folder gives; one listed in several, the close
    // they agree on, else none (told when a close was found). A code left without a close for a
    // cause is told with the cause.
    for (std::size_t r = 0; r < codeFolders.size(); ++r) {
        const auto& mine = rowReadings[r];
        if (mine.empty())
            continue;
        const QString& code = codeFolders[r].first;
        std::vector<FolderReading> readings;
        QStringList folders;
        for (const auto& [g, reading] : mine) {
            readings.push_back(reading);
            folders << QDir::toNativeSeparators(groupSpelt[g]);
        }
        QString why;
        if (readings.size() == 1 && readings[0].kind == FolderReading::Close)
            closes[r] = readings[0].close;
        else if (readings.size() > 1)
            closes[r] = agreedClose(code, readings, folders, ymd, why);
        if (!closes[r] && why.isEmpty() && unpricedForACause(readings)) {
            std::vector<std::pair<QString, QString>> clauses;
            for (std::size_t i = 0; i < readings.size(); ++i)
                clauses.emplace_back(folders[qsizetype(i)], readings[i].why);
            why = listedWithClauses(code, QStringLiteral("is"), clauses);
        }
        if (why.isEmpty())
            continue;
        if (unpriced)
            (*unpriced)[r] = why;
        else
            noteProblem(state, why + UnpricedEnd(code), true);
    }
    return closes;
}

bool SetMetastockPaths(MetaStockState& state, App& app)
{
    if (!app.shell || app.shell->openWindowModal(Win::SMPath) != ModalResult::Accepted)
        return false;
    if (app.prompter->message(QStringLiteral("Create VEMO / Metastock File List ?"), QStringLiteral("VEMO"),
                              MsgButtons::OkCancel)
        != MsgAnswer::Ok) {
        app.hand.PriceUpdate.MetPathChosen.clear();
        return false;
    }
    BuildMsFileList(state, app);
    return true;
}

std::optional<int> PriceRowsFromMetaStock(MetaStockState& state, App& app, Sheet& s, const QDate& date)
{
    const QString sys = app.settings.SysPath;
    auto incomplete = [&app]() -> std::optional<int> {
        ShowUpdateIncomplete(app);
        return std::nullopt;
    };
    bool anyCode = false;
    for (int r = 1; r <= s.maxRow() && !anyCode; ++r)
        anyCode = !s.textRC(r, PriceCol::Code).trimmed().isEmpty();
    if (MsListMissing(sys))
        SetMetastockPaths(state, app);
    if (!anyCode)
        return 0;
    FileError err;
    const QHash<QString, QStringList> folders = ReadMsFileList(sys, &err);
    if (err || folders.isEmpty()) {
        const QString build = QStringLiteral(". Build it with \"Update VEMO/Metastock master list\".");
        app.prompter->message(!err ? QStringLiteral("The MetaStock file list ms2000.txt in ") + sys
                                         + QStringLiteral(" lists no security") + build
                              : err.number == FileErr::FileNotFound
                                  ? QStringLiteral("The MetaStock file list ms2000.txt is not in ") + sys + build
                                  : err.description,
                              QStringLiteral("M/V Update"));
        return incomplete();
    }
    if (!EnsureMsfl(*app.prompter, state.library))
        return incomplete();
    std::vector<std::pair<QString, QStringList>> rows;
    for (int r = 1; r <= s.maxRow(); ++r) {
        const QString code = s.textRC(r, PriceCol::Code).trimmed();
        rows.emplace_back(code, code.isEmpty() ? QStringList() : folders.value(ms::SymbolKey(code)));
    }
    state.library.SetToday(app.today());
    std::vector<QString> unpriced;
    const std::vector<std::optional<double>> closes =
        ReadMetaStockCloses(state, *app.prompter, rows, YmdFromDate(date).toInt(), app.settings.MetPath, &unpriced);
    const int divisor = app.settings.MetDivideBy == 1 || app.settings.MetDivideBy == 0 ? 1 : 100;
    int written = 0;
    for (std::size_t i = 0; i < closes.size(); ++i) {
        // The fixed value the cell holds, if any, stays where no price comes.
        const QString fixed = s.textRC(int(i) + 1, PriceCol::Price).trimmed();
        if (!unpriced[i].isEmpty())
            noteProblem(state, unpriced[i] + UnpricedEnd(rows[i].first, fixed), true);
        if (!closes[i])
            continue;
        // Rounded once, from the close as stored, to the list's decimals: a close that shows
        // there as 0.00 is no price.
        const std::optional<Money> price = ShownPriceOf(*closes[i], divisor);
        if (!price) {
            noteProblem(state, tinyCloseText(rows[i].first, date, *closes[i], divisor, fixed), true);
            continue;
        }
        SetUpdatePrice(s, int(i) + 1, *price);
        ++written;
        if (app.shell)
            app.shell->showMainProgress(0, int(closes.size()), int(i) + 1);
    }
    // The damage met and, when nothing was priced, that no price was found: one box.
    const QString none = written == 0 ? QStringLiteral("No MetaStock price of %1 was found for the codes of the list.")
                                            .arg(date.toString(QStringLiteral("dd/MM/yyyy")))
                                      : QString();
    // The prices found stay; the update says that it did not read everything.
    if (ShowMsReadProblems(state, *app.prompter, none))
        incomplete();
    return written;
}

} // namespace vemo
