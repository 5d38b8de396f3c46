#include "utilities/CodeChange.h"
#include "marketvalues/PriceLists.h"
#include "portfolio/AsxCodeList.h"
#include "portfolio/LostFiles.h"
#include "portfolio/PendingCodeChanges.h"
#include "portfolio/PortfolioFiles.h"
#include "portfolio/PortfolioRegister.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Sorts.h"
#include "portfolio/VersionCheck.h"
#include "core/FolderIndex.h"
#include "core/App.h"
#include "core/CommitJournal.h"
#include "core/Cp1252.h"
#include "core/FileHelpers.h"
#include "core/LeftEmpty.h"
#include "core/ListMessage.h"
#include "core/ShellServices.h"
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <type_traits>

namespace vemo {

namespace {

constexpr int CodeWidth = 6;
constexpr int FilesListed = 15;

FileError changeCodeList(const QString& dataPath, const QString& from, const QString& to,
                         files::StagedFiles& staged, QStringList& changedFiles)
{
    const QString path = dataFile(dataPath, AsxCodesFile);
    FileError there;
    if (!files::fileToRead(path, &there))
        return there;
    std::vector<AsxRecord> list;
    if (FileError e = ReadAsxCodeList(dataPath, list))
        return e;
    if (!ChangeListedCode(list, from, to))
        return {};
    const QString resolved = files::resolve(path);
    if (FileError e = staged.stage(resolved, EncodeRecords(list)))
        return e;
    changedFiles << resolved;
    return {};
}

// How the data folder's file `path` stands lost outside the program (files::lossOf): holding
// nothing, or what was entered since; nothing where it is no loss, or one behind a link that is
// away (told as away).
std::optional<files::LostFile> lostNow(const QString& path)
{
    std::optional<files::LostFile> l = files::lossOf(path);
    if (l && !l->holdsNothing && !l->writtenSince)
        l.reset();
    return l;
}

bool isControlOrBlank(QChar c) { return c.isSpace() || c.category() == QChar::Other_Control || c.unicode() < 0x20; }

} // namespace

QString CodeChangeExplanation()
{
    return QStringList{QStringLiteral("Use this procedure if the ASX code of a company"),
                       QStringLiteral("is changed to another code. "),
                       QString(),
                       QStringLiteral(" The system will change all references to"),
                       QStringLiteral("that code to the new code"),
                       QStringLiteral("1.  In all portfolios        "),
                       QStringLiteral("2.  ASX List                 "),
                       QStringLiteral(" 3.  Market Values Lists")}
        .join(QLatin1Char('\n'));
}

QString CodeEntryRefusal(const QString& code)
{
    if (code.size() > CodeWidth)
        return QStringLiteral("An ASX code has at most six characters: ") + code;
    for (QChar c : code)
        if (isControlOrBlank(c) || c == QLatin1Char(',') || c == QLatin1Char('"'))
            return QStringLiteral("An ASX code cannot hold blanks, commas, quotes or control characters: ") + code;
    if (!cp1252::canEncode(code))
        return QStringLiteral("An ASX code cannot hold characters the data files cannot store: ") + code;
    return {};
}

CodeEntryCheck CheckCodeEntries(const QString& oldText, const QString& newText)
{
    CodeEntryCheck c;
    c.oldCode = UpperCode(oldText.trimmed());
    c.newCode = UpperCode(newText.trimmed());
    auto refuse = [&](const QString& message, int focus) {
        c.message = message;
        c.focus = focus;
        return c;
    };
    if (c.oldCode.isEmpty())
        return refuse(QStringLiteral("OLD ASX code must be entered"), 1);
    if (c.newCode.isEmpty())
        return refuse(QStringLiteral("NEW ASX code must be entered"), 2);
    if (const QString r = CodeEntryRefusal(c.oldCode); !r.isEmpty())
        return refuse(r, 1);
    if (const QString r = CodeEntryRefusal(c.newCode); !r.isEmpty())
        return refuse(r, 2);
    if (c.oldCode == c.newCode)
        return refuse(QStringLiteral("Old and New codes cannot be the same"), 1);
    return c;
}

CodeChangeResult ChangeSecurityCode(const QString& dataPath, const QString& valuesPath,
                                    const QString& oldCode, const QString& newCode,
                                    const std::function<void(const QString&)>& phase, const LossesLetGo* letGo)
{
    CodeChangeResult result;
    const QString from = UpperCode(oldCode.trimmed());
    const QString to = UpperCode(newCode.trimmed());
    auto tell = [&](const char* name) {
        if (phase)
            phase(QString::fromLatin1(name));
    };
    // The change keeps the record of what is still to be made itself: its reads make nothing first.
    const files::OwedChangesAside owedHere;
    // The data folder is read at most once, however many portfolios' files are changed.
    files::FolderIndex dataFolder(dataPath);
    // Nothing is written from a read that took a file behind a link into a folder that is away
    // for one without the code: such a file is kept in the record of changes still to be made.
    files::AwayReads reads(files::AwayReads::RefuseWrites);
    files::StagedFiles staged(dataPath);
    staged.describe(QStringLiteral("the change of the code %1 to %2").arg(from, to));
    QStringList changed;
    auto fail = [&](const FileError& e) {
        result.error = e;
        return result;
    };

    // A code list lost outside the program would come back under the old code, and its record
    // cannot be kept with the portfolios' files: the change waits for it (MakeChanges asks first
    // whether its entries may go).
    {
        const QString list = dataFile(dataPath, AsxCodesFile);
        if (const std::optional<files::LostFile> lost = lostNow(files::resolve(list));
            lost && !files::LettingGo::holds(lost->path))
            return fail(FileError(FileErr::LeftOut,
                                  QStringLiteral("%1, the code list, was lost outside the program (%2), and its entries are "
                                                 "not back. The code is not changed: the list, once back, would keep the "
                                                 "old code.\nBring it back with Restore Data From Backup (Restore Selected "
                                                 "File), then make the change.")
                                      .arg(QDir::toNativeSeparators(lost->path),
                                           lost->writtenSince ? QStringLiteral("it holds ") + LossHoldsSince
                                           : QFileInfo::exists(lost->path) ? QStringLiteral("empty now")
                                                                           : QStringLiteral("not there now")),
                                  list));
    }

    tell("Changing Portfolios");
    // A file an earlier change could not read gets that change first, as it would have then.
    std::vector<PendingCodeChange> pending, still;
    if (FileError e = ReadPendingCodeChanges(dataPath, pending))
        return fail(e);
    QStringList visited;  // the files looked at, by their name in capitals
    std::vector<PendingCodeChange> newlyLeft;
    std::vector<PFHeadRecord> reg;
    if (FileError e = RecordFile<PFHeadRecord>(dataFile(dataPath, PFHeadFile)).readAll(reg))
        return fail(e);
    // A portfolio the list does not name is not visited, whatever files it has, but for its files
    // lost outside the program (with the list, or with the whole folder): each owes the change.
    QStringList lostHere;
    for (const files::LostFile& l : files::lossesIn(dataPath))
        if (l.holdsNothing || l.writtenSince)  // as lostNow takes them
            lostHere << l.name.toUpper();
    for (int n = 1; n <= MaxPortfolios; ++n) {
        const bool named = n <= int(reg.size()) && !reg[size_t(n - 1)].PortName.isBlank();
        const PortfolioFileNames f = PortfolioFiles(n, false);
        PortfolioLeftOut left{n, named ? reg[size_t(n - 1)].PortName.trimmed() : QString(), {}};
        QStringList names{f.eqy, f.div, f.opt};
        for (qsizetype k = 0; k < names.size(); ++k) {
            const QString name = names[k];
            if (!named && !lostHere.contains(name.toUpper()))
                continue;
            visited << name.toUpper();
            std::vector<CodeSwap> swaps;
            bool madeAnew = false;  // a file made anew stands in the place of the one they are owed to
            bool earlier = false;   // the record keeps earlier changes for it
            for (const PendingCodeChange& p : pending)
                if (p.file.compare(name, Qt::CaseInsensitive) == 0) {
                    earlier = true;
                    if (!p.held)  // a file a restore set aside holds it already
                        swaps.push_back(p.codes);
                    madeAnew = madeAnew || p.madeAnew;
                }
            swaps.push_back({from, to});
            // Lost outside the program, it owes the change till the entries it lacks are back,
            // whatever stands in its place; what was entered into it since takes it now. A share
            // file that an earlier version's file stands beside is no loss: the selection makes it
            // from that.
            const bool converted = name == f.eqy && [&] {
                const QFileInfo eqt(files::resolve(dataFile(dataPath, EqtFileFor(f.eqy))));
                return eqt.isSymLink() || eqt.size() > 0;  // behind a link, whether away or not
            }();
            const std::optional<files::LostFile> loss = converted ? std::nullopt : lostNow(dataFile(dataPath, name));
            if (loss && loss->holdsNothing) {
                newlyLeft.push_back({name, {from, to}, madeAnew});
                result.lost.push_back({dataFile(dataPath, name), !QFileInfo::exists(loss->path), *loss});
                continue;
            }
            // A file behind a link into a folder that is away keeps what it holds till the
            // program finds it again and makes the change there; every other file is changed.
            files::AwayReads one;
            std::optional<QByteArray> bytes;
            QString resolved;
            // The file made anew, or what was entered into a lost one since, takes this change alone;
            // what it stands in the place of owes it too.
            const FileError e = PlanCodeChanges(dataFile(dataPath, name),
                                                madeAnew || loss ? std::vector<CodeSwap>{{from, to}} : swaps, bytes,
                                                &resolved);
            if (std::vector<files::LinkAway> away = one.take(); !away.empty()) {
                left.files.push_back(away.front());
                newlyLeft.push_back({name, {from, to}, madeAnew});
                continue;
            }
            if (loss && !e) {
                if (bytes) {
                    if (FileError s = staged.stage(resolved, *bytes))
                        return fail(s);
                    changed << resolved;
                }
                newlyLeft.push_back({name, {from, to}, madeAnew});
                result.lost.push_back({dataFile(dataPath, name), false, *loss});
                continue;
            }
            if (madeAnew && !e && !resolved.isEmpty()) {
                newlyLeft.push_back({name, {from, to}, true});
                result.madeAnew << dataFile(dataPath, name);
            }
            if (e) {
                // A file that owes an earlier change and cannot be read now keeps owing it, this
                // one after it; it holds back no other file.
                if (!earlier)
                    return fail(e);
                newlyLeft.push_back({name, {from, to}, madeAnew});
                result.unread.push_back(FileError(e.number, e.description, dataFile(dataPath, name)));
                continue;
            }
            // A share file without a record is made at the selection from an earlier version's
            // file, where there is one: that file takes the change, so the holdings it brings
            // come under the new code.
            if (name == f.eqy && (resolved.isEmpty() || files::size(resolved) < 1))
                names << EqtFileFor(f.eqy);
            // A file an earlier change is still to be made in that is not there now (the user's
            // link to it taken away) owes this one too, once a file stands at its name again.
            if (resolved.isEmpty() && earlier) {
                newlyLeft.push_back({name, {from, to}, madeAnew});
                result.missing << dataFile(dataPath, name);
                continue;
            }
            if (!bytes)
                continue;
            if (FileError s = staged.stage(resolved, *bytes)) {
                // A file that owes an earlier change and cannot take it now (its folder back
                // read-only) keeps owing it, this one after it; it holds back no other file.
                if (!earlier || madeAnew)
                    return fail(s);
                newlyLeft.push_back({name, {from, to}});
                result.unwritten.push_back(FileError(s.number, s.description, dataFile(dataPath, name)));
                continue;
            }
            changed << resolved;
        }
        if (!left.files.empty())
            result.leftOut.push_back(std::move(left));
    }
    // The record keeps what is still to be made: the earlier changes of the files not made now,
    // then this change in the files left out.
    for (const PendingCodeChange& p : pending)
        if (!visited.contains(p.file.toUpper())
            || std::any_of(newlyLeft.begin(), newlyLeft.end(),
                           [&p](const PendingCodeChange& l) { return l.file.compare(p.file, Qt::CaseInsensitive) == 0; }))
            still.push_back(p);
    still.insert(still.end(), newlyLeft.begin(), newlyLeft.end());
    for (const PendingCodeChange& p : pending)
        if (!visited.contains(p.file.toUpper()))
            if (const QString path = dataFile(dataPath, p.file); !result.stillOwed.contains(path, Qt::CaseInsensitive))
                result.stillOwed << path;
    if (FileError e = StagePendingCodeChanges(dataPath, still, staged))
        return fail(e);

    tell("Changing ASX List");
    if (FileError e = changeCodeList(dataPath, from, to, staged, changed))
        return fail(e);

    tell("Changing Market Value Lists");
    std::vector<PriceListChange> lists;
    if (FileError e = PlanCodeChangeInMarketValueLists(valuesPath, from, to, lists))
        return fail(e);
    for (const PriceListChange& l : lists) {
        if (FileError e = staged.stage(l.path, l.content))
            return fail(e);
        changed << l.path;
    }
    // An empty price list (a download just begun) took nothing: named, so that the change is made
    // again once it holds its lines.
    {
        FileError listed;
        for (const MarketValueListEntry& l : EnumerateMarketValueLists(valuesPath, &listed))
            if (const QString p = dataFile(files::resolve(valuesPath), l.fileName); QFileInfo(p).size() == 0)
                result.emptyLists << p;
    }

    // Kept with the change, so that a copy older than it can be known later; a code no file held
    // changes nothing.
    if (!changed.isEmpty() || !newlyLeft.empty())
        if (FileError e = StageCodeChangeMade(dataPath, {from, to}, staged))
            return fail(e);
    if (letGo)
        letGo->stageWith(staged);
    if (FileError e = staged.commit())
        return fail(e);
    result.changedFiles = changed;
    return result;
}

QString CodeChangeNotSorted(const QStringList& unsorted, bool changed)
{
    const bool one = unsorted.size() == 1;
    return (changed ? QStringLiteral("The code has been changed") : QStringLiteral("The files have been checked"))
        + QStringLiteral(", but the sort of the selected portfolio's ")
        + (one ? QStringLiteral("file ") : QStringLiteral("files ")) + unsorted.join(QStringLiteral(", "))
        + QStringLiteral(" failed (told before). Sort Transactions sorts ") + (one ? QStringLiteral("it") : QStringLiteral("them"))
        + QStringLiteral(" once that is mended.");
}

bool MakeChanges(App& app, const QString& oldCode, const QString& newCode,
                 const std::function<void(const QString&)>& phase)
{
    // What is still to be made is made first where it can be, and a damaged record of it is set
    // right, each told, so that nothing of it stands in this change's way.
    MakePendingCodeChanges(app, false);
    // A code list lost outside the program would come back under the old code, and a portfolio
    // list so lost names no portfolio whose files the change would visit: the change waits for
    // each, unless the user lets its entries go, which they go only with the change.
    LossesLetGo letGo(app);
    if (!GoOnDespiteLosses(app, {dataFile(app.settings.DataPath, AsxCodesFile)},
                           QStringLiteral("The code was not changed, as the list would keep the old code once back: "),
                           CodeChangedTitle, letGo)
        || !GoOnDespiteLosses(app, {dataFile(app.settings.DataPath, PFHeadFile)},
                              QStringLiteral("The code was not changed, as the files of the portfolios the list names "
                                             "would keep the old code: "),
                              CodeChangedTitle, letGo)) {
        if (app.shell)
            app.shell->enableMainMenus();
        return false;
    }
    const CodeChangeResult r = [&] {
        BusyPointer busy(app.shell);
        return ChangeSecurityCode(app.settings.DataPath, app.settings.ValuesPath, oldCode, newCode, phase, &letGo);
    }();
    if (r.error) {
        ShowNothingChanged(*app.prompter, r.error);
        if (app.shell)
            app.shell->enableMainMenus();
        return false;
    }
    letGo.letGo();

    // The selected portfolio's files are sorted as after every change; those just rewritten
    // are sorted already. A sort that failed has told why; the change is then not told done.
    using Sort = FileError (*)(App&);
    const std::pair<QString, Sort> sorts[] = {{app.pf.EqyFile, &SortEquities}, {app.pf.DivFile, &SortDividends},
                                              {app.pf.OptFile, &SortOptions}, {app.pf.DepFile, &SortDeposits},
                                              {app.pf.ProFile, &SortProperty}};
    QStringList unsorted;
    // Nor are those of a portfolio with a file still to be changed: its sort could not read it.
    auto ofSelected = [&app](const std::vector<FileError>& kept) {
        return std::any_of(kept.begin(), kept.end(), [&app](const FileError& u) {
            return PortfolioOfFile(QFileInfo(u.path).fileName()) == app.pf.number();
        });
    };
    auto named = [&app](const QString& path) { return PortfolioOfFile(QFileInfo(path).fileName()) == app.pf.number(); };
    const bool left = std::any_of(r.leftOut.begin(), r.leftOut.end(),
                                  [&app](const PortfolioLeftOut& p) { return p.number == app.pf.number(); })
                      || ofSelected(r.unwritten) || ofSelected(r.unread)
                      || std::any_of(r.lost.begin(), r.lost.end(),
                                     [&named](const CodeChangeResult::LostFile& l) { return l.missing && named(l.path); });
    for (const auto& [name, sort] : sorts) {
        if (name.trimmed().isEmpty() || left)
            continue;
        if (!r.changedFiles.contains(files::resolve(dataFile(app.settings.DataPath, name.trimmed()))) && sort(app))
            unsorted << name.trimmed();
    }

    // Done only where every file was changed; one still to be changed is named.
    const bool changed = !r.changedFiles.isEmpty();
    ListMessage head{unsorted.isEmpty() ? CodeChangeDone : CodeChangeNotSorted(unsorted, changed), {}};
    const bool allThere = r.leftOut.empty() && r.missing.isEmpty() && r.unwritten.empty() && r.unread.empty()
                          && r.lost.empty() && r.madeAnew.isEmpty() && r.emptyLists.isEmpty() && r.stillOwed.isEmpty();
    auto noteTold = [&app](const QString& path) {
        if (const QString name = QFileInfo(path).fileName().toUpper(); !app.codeChangesTold.contains(name))
            app.codeChangesTold << name;
    };
    if (!allThere) {
        if (unsorted.isEmpty())
            head.text = changed ? QStringLiteral("The code has been changed, but not yet in every file.")
                                : QStringLiteral("The files have been checked, but not yet every file.");
        std::vector<files::LinkAway> away;
        for (const PortfolioLeftOut& p : r.leftOut) {
            away.insert(away.end(), p.files.begin(), p.files.end());
            for (const files::LinkAway& l : p.files)
                if (const QString name = QFileInfo(l.link).fileName().toUpper(); !app.codeChangesTold.contains(name))
                    app.codeChangesTold << name;
        }
        if (!away.empty()) {
            head.text += QLatin1Char('\n');
            head = JoinListMessages(head, CodeChangeStillToBeMade(QString(), away));
        }
        if (!r.missing.isEmpty()) {
            QStringList shown;
            for (const QString& m : r.missing) {
                shown << QDir::toNativeSeparators(m);
                if (const QString name = QFileInfo(m).fileName().toUpper(); !app.codeChangesTold.contains(name))
                    app.codeChangesTold << name;
            }
            const bool one = shown.size() == 1;
            head = JoinListMessages(
                head, MakeListMessage(QStringLiteral("\n"), shown,
                                      (one ? QStringLiteral(" is not there now (neither the file nor a link to it), and an "
                                                            "earlier change is still to be made in it: the program makes that ")
                                           : QStringLiteral(" are not there now (neither the files nor links to them), and "
                                                            "earlier changes are still to be made in them: the program makes "
                                                            "those "))
                                          + QStringLiteral("and this one once the file is back, at the first start, "
                                                           "selection or command that finds it.")));
        }
        for (const bool written : {false, true})
            for (const FileError& u : written ? r.unwritten : r.unread) {
                if (const QString name = QFileInfo(u.path).fileName().toUpper(); !app.codeChangesTold.contains(name))
                    app.codeChangesTold << name;
                head.text += (written ? QStringLiteral("\n%1 cannot be written now (%2), and an earlier change is still to "
                                                       "be made in it: the program makes that and this one once it can be "
                                                       "written (its folder made writable), at the first start, selection or "
                                                       "command that finds it so.")
                                      : QStringLiteral("\n%1 cannot be read now (%2), and an earlier change is still to be "
                                                       "made in it: the program makes that and this one at the first start, "
                                                       "selection or command that can read it."))
                                 .arg(QDir::toNativeSeparators(u.path), u.description);
            }
        // Each lost file with where the entries it lacks are, and that the change waits for them.
        if (!r.lost.empty()) {
            QStringList shown;
            for (const CodeChangeResult::LostFile& l : r.lost) {
                const bool changedNow = r.changedFiles.contains(files::resolve(l.path));
                const QString now = l.loss.writtenSince ? QStringLiteral("holds ") + LossHoldsSince
                                                              + (changedNow ? QStringLiteral(" (changed now)") : QString())
                                    : l.missing         ? QStringLiteral("is not there now")
                                                        : QStringLiteral("is empty now (0 bytes)");
                shown << QStringLiteral("%1 %2; %3").arg(QDir::toNativeSeparators(l.path), now, LossCopyHolds(app, l.loss));
                noteTold(l.path);
            }
            const bool one = shown.size() == 1;
            head = JoinListMessages(
                head,
                MakeListMessage(one ? QStringLiteral("\nLost outside the program, its entries not back:\n")
                                    : QStringLiteral("\nLost outside the program, their entries not back:\n"),
                                shown,
                                (one ? QStringLiteral("\nThe change is still to be made in the entries it lacks: the program "
                                                      "makes it once they are back")
                                     : QStringLiteral("\nThe change is still to be made in the entries they lack: the "
                                                      "program makes it in each once they are back"))
                                    + QStringLiteral(" (Restore Data From Backup, Restore Selected File of the copy named, "
                                                     "or your own copy put back), at the first start, selection or command "
                                                     "that finds them; what is entered meanwhile does not settle it."),
                                ListLayout::Lines));
        }
        if (!r.stillOwed.isEmpty()) {
            QStringList shown;
            for (const QString& m : r.stillOwed)
                shown << QDir::toNativeSeparators(m);
            const bool one = shown.size() == 1;
            head = JoinListMessages(
                head, MakeListMessage(QStringLiteral("\n"), shown,
                                      one ? QStringLiteral(" still owes an earlier code change, kept for it: its portfolio has "
                                                           "no name in the portfolio list now, so this change did not look at "
                                                           "it.")
                                          : QStringLiteral(" still owe earlier code changes, kept for them: their portfolios "
                                                           "have no name in the portfolio list now, so this change did not "
                                                           "look at them.")));
        }
        if (!r.madeAnew.isEmpty()) {
            QStringList shown;
            for (const QString& m : r.madeAnew) {
                shown << QDir::toNativeSeparators(m);
                noteTold(m);
            }
            const bool one = shown.size() == 1;
            head = JoinListMessages(
                head, MakeListMessage(QStringLiteral("\n"), shown,
                                      one ? QStringLiteral(" stands in the place of the file an earlier change is still to be "
                                                           "made in (away): the program makes that change and this "
                                                           "one in that file once it is back, at the first start, selection or "
                                                           "command that finds it.")
                                          : QStringLiteral(" stand in the places of the files earlier changes are still to be "
                                                           "made in (away): the program makes those changes and this "
                                                           "one in each of those files once it is back, at the first start, "
                                                           "selection or command that finds it.")));
        }
        if (!r.emptyLists.isEmpty()) {
            QStringList shown;
            for (const QString& m : r.emptyLists)
                shown << QDir::toNativeSeparators(m);
            const bool one = shown.size() == 1;
            head = JoinListMessages(
                head, MakeListMessage(QStringLiteral("\n"), shown,
                                      one ? QStringLiteral(" is empty now (0 bytes): nothing in it took the change. If it is "
                                                           "to hold prices (a download just begun), make this change again "
                                                           "once it does.")
                                          : QStringLiteral(" are empty now (0 bytes): nothing in them took the change. If they "
                                                           "are to hold prices (downloads just begun), make this change again "
                                                           "once they do.")));
        }
    }
    const MsgIcon icon = unsorted.isEmpty() && allThere ? MsgIcon::None : MsgIcon::Exclamation;
    if (!changed) {
        head.text += (allThere ? QStringLiteral("\n\nNo file held the code ")
                                        : QStringLiteral("\n\nNo other file held the code "))
            + UpperCode(oldCode.trimmed());
        ShowListMessage(*app.prompter, JoinListMessages(head, LinksReplacedByCommand()), CodeChangedTitle, MsgButtons::Ok, icon);
    } else {
        QStringList names;
        for (const QString& f : std::as_const(r.changedFiles))
            names << QFileInfo(f).fileName();
        ShowListMessage(*app.prompter,
                        JoinListMessages(JoinListMessages(head, MakeListMessage(QStringLiteral("\n\nFiles changed:\n"), names,
                                                                                QString(), ListLayout::Lines, FilesListed)),
                                         LinksReplacedByCommand()),
                        CodeChangedTitle, MsgButtons::Ok, icon);
    }
    if (app.shell)
        app.shell->enableMainMenus();
    return true;
}

} // namespace vemo
