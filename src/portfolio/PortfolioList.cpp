#include "portfolio/PortfolioList.h"
#include "portfolio/LostFiles.h"
#include "portfolio/PendingCodeChanges.h"
#include "portfolio/DivHeadings.h"
#include "portfolio/RecordFile.h"
#include "portfolio/VersionCheck.h"
#include "core/FolderIndex.h"
#include "core/App.h"
#include "core/CommitJournal.h"
#include "core/FileHelpers.h"
#include "core/Ini.h"
#include "core/LinksAwayQuestion.h"
#include "core/ListMessage.h"
#include "core/MainCaption.h"
#include "core/SettingsUnread.h"
#include "core/LeftEmpty.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <optional>
#include <utility>

namespace vemo {

namespace {

const QString ListTitle = QStringLiteral("Portfolio List");
const QString SaveChangesQuestion = QStringLiteral("Portfolio List has changed \n Save changes? ");

// A named portfolio's equity and dividend files, made empty where they are missing (`as` says
// whether by the program's own making); failures are ignored.
void makeDataFiles(const QString& dataPath, int n, files::WrittenAs as = files::WrittenAs::Own)
{
    RawRecordFile(dataFile(dataPath, portfolioFileName(n, QStringLiteral("EQY"))), EqyRecord::Length).ensureExists(as);
    RawRecordFile(dataFile(dataPath, portfolioFileName(n, QStringLiteral("DIV"))), DivRecord::Length).ensureExists(as);
}

// What could not be read of the portfolio's own settings, named.
QString UnreadWhat(const FileError& err, const QString& dataPath)
{
    return QFileInfo(err.path).fileName().compare(QFileInfo(JuvIniFile(dataPath)).fileName(), Qt::CaseInsensitive) == 0
        ? SettingsUnreadText(err)
        : UnreadText(QStringLiteral("The portfolio register"), err);
}

} // namespace

bool MakePortfolioCurrent(App& app, int n, const QString& name, std::int16_t stopPct)
{
    const QString dp = app.settings.DataPath;
    // What the portfolio's own settings hold is read before anything of it is taken: a register
    // or a JUV.ini that cannot be read is told, and the portfolio selected before stays.
    FileError err;
    // The register may have a newer stop percentage than the caller read (the stop-loss window
    // writes it while the list is hidden).
    const std::optional<std::int16_t> stop = ReadStopPct(dp, n, &err);
    std::array<ExtDivHead, 7> heads = app.pf.ExtDivHeads;
    int extended = 0;
    // A copy of the user's own put back in a lost JUV.ini's place takes what was set since before
    // its headings are read.
    (void)files::lossOf(files::resolve(JuvIniFile(dp)));
    if (!err)
        err = ReadDivHeadings(dp, n, heads, extended);
    if (err) {
        if (app.prompter)
            app.prompter->message(UnreadWhat(err, dp) + QStringLiteral(": portfolio %1 is not selected.").arg(n),
                                  QStringLiteral("Select Portfolio"), MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    const PortfolioFileNames f = PortfolioFiles(n, app.settings.LimitBanks);
    CurrentPortfolio& pf = app.pf;
    pf.PFNum = NumText(n);
    pf.PFName = name;
    pf.EqyFile = f.eqy;
    pf.DivFile = f.div;
    pf.ProFile = f.pro;
    pf.DepFile = f.dep;
    pf.OptFile = f.opt;
    pf.PFAdjFile = f.adj;
    pf.HINFile = dataFile(dp, QStringLiteral("HIN%1.dat").arg(n));
    pf.StopLossPct = stop.value_or(stopPct);
    pf.ExtDivHeads = heads;
    pf.ExtDivOn = extended;
    // A file of it (or of the lists every portfolio reads) lost outside the program is told before
    // anything reads it.
    {
        const files::FolderIndex dataFolder(dp);  // read once for the look
        TellLosses(app, QStringLiteral("Select Portfolio"), true, n);
    }

    if (app.shell)
        app.shell->setPortfolioCaption(MainCaption(dp, CaptionFor::Selected), pf.PFName);
    WriteJuvIni(dp, QStringLiteral("Portfolio"), QStringLiteral("LastPF"), QString::number(n));

    // A code change an earlier command could not make in a file is made before anything reads it;
    // the one still to be made in this portfolio's files is told.
    MakePendingCodeChanges(app, true, n);
    EquityCheck(app);
    CheckVer7(app);
    if (app.shell) {
        app.shell->setBusy(false);
        // Files of an earlier version whose deposit postings the bank rules now read the other
        // way are told now, before any report reads them.
        app.shell->runProcedure(Win::CheckEarlierDeposits);
    }
    return true;
}

PortfolioList::PortfolioList(App& app) : app_(app) {}

QString PortfolioList::name(int row) const
{
    return row >= 1 && row <= MaxPortfolios ? data_.names[size_t(row)] : QString();
}

void PortfolioList::markFiles()
{
    eqy_.fill(false);
    div_.fill(false);
    files::FolderIndex dataFolder(app_.settings.DataPath);  // read once for both kinds
    for (int n : PortfoliosWithFile(app_.settings.DataPath, QStringLiteral("EQY"), MaxPortfolios))
        eqy_[size_t(n)] = true;
    for (int n : PortfoliosWithFile(app_.settings.DataPath, QStringLiteral("DIV"), MaxPortfolios))
        div_[size_t(n)] = true;
}

void PortfolioList::load()
{
    app_.pf.PFSelected = true;
    changed_ = false;
    loadFailed_ = false;
    // The data folder is read once for the list's marks and the look for files lost.
    const files::FolderIndex dataFolder(app_.settings.DataPath);

    data_ = ReadRegister(app_.settings.DataPath);
    if (data_.error) {
        loadFailed_ = true;
        ShowFileError(*app_.prompter, data_.error);
    } else if (data_.damaged) {
        app_.prompter->message(
            QStringLiteral("The portfolio register %1 is damaged: its length is not a whole number "
                           "of records.\nThe list shows what could be read; it will not be saved "
                           "over the register.")
                .arg(files::resolve(dataFile(app_.settings.DataPath, PFHeadFile))),
            ListTitle, MsgButtons::Ok, MsgIcon::Exclamation);
    }
    markFiles();
    // A file of any portfolio, or the list itself, lost outside the program since the start's look
    // is found, and told at the SELECT, after the user's choice: told as the list opens, its
    // notice would take the keys typed for the list.
    if (!data_.error)
        LookAsTheListLoads(app_, ListTitle);

    // Preselection: the last portfolio selected; without one the first named portfolio, or
    // row 1 of an empty list (an arbitrary row 9 would look like a choice made before).
    FileError unread;
    const QString last = ReadJuvIni(app_.settings.DataPath, QStringLiteral("Portfolio"), QStringLiteral("LastPF"), &unread);
    if (unread)
        TellSettingsUnread(app_, unread, QStringLiteral(": the portfolio selected last is not known, and it may not be the one highlighted."),
                           ListTitle);
    int first = 1;
    for (int n = MaxPortfolios; n >= 1; --n)
        if (!data_.names[size_t(n)].trimmed().isEmpty())
            first = n;
    row_ = IniInt(last, first, 1, MaxPortfolios);
    app_.hand.CurRow = row_;
}

void PortfolioList::highlight(int row)
{
    if (row >= 1 && row <= MaxPortfolios)
        row_ = row;
}

PortfolioFileNames PortfolioList::rowFiles() const
{
    return PortfolioFiles(row_, app_.settings.LimitBanks);
}

std::int16_t PortfolioList::rowStopPct() const
{
    return data_.stopPcts[size_t(row_)];
}

bool PortfolioList::select()
{
    const int n = row_;
    const QString nm = name(n);
    if (nm.isEmpty()) {
        app_.prompter->message(QStringLiteral("Portfolio must have a name to be selected "),
                               QStringLiteral("Select Portfolio"));
        return false;
    }
    // A file of the program's folders behind a link into a folder that is away is named before
    // the portfolio's files are read, never read as empty in silence.
    if (AskAboutLinksAway(app_, false, QStringLiteral("Select Portfolio"), n) == AwayAnswer::Cancel)
        return false;
    if (!MakePortfolioCurrent(app_, n, nm, data_.stopPcts[size_t(n)]))
        return false;

    if (changed_ && askSaveChanges())
        save();

    app_.pf.PFSelected = true;
    if (app_.hand.ModeCode == 6 || app_.hand.ModeCode == 5) {
        app_.hand.ModeCode = 0;
        if (app_.shell)
            app_.shell->openWindow(Win::Combine);
    }
    return true;
}

void PortfolioList::nameEdited(int row, const QString& text)
{
    if (row < 1 || row > MaxPortfolios)
        return;
    const QString dp = app_.settings.DataPath;
    // The register field holds 39 characters; the list shows what will be stored.
    const QString typed = text.trimmed().left(39).trimmed();
    // An edit that leaves an unnamed row unnamed removed nothing: no question about deleting
    // files (Enter on such a row would otherwise answer Yes to it).
    const bool named = !data_.names[size_t(row)].trimmed().isEmpty();
    if (typed.isEmpty() && !named)
        return;
    data_.names[size_t(row)] = typed;
    row_ = row;
    changed_ = true;

    if (!typed.isEmpty()) {
        {
            // A portfolio named in a free number starts with its files empty by the program's
            // own doing; a portfolio renamed whose files are missing has lost them, and so has one
            // named again in a list that was lost or cut itself: its number is no free one.
            files::WrittenAs as = files::WrittenAs::Own;
            if (!named && !files::lossOf(files::resolve(dataFile(dp, PFHeadFile))))
                as = files::WrittenAs::Made;
            else
                TellLosses(app_, ListTitle, true, 0, true, false);
            makeDataFiles(dp, row, as);
        }
        // A file that stands but cannot be looked at (or a folder in its place) is marked, as the
        // list marks it at the load, and named: it is no portfolio without that file.
        FileError told;
        for (auto [has, kind] : {std::pair{&eqy_, QStringLiteral("EQY")}, std::pair{&div_, QStringLiteral("DIV")}}) {
            FileError e;
            (*has)[size_t(row)] = files::fileToRead(dataFile(dp, portfolioFileName(row, kind)), &e) || e;
            if (e && !told)
                told = e;
        }
        if (told)
            ShowFileError(*app_.prompter, told);
    } else {
        const QString title = QStringLiteral("Delete data files");
        const bool limit = app_.settings.LimitBanks;
        const PortfolioFileNames f = PortfolioFiles(row, limit);
        // The files go only with the list saved without the portfolio's name: a list that may
        // not be saved would name the portfolio again at the next start, with no files behind it.
        if (readOnly())
            refuseSave(QStringLiteral("The data files of portfolio %1 are not deleted.\n").arg(row));
        const bool first = !readOnly() && app_.prompter->askToDiscard(
            QStringLiteral("You have removed the Portfolio Name.\nDo you want to DELETE the data "
                           "files for this portfolio ?\n\nWARNING - Selecting YES will erase this "
                           "portfolio's data files"),
            title);
        QStringList paths;
        for (const QString& nm : {f.eqy, f.div, f.pro, f.dep, f.opt})
            paths << dataFile(dp, nm);
        if (!limit)
            paths << dataFile(dp, f.bank);
        paths << dataFile(dp, f.adj);
        const int always = int(paths.size());
        // The data folder is read at most once for all of them.
        std::optional<files::FolderIndex> dataFolder;
        if (first) {
            dataFolder.emplace(dp);
            // The portfolio's ledgers and its holder numbers, where it has them, any name of its
            // files in another letter case and a link to nothing in a file's place: none stays
            // to count as the next portfolio's of this number, and each is named.
            QStringList named;
            for (const QString& p : std::as_const(paths))
                named << files::resolve(p);
            for (const QString& p : PortfolioNamesTaken(dp, row, !limit))
                if (!named.contains(p, Qt::CaseSensitive))
                    paths << p;
        }
        // The paths always named are shown, shortened in the middle when long; any more are
        // counted; every one is whole in the detail.
        QStringList shown;
        for (const QString& p : std::as_const(paths))
            shown << QDir::toNativeSeparators(p);
        if (first
            && ShowListMessage(*app_.prompter,
                               MakeListMessage(QStringLiteral("Delete \n"), shown, QString(), ListLayout::Lines, always),
                               title, MsgButtons::YesNoDefaultNo, MsgIcon::Question)
                == MsgAnswer::Yes) {
            // A damaged record of the code changes still to be made is set right first, and told:
            // what it could not read stands in no deletion's way.
            if (PendingCodeChangesRecord owed; !ReadPendingCodeChangesRecord(dp, owed) && !owed.damaged.isEmpty())
                MakePendingCodeChanges(app_, false);
            // Only this portfolio's own files (a shared bank list and its ledgers stay), all
            // together: a stop or a failure part-way would leave a portfolio of some of its files.
            // Each name goes, a link too, never what it names; but nothing is written from a read
            // (of the ledgers the turning below reads) that left out a file behind a link into a
            // folder that is away.
            files::AwayReads reads(files::AwayReads::RefuseWrites);
            files::StagedFiles staged(dp);
            staged.describe(QStringLiteral("the deletion of the data files of portfolio %1").arg(row));
            FileError err;
            // Where one bank list serves every portfolio its ledgers stay: the postings an
            // earlier version made of this portfolio's deposit entries, not yet turned, are
            // turned in the same change, so that none outlives its entry. Cancel there deletes
            // nothing. A link in the deposits file's place goes alone: the entries are those of
            // the file it names, which stays.
            bool cancelled = false;
            if (limit && app_.shell && OrdinaryFileAt(dataFile(dp, f.dep))) {
                app_.hand.RemovedDeposits = {};
                app_.hand.RemovedDeposits.portfolio = row;
                app_.hand.RemovedDeposits.staged = &staged;
                app_.shell->runProcedure(Win::TurnRemovedDeposits);
                cancelled = app_.hand.RemovedDeposits.cancelled;
                err = app_.hand.RemovedDeposits.error;
                app_.hand.RemovedDeposits = {};
            }
            for (const QString& p : std::as_const(paths))
                if (cancelled || err || (err = staged.stageRemoval(p)))
                    break;
            // A code change still to be made in its files goes with them: it is never made in
            // the files of a portfolio named in this number later.
            if (!err && !cancelled) {
                std::vector<PendingCodeChange> pending;
                err = ReadPendingCodeChanges(dp, pending);
                if (!err && std::erase_if(pending, [row](const PendingCodeChange& c) { return c.portfolio() == row; }) > 0)
                    err = StagePendingCodeChanges(dp, pending, staged);
            }
            // So do its dividend headings, their flags and switch, and the last bank account of
            // its own list: a portfolio named in this number later starts as one never named.
            if (!err && !cancelled)
                err = StagePortfolioSettingsGone(dp, row, !limit, staged);
            // The list without the name is saved in the same change, as Save saves it (its
            // courtesy copy first, which stops nothing unless the register may not be written).
            const RegisterData out = registerToWrite();
            if (!err && !cancelled) {
                FileError looked;
                const QString target = RegisterPath(dp, &looked);
                if (looked)
                    err = looked;
                else if (FileError e = BackUpRegister(dp); e.number == FileErr::UnfinishedChange)
                    err = e;
                else
                    err = staged.stage(target, EncodeRegister(out));
            }
            if (!err && !cancelled)
                err = staged.commit();
            if (err) {
                ShowChangeFailed(*app_.prompter,
                                 QStringLiteral("The data files of portfolio %1 were not deleted, nor the portfolio "
                                                "list saved.\n").arg(row) + err.description,
                                 err, title, MsgIcon::Exclamation);
            } else if (!cancelled) {  // else nothing deleted, as at No
                eqy_[size_t(row)] = div_[size_t(row)] = false;
                registerWritten(out, false);
            }

            // The current portfolio no longer has its files: it is no longer selected.
            if (!err && !cancelled && app_.pf.number() == row && !app_.pf.PFName.trimmed().isEmpty()) {
                const bool loaded = app_.pf.PFSelected;
                app_.pf = CurrentPortfolio{};
                app_.pf.PFSelected = loaded;
                if (app_.shell)
                    app_.shell->setPortfolioCaption(MainCaption(dp, CaptionFor::Selected), QString());
            }
        }
        // The highlight moves to the nearest named row: below row 1, else above.
        int found = 0;
        if (row == 1) {
            for (int r = 1; r <= MaxPortfolios && !found; ++r)
                if (!name(r).isEmpty())
                    found = r;
        } else {
            for (int r = row; r >= 1 && !found; --r)
                if (!name(r).isEmpty())
                    found = r;
        }
        if (found)
            row_ = found;
    }
}

void PortfolioList::refuseSave(const QString& lead)
{
    app_.prompter->message(
        lead + QStringLiteral("The portfolio register could not be read in full, so the list is not saved over it.\n"
                              "Restore the register from a backup, then open the list again."),
        ListTitle, MsgButtons::Ok, MsgIcon::Exclamation);
}

RegisterData PortfolioList::registerToWrite() const
{
    // Stop percentages and the spare byte are not edited here: keep what the register holds
    // now, which the stop-loss window may have changed since the list was read.
    const RegisterData now = ReadRegister(app_.settings.DataPath);
    RegisterData out = data_;
    if (!now.error && !now.damaged)
        for (int i = 1; i <= MaxPortfolios; ++i) {
            if (i <= now.recordCount) {
                out.stopPcts[size_t(i)] = now.stopPcts[size_t(i)];
                out.spare1[size_t(i)] = now.spare1[size_t(i)];
            }
        }
    return out;
}

void PortfolioList::registerWritten(const RegisterData& out, bool makeFiles)
{
    // Each named portfolio has its equity and dividend files; made once the register that
    // names them is in place, so that a save refused or failed makes none. One gone outside the
    // program is told first.
    std::vector<std::pair<int, QString>> named;
    for (int i = 1; makeFiles && i <= MaxPortfolios; ++i)
        if (!out.names[size_t(i)].isEmpty())
            named.emplace_back(i, out.names[size_t(i)]);
    if (!named.empty())
        TellLosses(app_, ListTitle, true, 0, true, false);
    for (const auto& [i, name] : named)
        makeDataFiles(app_.settings.DataPath, i);
    data_.stopPcts = out.stopPcts;
    data_.spare1 = out.spare1;
    data_.recordCount = MaxPortfolios;
    if (app_.shell)
        app_.shell->showSaved();
    changed_ = false;
}

bool PortfolioList::save()
{
    const QString dp = app_.settings.DataPath;
    if (readOnly()) {
        refuseSave({});
        return false;
    }
    if (app_.shell)
        app_.shell->setBusy(true);
    const RegisterData out = registerToWrite();
    const FileError err = WriteRegister(dp, out);
    if (app_.shell)
        app_.shell->setBusy(false);
    if (err) {
        // The register is written whole or not at all: a refusal says no file changed.
        ShowStepRefusedOrFailed(*app_.prompter, err);
        return false;
    }
    registerWritten(out, true);
    return true;
}

bool PortfolioList::askSaveChanges()
{
    return app_.prompter->askYesNo(SaveChangesQuestion, ListTitle);
}

bool PortfolioList::queryClose()
{
    if (changed_) {
        switch (app_.prompter->askSaveOnClose(SaveChangesQuestion, ListTitle)) {
        case SaveAnswer::Save:
            save();
            return false;
        case SaveAnswer::Keep:
            return false;
        case SaveAnswer::Discard:
            break;
        }
    }
    closed();
    return true;
}

void PortfolioList::closed()
{
    app_.pf.PFSelected = false;
}

void PortfolioList::styleNumberCell(Sheet& sheet, int row) const
{
    const CellRange cell{row, 1, row, 1};
    if (hasEqy(row) || hasDiv(row))
        sheet.setFill(cell, 1, Sheet::fromBgr(0x80FFFF));
    else
        sheet.setFill(cell, 0, Sheet::fromBgr(0xFFFFFF));
    if (hasDiv(row))
        sheet.setBorder(cell, true, true, true, true, true, 1, Sheet::fromBgr(0x000000));
    else
        sheet.setBorder(cell, false, false, false, false, false, 1, Sheet::fromBgr(0xC0C0C0));
}

void PortfolioList::fillSheet(Sheet& sheet, const std::optional<SheetFont>& font) const
{
    sheet.clear();
    sheet.setMaxRow(MaxPortfolios);
    sheet.setMaxCol(2);
    sheet.setColText(1, QStringLiteral("No."));
    sheet.setColText(2, QStringLiteral("Portfolio Name"));
    sheet.setColLocked(1, true);
    for (int i = 1; i <= MaxPortfolios; ++i) {
        sheet.setText(i, 1, NumText(i));
        sheet.setText(i, 2, name(i));
        styleNumberCell(sheet, i);
    }
    sheet.setAlignment(CellRange{1, 1, MaxPortfolios, 1}, HAlign::Center, VAlign::Center);
    if (font)
        sheet.setFont(CellRange{1, 1, MaxPortfolios, 2}, *font);
    sheet.setSelection(row_, 2, row_, 2);
    sheet.setActiveCell(row_, 2);
}

} // namespace vemo
