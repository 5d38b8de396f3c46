#include "utilities/BackupCopy.h"
#include "marketvalues/StaticValues.h"
#include "portfolio/AsxCodeList.h"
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
#include "core/ListMessage.h"
#include "core/ShellServices.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <sys/stat.h>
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
            return f.spelling.arg(m.captured(1), f.spelling.contains(QLatin1String("DORI")) ? m.captured(2).toUpper() : m.captured(2));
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
    if (folderForm(from).isEmpty() || folderForm(to).isEmpty() || inside(a, b) || inside(b, a))
        return QStringLiteral("The files cannot be copied from %1 to %2: the two folders must be different "
                              "folders, neither inside the other. Check the directory paths option.")
            .arg(folderForm(from), folderForm(to));
    return {};
}

int RecordLengthOfFile(const QString& name)
{
    struct Rule {
        QRegularExpression pattern;
        int length;
    };
    // Made once: a backup asks for every file it copies.
    static const std::vector<Rule> rules = [] {
        const std::pair<const char*, int> given[] = {
            {"DORI\\d+\\.EQY", EqyRecord::Length},   {"DORI\\d+\\.DIV", DivRecord::Length},
            {"DORI\\d+\\.OPT", OptRecord::Length},   {"DORI\\d+\\.DEP", DepRecord::Length},
            {"DORI\\d+\\.PRO", ProRecord::Length},   {"DORI\\d+\\.BNK", BankListRecord::Length},
            {"DORI\\d+\\.SRN", SrnRecord::Length},   {"PFHEAD\\.JUV", PFHeadRecord::Length},
            {"ASXCodes\\.lst", AsxRecord::Length},   {"MisCodes\\.DAT", MiscRecord::Length},
            {"BankList\\.Dat", BankListRecord::Length}, {"Bank\\d+\\.b\\d+", BankTxRecord::Length},
            {"Bank\\d+\\.Dat", BankTxRecord::Length},
        };
        std::vector<Rule> out;
        for (const auto& [pattern, length] : given)
            out.push_back({QRegularExpression(QStringLiteral("^%1$").arg(QLatin1String(pattern)),
                                              QRegularExpression::CaseInsensitiveOption),
                           length});
        return out;
    }();
    for (const Rule& r : rules)
        if (r.pattern.match(name).hasMatch())
            return r.length;
    return 0;
}

namespace {

// Why `name` may not be copied (empty when it may), with its source and destination paths.
// A link is copied as the file it names: why the link at `src` cannot be (it names nothing, or
// no ordinary file); empty for anything else.
QString brokenLinkRefusal(const QString& src)
{
    const QFileInfo s(src);
    if (!s.isSymLink() || s.isFile())
        return {};
    return src + QStringLiteral(" is a link to ") + s.symLinkTarget()
        + (s.exists() ? QStringLiteral(", which is not an ordinary file; it was not copied.")
                      : QStringLiteral(", which is not there; it was not copied."));
}

// An empty file is never copied over one that holds data.
QString emptyOverDataRefusal(const QString& src, const QString& dst)
{
    return src + QStringLiteral(" is empty; it was not copied over ") + dst + QStringLiteral(", which holds data.");
}

FileError backupCopyCheck(const QString& fromFolder, const QString& toFolder, const QString& name,
                          QString* refusal, QString* src, QString* dst)
{
    refusal->clear();
    *src = files::resolve(dataFile(fromFolder, name));
    *dst = files::resolve(dataFile(toFolder, name));
    const QFileInfo s(*src);
    const QFileInfo d(*dst);
    if (!s.exists() && !s.isSymLink())
        return FileError{FileErr::FileNotFound, QStringLiteral("File not found: ") + *src, *src};
    if ((*refusal = brokenLinkRefusal(*src)); !refusal->isEmpty())
        return {};
    if (!s.isFile()) {
        *refusal = *src + QStringLiteral(" is not an ordinary file; it was not copied.");
        return {};
    }
    // A link in the destination's place is replaced by name (the question names it); anything
    // else that is not a file is left as it is.
    if (d.exists() && !d.isSymLink() && !d.isFile()) {
        *refusal = *dst + QStringLiteral(" is not an ordinary file; it was not replaced.");
        return {};
    }
    const int length = RecordLengthOfFile(name);
    if (length > 0 && s.size() % length != 0) {
        *refusal = QStringLiteral("%1 is %2 bytes long, which is not a whole number of %3-byte records; it was not copied.")
                       .arg(*src, QString::number(s.size()), QString::number(length));
        return {};
    }
    if (s.size() == 0 && d.exists() && d.size() > 0) {
        *refusal = emptyOverDataRefusal(*src, *dst);
        return {};
    }
    return {};
}

// Why `name` of `fromFolder` is passed over for another of its names in any letter case (`names`,
// itself among them): empty when it is the one the program reads.
QString sameButCaseRefusal(const QString& fromFolder, const QString& name, const QStringList& names)
{
    if (names.size() < 2)
        return {};
    const QString read = NameTheProgramReads(names);
    if (read == name)
        return {};
    return dataFile(fromFolder, name) + QStringLiteral(" differs only in letter case from ") + read
        + QStringLiteral(", the name the program reads; it was not copied.");
}

} // namespace

FileError CopyDataFile(const QString& fromFolder, const QString& toFolder, const QString& name,
                       QString* refusal)
{
    QString src, dst;
    if (FileError e = backupCopyCheck(fromFolder, toFolder, name, refusal, &src, &dst); e || !refusal->isEmpty())
        return e;
    return files::copy(src, dst, files::AtLink::Replace);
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

CopyAllResult CopyBackupFiles(App& app, const QString& fromFolder, const QString& toFolder, const QStringList& names)
{
    CopyAllResult r;
    if (!foldersReady(app, fromFolder, toFolder))
        return r;
    Prompter& ask = *app.prompter;
    // Each folder is read at most once, however many files are copied.
    files::FolderIndex source(fromFolder), destination(toFolder);
    // Of names that differ only in case, one file is copied, the one the program reads: the
    // others would go onto the same destination, the last one listed winning.
    QHash<QString, QStringList> sameButCase;
    for (const QString& name : names)
        sameButCase[name.toCaseFolded()] << name;
    // The destinations the copies are to fill, for the question to name the links among them.
    QStringList places;
    for (const QString& name : names)
        if (const QString src = source.path(name); sameButCaseRefusal(fromFolder, name, sameButCase.value(name.toCaseFolded())).isEmpty()
            && brokenLinkRefusal(src).isEmpty() && QFileInfo(src).size() > 0)
            places << dataFile(toFolder, name);
    const ListMessage links = LinksReplacedNote(LinksInPlaces(places));
    const QString question = QStringLiteral("From: \n") + folderForm(fromFolder) + QStringLiteral("\nTo  : \n")
        + folderForm(toFolder) + links.text;
    // OK replaces the destination's files of the same names (in a restore, the data itself).
    if (ask.detailedMessage(question, links.detail, QStringLiteral("Copy all Files"), MsgButtons::OkCancelDefaultCancel)
        != MsgAnswer::Ok)
        return r;
    r.asked = true;
    {
        // Every copy is staged first and all are put in place together: a failure changes nothing.
        BusyPointer busy(app.shell);
        files::StagedFiles staged(app.settings.DataPath.trimmed());
        staged.describe(QStringLiteral("the copy of the files of %1 to %2")
                            .arg(QDir::toNativeSeparators(fromFolder), QDir::toNativeSeparators(toFolder)));
        QStringList copied;
        for (const QString& name : names) {
            // A file passed over is named: another name of it, or a link that names no file.
            QString refusal = sameButCaseRefusal(fromFolder, name, sameButCase.value(name.toCaseFolded()));
            if (refusal.isEmpty())
                refusal = brokenLinkRefusal(source.path(name));
            if (!refusal.isEmpty()) {
                r.refused << refusal;
                continue;
            }
            // An empty file is not copied: where the destination's holds data, it stays, named,
            // for the copy is then not what the source holds.
            if (!source.hasData(name)) {
                if (destination.hasData(name))
                    r.refused << emptyOverDataRefusal(source.path(name), destination.path(name));
                else
                    r.skipped << name;
                continue;
            }
            QString src, dst;
            if ((r.error = backupCopyCheck(fromFolder, toFolder, name, &refusal, &src, &dst)))
                break;
            if (!refusal.isEmpty()) {
                r.refused << refusal;
                continue;
            }
            // The destination is filled from the source: a link there is replaced by name, never
            // written through (it may name a data file, or a backup's copy).
            const QByteArray bytes = files::readAll(src, &r.error);
            if (r.error || (r.error = staged.stage(dst, bytes, files::AtLink::Replace)))
                break;
            copied << name;
        }
        if (!r.error && (r.error = staged.commit()).ok())
            r.copied = copied;
    }
    if (r.error) {
        ShowChangeFailed(ask, CopyFailureText(r.error), r.error, CopyFilesTitle);
        return r;
    }
    if (r.refused.isEmpty())
        ask.message(BackupRestoreDone, BackupRestoreTitle);
    else
        // Done only when every file was copied: the files passed over are told instead.
        ShowListMessage(ask, MakeListMessage(BackupRestoreNotDone(r.copied.size()) + QStringLiteral("\n\nNot copied:\n"),
                                             r.refused, {}, ListLayout::Lines),
                        BackupRestoreTitle, MsgButtons::Ok, MsgIcon::Exclamation);
    return r;
}

bool CopySelectedFile(App& app, const QString& fromFolder, const QString& toFolder, const QString& name)
{
    Prompter& ask = *app.prompter;
    if (name.isEmpty()) {
        ask.message(QStringLiteral("Select the file to copy in the list."), CopyFilesTitle);
        return false;
    }
    if (!foldersReady(app, fromFolder, toFolder))
        return false;
    QString refusal;
    FileError err;
    QStringList links;
    {
        BusyPointer busy(app.shell);
        // Another name of the file in another letter case: only the one the program reads is copied.
        QStringList sameButCase;
        const QString folder = files::resolve(folderForm(fromFolder));
        for (const QString& other : files::listFolder(folder).names)
            if (other.compare(name, Qt::CaseInsensitive) == 0 && !IsProgramWorkFile(other) && copyListed(dataFile(folder, other)))
                sameButCase << other;
        refusal = sameButCaseRefusal(fromFolder, name, sameButCase);
        if (refusal.isEmpty()) {
            links = LinksInPlaces({dataFile(toFolder, name)});
            err = CopyDataFile(fromFolder, toFolder, name, &refusal);
        }
    }
    if (err.number == FileErr::FileNotFound) {
        ask.message(QStringLiteral("File not found"), CopyFilesTitle);
        return false;
    }
    if (err) {
        // A copy is written beside its destination first: a failure leaves it as it was.
        ask.message(CopyFailureText(err) + (err.number == FileErr::UnfinishedChange ? NothingChangedNote : QString()),
                    CopyFilesTitle);
        return false;
    }
    if (!refusal.isEmpty()) {
        ask.message(refusal, CopyFilesTitle);
        return false;
    }
    const ListMessage note = LinksReplacedNote(links, true);
    ask.detailedMessage(QStringLiteral("File ") + dataFile(fromFolder, name) + QStringLiteral(" copied") + note.text, note.detail,
                        CopyFilesTitle);
    return true;
}

QString BackupRestoreNotDone(qsizetype copied)
{
    const QString what = copied == 0 ? QStringLiteral("no file was copied")
        : copied == 1               ? QStringLiteral("1 file was copied")
                                    : QStringLiteral("%1 files were copied").arg(copied);
    return QStringLiteral("File Backup/Restore not completed: ") + what + QLatin1Char('.');
}

QString NothingToRestoreText(const QString& backupFolder)
{
    return QStringLiteral("There are no files in the backup directory/diskette to restore. Make sure the "
                          "directory path ")
        + backupFolder + QStringLiteral(" for Portfolio Data Backup is correct. ");
}

} // namespace vemo
