#include "utilities/BackupCopy.h"
#include "portfolio/DataFileEntries.h"
#include "portfolio/LostFiles.h"
#include "utilities/BackupRules.h"
#include "portfolio/PendingCodeChanges.h"
#include "marketvalues/StaticValues.h"
#include "portfolio/AsxCodeList.h"
#include "portfolio/PortfolioFiles.h"
#include "portfolio/PortfolioRegister.h"
#include "portfolio/Sorts.h"
#include "reflists/BankLedger.h"
#include "reflists/Brokers.h"
#include "reflists/IndClasses.h"
#include "reflists/MasterList.h"
#include "reflists/ReportGroups.h"
#include "core/App.h"
#include "core/CommitJournal.h"
#include "core/DataFileKinds.h"
#include "core/EntriesLetGo.h"
#include "core/FileHelpers.h"
#include "core/FolderIndex.h"
#include "core/Ini.h"
#include "core/LeftEmpty.h"
#include "core/LinksAwayQuestion.h"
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
#include <QTemporaryDir>
#include <QRegularExpression>
#include <algorithm>
#include <tuple>
#include <memory>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vemo {

namespace {

bool inside(const QString& inner, const QString& outer)
{
    return inner == outer || inner.startsWith(outer.endsWith(QLatin1Char('/')) ? outer : outer + QLatin1Char('/'));
}

FileError folderNotMade(const QString& folder)
{
    return FileError{FileErr::PathNotFound, QStringLiteral("Path not found: ") + folder, folder};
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
    const QString f = files::resolve(backup::folderForm(folder));
    if (!QFileInfo(f).isDir()) {
        if (err)
            *err = folderNotMade(backup::folderForm(folder));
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
    const QString a = backup::realFolder(from);
    const QString b = backup::realFolder(to);
    // A folder a copy set files aside in is the one folder inside another that a file comes back from.
    const bool setAsideThere = QFileInfo(a).fileName().startsWith(SetAsideFolderPrefix) && QFileInfo(a).absolutePath() == b;
    if (backup::folderForm(from).isEmpty() || backup::folderForm(to).isEmpty() || (inside(a, b) && !setAsideThere) || inside(b, a))
        return QStringLiteral("The files cannot be copied from %1 to %2: the two folders must be different "
                              "folders, neither inside the other. Check the directory paths option.")
            .arg(backup::folderForm(from), backup::folderForm(to));
    return {};
}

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

// The checks before any copy: the pair of folders, the source there, the destination made.
bool foldersReady(App& app, const QString& from, const QString& to)
{
    Prompter& ask = *app.prompter;
    if (const QString why = FolderPairRefusal(from, to); !why.isEmpty()) {
        ask.message(why, BackupRestoreTitle);
        return false;
    }
    if (!backup::isFolder(from)) {
        ask.message(QStringLiteral(" Directory ") + backup::folderForm(from) + QStringLiteral(" not found"),
                    QStringLiteral("Backup directory "));
        return false;
    }
    if (!backup::isFolder(to)) {
        ask.message(QStringLiteral("Directory not found - creating ") + backup::folderForm(to), QString());
        if (!QDir().mkpath(backup::folderForm(to))) {
            ask.message(CopyFailureText(folderNotMade(backup::folderForm(to))), CopyFilesTitle);
            return false;
        }
    }
    return true;
}

// The failure of the source's listing or of the destination's reading, told, nothing changed.
FileError foldersRead(Prompter& ask, const files::FolderListing& source, const QString& fromFolder,
                      files::FolderIndex& destination, bool intoData, bool whole)
{
    FileError err;
    if (source.error)
        err = files::errorForErrno(source.error, backup::folderForm(fromFolder), QStringLiteral("list"));
    else if (const int e = destination.names().error())
        err = files::errorForErrno(e, destination.folder(), QStringLiteral("list"));
    if (err)
        ask.message(CopyFailureText(err) + backup::listingStoppedWayOn(err.path, intoData, whole) + NothingChangedNote,
                    CopyFilesTitle);
    return err;
}

} // namespace

namespace backup {
namespace {

// ---- what both commands find, step by step: each step takes what the ones before it found ----

// The two folders as a command reads them: each once, whatever the count of files. What a
// folder holds is judged by this reading: one that cannot be read is never taken for empty.
struct Folders {
    QString from, to;
    files::FolderListing source;
    CopyContext c;
    QString keptFolder;          // the name of the folder the copy sets files aside in, in the destination
    QString sourceFolder;        // the source as found
    // The files of the data folder lost outside the program, by name case-folded: in a backup
    // the source's, in a restore the destination's (a backup folder holds none).
    QHash<QString, files::LostFile> lost;
    bool sharedBanks = false;
    // The destination is the backup folder the settings name: only there is the backup's copy of
    // a lost file the copy that holds its entries.
    bool intoBackup = false;
    // The source is the backup folder the settings name (a restore from it).
    bool fromBackup = false;
    // In a restore, the losses the source's own record carries with its copies, by name case-folded:
    // the data folder takes each that the copy does not end.
    QSet<QString> carriedIn;
    // Of those, taken from a set-aside folder away from its backup folder, the ones whose copy of
    // what was entered since (the backup's copy of the same name) could not be found: the file
    // brought back stays lost for what that copy holds.
    QSet<QString> sinceAway;
    QString backupFolder;  // the one the settings name
    // In a restore, the code changes made, as the records of both folders keep them.
    std::vector<CodeChangeMade> codesChanged;
    // The copy of `name` at `path` holding `bytes`, with the changes made since it was taken but
    // for `owed` made in it.
    CodeChangesTaken codesSince(const QString& name, const QString& path, const QByteArray& bytes, const CodeSwaps& owed) const
    {
        return CodeChangesSinceCopy(name, bytes, files::copyTakenAt(path, &bytes), codesChanged, owed);
    }
    const files::LostFile* lossOf(const QString& name) const
    {
        const auto it = lost.constFind(name.toCaseFolded());
        return it == lost.constEnd() ? nullptr : &*it;
    }
    // Whether the source's file `name`, empty or missing, is so as the program left it (or never
    // knew it holding entries): no damage to ask about.
    bool leftBySource(const QString& name) const { return files::leftByProgram(sourceFolder, name); }
};

// A folder's losses, by name case-folded.
QHash<QString, files::LostFile> lossesByName(const QString& folder)
{
    QHash<QString, files::LostFile> out;
    for (const files::LostFile& l : files::lossesIn(folder))
        out.insert(l.name.toCaseFolded(), l);
    return out;
}

// In a restore, the losses the source's record carries with its copies (a backup taken while they
// stood): a file of the data folder its record does not know holding entries (a folder lost whole,
// a new one) is lost as the backup knows it, and one lost whose entries the record places in the
// backup's copy of the same name lacks what that copy lacks too. Each comes back with the copy its
// loss points at, or stays lost. A copy restored from a folder a backup set aside in takes the losses
// of the backup folder holding it: the backup's copy holds what was entered since, which comes back
// with it. Moved out of it (another disk), the folder's own record carries the losses its copies
// end, and what was entered since is the copy of the backup folder the settings name where its
// record places the loss's copy in a folder of that name, or carries the copy this folder holds,
// known by its content (moved or renamed since).
void takeCarriedLosses(Folders& f)
{
    const QString source = QDir::cleanPath(f.sourceFolder);
    const QString holder = QFileInfo(source).absolutePath();
    // A folder a backup set copies aside in, by its name or, renamed since, by its own record,
    // which carries the losses of the copies it holds itself.
    const std::vector<files::CarriedLoss> own = files::carriedLosses(source);
    // A loss the backup folder's record carries whose copy this folder holds: by the copy's content
    // (the folder moved or renamed since), or, where that is not known, by the folder's name. The
    // backup folder it stands in is one, whether the settings name it or not.
    std::vector<files::CarriedLoss> backups =
        f.backupFolder.isEmpty() ? std::vector<files::CarriedLoss>() : files::carriedLosses(f.backupFolder);
    if (QDir::cleanPath(f.backupFolder) != holder && files::hasRecord(holder))
        for (files::CarriedLoss& c : files::carriedLosses(holder))
            backups.push_back(std::move(c));
    const auto held = [&source](const files::CarriedLoss& c) {
        return c.stamp.isEmpty() ? QFileInfo(c.copy).dir().dirName() == QFileInfo(source).fileName()
                                 : files::copyStamp(dataFile(source, QFileInfo(c.copy).fileName())) == c.stamp;
    };
    const bool aside = QFileInfo(source).fileName().startsWith(SetAsideFolderPrefix)
        || std::any_of(own.begin(), own.end(), [&source](const files::CarriedLoss& c) {
               return QDir::cleanPath(QFileInfo(c.copy).absolutePath()) == source;
           })
        || std::any_of(backups.begin(), backups.end(), [&held](const files::CarriedLoss& c) {
               return !c.stamp.isEmpty() && held(c);
           });
    const bool inBackup = aside && QFileInfo(dataFile(holder, files::LeftEmptyRecordName)).isFile();
    const QString carrier = inBackup ? holder : source;
    std::vector<files::CarriedLoss> carried = inBackup ? files::carriedLosses(holder) : own;
    // Moved out: the backup's copies of what was entered since, where that backup is found. One an
    // earlier version set aside in has no record of its own: the backup folder's record names the
    // losses its copies end, as Backup all would have given it.
    QHash<QString, QString> since;
    const bool recordless = aside && !inBackup && !files::hasRecord(source);
    if (aside && !inBackup)
        for (const files::CarriedLoss& c : backups)
            if (held(c)) {
                since.insert(c.name.toCaseFolded(), dataFile(f.backupFolder, c.name));
                if (recordless)
                    carried.push_back(c);
            }
    for (const files::CarriedLoss& c : carried) {
        const QString key = c.name.toCaseFolded();
        // A loss the user let go after the backup was made stays let go: the backup's copy comes
        // back as it stands. A loss begun since is carried by a later backup.
        if (files::letGoSince(f.c.toFound, c.name, c.at))
            continue;
        if (const auto it = f.lost.find(key); it != f.lost.end()) {
            if (it->copy.isEmpty()) {
                it->copy = c.copy;
                it->copyStamp = c.stamp;
                f.carriedIn << key;
            }
            continue;
        }
        if (!files::leftByProgram(f.c.toFound, c.name))
            continue;  // held here: its own entries stand
        const QString path = dataFile(f.c.toFound, c.name);
        const qint64 size = files::size(path);
        files::LostFile l;
        l.name = c.name;
        l.path = path;
        l.foundMissing = size < 0;
        l.holdsNothing = size <= 0;
        l.writtenSince = size > 0;
        l.copy = c.copy;
        l.copyStamp = c.stamp;
        l.namingAtLoss = c.naming;
        if (const QString own = aside && !inBackup ? since.value(key) : dataFile(carrier, c.name);
            !own.isEmpty() && QFileInfo(own).isFile())
            l.since = own;
        else if (aside && !inBackup)
            f.sinceAway << key;
        f.lost.insert(key, l);
        f.carriedIn << key;
    }
}

// One file of the source, the names it pairs with, and what becomes of it.
struct Item {
    QString name, group, destination;
    QStringList sources, destinations;
    CopyPlan plan;
};

// Whether the copy is a backup of the settings' data folder, whose files it meets as a start does.
bool backsUpData(const App& app, const Folders& f)
{
    return !f.c.intoData && !folderForm(app.settings.DataPath).isEmpty() && realFolder(f.from) == realFolder(app.settings.DataPath);
}

// The data folder's files as a backup found them: a file the program knew holding entries found
// missing or empty is lost from now on, told once the command is done, so that no copy of it is
// taken out or written over as if it were nothing. Each file is judged by the look the copy made
// of it already (`items`), the folder by its one listing.
void meetLosses(const App& app, Folders& f, const std::vector<Item>& items)
{
    if (!backsUpData(app, f) || f.source.error)
        return;
    QSet<QString> listed;
    for (const QString& n : f.source.names)
        listed << n.toCaseFolded();
    QHash<QString, Look> looked;
    for (const Item& item : items)
        if (item.plan.source.there)
            looked.insert(item.name.toCaseFolded(), item.plan.source);
    const QString sys = folderForm(app.settings.SysPath);
    const bool both = !sys.isEmpty() && realFolder(sys) == realFolder(f.from);
    files::meetLosses(f.sourceFolder, DataFolder::Data, both, [&](const QString& name) -> std::optional<bool> {
        const QString key = name.toCaseFolded();
        if (!listed.contains(key))
            return std::nullopt;
        const auto it = looked.constFind(key);
        return it == looked.constEnd() || it->holdsData();
    });
    f.lost = lossesByName(f.sourceFolder);
}

// The destination's file of a portfolio (or of the shared bank list) that the source does not
// hold in any letter case.
struct Extra {
    QString name, group;
    Look look;
    Refusal refusal;  // kept as it is: its folder away in a restore, or the user's choice
    QString onlyThere;  // in a backup, the entries it holds that nothing in the program took out
};

// What the destination holds of the portfolios: the groups of which it holds a file that may
// hold records, and the files the source lacks.
struct Held {
    QSet<QString> groups;
    std::vector<Extra> extras;
};

// The portfolio lists' names and the settings files' settings on each side, each read once and
// only when a rule needs them. A file that is empty where the program did not leave it so is not
// known (it may be damaged).
class ListedOnce {
public:
    explicit ListedOnce(const Folders& f) : f_(f) {}
    const ListedNames& names()
    {
        if (!names_) {
            const QString sourceFile = sourcePath(PFHeadFile), thereFile = files::resolve(dataFile(f_.c.toFound, PFHeadFile));
            const std::optional<PortfolioNames> source =
                lostUntrusted(sourceFile, true) ? std::nullopt : known(sourceFile, f_.sourceFolder);
            const std::optional<PortfolioNames> there =
                lostUntrusted(thereFile, false) ? std::nullopt : known(thereFile, f_.c.toFound);
            names_ = f_.c.intoData ? ListedNames{there, source} : ListedNames{source, there};
            namesUnread_ = thereUnread(sourceFile, source.has_value()) || thereUnread(thereFile, there.has_value());
        }
        return *names_;
    }
    // Whether a portfolio list there on either side cannot be read: whom it names cannot be told.
    bool namesUnread()
    {
        names();
        return namesUnread_;
    }
    const std::optional<PortfolioNames>& sourceNames() { return f_.c.intoData ? names().backup : names().data; }
    const std::optional<PortfolioNames>& destinationNames() { return f_.c.intoData ? names().data : names().backup; }
    const ListedSettings& settings()
    {
        if (!settings_) {
            // A settings file not there holds each portfolio's defaults.
            const QString sourceFile = sourcePath(SettingsFile), thereFile = files::resolve(dataFile(f_.c.toFound, SettingsFile));
            const std::optional<PortfolioSettings> source =
                lostUntrusted(sourceFile, true) ? std::nullopt
                                                : settingsAt(sourceFile, f_.leftBySource(SettingsFile));
            const std::optional<PortfolioSettings> there =
                lostUntrusted(thereFile, false) ? std::nullopt
                                                : settingsAt(thereFile, files::leftByProgram(f_.c.toFound, SettingsFile));
            settings_ = f_.c.intoData ? ListedSettings{there, source} : ListedSettings{source, there};
            settingsUnread_ = thereUnread(sourceFile, source.has_value()) || thereUnread(thereFile, there.has_value());
        }
        return *settings_;
    }
    QSet<QString> groupsSetApart()
    {
        const ListedSettings& s = settings();
        return backup::groupsSetApart(f_.c.intoData ? s.backup : s.data, f_.c.intoData ? s.data : s.backup, f_.sharedBanks);
    }
    // Whether a settings file there on either side cannot be read: whose settings it holds cannot be told.
    bool settingsUnread()
    {
        settings();
        return settingsUnread_;
    }

    bool sourceHolds(const QString& name) const { return !sourcePath(name).isEmpty(); }

    // The source's list or settings file `name`, lost outside the program, is taken as it stands:
    // the user chose to copy it.
    void trust(const QString& name)
    {
        trusted_ << name.toCaseFolded();
        names_.reset();
        settings_.reset();
    }
    // The source's list or settings file `name` is taken as `bytes` (brought together with the
    // destination's earlier copy): what goes into the destination. Where it cannot be kept so,
    // the source's file is read as it stands.
    void merged(const QString& name, const QByteArray& bytes)
    {
        if (!work_)
            work_ = std::make_unique<QTemporaryDir>();
        const QString path = work_->filePath(QFileInfo(name).fileName());
        QFile out(path);
        if (!work_->isValid() || !out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return;
        out.close();
        mergedAt_.insert(name.toCaseFolded(), path);
        names_.reset();
        settings_.reset();
    }

private:
    // A list or settings file lost outside the program and written since may name (or describe)
    // any portfolio otherwise, as one cut to nothing may: it is not known till the user chooses it.
    bool lostUntrusted(const QString& path, bool source) const
    {
        const QString name = QFileInfo(path).fileName().toCaseFolded();
        // The losses are the data folder's: the source's in a backup, the destination's in a restore.
        return !path.isEmpty() && !trusted_.contains(name) && source != f_.c.intoData && f_.lost.contains(name);
    }
    // The source's file of that name, found in the reading already made of its folder (or, where
    // that failed, as the program finds it); empty where it holds none.
    QString sourcePath(const QString& name) const
    {
        if (const auto it = mergedAt_.constFind(name.toCaseFolded()); it != mergedAt_.constEnd())
            return *it;
        const QString folder = files::resolve(folderForm(f_.c.from));
        if (f_.source.error)
            return files::resolve(dataFile(folder, name));
        QStringList found;
        for (const QString& n : f_.source.names)
            if (n.compare(name, Qt::CaseInsensitive) == 0)
                found << n;
        return found.isEmpty() ? QString() : dataFile(f_.c.from, NameTheProgramReads(found));
    }
    // A file there that could not be read (`read` false): a link that cannot reach it, a read that
    // failed, records cut, or cut to nothing where the program did not leave it so. Not one that is
    // not there.
    static bool thereUnread(const QString& path, bool read)
    {
        if (path.isEmpty() || read)
            return false;
        const QFileInfo info(path);
        return (info.isSymLink() && !info.exists()) || files::size(path) >= 0;
    }
    // A list not there, or cut to nothing outside the program, names no portfolio that is known.
    static std::optional<PortfolioNames> known(const QString& path, const QString& folder)
    {
        const qint64 size = path.isEmpty() ? -1 : files::size(path);
        if (size < 0 || (size == 0 && !files::leftByProgram(folder, QFileInfo(path).fileName())))
            return std::nullopt;
        return namesListedAt(path);
    }
    const Folders& f_;
    QSet<QString> trusted_;
    std::unique_ptr<QTemporaryDir> work_;
    QHash<QString, QString> mergedAt_;
    std::optional<ListedNames> names_;
    bool namesUnread_ = false;
    std::optional<ListedSettings> settings_;
    bool settingsUnread_ = false;
};

// The folders read: the source listed (a listing that fails stops the copy of all files; the copy
// of one file goes on without it, taking out none of the destination's names), the destination's
// entries read.
bool readFolders(Prompter& ask, const App& app, files::FolderIndex& destination, Folders& f, bool whole, FileError* err)
{
    f.source = files::listFolder(files::resolve(folderForm(f.from)));
    f.c = copyContext(app, f.from, f.to, destination.folder());
    if ((*err = foldersRead(ask, whole ? f.source : files::FolderListing{}, f.from, destination, f.c.intoData, whole)))
        return false;
    // Nor one a record of the data folder or of the backup folder still names, moved away since.
    f.keptFolder = freshAsideName(destination, {app.settings.DataPath.trimmed(), folderForm(app.settings.PFBakPath)});
    f.sourceFolder = files::resolve(folderForm(f.from));
    f.lost = lossesByName(f.c.intoData ? f.c.toFound : f.sourceFolder);
    f.intoBackup = !f.c.intoData && !folderForm(app.settings.PFBakPath).isEmpty()
        && f.c.toReal == realFolder(app.settings.PFBakPath);
    f.fromBackup = f.c.intoData && !folderForm(app.settings.PFBakPath).isEmpty()
        && realFolder(f.from) == realFolder(app.settings.PFBakPath);
    f.sharedBanks = app.settings.LimitBanks;
    f.backupFolder = folderForm(app.settings.PFBakPath);
    if (f.c.intoData) {
        takeCarriedLosses(f);
        f.codesChanged = CodeChangesMadeIn(f.c.toFound, f.sourceFolder);
    }
    return true;
}

// One file paired and planned, from one look at each side. Of names that differ only in case
// (`sources`), one file is copied onto one: the others would go onto the same destination, or be
// passed over unseen. A name the program does not give its files is copied onto itself only.
Item planItem(const Folders& f, files::FolderIndex& destination, DestinationLooks& looksThere, const QString& name,
              const QStringList& sources)
{
    Item item{name, groupOf(name, f.sharedBanks), {}, sources, destinationNames(destination, name), {}};
    const Pairing pair = programName(name) ? pairNames(item.sources, item.destinations, f.c.intoData) : Pairing{name, name};
    item.destination = pair.destination;
    if (name != pair.source)
        item.plan.refusal = notCopied(sameButCaseReason(dataFile(f.from, name), pair.source), false);
    else if (const Refusal other = otherFileInAnotherCase(destination, f.from, name); !other.isEmpty())
        item.plan.refusal = other;
    else
        item.plan = planCopy(f.c, lookAt(dataFile(f.from, name)), looksThere.at(pair.destination), name, pair.destination);
    return item;
}

// The files the data folder's links name, in a backup: the backup's other names of a file that
// one of them names are the user's own, never set aside.
QStringList linkedFromData(const Folders& f, const std::vector<Item>& items)
{
    if (f.c.intoData)
        return {};
    QStringList names;
    std::vector<Look> looks;
    for (const Item& item : items) {
        names << item.name;
        looks.push_back(item.plan.source);
    }
    return linkedFiles(f.from, names, looks);
}

// In a backup into the backup folder: the losses of the data folder that stand once the copies
// are in, each with the copy holding what it lacks, for the backup folder's record to carry with
// the copies. A loss whose entries the backup's copy of the same name holds needs none: a list or
// JUV.ini the backup brings together with its earlier copy among them. Those whose copies the
// backup sets aside now are carried by the folder it sets them aside in too, so that a restore
// from that folder, wherever it is moved, knows the losses its copies end. In Backup all
// (`whole`), so is each earlier such folder the backup folder's record carries losses in that has
// no record of its own (a backup of an earlier version set it aside), as of the backup that carried
// them.
struct Carry {
    QString folder;
    QHash<QString, QString> losses;
    QHash<QString, QByteArray> stamps;  // of those copies, as their losses know them
    // Of a lost list whose rows other files' entries name, how those files stood at the loss: of
    // the losses carried now, and of those the earlier folders carry.
    QHash<QString, QMap<QString, QByteArray>> naming, earlierNaming;
    QString aside;
    QHash<QString, QString> asideLosses;
    QHash<QString, QHash<QString, QString>> earlier;  // by folder
    qint64 earlierAt = 0;
};
std::optional<Carry> carriedWith(const Folders& f, const std::vector<const CopyPlan*>& copies, bool whole = false)
{
    if (f.c.intoData || !f.intoBackup)
        return std::nullopt;
    Carry out{f.c.toFound, {}, {}, {}, {}, dataFile(f.c.toFound, f.keptFolder), {}, {}, 0};
    if (whole)
        for (const files::CarriedLoss& c : files::carriedLosses(f.c.toFound)) {
            const QString aside = QFileInfo(c.copy).absolutePath();
            if (c.copy == files::NoLossCopy || !QFileInfo(aside).fileName().startsWith(SetAsideFolderPrefix)
                || QFileInfo(QFileInfo(aside).absolutePath()).canonicalFilePath() != QFileInfo(f.c.toFound).canonicalFilePath())
                continue;
            if (!out.earlier.contains(aside) && (!QFileInfo(aside).isDir() || files::hasRecord(aside)))
                continue;
            out.earlier[aside].insert(c.name, c.copy);
            out.earlierNaming.insert(c.name, c.naming);
            out.earlierAt = c.at;
        }
    for (const files::LostFile& l : std::as_const(f.lost)) {
        QString copy = l.copy;
        for (const CopyPlan* plan : copies)
            if (QFileInfo(plan->src).fileName().compare(l.name, Qt::CaseInsensitive) == 0) {
                if (plan->merged && !plan->broughtBack.isEmpty())
                    copy.clear();
                else if (!plan->lossCopy.isEmpty())
                    copy = plan->lossCopy;
            }
        if (!copy.isEmpty()) {
            out.losses.insert(l.name, copy);
            out.naming.insert(l.name, l.namingAtLoss);
        }
        // Known by its content as the loss knows it, its folder renamed or moved away since.
        if (copy == l.copy && !l.copyStamp.isEmpty())
            out.stamps.insert(l.name, l.copyStamp);
        if (QDir::cleanPath(QFileInfo(copy).absolutePath()) == QDir::cleanPath(out.aside))
            out.asideLosses.insert(l.name, copy);
    }
    return out;
}

// The copies staged and put in place together, with what they set aside (each given a second
// name in `keptPath` first) and take out, what the files owe, and the losses the backup carries:
// a stop leaves all or none; a failure changes no file and drops the second names. With `made`,
// the copies are of files the program itself left empty, its own doing where they go too.
// `staying`: losses the source carried of files the copy leaves as they stand, lost from then on.
FileError commitCopies(App& app, const QString& description, const std::vector<const CopyPlan*>& copies,
                       const QStringList& aside, const QStringList& removed, const CodeChangesCopied& owed,
                       const QString& keptPath, const QStringList& letGoDone, const std::optional<Carry>& carry,
                       bool made = false, const std::vector<files::LostFile>& staying = {})
{
    files::StagedFiles staged(app.settings.DataPath.trimmed());
    staged.copiesIn();  // what goes in is another folder's file: no loss of its place
    staged.describe(description);
    FileError err;
    for (const CopyPlan* plan : copies) {
        const QByteArray bytes = plan->merged ? *plan->merged : broughtBytes(*plan, &err);
        if (err || (err = made ? staged.stageMade(plan->dst, bytes, plan->atLink) : staged.stage(plan->dst, bytes, plan->atLink)))
            break;
    }
    QStringList kept;
    // When each copy a backup sets aside was taken, before anything of the change is written; and
    // of each copy in a folder an earlier version set aside, given a record now, its file's time:
    // nothing copies into such a folder.
    QHash<QString, std::pair<qint64, QByteArray>> asideTaken;
    auto noteTaken = [&asideTaken](const QString& at, const QString& path) {
        if (const QByteArray stamp = files::copyStamp(path); !stamp.isEmpty())
            asideTaken.insert(at, {files::copyTakenAt(path).toMSecsSinceEpoch(), stamp});
    };
    if (!owed.intoData)
        for (const QString& path : aside)
            noteTaken(dataFile(keptPath, QFileInfo(path).fileName()), path);
    if (carry)
        for (auto it = carry->earlier.begin(); it != carry->earlier.end(); ++it)
            for (const QString& name : FolderFileNames(it.key()))
                noteTaken(dataFile(it.key(), name), dataFile(it.key(), name));
    if (!err && !aside.isEmpty())
        err = keepAside(aside, keptPath, &kept);
    for (const QString& path : removed)
        if (!err)
            err = staged.stageRemoval(path);
    // The stores of what the program took out go in the same change as the copy that takes the
    // files as they are now: one outliving its copy would later let go of what the program did not
    // take out of the file as it then stands.
    for (const QString& store : letGoDone)
        if (!err)
            err = staged.stageRemoval(store);
    // A loss the copy brings the entries of back is over with it; one whose entries the copy sets
    // aside points at them from then on: in the same change, so that no stop or failure parts them.
    for (const CopyPlan* plan : copies) {
        if (plan->settlesLoss)
            staged.settleLoss(plan->dst);
        if (!plan->lossCopy.isEmpty())
            staged.moveLossCopy(plan->src, plan->lossCopy);
        if (plan->takesLoss)
            staged.takeLoss(plan->dst, *plan->takesLoss, plan->takesLossStamp, plan->takesLossNaming);
    }
    for (const files::LostFile& l : staying)
        staged.takeLoss(l.path, l.copy, l.copyStamp, l.namingAtLoss);
    if (carry) {
        staged.carryLosses(carry->folder, carry->losses, 0, carry->stamps, carry->naming);
        // The folder the copies are set aside in carries the losses they end, kept with them.
        if (!carry->asideLosses.isEmpty())
            staged.carryLosses(carry->aside, carry->asideLosses, 0, {}, carry->naming);
        for (auto it = carry->earlier.begin(); it != carry->earlier.end(); ++it)
            staged.carryLosses(it.key(), *it, carry->earlierAt, {}, carry->earlierNaming);
    }
    // A backup's record keeps when each copy was taken, wherever its folder is copied.
    if (!owed.intoData) {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        for (const CopyPlan* plan : copies)
            staged.copiedAt(plan->dst, now);
        for (auto it = asideTaken.begin(); it != asideTaken.end(); ++it)
            staged.copiedAt(it.key(), it->first, it->second);
    }
    if (!err)
        err = StageCodeChangesOfCopy(owed, staged);
    if (!err)
        err = staged.commit();
    if (err && !aside.isEmpty())
        dropKept(kept, keptPath);
    return err;
}

// The stores of what the program took out of the data folder's files (EntriesLetGo.h) that a copy
// is done with: of each file it copies, the backup's copy and the data folder's file then the same,
// and in a backup of each file of the backup it takes out.
QStringList letGoDone(const Folders& f, const std::vector<const CopyPlan*>& copies, const QStringList& removed)
{
    QStringList out;
    for (const CopyPlan* plan : copies)
        out << files::letGoPath(f.c.intoData ? plan->dst : plan->src);
    if (!f.c.intoData)
        for (const QString& path : removed)
            out << files::letGoPath(dataFile(f.sourceFolder, QFileInfo(path).fileName()));
    // Those there, by one look each: the data folder is not read again for them.
    out.removeIf([](const QString& store) { return !QFileInfo::exists(store); });
    return out;
}

// The backup is the last line: what of the backup's copy `copy` the data folder's file `source`
// (none: empty or not there) lacks that nothing in the program took out of it, in words; empty
// where there is none. A copy that cannot be read is no claim.
QString onlyInBackup(const QString& name, const QString& copy, const QString& source, const QString& given)
{
    // Read by descriptor: the copy itself is looked at once, by the copy.
    const std::optional<QByteArray> there = files::readByDescriptor(copy);
    const std::optional<QByteArray> now = source.isEmpty() ? std::optional<QByteArray>(QByteArray()) : files::readByDescriptor(source);
    if (!there || !now)
        return {};
    const std::optional<QByteArray> only = entriesOnlyInCopy(name, *there, *now, files::letGoHeld(given));
    if (!only)
        return EntriesText(name, *there);  // not told apart: all of it may be only there
    return only->isEmpty() ? QString() : EntriesText(name, *only);
}

// ---- "Copy all files" ----

// Each file's copy worked out from one look at each side.
std::vector<Item> planFiles(const Folders& f, files::FolderIndex& destination, DestinationLooks& looksThere,
                            const QStringList& names)
{
    auto caseKey = [](const QString& name) { return programName(name) ? name.toCaseFolded() : QLatin1Char('=') + name; };
    QHash<QString, QStringList> sameButCase;
    for (const QString& name : names)
        sameButCase[caseKey(name)] << name;
    std::vector<Item> items;
    items.reserve(size_t(names.size()));
    for (const QString& name : names)
        items.push_back(planItem(f, destination, looksThere, name, sameButCase[caseKey(name)]));
    return items;
}

// Every file to copy is read through before the questions: one the disk cannot read is named
// there, and holds back only its own portfolio, never the whole copy. In a restore, each file of
// the data folder that a copy replaces with other data is found, to be set aside first.
void readThrough(std::vector<Item>& items, bool intoData)
{
    for (Item& item : items) {
        CopyPlan& plan = item.plan;
        if (!plan.refusal.isEmpty() || plan.skipped)
            continue;
        // A copy over a file of the same length is compared in the one reading of its source.
        FileError err;
        const bool compared = intoData && comparesContent(plan);
        const QByteArray brought = compared ? readLooked(plan.src, &err) : QByteArray();
        if (err || (!compared && !readsWhole(plan.src, &err))) {
            plan.refusal = notCopied(unreadableReason(plan.src, err), true, Refusal::Why::Unread);
            continue;
        }
        noteDataReplaced(plan, intoData, compared ? &brought : nullptr);
    }
}

// What the destination holds of each portfolio, and its files of portfolios the source does not
// hold. In a restore, a file of the data folder that cannot be reached (a link into a folder that
// is away) may hold anything: it is kept, and its portfolio left whole.
Held destinationHeld(const Folders& f, files::FolderIndex& destination, DestinationLooks& looksThere)
{
    Held out;
    QSet<QString> fromNames;
    for (const QString& name : f.source.names)
        fromNames << name.toCaseFolded();
    const QSet<QString>& there = destination.names().all();
    QStringList all(there.begin(), there.end());
    std::sort(all.begin(), all.end());
    for (const QString& other : std::as_const(all)) {
        const QString group = groupOf(other, f.sharedBanks);
        if (group.isEmpty() || IsProgramWorkFile(other))
            continue;
        const Look l = looksThere.at(other);
        if (l.holdsData())
            out.groups << group;
        if (fromNames.contains(other.toCaseFolded()) || !(l.file || l.link))
            continue;
        Extra x{other, group, l, {}, {}};
        if (f.c.intoData && l.link && !l.file)
            x.refusal = leftAsItIs(dataFile(f.c.toFound, other) + QStringLiteral(" is a link to a file that cannot be reached"));
        out.extras.push_back(x);
    }
    return out;
}

// In a backup, the backup's copy of a file lost outside the program that holds nothing stays in
// place: it holds the entries the loss lacks, and Restore brings them back. The portfolio's other
// files go in as the data folder holds them, so the backup holds every entry made since and
// nothing stays stale for it, except where the two lists name the portfolio apart or the two
// settings files hold its headings otherwise (then it is held back, so no name or headings pair
// with another's files).
bool keptInBackup(const Refusal& r, bool intoData)
{
    return !intoData && r.why == Refusal::Why::Lost;
}

// The groups of the files passed over so far; those kept in a backup, in `kept`.
QSet<QString> passingGroups(const std::vector<Item>& items, const std::vector<Extra>& extras, bool intoData,
                            QSet<QString>* kept = nullptr)
{
    QSet<QString> out, inPlace;
    for (const Item& item : items)
        if (!item.group.isEmpty() && !item.plan.refusal.isEmpty() && item.plan.refusal.holdsPortfolio)
            (keptInBackup(item.plan.refusal, intoData) ? inPlace : out) << item.group;
    for (const Extra& x : extras)
        if (!x.refusal.isEmpty() && x.refusal.holdsPortfolio)
            (keptInBackup(x.refusal, intoData) ? inPlace : out) << x.group;
    if (kept)
        *kept = inPlace;
    return out;
}

bool isList(const QString& name) { return name.compare(PFHeadFile, Qt::CaseInsensitive) == 0; }
bool isSettings(const QString& name) { return name.compare(SettingsFile, Qt::CaseInsensitive) == 0; }

// Whether the source's file `file` (the portfolio list, or the settings file) is passed over, so
// that the destination's stays.
bool passed(const std::vector<Item>& items, bool (*file)(const QString&))
{
    return std::any_of(items.begin(), items.end(), [file](const Item& item) {
        return file(item.name) && !item.plan.refusal.isEmpty() && item.plan.refusal.holdsPortfolio;
    });
}

// The groups of which a file differs between the two folders: one the copy would change, pass
// over, or set aside. A portfolio the same on both sides is no portfolio a list could pair apart.
QSet<QString> groupsDiffering(const Folders& f, const std::vector<Item>& items, const Held& held)
{
    QSet<QString> out;
    for (const Item& item : items)
        if (!item.group.isEmpty() && !out.contains(item.group)
            && (!item.plan.refusal.isEmpty()
                || (!item.plan.skipped && !holdSame(item.plan.src, dataFile(f.c.toFound, item.destination)))))
            out << item.group;
    for (const Extra& x : held.extras)
        if (x.look.holdsData())
            out << x.group;
    return out;
}

// What the copy leaves as it is: the rule of heldBack over what the steps before found.
HeldBack holdBack(const Folders& f, const std::vector<Item>& items, const Held& held, ListedOnce& listed)
{
    QSet<QString> kept;
    QSet<QString> passing = passingGroups(items, held.extras, f.c.intoData, &kept);
    const bool list = passed(items, isList), settings = passed(items, isSettings);
    // The lists and the settings files are read only where something is passed over.
    if (passing.isEmpty() && kept.isEmpty() && !list && !settings)
        return heldBack(passing, held.groups, {}, false);
    QSet<QString> namedApart = groupsNamedApart(listed.sourceNames(), listed.destinationNames(), f.sharedBanks);
    QSet<QString> setApart = listed.groupsSetApart();
    // A list (or settings file) that cannot be read, or is cut to nothing, may name (or describe)
    // any portfolio otherwise: none whose files differ goes without it.
    if (listed.namesUnread() || listed.settingsUnread()) {
        const QSet<QString> differing = groupsDiffering(f, items, held);
        if (listed.namesUnread())
            namedApart |= differing;
        if (listed.settingsUnread())
            setApart |= differing;
    }
    // A copy kept in place pairs with a name or headings otherwise only where the source's list or
    // settings file goes over the backup's.
    passing |= kept & ((listed.sourceHolds(PFHeadFile) ? namedApart : QSet<QString>())
                       | (listed.sourceHolds(SettingsFile) ? setApart : QSet<QString>()));
    return heldBack(passing, held.groups, namedApart, list, setApart, settings);
}

// Whether the item is left as it is with what is held back.
bool heldWith(const Item& item, const HeldBack& h)
{
    return h.groups.contains(item.group) || (isList(item.name) && h.list) || (isSettings(item.name) && h.settings);
}

// In a backup, a file of the data folder lost outside the program and written since (an entry
// saved into it, the list saved, a selection writing JUV.ini), over the backup's copy that holds
// other data and holds the entries the loss lacks: those entries may be only there.
bool lostOverOtherData(const Folders& f, const Item& item)
{
    const CopyPlan& plan = item.plan;
    const files::LostFile* l = f.lossOf(item.name);
    return !f.c.intoData && f.intoBackup && l && !l->holdsNothing && l->copy.isEmpty() && plan.refusal.isEmpty()
        && !plan.skipped && !plan.emptiesData && !plan.written.isEmpty() && plan.destination.file && plan.destination.size > 0
        && !holdSame(plan.src, plan.written);
}

// Where the backup's earlier copy of a file goes when it is set aside in this copy.
QString asidePath(const Folders& f, const QString& keep)
{
    return dataFile(dataFile(f.c.toFound, f.keptFolder), QFileInfo(keep).fileName());
}

// A file lost outside the program and written since goes in as the data folder holds it, so that
// the backup holds every entry made since; the backup's earlier copy, which holds the entries the
// loss lacks, is set aside where Restore Data From Backup lists it, and the loss is kept pointing
// at it, in the same change: nothing asked, nothing held back, and the loss stands till those
// entries are back. A list or settings file so copied is taken for what it names, before anything
// is judged by what it names. A list or JUV.ini made again (a name typed back, a selection writing
// only the last portfolio) is brought together with the earlier copy first, the names and values
// set since over the earlier copy's: what it holds and nothing typed since goes into both folders,
// so that Restore all brings back the headings and the names, and its loss is over. One lost that
// holds nothing never goes over the backup's copy.
void takeLostFiles(const Folders& f, std::vector<Item>& items, ListedOnce& listed)
{
    if (f.c.intoData)
        return;
    for (Item& item : items) {
        const files::LostFile* l = f.lossOf(item.name);
        CopyPlan& plan = item.plan;
        if (!l || !plan.refusal.isEmpty())
            continue;
        if (l->holdsNothing) {
            if (plan.emptiesData) {
                plan.emptiesData = false;
                plan.refusal = lostKept(lostKeptLine(item.destination, holdsText(plan.keep, item.destination, plan.destination.size),
                                                     false, listed.names()),
                                        false);
            }
            continue;
        }
        if (!f.intoBackup || !l->copy.isEmpty())
            continue;  // the backup's copy holds none of what the loss lacks
        if (!lostOverOtherData(f, item)) {
            // The backup holds no copy of it: no copy holds what it lacks.
            if (!plan.skipped && !(plan.destination.file && plan.destination.size > 0))
                plan.lossCopy = LossNoCopy;
            continue;
        }
        plan.replacesData = true;
        plan.keep = plan.written;
        plan.lossCopy = asidePath(f, plan.keep);
        if (isList(item.name) || isSettings(item.name)) {
            FileError err;
            const QByteArray since = readLooked(plan.src, &err);
            const QByteArray earlier = err ? QByteArray() : readLooked(plan.keep, &err);
            const QString back = err ? QString() : BroughtBackText(item.name, earlier, since);
            if (!back.isEmpty())
                if (const std::optional<MergedEntries> merged = MergeEntries(item.name, earlier, since);
                    merged && merged->bytes != since) {
                    plan.merged = merged->bytes;
                    plan.broughtBack = back;
                    listed.merged(item.name, merged->bytes);
                }
        }
        listed.trust(item.name);
    }
}

// In a backup, the backup's copy that the file goes over, where it holds entries the file lacks
// that nothing in the program took out: set aside first, and named with them.
void keepWhatOnlyTheCopyHolds(const QString& name, CopyPlan& plan)
{
    if (!plan.refusal.isEmpty() || plan.skipped || plan.replacesData || plan.written.isEmpty() || !plan.destination.file
        || plan.destination.size == 0)
        return;
    plan.onlyThere = onlyInBackup(name, plan.written, plan.emptiesData ? QString() : plan.src, plan.src);
    if (plan.onlyThere.isEmpty() || plan.emptiesData)
        return;  // an empty file's copy is set aside already: named with what only it holds
    plan.replacesData = true;
    plan.keep = plan.written;
}

// Whatever the record of losses says (a data folder lost whole takes it along, a file lost before
// the program met it is in none), a copy of the backup holding entries the data folder's file
// lacks, that nothing in the program took out, is never written over nor taken out of the
// backup's reach: beside a file that holds data it is set aside, the file going in, and named (as
// one beside an empty file is); where the data folder holds none, it stays in place, named, and
// the backup is not complete.
void keepWhatOnlyTheBackupHolds(const Folders& f, std::vector<Item>& items, Held& held, ListedOnce& listed)
{
    if (f.c.intoData)
        return;
    for (Item& item : items)
        keepWhatOnlyTheCopyHolds(item.name, item.plan);
    for (Extra& x : held.extras) {
        // A loss the record knows is told in its own words (chooseForEmptyFiles).
        if (!x.refusal.isEmpty() || !x.look.file || x.look.size == 0 || f.lossOf(x.name))
            continue;
        x.onlyThere = onlyInBackup(x.name, dataFile(f.c.toFound, x.name), {}, dataFile(f.sourceFolder, x.name));
        if (!x.onlyThere.isEmpty())
            x.refusal = lostKept(copyStaysLine(x.name, true, x.onlyThere, listed.names()), false);
    }
}

// Such a copy of a file the data folder does not hold stays for good unless the user settles it:
// asked once for all of them, Yes (the default, and Esc) keeps each in place as before; No sets
// each aside with the copy, where Restore Data From Backup lists it, so that the backup completes.
void askAboutCopiesOnlyThere(Prompter& ask, const Folders& f, Held& held, ListedOnce& listed)
{
    std::vector<Extra*> asked;
    QStringList lines;
    for (Extra& x : held.extras)
        if (!x.onlyThere.isEmpty() && x.refusal.why == Refusal::Why::Lost) {
            asked.push_back(&x);
            lines << copyOnlyThereLine(x.name, x.onlyThere, listed.names());
        }
    if (asked.empty())
        return;
    const ListMessage q = copiesOnlyThereQuestion(lines, f.keptFolder);
    if (ShowListMessage(ask, q, QStringLiteral("Copy all Files"), MsgButtons::YesNoEscapeKeeps, MsgIcon::Exclamation) != MsgAnswer::No)
        return;
    for (Extra* x : asked)
        x->refusal = {};
}

// An empty file of the backup beside a file of the data folder holding data, which the backup
// folder's own record does not account for (it was copied in holding data, and cut since): damage,
// or an earlier version's doing. Which, the user says, knowing what each side holds, in one
// question for all; keeping the data folder's files is the default (Enter and Esc), each then
// kept as a file passed over (see holdBack for what it holds back). Neither answer loses a file:
// No sets the data folder's aside. A backup asks nothing: a file of the data folder lost outside
// the program keeps the backup's copy (takeLostFiles), and any other empty or missing file is the
// program's own doing or one it never knew holding entries, copied or taken out, the backup's copy
// set aside.
void chooseForEmptyFiles(Prompter& ask, const Folders& f, std::vector<Item>& items, Held& held, const HeldBack& already,
                         ListedOnce& listed, CopyAllResult& r)
{
    if (!f.c.intoData) {
        // A lost file not in the data folder: the backup's copy of it stays.
        for (Extra& x : held.extras)
            if (x.refusal.isEmpty() && x.look.holdsData())
                if (const files::LostFile* l = f.lossOf(x.name); l && l->holdsNothing)
                    x.refusal = lostKept(lostKeptLine(x.name, holdsText(dataFile(f.c.toFound, x.name), x.name, x.look.size), false,
                                                      listed.names()),
                                         false);
        return;
    }
    // A file of the data folder lost outside the program that the backup does not hold stays.
    for (Extra& x : held.extras)
        if (x.refusal.isEmpty() && x.look.holdsData() && f.lossOf(x.name))
            x.refusal = lostKept(lostKeptLine(x.name, QString(), true, listed.names()), true);
    // An empty file is not asked about where it is held back anyway.
    std::vector<Item*> asked;
    for (Item& item : items)
        if (item.plan.refusal.isEmpty() && item.plan.emptiesData && !heldWith(item, already) && !f.leftBySource(item.name))
            asked.push_back(&item);
    if (asked.empty())
        return;
    QStringList lines;
    bool tied = false, ofPortfolio = false;  // files of portfolios, tied by the bank accounts they share
    for (Item* item : asked) {
        const CopyPlan& plan = item->plan;
        lines << emptyBesideData(item->destination, holdsText(plan.keep, item->destination, lookAt(plan.keep).size),
                                 f.c.intoData, listed.names());
        tied = tied || item->group == QLatin1String("*");
        ofPortfolio = ofPortfolio || !item->group.isEmpty();
    }
    const QString withThem = tied        ? QStringLiteral(", and the portfolios and the bank accounts they share are left as they are")
                             : ofPortfolio ? QStringLiteral(", each with the other files of its portfolio left as they are")
                                           : QString();
    const ListMessage q = emptyFilesQuestion(lines, withThem, f.keptFolder);
    if (ask.detailedMessage(q.text, q.detail, QStringLiteral("Copy all Files"), MsgButtons::YesNoEscapeKeeps, MsgIcon::Exclamation)
        == MsgAnswer::No) {
        // The empty files go in, the destination's copies set aside (as each plan says).
        return;
    }
    qsizetype line = 0;
    for (Item* item : asked) {
        item->plan.refusal = keptAsChosen(lines[line++]);
        r.kept << item->name;
    }
}

// A list whose entries other entries point into for their names: the security code list, the
// other codes list of deposits and property, and the industry classes list the codes point into.
bool isCodeList(const QString& name)
{
    return name.compare(AsxCodesFile, Qt::CaseInsensitive) == 0 || name.compare(MiscCodesFile, Qt::CaseInsensitive) == 0
        || name.compare(IndClassFile, Qt::CaseInsensitive) == 0;
}

// A list other entries name theirs by (a code, a class's id, a broker's code, a holder number's
// row, an account's slot): a restore keeps what the data folder's list holds that the copy lacks.
bool isNamingList(const QString& name)
{
    const DataFileKind* kind = DataFileKindOf(name);
    return isCodeList(name) || name.compare(BrokersFileName, Qt::CaseInsensitive) == 0 || IsHolderNumbersFile(name)
        || (kind && kind->form == DataEntries::Accounts);
}

// The codes held in `entries`, records or lines of the list `name` (a class's id, a broker's
// code, a holder number, an account's number); none for any other file.
QStringList listedCodes(const QString& name, const QByteArray& entries)
{
    QStringList out;
    if (!isNamingList(name))
        return out;
    const bool brokers = name.compare(BrokersFileName, Qt::CaseInsensitive) == 0;
    if (name.compare(IndClassFile, Qt::CaseInsensitive) == 0 || brokers || IsHolderNumbersFile(name)) {
        for (const QByteArray& line : entries.split('\n')) {
            const QString text = QString::fromLatin1(line);
            if (const QString id = (brokers ? text.section(QLatin1Char(','), -1) : text.section(QLatin1Char(','), 0, 0)).trimmed();
                !id.isEmpty())
                out << id;
        }
        return out;
    }
    if (const DataFileKind* kind = DataFileKindOf(name); kind && kind->form == DataEntries::Accounts) {
        for (qsizetype at = 0; at + BankListRecord::Length <= entries.size(); at += BankListRecord::Length)
            out << BankListRecord::decode(QByteArrayView(entries).sliced(at, BankListRecord::Length)).AccountNo.trimmed();
        return out;
    }
    const bool asx = name.compare(AsxCodesFile, Qt::CaseInsensitive) == 0;
    const int length = asx ? AsxRecord::Length : MiscRecord::Length;
    for (qsizetype at = 0; at + length <= entries.size(); at += length) {
        const QByteArrayView r = QByteArrayView(entries).sliced(at, length);
        out << (asx ? AsxRecord::decode(r).Code.trimmed() : MiscRecord::decode(r).Code.trimmed());
    }
    return out;
}

// A list brought back with the codes listed since kept, no loss's way back: told as the codes
// kept, not as entries entered since a loss.
bool keptListedOnly(const CopyPlan& plan) { return !plan.codesKept.isEmpty() && !plan.wayBack; }

// What is copied, what is passed over or held back, and what is set aside, as the question
// names them and the copy does them.
struct Gathered {
    std::vector<const Item*> copies;
    QList<Refusal> refusals;
    QStringList aside;      // paths set aside: the files an empty file or (in a restore) a copy replaces, and those below
    QStringList removed;    // of them, the names that go: other names of a file, files of portfolios the source lacks
    QStringList asideText, links, emptied, replacedLines, extraLines, heldLines;
    QStringList lostReplaced;  // in a backup, files lost outside the program put over the backup's copies
    // Of them, the lists and settings files brought together with the backup's copy into both
    // folders, whose losses that ends: by name, each in words as it goes and as it would stand.
    struct Brought {
        QString name, line, standing;
    };
    QList<Brought> lostBrought;
    QList<Refusal> lostKept;   // files lost outside the program left as they are, beside copies that stay
    QStringList mergedLines;   // in a restore, files lost outside the program brought back with what was entered since
    QStringList mergedAside;   // of them, those whose file in the data folder is set aside first
    QStringList lacking;       // in a backup, files going in whose backup copies, holding entries they lack, are set aside
    QStringList asideBrought;  // in a restore, the earlier copies set aside for losses that come back with the backup's
    QStringList asideStaying;  // in a restore, the copies set aside earlier that no loss lacks, as the restore window lists them
    QStringList onlyThereAside;  // in a backup, files the data folder does not hold set aside as the user chose
    QStringList onlyThereAsidePaths;  // their paths, named by that note and not again among the rest set aside
    ListMessage codesKept;     // in a restore, the codes the data folder's code list holds that the backup's copy lacks, kept
};

// A lost file brought back with what was entered since, in words: what the backup's copy holds,
// and the earlier copy set aside for its loss that comes back with it.
QString mergedFromBackupLine(const Item& item, ListedOnce& listed)
{
    const CopyPlan& plan = item.plan;
    QString earlier = holdsText(plan.src, item.name, plan.source.size);
    if (!plan.asideBack.isEmpty()) {
        FileError err;
        const QByteArray aside = readLooked(plan.asideBack, &err);
        earlier += QStringLiteral("; the earlier copy set aside for its loss, %1, holds %2 and comes back with it")
                       .arg(QDir::toNativeSeparators(plan.asideBack),
                            err ? QStringLiteral("what it held") : EntriesText(item.name, aside));
    }
    return mergedLine(item.destination, plan.since, earlier, QStringLiteral("the backup's copy"), listed.names());
}

// A lost file going into the backup, in words: what it holds, and what the earlier copy set aside
// holds; of a list or settings file brought together with that copy, what that brings back, into
// both folders or, where the data folder would not take it, into the backup alone.
QString lostCopiedLine(const Folders& f, const Item& item, ListedOnce& listed, bool intoBoth = true)
{
    FileError err;
    const QByteArray now = readLooked(item.plan.src, &err);
    const QByteArray earlier = readLooked(item.plan.keep, &err);
    const QString line = lostBesideData(item.destination, f.lossOf(item.name)->foundMissing, EntriesText(item.name, now),
                                        EntriesText(item.destination, earlier), listed.names());
    return item.plan.broughtBack.isEmpty() ? line
                                           : line + QStringLiteral("; %1 brought back from the backup's copy into %2")
                                                        .arg(item.plan.broughtBack, intoBoth ? QStringLiteral("both folders")
                                                                                             : QStringLiteral("the backup"));
}

// A file going into the backup whose copy there, holding entries it lacks that nothing in the
// program took out, is set aside first, in words: what each holds.
QString lackingLine(const Item& item, ListedOnce& listed)
{
    FileError err;
    const CopyPlan& plan = item.plan;
    return lacksLine(item.destination,
                     plan.emptiesData ? QStringLiteral("nothing") : EntriesText(item.name, readLooked(plan.src, &err)),
                     plan.onlyThere, listed.names());
}

Gathered gather(const Folders& f, const std::vector<Item>& items, const Held& held, const HeldBack& heldBack,
                DestinationLooks& looksThere, const QStringList& linkedFromData, ListedOnce& listed, CopyAllResult& r)
{
    Gathered g;
    QMap<QString, QStringList> heldNames;
    for (const Item& item : items) {
        const CopyPlan& plan = item.plan;
        const bool passed = !plan.refusal.isEmpty() || heldWith(item, heldBack);
        // A name the program does not read is no file's other name: it has none of its own.
        const bool paired = plan.refusal.isEmpty() || plan.refusal.holdsPortfolio;
        const OtherNames others = paired ? otherNames(f.c, looksThere, item.sources, item.destinations, item.destination,
                                                      plan.source, !passed, linkedFromData, f.keptFolder)
                                         : OtherNames{};
        r.leftAsIs << others.leftAsIs;
        g.aside << others.aside;
        g.removed << others.aside;
        g.asideText << others.asideText;
        if (!plan.refusal.isEmpty()) {
            if (plan.refusal.why == Refusal::Why::Lost) {
                g.lostKept << plan.refusal;
                r.lost << item.name;
            } else
                g.refusals << plan.refusal;
            continue;
        }
        if (passed) {
            if (!plan.skipped)
                heldNames[isList(item.name) && heldBack.list           ? ListGroup
                          : isSettings(item.name) && heldBack.settings ? SettingsGroup
                                                                       : item.group]
                    << item.name;
            continue;
        }
        if (plan.skipped) {
            r.skipped << item.name;
            continue;
        }
        if (!plan.linkReplaced.isEmpty())
            g.links << plan.linkReplaced;
        if (!plan.asideBack.isEmpty())
            g.asideBrought << QStringLiteral("%1: %2").arg(item.destination, QDir::toNativeSeparators(plan.asideBack));
        // A lost file of the data folder that holds nothing takes the copy with what was entered since.
        if (f.c.intoData && plan.merged && !plan.replacesData && !keptListedOnly(plan))
            g.mergedLines << mergedFromBackupLine(item, listed);
        g.codesKept = JoinListMessages(g.codesKept, codesKeptNote(item.destination, plan.codesKept, QStringLiteral("the backup's copy")));
        g.codesKept.text += plan.rowsMovedText;
        if (plan.emptiesData || plan.replacesData) {
            g.aside << plan.keep;
            // A restore says what each file of the data folder it replaces holds.
            if (f.c.intoData && plan.merged && plan.wayBack)
                g.mergedAside << mergedFromBackupLine(item, listed);
            else if (f.c.intoData && plan.merged && !keptListedOnly(plan))
                g.replacedLines << replacedLine(item.destination, holdsText(plan.keep, item.destination, plan.destination.size),
                                                broughtText(QStringLiteral("the backup's copy"), plan, item.name), listed.names())
                        + QStringLiteral("; it comes back with %1 kept, which goes with what was entered into the lost "
                                         "file since")
                              .arg(plan.since);
            else if (f.c.intoData)
                g.replacedLines << replacedLine(item.destination, holdsText(plan.keep, item.destination, plan.destination.size),
                                                broughtText(QStringLiteral("the backup's copy"), plan, item.name),
                                                listed.names());
            else if (!plan.onlyThere.isEmpty()) {
                g.lacking << lackingLine(item, listed);
                if (plan.emptiesData)
                    g.emptied << item.destination;
            } else if (plan.replacesData && plan.merged && !plan.broughtBack.isEmpty())
                g.lostBrought.append({item.name, lostCopiedLine(f, item, listed), lostCopiedLine(f, item, listed, false)});
            else if (plan.replacesData)
                g.lostReplaced << lostCopiedLine(f, item, listed);
            else
                g.emptied << item.destination;
        }
        g.copies.push_back(&item);
    }
    for (const Extra& x : held.extras)
        if (!x.refusal.isEmpty() && x.refusal.why == Refusal::Why::Lost) {
            g.lostKept << x.refusal;
            r.lost << x.name;
        }
    // A lost list or settings file not in the data folder: the backup's copy of it stays too.
    if (!f.c.intoData) {
        QSet<QString> sourceNames;
        for (const QString& n : f.source.names)
            sourceNames << n.toCaseFolded();
        for (const files::LostFile& l : std::as_const(f.lost)) {
            const Look there = looksThere.at(l.name);
            if (!l.holdsNothing || !groupOf(l.name, f.sharedBanks).isEmpty() || sourceNames.contains(l.name.toCaseFolded())
                || !there.holdsData())
                continue;
            g.lostKept << lostKept(lostKeptLine(l.name, holdsText(dataFile(f.c.toFound, l.name), l.name, there.size), false,
                                                listed.names()),
                                   false);
            r.lost << l.name;
        }
    }
    for (const Extra& x : held.extras)
        if (!x.refusal.isEmpty() && x.refusal.why != Refusal::Why::Lost)
            g.refusals << x.refusal;
    for (const Refusal& why : std::as_const(g.refusals))
        r.refused << why.after();
    // Not left to mix into a portfolio copied (a deleted portfolio's ledger under a new one of its
    // number, a ledger opened since the backup). An empty one holds no records, as no file; a file
    // a link of the data folder names is the user's own, kept where it is.
    for (const Extra& x : held.extras) {
        if (!x.refusal.isEmpty() || heldBack.groups.contains(x.group))
            continue;
        if (!x.look.link && x.look.size == 0)
            continue;
        const QString path = dataFile(f.c.toFound, x.name);
        if (!f.c.intoData && linkedFromData.contains(dataFile(f.c.toReal, x.name))) {
            r.leftAsIs << path + QStringLiteral(" is a file of a portfolio that the data folder does not hold under that "
                                                "name; a link of the data folder names it, so it was left as it is.");
            continue;
        }
        g.extraLines << (x.look.file ? QStringLiteral("%1 (%2)").arg(x.name, holdsText(path, x.name, x.look.size)) : x.name);
        if (!x.onlyThere.isEmpty()) {
            g.onlyThereAside << copyOnlyThereLine(x.name, x.onlyThere, listed.names());
            g.onlyThereAsidePaths << path;
        }
        g.aside << path;
        g.removed << path;
    }
    for (auto it = heldNames.begin(); it != heldNames.end(); ++it) {
        g.heldLines << groupText(it.key(), *it);
        r.heldBack << *it;
    }
    return g;
}

// The files passed over and those held back with them, after the way on from them.
ListMessage passedOver(const Folders& f, const Gathered& g, bool done, const QStringList& lines)
{
    if (lines.isEmpty() && g.heldLines.isEmpty())
        return {};
    const auto any = [&g](Refusal::Why why) {
        return std::any_of(g.refusals.begin(), g.refusals.end(), [why](const Refusal& r) { return r.why == why; });
    };
    ListMessage m = wayForward(f.c.intoData, done, any(Refusal::Why::Unread), any(Refusal::Why::Kept), !g.heldLines.isEmpty());
    m = JoinListMessages(m, notCopiedNote(lines));
    return JoinListMessages(m, heldNote(g.heldLines, done));
}

// The way on from what is passed over, and what that is, then what the copies replace beyond
// the files themselves and the links replaced by name; OK replaces the destination's files of
// the same names (in a restore, the data itself, each file that holds other data set aside).
// The copies brought back older than code changes made since, each with the changes made in it.
QStringList codesMadeLines(const Gathered& g)
{
    QStringList out;
    for (const Item* item : g.copies)
        if (!item->plan.codesMade.empty())
            out << codesMadeLine(item->plan.dst, item->plan.codesMade);
    return out;
}

bool confirm(Prompter& ask, const Folders& f, const Gathered& g, const QStringList& unheld)
{
    QStringList now;
    for (const Refusal& why : std::as_const(g.refusals))
        now << why.before();
    ListMessage note = passedOver(f, g, false, now);
    note = JoinListMessages(note, JoinListMessages(emptiedNote(g.emptied, f.keptFolder), replacedNote(g.replacedLines, f.keptFolder)));
    QStringList lostNow;
    for (const Refusal& why : std::as_const(g.lostKept))
        lostNow << why.before();
    note = JoinListMessages(note, lostKeptNote(lostNow));
    note = JoinListMessages(note, lostReplacedNote(g.lostReplaced, f.keptFolder));
    QStringList brought;
    for (const Gathered::Brought& b : g.lostBrought)
        brought << b.line;
    note = JoinListMessages(note, lostReplacedNote(brought, f.keptFolder, false, true));
    note = JoinListMessages(note, lacksNote(g.lacking, f.keptFolder));
    note = JoinListMessages(note, mergedNote(g.mergedLines, g.mergedAside, f.keptFolder));
    note = JoinListMessages(note, codesMadeNote(codesMadeLines(g), false));
    note = JoinListMessages(note, g.codesKept);
    note = JoinListMessages(note, postingsWithoutEntryNote(unheld));
    note = JoinListMessages(note, extrasNote(g.extraLines, f.c.intoData, f.keptFolder));
    note = JoinListMessages(note, JoinListMessages(asideNote(g.asideText), LinksReplacedNote(g.links)));
    const QString question = QStringLiteral("From: \n") + folderForm(f.from) + QStringLiteral("\nTo  : \n") + folderForm(f.to)
        + note.text;
    return ask.detailedMessage(question, note.detail, QStringLiteral("Copy all Files"), MsgButtons::OkCancelDefaultCancel)
        == MsgAnswer::Ok;
}

// Every copy is staged first and all are put in place together: a failure changes nothing.
// What the copy takes out of its destination, or replaces with other content where nothing else
// would keep it, keeps a name in a folder of its own there.
bool putInPlace(App& app, const Folders& f, const Gathered& g, CopyAllResult& r)
{
    const QString keptPath = dataFile(f.c.toFound, f.keptFolder);
    QStringList copied, emptied, replaced;
    std::vector<const CopyPlan*> plans;
    QSet<QString> in;
    for (const Item* item : g.copies) {
        plans.push_back(&item->plan);
        in << item->destination.toCaseFolded();
        copied << item->name;
        if (item->plan.emptiesData)
            emptied << item->name;
        if (item->plan.replacesData)
            replaced << item->name;
    }
    // A loss the backup carried of a file that stays as it is (left so, or no copy of it) is the
    // data folder's from now on, as one the copy brings in without its entries.
    std::vector<files::LostFile> staying;
    for (const QString& key : f.carriedIn)
        if (const files::LostFile* l = f.lossOf(key); l && !in.contains(key) && files::leftByProgram(f.c.toFound, l->name))
            staying.push_back(*l);
    {
        BusyPointer busy(app.shell);
        r.error = commitCopies(app,
                               QStringLiteral("the copy of the files of %1 to %2")
                                   .arg(QDir::toNativeSeparators(f.from), QDir::toNativeSeparators(f.to)),
                               plans, g.aside, g.removed, {f.from, f.c.toFound, f.c.intoData, true, copied, g.removed}, keptPath,
                               letGoDone(f, plans, g.removed), carriedWith(f, plans, true), false, staying);
    }
    if (r.error) {
        ShowChangeFailed(*app.prompter, CopyFailureText(r.error) + copyStoppedWayOn(r.error, f.c.intoData, true), r.error,
                         CopyFilesTitle);
        return false;
    }
    r.copied = copied;
    r.emptied = emptied;
    r.replaced = replaced;
    r.setAside = g.aside;
    if (!g.aside.isEmpty())
        r.keptFolder = keptPath;
    // A lost list or JUV.ini brought together with the backup's earlier copy goes into the data
    // folder too, the two then the same: its reports have the headings and names again, and its
    // loss is over. One that cannot be written there stays lost, its earlier copy set aside.
    QStringList settled;
    for (const Item* item : g.copies)
        if (!f.c.intoData && item->plan.merged && !item->plan.broughtBack.isEmpty()) {
            // The backup's names and values: no loss of the place.
            if (const FileError err = files::writeAtomic(item->plan.src, *item->plan.merged, files::AtLink::Keep, files::WrittenAs::Copy))
                r.leftAsIs << QStringLiteral("%1 in the data folder could not be written with what the backup's copy "
                                             "brings back (%2); it holds what it held, and the backup holds both.")
                                  .arg(item->name, err.description);
            else
                settled << item->name;
        }
    if (!settled.isEmpty())
        files::settleLosses(f.sourceFolder, settled);
    r.settled = settled;
    return true;
}

// A lost file brought back: every posting of its portfolio whose entry no copy holds, as the ledgers
// stand before the copy (a ledger the copy replaces is named where it is set aside).
QStringList unheldPostings(const Folders& f, const Gathered& g)
{
    QStringList out, replacedLedgers;
    for (const QString& path : g.aside)
        replacedLedgers << QFileInfo(path).fileName();
    PostingsLook look;  // the folder listed, and each ledger read, once for them all
    for (const Item* item : g.copies) {
        if (!item->plan.wayBack)
            continue;
        FileError err;
        const QByteArray back = item->plan.merged ? *item->plan.merged : broughtBytes(item->plan, &err);
        if (err)
            continue;
        for (QString line : postingsWithoutEntry(f.c.toFound, item->destination, back, f.sharedBanks, &look)) {
            for (const QString& ledger : std::as_const(replacedLedgers))
                if (line.endsWith(QLatin1Char(' ') + ledger))
                    line += QStringLiteral(" (set aside in the folder %1)").arg(f.keptFolder);
            out << line;
        }
    }
    return out;
}

// In a restore, once it stands: the copies set aside earlier in either folder that no loss of the
// data folder lacked and that the restore did not bring back. They stay, and the user is to know
// of them. A folder whose listing held no set-aside folder is not read again.
QStringList asideNoLossLacks(const Folders& f, const Gathered& g, files::FolderIndex& destination)
{
    QSet<QString> lacked;
    for (const files::LostFile& l : std::as_const(f.lost))
        if (!l.copy.isEmpty() && l.copy != files::NoLossCopy)
            lacked << QFileInfo(l.copy).canonicalFilePath();
    for (const Item* item : g.copies)
        if (!item->plan.asideBack.isEmpty())
            lacked << QFileInfo(item->plan.asideBack).canonicalFilePath();
    const auto holdsAside = [](const auto& names) {
        return std::any_of(names.begin(), names.end(), [](const QString& n) { return n.startsWith(SetAsideFolderPrefix); });
    };
    QStringList out;
    for (const auto& [folder, intoIt, earlier] : {std::tuple{f.from, false, holdsAside(f.source.names)},
                                                  std::tuple{f.c.toFound, true, holdsAside(destination.names().all())}}) {
        if (!earlier)
            continue;
        for (const SetAsideFile& s : ListSetAsideFiles(folder, intoIt ? QStringLiteral("data folder") : QStringLiteral("backup folder")))
            if (!(intoIt && QDir(s.folder).dirName() == f.keptFolder) && !lacked.contains(QFileInfo(s.folder + s.name).canonicalFilePath()))
                out << s.shown;
    }
    return out;
}

// Done only when the two folders hold the same: else how many were copied, and the files passed
// over, or left in another letter case, named.
void tell(App& app, const Folders& f, const Gathered& g, const CopyAllResult& r)
{
    Prompter& ask = *app.prompter;
    QStringList asideRest = r.setAside;
    for (const QString& told : g.onlyThereAsidePaths)
        asideRest.removeAll(told);
    const ListMessage asideTold = asideDone(asideRest, r.keptFolder);
    // One the data folder could not take back stays lost: told with the way back.
    QStringList standing = g.lostReplaced, back;
    for (const Gathered::Brought& b : g.lostBrought)
        if (r.settled.contains(b.name))
            back << b.line;
        else
            standing << b.standing;
    ListMessage lostTold = lostReplacedNote(standing, f.keptFolder, true);
    lostTold = JoinListMessages(lostTold, lostReplacedNote(back, f.keptFolder, true, true));
    lostTold = JoinListMessages(lostTold, lacksNote(g.lacking, f.keptFolder, true));
    lostTold = JoinListMessages(lostTold, copiesOnlyThereSetAsideNote(g.onlyThereAside, f.keptFolder));
    lostTold = JoinListMessages(lostTold, postingsWithoutEntryNote(r.unheld));
    lostTold = JoinListMessages(lostTold, codesMadeNote(codesMadeLines(g)));
    lostTold = JoinListMessages(lostTold, LossesStanding(app));
    lostTold = JoinListMessages(JoinListMessages(asideBroughtNote(g.asideBrought), lostTold), asideStayingNote(g.asideStaying));
    // A copy kept in place beside a lost file leaves the two folders apart: no completion.
    if (r.refused.isEmpty() && r.leftAsIs.isEmpty() && r.heldBack.isEmpty() && r.lost.isEmpty()) {
        ShowListMessage(ask, JoinListMessages(JoinListMessages(ListMessage{BackupRestoreDone, {}}, lostTold), asideTold),
                        BackupRestoreTitle);
        return;
    }
    ListMessage told = JoinListMessages(ListMessage{BackupRestoreNotDone(r.copied.size()), {}}, passedOver(f, g, true, r.refused));
    if (!g.lostKept.isEmpty()) {
        QStringList kept;
        for (const Refusal& why : std::as_const(g.lostKept))
            kept << why.after();
        told = JoinListMessages(told, lostKeptNote(kept));
    }
    told = JoinListMessages(told, lostTold);
    if (!r.leftAsIs.isEmpty())
        told = JoinListMessages(told, MakeListMessage(QStringLiteral("\n\nLeft as they are:\n"), r.leftAsIs, {}, ListLayout::Lines));
    told = JoinListMessages(told, asideTold);
    ShowListMessage(ask, told, BackupRestoreTitle, MsgButtons::Ok, MsgIcon::Exclamation);
}

// Whether the copy at `src` (holding `copied`), brought back as `bytes`, ends the loss `l`: a loss
// follows its copy, not a path, so the copy set aside for it wherever that folder now stands (a
// stick mounted at another place, a backup folder copied elsewhere), or any copy that brings every
// entry it lacks. Where no copy is known to hold them, a copy of the user's own from another folder
// is taken, as one put back in the file's place is.
bool bringsLossBack(const Folders& f, const files::LostFile& l, const QString& src, const QByteArray& copied,
                    const QByteArray& bytes, const CodeSwaps& owed)
{
    const bool ownCopy = !f.fromBackup && !f.carriedIn.contains(l.name.toCaseFolded()) && !HoldsNoEntries(l.name, copied);
    if (l.copy == files::NoLossCopy)
        return ownCopy;
    if (l.copy.isEmpty()) {
        // The backup's copy of the name holds what it lacks: brought back from elsewhere, every
        // entry of that copy, or none is known (a copy in a folder not there now may be).
        if (!ownCopy)
            return false;
        const QString backup = f.backupFolder.isEmpty() ? QString() : files::resolve(dataFile(f.backupFolder, l.name));
        FileError err;
        const std::optional<QByteArray> held = backup.isEmpty() ? std::nullopt : files::readAllIfThere(backup, &err);
        if (err)
            return false;
        if (!held)
            return backup.isEmpty() || QFileInfo(f.backupFolder).isDir();
        const CodeSwaps since = f.codesSince(l.name, backup, *held, owed).made;
        const std::optional<QByteArray> lacking = EntriesLacking(l.name, *held, bytes, since);
        return lacking && lacking->isEmpty();
    }
    const QFileInfo own(l.copy), from(src);
    if (own.canonicalFilePath() == from.canonicalFilePath())
        return true;
    // The copy itself, known by its content, wherever its folder has been moved or renamed.
    if (!l.copyStamp.isEmpty() && files::copyStamp(src) == l.copyStamp)
        return true;
    FileError err;
    const std::optional<QByteArray> held = files::readAllIfThere(l.copy, &err);
    if (!err && held) {
        // That copy is taken under the code changes made since it was taken, as `bytes` are.
        const CodeSwaps since = f.codesSince(l.name, l.copy, *held, owed).made;
        const std::optional<QByteArray> lacking = EntriesLacking(l.name, *held, bytes, since);
        return lacking && lacking->isEmpty();
    }
    // Not there now: the same set-aside folder, by its name, that made it; where the copy's content
    // is known, that alone tells (above).
    return !err && l.copyStamp.isEmpty() && own.fileName().compare(from.fileName(), Qt::CaseInsensitive) == 0
        && own.dir().dirName().startsWith(SetAsideFolderPrefix) && own.dir().dirName() == from.dir().dirName();
}

// The earlier copy a backup set aside for the loss `l`, where it still stands and is not `src`
// itself: what Restore all brings back with the backup's copy.
std::optional<QByteArray> asideCopyOf(const files::LostFile& l, const QString& src)
{
    if (l.copy.isEmpty() || l.copy == files::NoLossCopy)
        return std::nullopt;
    const QFileInfo own(l.copy);
    if (!own.dir().dirName().startsWith(SetAsideFolderPrefix) || own.canonicalFilePath() == QFileInfo(src).canonicalFilePath())
        return std::nullopt;
    FileError err;
    std::optional<QByteArray> held = files::readAllIfThere(l.copy, &err);
    return err ? std::nullopt : held;
}

// ---- "Copy selected file" ----

// What the one file's copy is, and what it finds beside it.
struct Selected {
    Item item;
    bool fromAside = false;  // from a folder a copy set files aside in
    OtherNames others;       // the destination's other names of it
    QStringList apart;       // its portfolio's other files that differ between the two folders
    QStringList notAside;    // from a set-aside folder, its portfolio's files that may hold the replaced entries' postings
    QStringList namedApart;  // the portfolios it would leave under another's name
    QStringList setApart;    // the portfolios whose settings it would give another portfolio
    bool headingsApart = false;  // its portfolio's dividend headings differ between the two folders
    SelectedAsks asks;
    QStringList aside;       // what is set aside: the others, then the file it replaces
    QStringList unheld;      // brought back over a lost file: the postings whose entries no copy holds
};

// A share, dividend or option file, or the code list, brought back from a copy taken before code
// changes the record of either folder keeps: those made since are made in it, in order, where it
// holds the old code, so that its holdings come under the codes the lists and the price lists
// (never copied) know. The time it was taken is the time its copy was written: a backup writes
// each copy anew (one it finds the same it leaves, with the same content), and one set aside
// keeps its time. Those the record of the changes still to be made owes it are left to that
// record: the copy's own, and in a restore of one file the data folder's, which stays. A change
// visits only the portfolios a list names: a file of one neither list names is left as it was.
void takeCodeChangesSince(const Folders& f, Item& item, bool whole, ListedOnce& listed)
{
    CopyPlan& plan = item.plan;
    if (!f.c.intoData || !plan.refusal.isEmpty() || plan.missing || plan.skipped
        || (!CodeChangeFile(item.destination) && item.destination.compare(AsxCodesFile, Qt::CaseInsensitive) != 0))
        return;
    if (f.codesChanged.empty())
        return;  // an earlier version's folders: nothing tells a change the copy is older than
    if (const int p = PortfolioOfFile(item.destination); p > 0 && p <= MaxPortfolios) {
        const ListedNames& names = listed.names();
        const auto named = [p](const std::optional<PortfolioNames>& n) { return !n || !(*n)[size_t(p)].trimmed().isEmpty(); };
        if (!named(names.data) && !named(names.backup))
            return;
    }
    FileError err;
    const QByteArray bytes = readLooked(plan.src, &err);
    if (err)
        return;
    CodeSwaps owed = OwedCodeSwaps(QFileInfo(plan.src).absolutePath(), item.name);
    if (!whole)
        for (const auto& swap : OwedCodeSwaps(f.c.toFound, item.destination))
            owed.push_back(swap);
    const CodeChangesTaken taken = f.codesSince(item.destination, plan.src, bytes, owed);
    if (taken.made.empty())
        return;
    plan.codesTaken = taken.bytes;
    plan.codesMade = taken.made;
    // A file of the data folder that holds what the copy then brings (the changes made in it too)
    // holds no other data: nothing of it is set aside.
    if (plan.replacesData && plan.keep == plan.written) {
        const QByteArray held = readLooked(plan.written, &err);
        if (!err && held == taken.bytes) {
            plan.replacesData = false;
            plan.keep.clear();
        }
    }
}

void refuseFilledOtherwise(CopyPlan& plan, bool hin);

// Brought back over a file of the data folder lost outside the program (or from the earlier copy
// an earlier version's backup set aside for such a loss, marked so): the copy's entries (in a copy
// of all files, `whole`, with those of the earlier copy a backup set aside for the loss), those the
// data folder's file holds now and those the program kept of what was entered since the loss, each
// once, so that nothing needs typing again and no posting or trade stands twice, however often the
// same copy is brought back. Where the copy is the one that holds what the loss lacks (the
// backup's, or the earlier copy set aside for it), the loss is over with it. The file as it is is
// set aside all the same.
void mergeWithSince(const Folders& f, Item& item, bool whole)
{
    CopyPlan& plan = item.plan;
    if (!f.c.intoData || !plan.refusal.isEmpty() || plan.missing)
        return;
    const files::LostFile* l = f.lossOf(item.destination);
    if (!l)
        return;
    FileError err;
    const QByteArray earlier = broughtBytes(plan, &err);
    if (err)
        return;
    // What the data folder's file holds now: set aside where it holds other data, the copy's own
    // content where it holds the same, nothing where it is empty or missing.
    QByteArray now;
    if (!plan.keep.isEmpty())
        now = readLooked(plan.keep, &err);
    else if (plan.destination.file && plan.destination.size > 0 && !plan.written.isEmpty())
        now = readLooked(plan.written, &err);
    if (err)
        return;
    std::optional<QByteArray> kept;
    if (!l->since.isEmpty())
        kept = files::readAllIfThere(l->since, &err);
    if (err)
        kept.reset();
    // An entry typed again since a code change the copy has not taken is the copy's own.
    // A copy owes what the record of the folder it comes from keeps for it, then what the data
    // folder owes the file.
    CodeSwaps owed = OwedCodeSwaps(QFileInfo(plan.src).absolutePath(), item.name);
    for (const auto& swap : OwedCodeSwaps(f.c.toFound, item.destination))
        owed.push_back(swap);
    // A change the copy took as it came (one the data folder owed a file a whole restore replaces)
    // is no longer owed by it.
    std::erase_if(owed, [&plan](const auto& swap) {
        return std::find(plan.codesMade.begin(), plan.codesMade.end(), swap) != plan.codesMade.end();
    });
    // A holder numbers file made again: a row typed since that the copy fills with another holder
    // number goes elsewhere, the trades entered since that name it renumbered with it, where known.
    const bool hin = IsHolderNumbersFile(item.name);
    const auto mergeIn = [&](const QByteArray& a, const QByteArray& b) -> std::optional<MergedEntries> {
        if (!hin)
            return MergeEntries(item.name, a, b, owed);
        HinRowsMoved moved;
        std::optional<MergedEntries> m = MergeHolderNumbers(a, b, moved);
        for (const auto& rows : moved) {
            const auto same = std::find_if(plan.rowsMoved.begin(), plan.rowsMoved.end(),
                                           [&rows](const auto& r) { return r.first == rows.first; });
            if (same == plan.rowsMoved.end())
                plan.rowsMoved.push_back(rows);
            else if (same->second != rows.second)
                return std::nullopt;
        }
        return m;
    };
    // Where a backup set the entries the loss lacks aside, they come back under the backup's copy,
    // as Restore Selected File of that copy brings them: Restore all is a way back too.
    QByteArray base = earlier, fromBackup;
    CodeChangesTaken asideTaken;
    if (const std::optional<QByteArray> aside = whole ? asideCopyOf(*l, plan.src) : std::nullopt) {
        asideTaken = f.codesSince(item.destination, l->copy, *aside, owed);
        // A row the backup's copy filled since the loss that the earlier copy fills otherwise goes
        // elsewhere, as one typed since does.
        if (const std::optional<MergedEntries> both = mergeIn(asideTaken.bytes, earlier)) {
            base = both->bytes;
            fromBackup = both->added;
            plan.asideBack = l->copy;
        } else {
            plan.rowsMoved.clear();
        }
    }
    const std::optional<MergedEntries> withNow = mergeIn(base, now);
    const bool keptToo = withNow && kept && !kept->isEmpty();
    const std::optional<MergedEntries> merged = keptToo ? mergeIn(withNow->bytes, *kept) : withNow;
    if (!withNow || !merged) {
        plan.asideBack.clear();
        if (hin) {
            plan.rowsMoved.clear();
            plan.rowsStay = true;
            refuseFilledOtherwise(plan, true);
        }
        return;
    }
    plan.wayBack = true;  // what the question then proposes brings each entry once
    // What comes back with it from the earlier copy set aside comes under the codes it takes.
    if (!plan.asideBack.isEmpty())
        for (const auto& swap : asideTaken.made)
            if (std::find(plan.codesMade.begin(), plan.codesMade.end(), swap) == plan.codesMade.end())
                plan.codesMade.push_back(swap);
    plan.settlesLoss = (f.fromBackup && l->copy.isEmpty()) || bringsLossBack(f, *l, plan.src, earlier, merged->bytes, owed);
    const QString key = item.destination.toCaseFolded();
    if (!plan.settlesLoss && f.carriedIn.contains(key)) {
        plan.takesLoss = l->copy;
        plan.takesLossStamp = l->copyStamp;
        plan.takesLossNaming = l->namingAtLoss;
    }
    // What was entered since stays in the backup's copy of the same name, where it is to come from.
    if (plan.settlesLoss && f.sinceAway.contains(key)) {
        plan.settlesLoss = false;
        plan.takesLoss = QString();
        plan.takesLossStamp.clear();
        plan.takesLossNaming.clear();
    }
    if (merged->bytes == earlier)
        return;  // all it holds is in the copy: that comes back as it is
    plan.merged = merged->bytes;
    QByteArray added = keptToo ? withNow->added + merged->added : withNow->added;
    // The backup's copy holds what was entered since where a backup took it in after the loss.
    if (added.isEmpty() && !plan.asideBack.isEmpty())
        added = fromBackup;
    plan.since = EntriesText(item.destination, added.isEmpty() ? now : added);
    // A list made again names the codes listed since, as the list restored over one does.
    plan.codesKept = listedCodes(item.destination, added);
}

// In a restore over a file of the data folder holding other data (`replacesData`): what the copy
// brings with the entries of that file it lacks, each once; nullopt where it lacks none or either
// cannot be read as its kind. `now` takes that file's bytes; `clash`, whether both were read and
// cannot come together (a holder numbers file's row or a bank accounts list's slot both fill
// otherwise).
std::optional<MergedEntries> withEntriesOfNow(const Item& item, QByteArray* now = nullptr, bool* clash = nullptr)
{
    const CopyPlan& plan = item.plan;
    FileError err;
    const QByteArray copy = broughtBytes(plan, &err);
    const QByteArray held = err ? QByteArray() : readLooked(plan.keep, &err);
    if (err)
        return std::nullopt;
    std::optional<MergedEntries> both = MergeEntries(item.name, copy, held);
    if (clash) {
        const DataFileKind* kind = DataFileKindOf(item.name);
        const bool accounts = kind && kind->form == DataEntries::Accounts && copy.size() % kind->length == 0
                           && held.size() % kind->length == 0;
        *clash = !both && (IsHolderNumbersFile(item.name) || accounts);
    }
    if (!both || both->bytes == copy)
        return std::nullopt;
    if (now)
        *now = held;
    return both;
}

// Trades or ledgers entered since name their row or slot, which the copy fills with another: the
// data folder's list stays as it is.
void refuseFilledOtherwise(CopyPlan& plan, bool hin)
{
    const QString what = hin ? QStringLiteral("a holder number in a row") : QStringLiteral("a bank account in a slot");
    const QString why = hin ? QStringLiteral("each trade names its holder number by its row")
                            : QStringLiteral("each account's ledger is numbered by its slot");
    plan.refusal = leftAsItIs(QStringLiteral("%1 holds %2 where the backup's copy %3 holds another, and %4")
                                  .arg(QDir::toNativeSeparators(plan.keep.isEmpty() ? plan.dst : plan.keep), what,
                                       QDir::toNativeSeparators(plan.src), why));
    plan.refusal.holdsPortfolio = false;
}

// The data folder's bank accounts list `name` as its ledgers read it: where it is lost, what was
// typed into it since stands in the program's copy of that.
QByteArray accountsListNow(const Folders& f, const QString& name, FileError* err)
{
    if (const files::LostFile* l = f.lossOf(name); l && l->holdsNothing && !l->since.isEmpty())
        return readLooked(l->since, err);
    FileError missing;
    const QByteArray held = readLooked(files::resolve(dataFile(f.c.toFound, name)), &missing);
    if (missing && !f.lossOf(name))
        *err = missing;
    return held;
}

// The slots (from 1) where the backup's copy of the bank accounts list `list` and the data
// folder's list hold two different accounts: a ledger of one would read as another account's.
QSet<int> slotsApart(const Folders& f, const Item& list)
{
    const DataFileKind* kind = DataFileKindOf(list.name);
    if (!kind || kind->form != DataEntries::Accounts || list.plan.merged)
        return {};
    FileError err;
    const QByteArray copy = broughtBytes(list.plan, &err);
    const QByteArray held = err ? QByteArray() : accountsListNow(f, list.destination, &err);
    return err ? QSet<int>() : SlotsFilledApart(copy, held);
}

// The bank accounts lists of `items` whose two copies fill a slot each with another account, and
// those slots; by the list's name case-folded.
using ListsApart = QHash<QString, std::pair<Item*, QSet<int>>>;
ListsApart listsApart(const Folders& f, std::vector<Item>& items)
{
    ListsApart out;
    for (Item& list : items)
        if (QSet<int> apart = slotsApart(f, list); !apart.isEmpty())
            out.insert(list.name.toCaseFolded(), {&list, apart});
    return out;
}

// The list of `lists` of which the ledger `name` numbers a slot the two copies fill apart; nullptr
// where it is none.
Item* listFillingOtherwise(const ListsApart& lists, const QString& name)
{
    const LedgerSlot at = BankLedgerSlot(name);
    const auto it = lists.constFind(at.list.toCaseFolded());
    return at.slot > 0 && it != lists.constEnd() && it->second.contains(at.slot) ? it->first : nullptr;
}

// The ledger at `path` left as it is, with its list.
Refusal ledgerLeft(const QString& path)
{
    Refusal r = leftAsItIs(QStringLiteral("%1 is the ledger of the account the data folder's bank accounts list holds in its slot, "
                                          "which the backup's copy fills with another")
                               .arg(QDir::toNativeSeparators(path)));
    r.holdsPortfolio = false;
    return r;
}

// One account's postings never read as another's. Where the two bank accounts lists fill a slot
// each with another account, the backup's list comes back only with the backup's ledgers of such
// slots as the backup holds them; where one stays otherwise (entered since, or left as it is), the
// data folder's list stays, and with it every ledger of such a slot, as the data folder holds it
// (the backup's copy stays in the backup folder). Judged once every ledger is planned, so that it
// holds whichever was planned first. (A file kept as chosen for an empty copy holds its whole
// portfolio back, the list with it.)
void keepLedgersWithTheirLists(const Folders& f, std::vector<Item>& items, Held& held)
{
    if (!f.c.intoData)
        return;
    const ListsApart lists = listsApart(f, items);
    if (lists.isEmpty())
        return;
    for (const Item& ledger : items)
        if (Item* list = listFillingOtherwise(lists, ledger.name);
            list && list->plan.refusal.isEmpty() && (ledger.plan.merged || !ledger.plan.refusal.isEmpty()))
            refuseFilledOtherwise(list->plan, false);
    for (const Extra& x : held.extras)
        if (Item* list = listFillingOtherwise(lists, x.name); list && list->plan.refusal.isEmpty() && !x.refusal.isEmpty())
            refuseFilledOtherwise(list->plan, false);
    const auto stays = [&lists](const QString& name) {
        const Item* list = listFillingOtherwise(lists, name);
        return list && !list->plan.refusal.isEmpty();
    };
    for (Item& ledger : items)
        if (stays(ledger.name) && ledger.plan.refusal.isEmpty() && !ledger.plan.skipped)
            ledger.plan.refusal = ledgerLeft(dataFile(f.c.toFound, ledger.destination));
    for (Extra& x : held.extras)  // one that holds nothing is not taken out
        if (stays(x.name) && x.refusal.isEmpty() && (x.look.link || x.look.size > 0))
            x.refusal = ledgerLeft(dataFile(f.c.toFound, x.name));
}

// Restored alone, a bank accounts list whose slot the data folder's list fills with another
// account, or the ledger of such a slot, would put one account's postings under another: the data
// folder's stays as it is.
void keepSlotsApart(const Folders& f, Item& item)
{
    CopyPlan& plan = item.plan;
    if (!f.c.intoData || !plan.refusal.isEmpty() || plan.skipped)
        return;
    if (!slotsApart(f, item).isEmpty()) {
        refuseFilledOtherwise(plan, false);
        return;
    }
    const LedgerSlot at = BankLedgerSlot(item.name);
    if (at.slot < 1)
        return;
    FileError err;
    const QByteArray copy = readLooked(files::resolve(dataFile(folderForm(f.from), at.list)), &err);
    const QByteArray held = err ? QByteArray() : accountsListNow(f, at.list, &err);
    if (!err && SlotsFilledApart(copy, held).contains(at.slot))
        plan.refusal = ledgerLeft(dataFile(f.c.toFound, item.destination));
}

// A code list (the security code list, the other codes list of deposits and property) is a data
// file like the others: a restore keeps every code the data folder's list holds that the copy
// lacks (listed since, or while a file was lost), as the data folder holds it, so that no entry
// kept or made under it loses its name. A code both hold comes back as the copy holds it, under
// the code changes made since (takeCodeChangesSince made them in it first), so a changed code
// stands once; one only the copy holds comes back. A lost list is mergeWithSince's. So with the
// lists other entries name theirs by: brokers by code, holder numbers and bank accounts by row.
void keepCodesListedSince(const Folders& f, Item& item, const std::vector<Item>* all = nullptr)
{
    CopyPlan& plan = item.plan;
    if (!f.c.intoData || !isNamingList(item.destination) || !plan.replacesData
        || plan.merged || f.lossOf(item.destination))
        return;
    QByteArray now;
    bool clash = false;
    const std::optional<MergedEntries> both = withEntriesOfNow(item, &now, &clash);
    // In Restore all the backup's ledgers come back with its bank accounts, whose slots number
    // them, unless those entered since stay (or the backup holds none); its trades with its holder
    // numbers likewise, as the steps after this one leave the trades (keepTradesWithTheirRows).
    const bool hin = IsHolderNumbersFile(item.name);
    const auto namesItsSlots = [&item](const QString& name) {
        return BankLedgerSlot(name).list.compare(item.name, Qt::CaseInsensitive) == 0;
    };
    const auto sinceStays = [&] {
        return !all || std::none_of(all->begin(), all->end(), [&namesItsSlots](const Item& other) {
                   return namesItsSlots(other.name) && !other.plan.merged && other.plan.refusal.isEmpty();
               });
    };
    if (clash && hin && all)
        return;
    if (clash && sinceStays()) {
        refuseFilledOtherwise(plan, hin);
        return;
    }
    if (!both)
        return;
    plan.merged = both->bytes;
    plan.codesKept = listedCodes(item.destination, both->added);
    // A list that then holds all the data folder's does: nothing of it is set aside.
    if (both->bytes == now) {
        plan.replacesData = false;
        plan.keep.clear();
    }
}

// The rows of the holder numbers file `hin` typed since its loss that go elsewhere, in words, with
// the trades and options entered since that named them, `renumbered` (in words).
QString rowsMovedLine(const Item& hin, const QStringList& renumbered)
{
    FileError err;
    const QList<QByteArray> copy = broughtBytes(hin.plan, &err).split('\n');
    const QList<QByteArray> now = (hin.plan.merged ? *hin.plan.merged : QByteArray()).split('\n');
    const auto number = [](const QList<QByteArray>& lines, int row) {
        return row <= lines.size() ? QString::fromLatin1(lines[row - 1]).section(QLatin1Char(','), 0, 0).trimmed() : QString();
    };
    QStringList each;
    for (const auto& [from, to] : hin.plan.rowsMoved) {
        const QString held = number(copy, to);
        const QString what = held.isEmpty() ? number(now, to) : held;
        each << QStringLiteral("%1 is in row %2 of the holder numbers file %3, %4 (typed into row %5 since its loss, a row the "
                               "backup's copy fills with another)")
                    .arg(what, QString::number(to), hin.destination,
                         held.isEmpty() ? QStringLiteral("after the backup's rows") : QStringLiteral("where the backup's copy holds it"),
                         QString::number(from));
    }
    QString line = QStringLiteral("\n\n") + each.join(QStringLiteral("; "));
    const bool one = hin.plan.rowsMoved.size() == 1;
    if (!renumbered.isEmpty())
        line += QStringLiteral("; what was entered since naming %1 now names %2: %3")
                    .arg(one ? QStringLiteral("row %1").arg(hin.plan.rowsMoved[0].first) : QStringLiteral("those rows"),
                         one ? QStringLiteral("row %1").arg(hin.plan.rowsMoved[0].second) : QStringLiteral("the rows they went to"),
                         renumbered.join(QStringLiteral(" and ")));
    return line + QLatin1Char('.');
}

// A file whose entries name the rows of a holder numbers file, as a restore leaves it: its item
// (none where the backup holds no copy of it), and whether that copy comes in.
struct NamingRows {
    QString name;
    Item* item = nullptr;
    bool in = false;
};

// A holder numbers file made again after its loss and the trades and options naming its rows come
// in together or stay together. Its rows typed since that go elsewhere take the entries made since
// that name them along: renumbered in a file that comes in with what was entered since; one that
// comes in as the backup's copy names the backup's rows. Where the data folder's file stays, its
// entries made since the backup's copy may name such a row under the file as it was before the
// loss or as typed since, which none can tell: the holder numbers file stays as it is too, its
// loss told. So where the record keeps that such a file stood at the loss holding entries the
// backup's copy lacks: one naming such a row may be one made before the loss. So does one whose
// rows could not all come in, with the files naming them, and with them their portfolio (the
// postings of the trades that stay). True where a file naming its rows was to come in and now stays.
bool keepTradesWithTheirRows(const Folders& f, Item& hin, const std::vector<NamingRows>& naming, bool hinIn = true)
{
    CopyPlan& h = hin.plan;
    if (h.rowsMoved.empty() && !h.rowsStay)
        return false;
    const auto allStay = [&] {
        bool stays = false;
        for (const NamingRows& n : naming) {
            if (!n.in || (!n.item->plan.replacesData && !n.item->plan.merged))
                continue;
            CopyPlan& p = n.item->plan;
            p.refusal = leftAsItIs(QStringLiteral("%1 names its holder numbers by the rows of %2, which stays as it is")
                                       .arg(QDir::toNativeSeparators(p.keep.isEmpty() ? p.dst : p.keep), hin.destination));
            stays = true;
        }
        return stays;
    };
    if (h.rowsStay || !h.refusal.isEmpty() || !hinIn)
        return allStay();
    std::vector<std::pair<CopyPlan*, QByteArray>> back;
    QStringList renumbered;
    bool known = true;
    const auto copyOf = [&](const NamingRows& n) {
        return n.item ? n.item->plan.src : files::resolve(dataFile(QFileInfo(h.src).absolutePath(), n.name));
    };
    // How each file naming its rows stood when the loss was met, where the record keeps it: as the
    // backup's copy holds it, every entry that copy lacks was made since the loss (a copy taken
    // after the holder numbers file's copy, even during the loss, holds none).
    const files::LostFile* loss = f.lossOf(hin.destination);
    const bool stamped = loss && !loss->namingAtLoss.isEmpty();
    const auto atLoss = [&](const NamingRows& n) { return stamped ? loss->namingAtLoss.value(n.name) : QByteArray(); };
    const auto copyAsAtLoss = [&](const NamingRows& n) {
        const QString copy = copyOf(n);
        const QByteArray was = atLoss(n);
        return !was.isEmpty() && was == (QFileInfo::exists(copy) ? files::copyStamp(copy) : QByteArray(files::HeldNothingStamp));
    };
    // A backup's copy of such a file taken after its copy of the holder numbers file may hold
    // entries made since the loss that name a row as typed since: which of them, none can tell. Where
    // the rows come back from the earlier copy a backup set aside, the backup's own copy of the list
    // was taken during the loss: that earlier copy's time tells.
    const QDateTime hinTaken = files::copyTakenAt(h.asideBack.isEmpty() ? h.src : h.asideBack);
    const auto namesRowsAsTypedSince = [&](const NamingRows& n) {
        FileError err;
        const QString path = copyOf(n);
        const std::optional<QByteArray> copy = files::readAllIfThere(path, &err);
        if (err || !copy || files::copyTakenAt(path, &*copy) <= hinTaken)
            return bool(err);
        QByteArray named;
        return !RowsRenumbered(n.name, *copy, QByteArray(), h.rowsMoved, named) || !named.isEmpty();
    };
    for (const NamingRows& n : naming) {
        FileError err;
        QByteArray named;
        const bool asAtLoss = copyAsAtLoss(n);
        known = known && (asAtLoss || !namesRowsAsTypedSince(n));
        if (n.in && n.item->plan.merged) {
            const QByteArray copy = broughtBytes(n.item->plan, &err);
            const std::optional<QByteArray> r = err ? std::nullopt : RowsRenumbered(n.name, *n.item->plan.merged, copy, h.rowsMoved, named);
            // Holding at the loss entries the copy lacks: one naming such a row may be one of them.
            known = known && r && (!stamped || asAtLoss || atLoss(n) == files::HeldNothingStamp || named.isEmpty());
            if (r && !named.isEmpty()) {
                back.push_back({&n.item->plan, *r});
                renumbered << EntriesText(n.name, named);
            }
        } else if (!n.in) {
            const std::optional<QByteArray> now = files::readAllIfThere(files::resolve(dataFile(f.c.toFound, n.name)), &err);
            const std::optional<QByteArray> copy =
                err ? std::nullopt : files::readAllIfThere(files::resolve(dataFile(QFileInfo(h.src).absolutePath(), n.name)), &err);
            known = known && !err && (!now || (RowsRenumbered(n.name, *now, copy.value_or(QByteArray()), h.rowsMoved, named) && named.isEmpty()));
        }
    }
    if (!known) {
        h.rowsMoved.clear();
        refuseFilledOtherwise(h, true);
        return allStay();
    }
    for (auto& [plan, bytes] : back)
        plan->merged = bytes;
    h.rowsMovedText = rowsMovedLine(hin, renumbered);
    return false;
}

// The same for each holder numbers file of a copy of all files, once every step has said which
// files come in; and one not lost whose row the backup's copy fills with another holder number
// comes in only with the backup's trades and options, whose rows they name: where those entered
// since stay (left as they are, or brought back with them) the data folder's file stays as it is.
// True where a portfolio is then held back that was not.
bool keepTradesWithTheirRows(const Folders& f, std::vector<Item>& items, const HeldBack& heldBack)
{
    bool more = false;
    if (!f.c.intoData)
        return more;
    for (Item& hin : items) {
        if (!IsHolderNumbersFile(hin.name))
            continue;
        std::vector<NamingRows> naming;
        for (const QString& name : RowsNamedBy(hin.name)) {
            const auto t = std::find_if(items.begin(), items.end(),
                                        [&name](const Item& i) { return i.name.compare(name, Qt::CaseInsensitive) == 0; });
            Item* item = t == items.end() ? nullptr : &*t;
            naming.push_back({name, item,
                              item && item->plan.refusal.isEmpty() && !item->plan.missing && !item->plan.skipped
                                  && !heldWith(*item, heldBack)});
        }
        CopyPlan& h = hin.plan;
        // The trades and the options each come in as the backup's copy (whose rows they name), or
        // hold nothing on either side; one that stays, or comes back with what was entered since,
        // names the data folder's rows.
        const bool backupsNamingIn = std::all_of(naming.begin(), naming.end(), [&f](const NamingRows& n) {
            if (n.item)
                return (n.in || n.item->plan.skipped) && !n.item->plan.merged;
            FileError err;
            const std::optional<QByteArray> now = files::readAllIfThere(files::resolve(dataFile(f.c.toFound, n.name)), &err);
            return !err && (!now || now->isEmpty());
        });
        if (h.refusal.isEmpty() && h.replacesData && !h.merged && !backupsNamingIn && !f.lossOf(hin.destination)
            && !heldWith(hin, heldBack)) {
            bool clash = false;
            (void)withEntriesOfNow(hin, nullptr, &clash);
            if (clash)
                refuseFilledOtherwise(h, true);
        }
        more = keepTradesWithTheirRows(f, hin, naming, !heldWith(hin, heldBack)) || more;
    }
    return more;
}

// An entry and its posting are one: where a restore brings a lost file back with entries entered
// since kept, the other files of its portfolio (with a shared bank list, every portfolio's) that it
// replaces keep what they hold beyond the backup's copy too (a buy's posting, the deposit of a
// posting kept, and with them whatever else was entered since), each entry once; what they were is
// set aside all the same. Such a file the backup holds no copy of stays, named, where it would be
// set aside.
void keepWhatGoesWithTheMerged(const Folders& f, std::vector<Item>& items, Held& held)
{
    if (!f.c.intoData)
        return;
    QSet<QString> groups;
    for (const Item& item : items)
        if (item.plan.wayBack && item.plan.merged && !item.group.isEmpty())
            groups << item.group;
    const auto other = [&groups](const QString& name, const QString& group) {
        const DataFileKind* k = DataFileKindOf(name);
        return groups.contains(group) && k && k->form != DataEntries::Register && k->form != DataEntries::Settings;
    };
    for (Item& item : items) {
        CopyPlan& plan = item.plan;
        if (!other(item.name, item.group) || plan.wayBack || plan.merged || !plan.replacesData || !plan.refusal.isEmpty())
            continue;
        const std::optional<MergedEntries> both = withEntriesOfNow(item);
        if (!both)
            continue;
        plan.merged = both->bytes;
        plan.since = EntriesText(item.destination, both->added);
    }
    for (Extra& x : held.extras)
        if (other(x.name, x.group) && x.refusal.isEmpty() && x.look.file && x.look.size > 0) {
            FileError err;
            const QString path = dataFile(f.c.toFound, x.name);
            const QByteArray now = readLooked(path, &err);
            if (!err && !HoldsNoEntries(x.name, now)) {
                x.refusal = leftAsItIs(QStringLiteral("%1 holds %2, which goes with what was entered into the lost file since")
                                           .arg(path, EntriesText(x.name, now)));
                x.refusal.holdsPortfolio = false;
            }
        }
}

// The file paired and planned as a copy of all files plans it; then, where it is copied, the
// destination's other names of it, and what of its portfolio, or of the portfolios the list or
// the settings file names, it would leave apart.
Selected planSelected(const Folders& f, files::FolderIndex& destination, DestinationLooks& looksThere, const QString& name,
                      ListedOnce& listed)
{
    Selected s;
    s.fromAside = QFileInfo(folderForm(f.from)).fileName().startsWith(SetAsideFolderPrefix);
    // The file's names in other letter cases: only the one paired with the destination's is copied.
    const QString folder = files::resolve(folderForm(f.from));
    QStringList sources;
    if (programName(name))
        for (const QString& other : files::FolderNames(folder, f.source.names).matching(name))
            if (!IsProgramWorkFile(other))
                sources << other;
    if (!sources.contains(name))
        sources << name;
    s.item = planItem(f, destination, looksThere, name, sources);
    CopyPlan& plan = s.item.plan;
    if (!selectedRefusal(plan).isEmpty())
        return s;
    // Brought back over a file of the data folder that holds other data: that file is set aside
    // first, named with what it holds. Backed up over the backup's copy holding other data, a file
    // lost outside the program and written since sets that copy aside first, asked.
    noteDataReplaced(plan, f.c.intoData);
    takeCodeChangesSince(f, s.item, false, listed);
    mergeWithSince(f, s.item, false);
    if (IsHolderNumbersFile(s.item.name)) {
        std::vector<NamingRows> naming;
        for (const QString& other : RowsNamedBy(s.item.name))
            naming.push_back({other});
        keepTradesWithTheirRows(f, s.item, naming);
    }
    keepCodesListedSince(f, s.item);
    keepSlotsApart(f, s.item);
    if (const files::LostFile* l = f.lossOf(name); !f.c.intoData && l && l->holdsNothing) {
        // Nothing of it goes over the copy that may hold its entries.
        const bool copyThere = plan.destination.file && plan.destination.size > 0;
        plan.refusal = lostKept(copyThere ? lostKeptLine(s.item.destination, holdsText(plan.dst, s.item.destination, plan.destination.size),
                                                         false, listed.names())
                                          : lostNoCopyLine(s.item.destination, listed.names()),
                                false);
        return s;
    }
    if (lostOverOtherData(f, s.item)) {
        plan.replacesData = true;
        plan.keep = plan.written;
        plan.lossCopy = asidePath(f, plan.keep);
    } else if (const files::LostFile* l = f.lossOf(name);
               !f.c.intoData && f.intoBackup && l && l->copy.isEmpty() && !(plan.destination.file && plan.destination.size > 0)) {
        plan.lossCopy = LossNoCopy;  // the backup holds no copy of what it lacks
    }
    // What only the backup's copy holds is never written over, whatever the record says.
    if (!f.c.intoData)
        keepWhatOnlyTheCopyHolds(name, plan);
    // Without the source's names known, none of the destination's can be told to go.
    const bool copying = !f.source.error;
    QStringList linked;
    if (!f.c.intoData && copying && s.item.destinations.size() > 1) {
        QStringList entries;
        std::vector<Look> looks;
        for (const QString& entry : f.source.names)
            if (!IsProgramWorkFile(entry)) {
                entries << entry;
                looks.push_back(lookAt(dataFile(folder, entry)));
            }
        linked = linkedFiles(folder, entries, looks);
    }
    s.others = otherNames(f.c, looksThere, s.item.sources, s.item.destinations, s.item.destination, plan.source, copying,
                          linked, f.keptFolder);
    s.aside = s.others.aside;
    if (plan.emptiesData || plan.replacesData)
        s.aside << plan.keep;
    s.asks = selectedAsks(plan, f.c.intoData, f.leftBySource(name));
    if (!copying)
        return s;
    // A file a copy set aside, brought back: of its portfolio's other files, only those set
    // aside with it are its own time's.
    QSet<QString> held;
    for (const QString& n : f.source.names)
        held << n.toCaseFolded();
    QStringList there;
    QSet<int> heldThere;
    for (const QString& n : destination.names().all()) {
        if (!s.fromAside || held.contains(n.toCaseFolded()))
            there << n;
        if (const int p = PortfolioOfFile(n); p > 0 && !IsProgramWorkFile(n))
            heldThere << p;
    }
    s.apart = portfolioFilesApart(folder, f.source.names, f.c.toFound, there, name, f.sharedBanks);
    // Brought back alone from a set-aside folder over other data: the files that were not set aside
    // with it and may hold the postings of what it replaces are named, as a copy from the backup
    // names those that differ.
    if (s.fromAside && !holdSame(plan.src, dataFile(f.c.toFound, s.item.destination))) {
        const QSet<QString>& all = destination.names().all();
        s.notAside = postingsNotSetAside(name, f.source.names, f.c.toFound, QStringList(all.begin(), all.end()), f.sharedBanks);
    }
    // Brought back over a lost file, with what was entered since: the way back, each entry once.
    // What of its portfolio's other files stands without its entry is named by its postings.
    if (plan.wayBack) {
        s.apart.clear();
        s.notAside.clear();
        FileError err;
        const QByteArray back = plan.merged ? *plan.merged : broughtBytes(plan, &err);
        if (!err)
            s.unheld = postingsWithoutEntry(f.c.toFound, s.item.destination, back, f.sharedBanks);
    }
    s.namedApart = namedApartAlone(name, listed.names(), heldThere);
    if (isSettings(name))
        s.setApart = setApartAlone(listed.names(), listed.settings());
    // A source without a settings file (a folder a copy set files aside in) tells nothing of
    // them; a file the same on both sides changes nothing.
    else if (listed.sourceHolds(SettingsFile) && headingsApartAlone(name, listed.settings()))
        s.headingsApart = !holdSame(plan.src, dataFile(f.c.toFound, s.item.destination));
    return s;
}

// The copy brought back alone, as its messages name it.
QString copyNamed(const Selected& s)
{
    return s.fromAside ? QStringLiteral("the copy set aside") : QStringLiteral("the backup's copy");
}

// A file of a portfolio copied alone, while its other files differ, leaves the portfolio mixed
// where it goes: copied only when the user says so, having seen which; so is a file that
// replaces one holding data, what that holds named.
bool confirmSelected(Prompter& ask, const Folders& f, const Selected& s, ListedOnce& listed)
{
    const CopyPlan& plan = s.item.plan;
    SelectedQuestion q{plan.src, plan.dst, f.keptFolder, f.c.intoData, s.fromAside, isList(s.item.name), {}, {}, {},
                       s.others.asideText, s.apart, s.notAside, s.namedApart, s.setApart, s.headingsApart, {}, {}, {}, {}, {}};
    const QString copy = copyNamed(s);
    q.codesKept = codesKeptNote(s.item.destination, plan.codesKept, copy);
    if (plan.merged && !keptListedOnly(plan)) {
        FileError err;
        q.merged = mergedLine(s.item.destination, plan.since,
                              EntriesText(s.item.name, broughtBytes(plan, &err)),
                              s.fromAside ? QStringLiteral("the earlier copy set aside") : QStringLiteral("the backup's copy"),
                              listed.names());
    } else if (s.asks.tellReplaced) {
        q.replaced = replacedLine(s.item.destination, holdsText(plan.keep, s.item.destination, plan.destination.size),
                                  broughtText(copy, plan, s.item.name),
                                  listed.names());
    }
    if (s.asks.askEmpty)
        q.empty = emptyBesideData(s.item.destination, holdsText(plan.keep, s.item.destination, lookAt(plan.keep).size),
                                  f.c.intoData, listed.names());
    if (s.asks.askLost && !plan.onlyThere.isEmpty())
        q.lacks = lackingLine(s.item, listed);
    else if (s.asks.askLost)
        q.lost = lostCopiedLine(f, s.item, listed);
    q.orphans = s.unheld;
    // A copy older than code changes made since is changed as it comes: asked first, never unseen.
    if (!plan.codesMade.empty())
        q.codesMade << codesMadeLine(plan.dst, plan.codesMade);
    const ListMessage m = selectedQuestion(q);
    // Bringing a lost file's entries back loses nothing, nor does a backup that sets the earlier
    // copy aside for it: the way back is the default.
    const bool wayBack = (plan.wayBack || s.asks.askLost) && s.namedApart.isEmpty() && s.setApart.isEmpty() && !s.headingsApart;
    return m.text.isEmpty()
        || ask.detailedMessage(m.text, m.detail, CopyFilesTitle, wayBack ? MsgButtons::OkCancel : MsgButtons::OkCancelDefaultCancel)
        == MsgAnswer::Ok;
}

// The copy and what it sets aside and takes out, put in place together; a restore that sets
// nothing aside and changes no record of what the files owe is written beside its destination and
// renamed over it (a backup's copy goes with its record's time of it).
FileError copySelected(App& app, const Folders& f, const Selected& s)
{
    const CopyPlan& plan = s.item.plan;
    const CodeChangesCopied owed{f.from, f.c.toFound, f.c.intoData, false, {s.item.destination}, s.others.aside};
    BusyPointer busy(app.shell);
    // What goes in is another folder's file: no loss of its place. An empty file the program itself
    // left so is its own doing where it is copied too.
    const bool made = plan.source.file && plan.source.size == 0 && f.leftBySource(s.item.name);
    const QStringList letGo = letGoDone(f, {&plan}, {});
    if (f.c.intoData && s.aside.isEmpty() && !plan.merged && !plan.codesTaken && !plan.settlesLoss && plan.lossCopy.isEmpty()
        && !plan.takesLoss && !CodeChangesChangedBy(owed) && letGo.isEmpty())
        return files::copy(plan.src, plan.dst, plan.atLink, made ? files::WrittenAs::MadeCopy : files::WrittenAs::Copy);
    return commitCopies(app,
                        QStringLiteral("the copy of %1 to %2").arg(QDir::toNativeSeparators(plan.src), QDir::toNativeSeparators(plan.dst)),
                        {&plan}, s.aside, s.others.aside, owed, dataFile(f.c.toFound, f.keptFolder), letGo,
                        carriedWith(f, {&plan}), made);
}

void tellSelectedFailed(Prompter& ask, const Folders& f, const Selected& s, const FileError& err)
{
    const QString text = CopyFailureText(err) + copyStoppedWayOn(err, f.c.intoData, false);
    if (!s.aside.isEmpty()) {
        ShowChangeFailed(ask, text, err, CopyFilesTitle);
        return;
    }
    // A copy is written beside its destination first: a failure leaves it as it was.
    ask.message(text + (err.number == FileErr::UnfinishedChange ? NothingChangedNote : QString()), CopyFilesTitle);
}

} // namespace
} // namespace backup

CopyAllResult CopyBackupFiles(App& app, const QString& fromFolder, const QString& toFolder, const QStringList& names)
{
    using namespace backup;
    CopyAllResult r;
    Prompter& ask = *app.prompter;
    MakePendingCodeChanges(app, false);  // no file is copied that still owes a code change
    const files::OwedChangesCarried carried;  // a file brought back comes with what it owes
    if (!foldersReady(app, fromFolder, toFolder))
        return r;
    files::FolderIndex destination(toFolder);
    Folders f;
    f.from = fromFolder;
    f.to = toFolder;
    if (!readFolders(ask, app, destination, f, true, &r.error))
        return r;
    DestinationLooks looksThere(f.c.toFound);
    ListedOnce listed(f);
    std::vector<Item> items = planFiles(f, destination, looksThere, names);
    meetLosses(app, f, items);
    const QStringList linked = linkedFromData(f, items);
    {
        BusyPointer busy(app.shell);
        readThrough(items, f.c.intoData);
    }
    // A restore over a file of the data folder lost outside the program brings the copy's entries
    // back beside those entered since, each once.
    for (Item& item : items) {
        takeCodeChangesSince(f, item, true, listed);
        mergeWithSince(f, item, true);
    }
    for (Item& item : items)
        keepCodesListedSince(f, item, &items);
    Held held = destinationHeld(f, destination, looksThere);
    keepWhatGoesWithTheMerged(f, items, held);
    keepLedgersWithTheirLists(f, items, held);
    takeLostFiles(f, items, listed);
    keepWhatOnlyTheBackupHolds(f, items, held, listed);
    askAboutCopiesOnlyThere(ask, f, held, listed);
    chooseForEmptyFiles(ask, f, items, held, holdBack(f, items, held, listed), listed, r);
    HeldBack heldBackNow = holdBack(f, items, held, listed);
    if (keepTradesWithTheirRows(f, items, heldBackNow))
        heldBackNow = holdBack(f, items, held, listed);
    Gathered g = gather(f, items, held, heldBackNow, looksThere, linked, listed, r);
    if (f.c.intoData)
        r.unheld = unheldPostings(f, g);
    if (!confirm(ask, f, g, r.unheld))
        return r;
    r.asked = true;
    if (!putInPlace(app, f, g, r))
        return r;
    if (f.c.intoData)
        g.asideStaying = asideNoLossLacks(f, g, destination);
    tell(app, f, g, r);
    if (f.c.intoData)
        MakePendingCodeChanges(app, true);  // what the files brought back still owe, made or told
    return r;
}

bool CopySelectedFile(App& app, const QString& fromFolder, const QString& toFolder, const QString& name)
{
    using namespace backup;
    Prompter& ask = *app.prompter;
    if (name.isEmpty()) {
        ask.message(QStringLiteral("Select the file to copy in the list."), CopyFilesTitle);
        return false;
    }
    MakePendingCodeChanges(app, false);  // no file is copied that still owes a code change
    const files::OwedChangesCarried carried;  // a file brought back comes with what it owes
    if (!foldersReady(app, fromFolder, toFolder))
        return false;
    files::FolderIndex destination(toFolder);
    Folders f;
    f.from = fromFolder;
    f.to = toFolder;
    if (FileError err; !readFolders(ask, app, destination, f, false, &err))
        return false;
    DestinationLooks looksThere(f.c.toFound);
    ListedOnce listed(f);
    // The one file met as any command meets it: one the program knew holding entries, found
    // missing or empty, is lost now.
    if (backsUpData(app, f) && files::lossOf(files::resolve(dataFile(f.from, name))))
        f.lost = lossesByName(f.sourceFolder);
    Selected s;
    {
        BusyPointer busy(app.shell);
        s = planSelected(f, destination, looksThere, name, listed);
    }
    if (const QString why = selectedRefusal(s.item.plan); !why.isEmpty()) {
        ask.message(why, CopyFilesTitle);
        return false;
    }
    if (!confirmSelected(ask, f, s, listed))
        return false;
    // The backup's copy it sets aside is named with its entries, as Backup all names it; read
    // before the copy takes its place.
    ListMessage asideTold;
    if (!f.c.intoData && !s.item.plan.onlyThere.isEmpty())
        asideTold = lacksNote({lackingLine(s.item, listed)}, f.keptFolder, true);
    else if (s.asks.askLost)
        asideTold = lostReplacedNote({lostCopiedLine(f, s.item, listed)}, f.keptFolder, true);
    if (const FileError err = copySelected(app, f, s)) {
        tellSelectedFailed(ask, f, s, err);
        return false;
    }
    ListMessage done = selectedDone(dataFile(fromFolder, name), s.item.plan.linkReplaced, s.aside,
                                    dataFile(f.c.toFound, f.keptFolder), s.others.leftAsIs, asideTold);
    if (s.item.plan.merged && !keptListedOnly(s.item.plan))
        done.text += mergedDone(s.item.plan.since, s.unheld.isEmpty());
    done = JoinListMessages(done, codesKeptNote(s.item.destination, s.item.plan.codesKept, copyNamed(s)));
    done.text += s.item.plan.rowsMovedText;
    if (!s.item.plan.codesMade.empty())
        done = JoinListMessages(done, codesMadeNote({codesMadeLine(s.item.plan.dst, s.item.plan.codesMade)}));
    done = JoinListMessages(done, postingsWithoutEntryNote(s.unheld));
    // What a loss still lacks, and where it is, once this copy is in.
    done = JoinListMessages(done, LossesStanding(app));
    ask.detailedMessage(done.text, done.detail, CopyFilesTitle);
    if (f.c.intoData)
        AfterFileRestored(app, fromFolder, s.item.destination);  // what it owes made, a code since changed told
    return true;
}

QString BackupRestoreNotDone(qsizetype copied)
{
    const QString what = copied == 0 ? QStringLiteral("no file was copied")
        : copied == 1               ? QStringLiteral("1 file was copied")
                                    : QStringLiteral("%1 files were copied").arg(copied);
    return QStringLiteral("File Backup/Restore not completed: ") + what + QLatin1Char('.');
}

std::vector<SetAsideFile> ListSetAsideFiles(const QString& folder, const QString& where,
                                            const std::vector<files::LostFile>& losses)
{
    std::vector<SetAsideFile> out;
    const QString f = files::resolve(backup::folderForm(folder));
    const files::FolderListing listing = files::listFolder(f);
    QStringList asides;
    for (const QString& name : listing.names)
        if (const QFileInfo fi(dataFile(f, name)); name.startsWith(SetAsideFolderPrefix) && fi.isDir() && !fi.isSymLink())
            asides << name;
    // The copies that hold what a loss lacks, by their own paths.
    QHash<QString, const files::LostFile*> lossCopies;
    for (const files::LostFile& l : losses)
        if (!l.copy.isEmpty() && l.copy != files::NoLossCopy)
            if (const QString own = QFileInfo(l.copy).canonicalFilePath(); !own.isEmpty())
                lossCopies.insert(own, &l);
    // The names carry the time they were made: the latest first.
    std::sort(asides.begin(), asides.end(), std::greater<>());
    for (const QString& aside : std::as_const(asides)) {
        const QString madeAt = SetAsideWhen(aside);
        const QString when = madeAt.isEmpty() ? aside : madeAt;
        const QString kept = dataFile(f, aside) + QLatin1Char('/');
        for (const QString& name : ListCopyFiles(kept)) {
            // What it holds, in entries: what tells two copies of one file apart.
            FileError err;
            const QString path = dataFile(kept, name);
            const QByteArray bytes = backup::readLooked(path, &err);
            QString shown = QStringLiteral("%1 (set aside %2, %3): %4")
                                .arg(name, when, where, err ? QStringLiteral("not read") : EntriesText(name, bytes));
            if (const auto it = lossCopies.constFind(QFileInfo(path).canonicalFilePath()); it != lossCopies.constEnd())
                shown += QStringLiteral(", the entries the %1 %2 lost outside the program lacks")
                             .arg(backup::kindText((*it)->name), (*it)->name);
            out.push_back({kept, name, shown});
        }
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
    const QString f = files::resolve(backup::folderForm(folder));
    if (!QFileInfo(f).isDir())
        return false;
    const files::FolderListing l = files::listFolder(f);
    return l.error || std::any_of(l.names.begin(), l.names.end(), [](const QString& n) { return !IsProgramWorkFile(n); });
}

QString backupFolderOf(const App& app, const QString& to)
{
    const QString bak = QDir::cleanPath(backup::folderForm(app.settings.PFBakPath.trimmed()));
    return !bak.isEmpty() && QDir::cleanPath(backup::folderForm(to)) == bak ? bak : QString();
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
        const QString now = backup::isFolder(to) ? QStringLiteral("holds nothing") : QStringLiteral("is not there");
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
