#include "portfolio/LostFiles.h"
#include "portfolio/DataFileEntries.h"
#include "portfolio/DivHeadings.h"
#include "portfolio/PendingCodeChanges.h"
#include "portfolio/PortfolioRegister.h"
#include "core/App.h"
#include "core/CommitJournal.h"
#include "core/DataFileKinds.h"
#include "core/EntriesLetGo.h"
#include "core/FileIO.h"
#include "core/FolderIndex.h"
#include "core/Ini.h"
#include "core/LinksAwayQuestion.h"
#include "core/MainCaption.h"
#include <QDir>
#include <QHash>
#include <QSet>
#include <QMutex>
#include <QFileInfo>
#include <QScopeGuard>
#include <QGuiApplication>
#include <QWindow>
#include <QTimer>
#include <algorithm>
#include <optional>

namespace vemo {

namespace {

QString clean(const QString& folder) { return QDir::cleanPath(files::resolve(folder.trimmed())); }

// The backup folder, where there is one other than the data folder.
QString backupFolder(const App& app)
{
    const QString bak = app.settings.PFBakPath.trimmed(), data = app.settings.DataPath.trimmed();
    if (bak.isEmpty() || QFileInfo(bak).canonicalFilePath() == QFileInfo(data).canonicalFilePath())
        return {};
    return clean(bak);
}

// The program folder, where it is not the data folder.
QString programFolder(const App& app)
{
    const QString sys = app.settings.SysPath.trimmed();
    if (sys.isEmpty() || QFileInfo(sys).canonicalFilePath() == QFileInfo(app.settings.DataPath.trimmed()).canonicalFilePath())
        return {};
    return clean(sys);
}

// "Growth (portfolio 1): ", "The bank accounts the portfolios share: ", or nothing for a list.
QString ownerOf(const QString& name, const RegisterData& reg)
{
    if (const int n = DataFilePortfolio(name); n > 0) {
        const QString who = n <= MaxPortfolios && !reg.error ? reg.names[size_t(n)].trimmed() : QString();
        return who.isEmpty() ? QStringLiteral("Portfolio %1: ").arg(n) : QStringLiteral("%1 (portfolio %2): ").arg(who).arg(n);
    }
    const DataFileKind* k = DataFileKindOf(name);
    if (k && k->form == DataEntries::Postings)
        return QStringLiteral("The bank accounts the portfolios share: ");
    return {};
}

// What a file holds, read whole; nullopt where it is not there or cannot be read.
std::optional<QByteArray> contentOf(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    FileError err;
    std::optional<QByteArray> bytes = files::readAllIfThere(path, &err);
    return err ? std::nullopt : bytes;
}

// "Family (portfolio 3): the trades file DORI3.EQY is not there; the backup's copy holds 5 trades
// (...)": a loss in a user's words.
QString lossLine(const App& app, const files::LostFile& l, const RegisterData& reg)
{
    const DataFileKind* kind = DataFileKindOf(l.name);
    const QString what = kind ? QLatin1String(kind->what) : QStringLiteral("file");
    QString now;
    if (!l.holdsNothing) {
        const std::optional<QByteArray> bytes = contentOf(l.path);
        now = QStringLiteral("holds %1 (%2)").arg(LossHoldsSince, bytes ? EntriesText(l.name, *bytes) : QStringLiteral("not read"));
    } else {
        now = l.foundMissing && !QFileInfo::exists(l.path) ? QStringLiteral("is not there") : QStringLiteral("is empty");
    }
    QString line = ownerOf(l.name, reg) + QStringLiteral("the %1 %2 %3; %4").arg(what, QFileInfo(l.path).fileName(), now, LossCopyHolds(app, l));
    if (l.holdsNothing && !l.since.isEmpty())
        if (const std::optional<QByteArray> since = contentOf(l.since); since && !since->isEmpty())
            line += QStringLiteral("; what was entered since it was first lost (%1) is kept by the program and comes back "
                                   "with it")
                        .arg(EntriesText(l.name, *since));
    return line;
}

// The losses of the data folder, then of the program folder: looked at anew (`look`), or as the
// record keeps them.
std::vector<files::LostFile> lossesOf(const App& app, bool look, int portfolio = 0)
{
    const QString data = app.settings.DataPath.trimmed();
    if (data.isEmpty())
        return {};
    const QString program = programFolder(app);
    const bool one = program.isEmpty() && !app.settings.SysPath.trimmed().isEmpty();
    // Each kind where the program reads it: a list of the program folder kept in the data folder
    // is no file of the program's there.
    const auto readThere = [](std::vector<files::LostFile> found, DataFolder folder, bool both) {
        std::erase_if(found, [&](const files::LostFile& l) {
            const DataFileKind* k = DataFileKindOf(l.name);
            return !k || (!both && k->folder != folder);
        });
        return found;
    };
    std::vector<files::LostFile> out = readThere(
        look ? files::findLosses(data, DataFolder::Data, one, portfolio, backupFolder(app)) : files::lossesIn(data),
        DataFolder::Data, one);
    if (!program.isEmpty()) {
        const std::vector<files::LostFile> more = readThere(
            look ? files::findLosses(program, DataFolder::Program, false, 0, backupFolder(app)) : files::lossesIn(program),
            DataFolder::Program, false);
        out.insert(out.end(), more.begin(), more.end());
    }
    std::stable_sort(out.begin(), out.end(), [](const files::LostFile& a, const files::LostFile& b) {
        const int pa = DataFilePortfolio(a.name), pb = DataFilePortfolio(b.name);
        if (pa != pb)
            return (pa == 0 ? 1000 : pa) < (pb == 0 ? 1000 : pb);
        const DataFileKind *ka = DataFileKindOf(a.name), *kb = DataFileKindOf(b.name);
        const int ra = ka ? ka->rank : 99, rb = kb ? kb->rank : 99;
        return ra != rb ? ra < rb : a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return out;
}

const QString WayBack = QStringLiteral(
    "Restore Data From Backup brings %1 back with Restore Selected File of the copy named, keeping what is entered "
    "meanwhile, each entry once; a copy of your own put back in %2 place is taken, with what was entered since.");

// What a lost JUV.ini means for the portfolio selected: its dividend headings read "unnamed".
QString headingsNote(const App& app, const std::vector<files::LostFile>& told)
{
    const int n = app.pf.number();
    if (n < 1)
        return {};
    for (const files::LostFile& l : told) {
        const DataFileKind* k = DataFileKindOf(l.name);
        if (!k || k->form != DataEntries::Settings)
            continue;
        const QString copy = LossCopyPath(app, l);
        const ini::File earlier(copy);
        const bool extended = !copy.isEmpty() && earlier.value(DivHeadingsSection(n), QStringLiteral("Extended")).toInt() != 0;
        // Headings read before the loss stand till the portfolio is selected again.
        const bool readWhileLost = std::all_of(app.pf.ExtDivHeads.begin(), app.pf.ExtDivHeads.begin() + 6,
                                               [](const ExtDivHead& h) { return h.heading == QLatin1String("unnamed"); });
        const QString off = extended ? QStringLiteral(", and its extended dividend columns, on in that copy, are off: a dividend "
                                                      "entered %1 is totalled without them.")
                                           .arg(readWhileLost ? QStringLiteral("now") : QStringLiteral("then"))
                                     : QStringLiteral(".");
        if (readWhileLost)
            return QStringLiteral("\n\nUntil it is brought back, the dividend headings of portfolio %1 read as \"unnamed\"").arg(n)
                + off;
        return QStringLiteral("\n\nThe dividend headings of portfolio %1 stand as they were read before the loss till it is "
                              "selected again; from then until the file is brought back they read as \"unnamed\"")
                   .arg(n)
            + off;
    }
    return {};
}

// Entries the user let go are the user's own act, as a deletion is: the backup's copy of them may
// go (EntriesLetGo.h). A loss that stands (its record not written) keeps them.
void letGoEntries(const App& app, const std::vector<files::LostFile>& lost)
{
    QHash<QString, QByteArray> stores;
    for (const files::LostFile& l : lost) {
        const QString copy = LossCopyPath(app, l);
        if (copy.isEmpty() || files::lossOf(l.path))
            continue;
        const std::optional<QByteArray> bytes = files::readByDescriptor(copy);
        if (!bytes || bytes->isEmpty())
            continue;
        if (const std::optional<MergedEntries> kept = MergeEntries(l.name, files::letGoHeld(l.path), *bytes))
            stores.insert(files::letGoPath(l.path), kept->bytes);
    }
    files::keepLetGo(stores);
}

// The user let the entries of `lost` go: each loss is over, and what a code change still owed
// them goes with those no longer lost (a record that could not be written keeps a loss, and its
// change with it). True where none stays lost.
bool letGo(const App& app, const std::vector<files::LostFile>& lost)
{
    QHash<QString, QStringList> byFolder;
    for (const files::LostFile& l : lost)
        byFolder[QFileInfo(l.path).absolutePath()] << l.name;
    for (auto it = byFolder.begin(); it != byFolder.end(); ++it)
        files::letLossesGo(it.key(), *it);
    QStringList gone;
    for (const files::LostFile& l : lost)
        if (!files::lossOf(l.path))
            gone << l.path;
    LetOwedChangesGo(app.settings.DataPath, gone);
    letGoEntries(app, lost);
    return gone.size() == qsizetype(lost.size());
}

} // namespace


std::vector<files::LostFile> CurrentLosses(const App& app) { return lossesOf(app, false); }

QString LossCopyPath(const App& app, const files::LostFile& l)
{
    if (l.copy == files::NoLossCopy)
        return {};
    if (!l.copy.isEmpty())
        return l.copy;
    const QString bak = backupFolder(app);
    return bak.isEmpty() ? QString() : files::resolve(dataFile(bak, l.name));
}

QString LossCopyName(const App& app, const files::LostFile& l)
{
    return LostCopyName(l.copy, l.copy.isEmpty() ? backupFolder(app) : QString());
}

QString LossCopyHolds(const App& app, const files::LostFile& l)
{
    if (l.copy == files::NoLossCopy)
        return QStringLiteral("no copy of what it held is known (the backup held none when it was lost)");
    const QString path = LossCopyPath(app, l);
    if (path.isEmpty())
        return QStringLiteral("no backup folder is set, and no copy of it is known");
    const std::optional<QByteArray> bytes = contentOf(path);
    if (!bytes)
        return l.copy.isEmpty() ? QStringLiteral("no copy of it is in the backup folder %1").arg(QDir::toNativeSeparators(backupFolder(app)))
                                : QStringLiteral("%1 is not there now").arg(LossCopyName(app, l));
    return QStringLiteral("%1 holds %2").arg(LossCopyName(app, l), EntriesText(l.name, *bytes));
}

namespace {
// The copy holding what the loss of `path` lacks (`copy` as files::LostFile::copy gives it), and
// the code changes each side has not taken: the file's own (owed to it while lost), and before
// them, for the copy, those its folder's record says it owes.
struct CopyOfLoss {
    QString name, folder;
    QByteArray held;
    CodeSwaps owed, copyOwes;
    QString path;
};
std::optional<CopyOfLoss> copyOfLoss(const App& app, const QString& path, const QString& copy)
{
    files::LostFile l;
    l.name = QFileInfo(path).fileName();
    l.copy = copy;
    const QString copyPath = LossCopyPath(app, l);
    const std::optional<QByteArray> held = contentOf(copyPath);
    if (!held)
        return std::nullopt;
    CopyOfLoss out{l.name, QFileInfo(copyPath).absolutePath(), *held, OwedCodeSwaps(QFileInfo(path).absolutePath(), l.name),
                   OwedCodeSwaps(QFileInfo(copyPath).absolutePath(), l.name), copyPath};
    for (const auto& swap : out.owed)
        if (std::find(out.copyOwes.begin(), out.copyOwes.end(), swap) == out.copyOwes.end())
            out.copyOwes.push_back(swap);
    return out;
}

// Of a copy put back, the code changes it took, and the codes it holds that a change may have
// taken since, kept by the file's path till they are told.
struct PutBackCodesNote {
    CodeSwaps made;
    QSet<QString> unsure;
};
struct PutBackCodesNotes {
    QMutex lock;
    QHash<QString, PutBackCodesNote> byPath;
};
PutBackCodesNotes& codesTaken()
{
    static PutBackCodesNotes notes;
    return notes;
}
PutBackCodesNote takeCodesTaken(const QString& path)
{
    PutBackCodesNotes& notes = codesTaken();
    const QMutexLocker lock(&notes.lock);
    return notes.byPath.take(QDir::cleanPath(path));
}

// Whether a folder directly in `folder` holds a copy named `name` of the content `stamp`: a
// set-aside folder renamed there keeps its copies.
bool stampedCopyIn(const QString& folder, const QString& name, const QByteArray& stamp)
{
    if (stamp.isEmpty() || folder.isEmpty())
        return false;
    // The start's index of the backup folder, where it lives: read once for every loss.
    files::FolderIndex index(folder);
    for (const QString& sub : index.names().all())
        if (const QString at = dataFile(dataFile(folder, sub), name); QFileInfo(at).isFile() && files::copyStamp(at) == stamp)
            return true;
    return false;
}

// Whether no copy known now holds what the loss `l` lacks: none was known when a backup met it, no
// backup folder is set, the folder of the copy it points at stands without it, or the set-aside
// folder holding it is gone from a backup folder that stands, the copy nowhere there by its content.
// A copy in a folder that is not there now (a stick away) may come back.
bool noCopyHolds(const App& app, const files::LostFile& l)
{
    if (l.copy == files::NoLossCopy)
        return true;
    const QString copy = LossCopyPath(app, l);
    if (copy.isEmpty())
        return true;
    const QFileInfo at(copy);
    if (at.exists())
        return false;
    if (QFileInfo(at.absolutePath()).isDir())
        return true;
    if (l.copy.isEmpty() || !at.dir().dirName().startsWith(files::SetAsideFolderPrefix))
        return false;
    const QString setAsideIn = QFileInfo(at.absolutePath()).absolutePath();
    if (!QFileInfo(setAsideIn).isDir() || files::folderShowsNothing(setAsideIn))
        return false;
    const QString now = backupFolder(app);
    return !stampedCopyIn(setAsideIn, at.fileName(), l.copyStamp)
        && (now.isEmpty() || QDir::cleanPath(now) == QDir::cleanPath(setAsideIn) || !stampedCopyIn(now, at.fileName(), l.copyStamp));
}

// How many notices of losses are being told (their boxes open): a loss met meanwhile waits for
// them, which mark what they tell as told only once answered.
int tellingLosses = 0;
// The files the list found lost as it opened: told by the SELECT that follows, or the next look,
// never by a notice coming up over the list.
QStringList leftToSelection;
int startLooks = 0;  // StartLook's living
} // namespace

void TellLosses(App& app, const QString& title, bool look, int portfolio, bool tell, bool again)
{
    if (!app.prompter)
        return;
    ++tellingLosses;
    const auto done = qScopeGuard([] { --tellingLosses; });
    std::vector<files::LostFile> all = lossesOf(app, look, portfolio);
    // Those met elsewhere and not yet told are told with them.
    if (look && portfolio > 0)
        for (files::LostFile& l : lossesOf(app, false))
            if (!l.told && std::none_of(all.begin(), all.end(), [&l](const files::LostFile& o) { return o.path == l.path; }))
                all.push_back(std::move(l));
    if (look && tell)
        leftToSelection.clear();  // told now
    // One whose entries no copy holds is asked about again at each start: kept with Enter, it
    // would otherwise stay marked for good. A selection or the list asks nothing of it again.
    const bool start = again && look && tell && portfolio == 0;
    std::optional<files::FolderIndex> backupNames;  // the backup folder read at most once for them
    if (const QString b = backupFolder(app); start && !b.isEmpty())
        backupNames.emplace(b);
    std::vector<files::LostFile> told;
    for (const files::LostFile& l : all) {
        if (l.told && !(start && noCopyHolds(app, l)))
            continue;
        if (!tell) {
            if (!leftToSelection.contains(l.path))
                leftToSelection << l.path;
        } else if (!leftToSelection.contains(l.path)) {
            told.push_back(l);
        }
    }
    // A copy of the user's own put back meanwhile, and what it took of what was entered since;
    // where losses are left to the next look, so is this.
    QStringList back;
    bool allBack = true;
    const std::vector<files::PutBack> putBack = tell ? files::takePutBack() : std::vector<files::PutBack>{};
    std::vector<PutBackCodesNote> notes;
    for (const files::PutBack& p : putBack) {
        allBack = allBack && p.lacking.isEmpty() && p.copyAway.isEmpty();
        const QString name = QFileInfo(p.path).fileName();
        QString line = QStringLiteral("%1: your copy put back is taken").arg(QDir::toNativeSeparators(p.path));
        const PutBackCodesNote note = takeCodesTaken(p.path);
        notes.push_back(note);
        if (!note.made.empty()) {
            QStringList made;
            for (const auto& [from, to] : note.made)
                made << QStringLiteral("%1 to %2").arg(from, to);
            line += QStringLiteral(", the code changes made since it was copied made in it (%1)")
                        .arg(made.join(QStringLiteral(", ")));
        }
        if (!p.added.isEmpty())
            line += QStringLiteral(", with what was entered since it was lost (%1)").arg(EntriesText(name, p.added));
        if (!p.lacking.isEmpty())
            line += QStringLiteral("; it lacks entries the copy of what was lost holds (%1), and stays lost till they are back")
                        .arg(EntriesText(name, p.lacking));
        if (!p.copyAway.isEmpty())
            line += QStringLiteral("; the copy of what was lost cannot be read now (%1 is not there), so it stays lost till "
                                   "its entries are known to be back")
                        .arg(QDir::toNativeSeparators(p.copyAway));
        if (!p.added.isEmpty() || !p.lacking.isEmpty() || !p.copyAway.isEmpty() || !note.made.empty())
            back << line;
    }
    if (!back.isEmpty())
        ShowListMessage(*app.prompter,
                        MakeListMessage(allBack ? QStringLiteral("A file lost outside the program is back:\n")
                                                : QStringLiteral("A copy of your own was put back in place of a file lost outside the program:\n"),
                                        back, QString(), ListLayout::Lines),
                        title, MsgButtons::Ok, MsgIcon::Information);
    // A copy under a code the list no longer holds, that no change made since could be told of
    // (a folder that kept none): its holdings show no price. A folder without a list has taken
    // nothing out of one.
    const bool listed = std::any_of(notes.begin(), notes.end(), [](const PutBackCodesNote& n) { return !n.unsure.isEmpty(); })
                        && !CodesListed(app.settings.DataPath).isEmpty();
    for (size_t i = 0; i < putBack.size() && listed; ++i)
        if (!notes[i].unsure.isEmpty()
            && QFileInfo(QFileInfo(putBack[i].path).absolutePath()).canonicalFilePath()
                   == QFileInfo(app.settings.DataPath.trimmed()).canonicalFilePath())
            TellCodesNotListed(
                app, QFileInfo(putBack[i].path).fileName(),
                [&unsure = notes[i].unsure](const QString& code) { return unsure.contains(code); }, QStringLiteral("put back"));
    if (told.empty())
        return;
    const RegisterData reg = ReadRegister(app.settings.DataPath);
    QStringList lines;
    for (const files::LostFile& l : told)
        lines << lossLine(app, l, reg);
    const bool one = told.size() == 1;
    const QString text =
        (one ? QStringLiteral("This file was lost outside the program (deleted or cut, by mistake or by a sync tool): the "
                              "program knew it holding entries, and did not remove or empty it itself:\n")
             : QStringLiteral("These files were lost outside the program (deleted or cut, by mistake or by a sync tool): the "
                              "program knew them holding entries, and did not remove or empty them itself:\n"));
    // Only a portfolio's own files, or the list of portfolios, hold those commands back.
    const bool heldBack = std::any_of(told.begin(), told.end(), [](const files::LostFile& l) {
        return DataFilePortfolio(l.name) > 0 || l.name.compare(PFHeadFile, Qt::CaseInsensitive) == 0;
    });
    const QString commands = heldBack ? QStringLiteral(", and Duplicate, Combine and the year-end clearance leave its "
                                                       "portfolio as it is. ")
                                      : QStringLiteral(". ");
    const QString after = QStringLiteral("\n\n")
        + (one ? QStringLiteral("Until its entries are back, every report, list and total marks what it leaves out of it")
               : QStringLiteral("Until the entries of each are back, every report, list and total marks what it leaves out"))
        + commands + WayBack.arg(QStringLiteral("them"), QStringLiteral("its"))
        + headingsNote(app, told)
        + (one ? QStringLiteral("\n\nKeep it marked lost till its entries are back? Yes keeps it so; No lets its entries go, "
                                "and the file is taken as it stands from now on.")
               : QStringLiteral("\n\nKeep them marked lost till their entries are back? Yes keeps them so; No lets their "
                                "entries go, and each file is taken as it stands from now on."));
    const MsgAnswer a = ShowListMessage(*app.prompter, MakeListMessage(text, lines, after, ListLayout::Lines), title,
                                        MsgButtons::YesNoEscapeKeeps, MsgIcon::Exclamation);
    // By folder: told, and, on the user's No, over.
    QHash<QString, QStringList> byFolder;
    for (const files::LostFile& l : told)
        byFolder[QFileInfo(l.path).absolutePath()] << l.name;
    for (auto it = byFolder.begin(); it != byFolder.end(); ++it)
        files::markTold(it.key(), *it);
    if (a == MsgAnswer::No)
        letGo(app, told);
}

StartLook::StartLook(App& app)
{
    {
        const files::FolderIndex dataFolder(app.settings.DataPath);  // read once for the look
        TellLosses(app, ProgramName);
    }
    ++startLooks;
}

StartLook::~StartLook() { --startLooks; }

void LookAsTheListLoads(App& app, const QString& title)
{
    if (startLooks == 0)
        TellLosses(app, title, true, 0, false);
}

ListMessage LossesStanding(const App& app)
{
    const std::vector<files::LostFile> lost = lossesOf(app, false);
    if (lost.empty())
        return {};
    const RegisterData reg = ReadRegister(app.settings.DataPath);
    QStringList lines;
    for (const files::LostFile& l : lost)
        lines << lossLine(app, l, reg);
    const bool one = lost.size() == 1;
    return MakeListMessage(one ? QStringLiteral("\n\nLost outside the program, its entries not back yet:\n")
                               : QStringLiteral("\n\nLost outside the program, their entries not back yet:\n"),
                           lines,
                           QStringLiteral("\n\nEvery report and list marks what %1 leaves out till then. ")
                                   .arg(one ? QStringLiteral("it") : QStringLiteral("each"))
                               + WayBack.arg(QStringLiteral("them"), QStringLiteral("its")),
                           ListLayout::Lines);
}

bool GoOnDespiteLosses(App& app, const QStringList& paths, const QString& lead, const QString& title, LossesLetGo& letGo)
{
    std::vector<files::LostFile> lost;
    for (files::LostFile& l : files::lossesAmong(paths))
        if (std::none_of(lost.begin(), lost.end(), [&l](const files::LostFile& o) { return o.path == l.path; }))
            lost.push_back(std::move(l));
    if (lost.empty())
        return true;
    if (!app.prompter)
        return false;
    const RegisterData reg = ReadRegister(app.settings.DataPath);
    QStringList lines;
    for (const files::LostFile& l : lost)
        lines << lossLine(app, l, reg);
    const bool one = lost.size() == 1;
    const QString text = lead
        + (one ? QStringLiteral("this file was lost outside the program, and its entries are not back:\n")
               : QStringLiteral("these files were lost outside the program, and their entries are not back:\n"));
    const QString after = QStringLiteral("\n\nNo file has been changed. ") + WayBack.arg(QStringLiteral("them"), QStringLiteral("its"))
        + QStringLiteral(" Then do this again.")
        + (one ? QStringLiteral("\n\nLet its entries go, and go on with the file as it stands? No keeps them lost, and changes "
                                "nothing.")
               : QStringLiteral("\n\nLet their entries go, and go on with the files as they stand? No keeps them lost, and "
                                "changes nothing."));
    // Told here, whichever the answer: the notice of losses, waiting for the event loop this
    // question runs, does not tell them again over it.
    QHash<QString, QStringList> byFolder;
    QStringList letGoPaths;
    for (const files::LostFile& l : lost) {
        byFolder[QFileInfo(l.path).absolutePath()] << l.name;
        letGoPaths << l.path;
    }
    for (auto it = byFolder.begin(); it != byFolder.end(); ++it)
        files::markTold(it.key(), *it);
    if (ShowListMessage(*app.prompter, MakeListMessage(text, lines, after, ListLayout::Lines), title,
                        MsgButtons::YesNoDefaultNo, MsgIcon::Exclamation)
        != MsgAnswer::Yes)
        return false;
    // Settled only with the command's own confirmation: till then the files are read as they stand.
    letGo.reading_.add(letGoPaths);
    letGo.lost_.insert(letGo.lost_.end(), lost.begin(), lost.end());
    return true;
}

bool GoOnDespiteLosses(App& app, const QStringList& paths, const QString& lead, const QString& title)
{
    LossesLetGo letGo(app);
    return GoOnDespiteLosses(app, paths, lead, title, letGo) && letGo.letGo();
}

void LossesLetGo::stageWith(files::StagedFiles& staged) const
{
    if (done_)
        return;
    for (const files::LostFile& l : lost_)
        staged.letLossGo(l.path);
}

std::vector<files::LostFile> LossesLetGo::among(const QStringList& paths) const
{
    std::vector<files::LostFile> out;
    if (done_)
        return out;
    for (const files::LostFile& l : lost_) {
        const QString lost = QFileInfo(l.path).absoluteFilePath();
        if (std::any_of(paths.begin(), paths.end(), [&lost](const QString& p) {
                return QFileInfo(p).absoluteFilePath().compare(lost, Qt::CaseInsensitive) == 0;
            }))
            out.push_back(l);
    }
    return out;
}

void LossesLetGo::stageWith(files::StagedFiles& staged, const QStringList& paths) const
{
    for (const files::LostFile& l : among(paths))
        staged.letLossGo(l.path);
}

bool LossesLetGo::letGo(const QStringList& paths)
{
    const std::vector<files::LostFile> these = among(paths);
    if (these.empty())
        return true;
    if (!vemo::letGo(app_, these))
        return false;
    // Gone: the whole let-go that may follow does not write them again.
    std::erase_if(lost_, [&these](const files::LostFile& l) {
        return std::any_of(these.begin(), these.end(), [&l](const files::LostFile& t) { return t.path == l.path; });
    });
    return true;
}

bool LossesLetGo::letGo()
{
    // Where the record could not be written, they stay lost.
    if (!done_)
        done_ = vemo::letGo(app_, lost_);
    return *done_;
}

namespace {
// The notice of a loss met, once the program is free: a loss a command meets is told once the
// command is done (the file layer waits for it); one met now waits for any box or modal window
// open (an entry's "SAVED", a notice of losses not yet answered, which would otherwise be told
// twice), and for a command begun meanwhile, so that it never stands in the middle of another's
// messages and takes the keyboard from them.
void tellOnceFree(App& app, QObject* context, const std::shared_ptr<bool>& pending, int ms)
{
    QTimer::singleShot(ms, context, [&app, context, pending] {
        if (files::AwayReads::gathering() || QGuiApplication::modalWindow() || tellingLosses > 0) {
            tellOnceFree(app, context, pending, 100);
            return;
        }
        *pending = false;
        TellLosses(app, ProgramName, false);
    });
}
} // namespace

LossRules::LossRules(App& app) : context_(std::make_unique<QObject>())
{
    // One notice is asked for at a time; it tells every loss not yet told.
    auto pending = std::make_shared<bool>(false);
    previousMet_ = files::setLossMet([&app, context = context_.get(), pending] {
        if (*pending || !app.prompter)
            return;
        *pending = true;
        tellOnceFree(app, context, pending, 0);
    });
    previousMerge_ = files::setSinceMerge([&app](const QString& name, const QByteArray& copy, const QByteArray& since) {
        // An entry typed again since a code change the copy has not taken is the copy's own.
        const CodeSwaps owed = OwedCodeSwaps(app.settings.DataPath, name);
        const std::optional<MergedEntries> merged = MergeEntries(name, copy, since, owed);
        return merged ? std::optional<QByteArray>(merged->bytes) : std::nullopt;
    });
    previousBackup_ = files::setBackupFolderOf([&app] { return backupFolder(app); });
    previousLacking_ = files::setLossLacking([&app](const QString& path, const QString& copy, const QByteArray& now,
                                                    bool putBack) {
        const std::optional<CopyOfLoss> c = copyOfLoss(app, path, copy);
        if (!c)
            return std::optional<QByteArray>();
        // The copy's entries under the codes changed since it was taken, as a restore brings them
        // back: an entry typed again under the new code is its own.
        const QByteArray held = CodeChangesSinceCopy(c->name, c->held, files::copyTakenAt(c->path, &c->held),
                                                     CodeChangesMadeIn(QFileInfo(path).absolutePath(), c->folder), c->owed)
                                    .bytes;
        // A file that is not whole entries of its kind holds none of the copy's for sure.
        const std::optional<QByteArray> lacking = EntriesLacking(c->name, held, now, c->copyOwes, c->owed);
        if (!lacking)
            return EntriesLacking(c->name, held, held) ? std::optional<QByteArray>(held) : lacking;
        // A heading renamed since the copy put back was taken stands only in the backup's copy:
        // not back till it is, though the copy holds the heading under its older name. One typed
        // again under a name of the user's is theirs, as a heading renamed in the program is.
        if (const DataFileKind* k = DataFileKindOf(c->name);
            putBack && lacking->isEmpty() && k && k->form == DataEntries::Settings)
            return std::optional<QByteArray>(HeadingsRenamed(held, now));
        return lacking;
    });
    previousCodes_ = files::setPutBackCodes([&app](const QString& path, const QString& copy, QByteArray put) {
        const QString name = QFileInfo(path).fileName();
        // A copy cut short (a sync stopped part-way) is taken for its whole records, whether or not
        // anything was entered since: the cut record's bytes are no entry, and every report reads
        // a file of whole records.
        if (const DataFileKind* k = DataFileKindOf(name); k && k->length > 0 && put.size() % k->length)
            put.chop(put.size() % k->length);
        if (!CodeChangeFile(name))
            return put;
        // Without the copy of what was lost nothing tells a change it is older than: each code it
        // holds may be one a change took since.
        const std::optional<CopyOfLoss> c = copyOfLoss(app, path, copy);
        const CodeChangesTaken taken = c ? CodeChangesTakenByCopy(name, put, c->held, c->copyOwes, c->owed,
                                                                  CodeChangesMade(QFileInfo(path).absolutePath()))
                                         : CodeChangesTaken{put, {}};
        // A code it still holds that the copy of what was lost did not, or that the code list
        // beside that copy held: one a change may have taken since, to be told if the list no
        // longer holds it.
        PutBackCodesNote note{taken.made, {}};
        const QSet<QString> copyHeld = c ? CodesHeld(name, c->held) : QSet<QString>(),
                            listedThen = c ? CodesListed(c->folder) : QSet<QString>();
        for (const QString& code : CodesHeld(name, taken.bytes))
            if (!copyHeld.contains(code) || listedThen.contains(code))
                note.unsure << code;
        if (!note.made.empty() || !note.unsure.isEmpty()) {
            PutBackCodesNotes& notes = codesTaken();
            const QMutexLocker lock(&notes.lock);
            notes.byPath[QDir::cleanPath(path)] = note;
        }
        return taken.bytes;
    });
}

LossRules::~LossRules()
{
    files::setBackupFolderOf(std::move(previousBackup_));
    files::setPutBackCodes(std::move(previousCodes_));
    files::setLossLacking(std::move(previousLacking_));
    files::setSinceMerge(std::move(previousMerge_));
    files::setLossMet(std::move(previousMet_));
}

} // namespace vemo
