#include "yearend/ClearEndOfYear.h"
#include "core/CommitJournal.h"
#include "core/Prompter.h"
#include "yearend/BankClearance.h"
#include "yearend/EquityClearance.h"
#include "yearend/LedgerClearance.h"
#include "yearend/OptionClearance.h"
#include "entry/EarlierDeposits.h"
#include "core/ListMessage.h"
#include "portfolio/RecordFile.h"
#include "core/App.h"
#include "core/Dates.h"
#include "core/FileHelpers.h"
#include "core/FolderIndex.h"
#include "core/LinksAwayQuestion.h"
#include "core/ShellServices.h"
#include "portfolio/PortfolioFiles.h"
#include "portfolio/PortfolioLosses.h"
#include "portfolio/LostFiles.h"

namespace vemo {

namespace {

const QString EntryTitle = QStringLiteral("End of Year Clearance");
const QString PrintedCopy = QStringLiteral("For your own records and for tax purposes make sure you have a printed "
                                           "copy of transactions for the period before proceeding.");
const QString Backup = QStringLiteral("We also suggest that you make a backup of the portfolio on diskette.");
const QString SummaryTitle = QStringLiteral("End Of Year Clearance");

// The clearance refused because files it reads are behind links into a folder that is away.
void tellNotCleared(App& app, const std::vector<files::LinkAway>& left)
{
    ShowListMessage(*app.prompter,
                    LeftOutRefusal(QStringLiteral("END OF FINANCIAL YEAR CLEARANCE for ") + app.pf.PFName + QStringLiteral(" not done: "),
                                   left,
                                   QStringLiteral("\nNothing of the portfolio has been changed; ") + OnceBack(left)
                                       + QStringLiteral(", run the clearance again.")),
                    SummaryTitle, MsgButtons::Ok, MsgIcon::Exclamation);
}

// The progress box and busy pointer while a file is cleared, with the texts of its sort.
class Working {
public:
    Working(App& app, const QString& title, const QString& text) : app_(app), busy_(app.shell)
    {
        if (app_.shell)
            app_.shell->taskBox().start(title, text);
    }
    ~Working()
    {
        if (app_.shell)
            app_.shell->taskBox().close();
    }
    Working(const Working&) = delete;
    Working& operator=(const Working&) = delete;

private:
    App& app_;
    BusyPointer busy_;
};

class Clearance {
public:
    Clearance(App& app, const ClearancePeriodDialog& periodDialog, LossesLetGo& letGo)
        : app_(app), periodDialog_(periodDialog), letGo_(letGo)
    {
    }

    std::optional<ClearanceCounts> run()
    {
        if (!earlierDeposits() || !equities() || (!keepsDeposits_ && !deposits()) || !property() || !options()
            || (!keepsDeposits_ && !banks()))
            return std::nullopt;
        return counts_;
    }

private:
    enum class Answer { Proceed, Skip, Stop };

    // The section's question: its heading, explanation and question after the portfolio line.
    // Yes removes the section's records at once, so Enter ends the clearance instead.
    Answer ask(const QString& title, const QStringList& lines)
    {
        const QString text = QStringLiteral("END OF FINANCIAL YEAR CLEARANCE for ") + app_.pf.PFName + NL + NL
            + lines.join(NL);
        switch (app_.prompter->message(text, title, MsgButtons::YesNoCancelDefaultCancel, MsgIcon::None)) {
        case MsgAnswer::Yes: return Answer::Proceed;
        case MsgAnswer::No: return Answer::Skip;
        default: return Answer::Stop;
        }
    }

    // False when the dialog was cancelled.
    bool askPeriod(int mode, const std::optional<OfferedPeriod>& offer = std::nullopt)
    {
        app_.hand.ModeCode = mode;
        periodDialog_(app_, offer);
        const bool cancelled = app_.hand.ModeCode == ClearanceMode::Cancelled;
        app_.hand.ModeCode = 0;
        // A dialog that gives the menus back when it closes does not end the clearance.
        if (!cancelled && app_.shell)
            app_.shell->disableMainMenus();
        return !cancelled;
    }

    // The entries of a file let go at the question of losses go with the change of the section
    // that clears that file (`files`, and what `staged` writes), never at that question nor before
    // the change, so that a section ended or failed before its change, or one never reached,
    // leaves its files' losses as they were. `staged`'s files are put in place with them, or none
    // of it. False where the change failed (told), or the losses could not be let go after a
    // change that stood on its own: the clearance ends there.
    bool commit(files::StagedFiles& staged, QStringList files = {})
    {
        files << staged.targets();
        letGo_.stageWith(staged, files);
        if (FileError e = staged.commit())
            return failUnchanged(e);
        return letGo_.letGo(files);
    }

    // Deposit entries posted by an earlier version's rule are told apart by their records and
    // their ledger postings, which the deposits and bank sections clear: once cleared, nothing
    // could tell them apart. What the files cannot tell is asked first, what the answers and
    // the turning do is shown, and on Yes they are put in place together; or those two
    // sections are left out of this clearance, nothing written. False on Cancel or a failure.
    bool earlierDeposits()
    {
        const QString heading = QStringLiteral("END OF FINANCIAL YEAR CLEARANCE for ") + app_.pf.PFName + NL + NL;
        const EarlierDepositSearch search = FindEarlierDepositPostings(app_);
        if (!search.leftOut.empty()) {
            tellNotCleared(app_, search.leftOut);
            return false;
        }
        if (search.error)
            return fail(search.error);
        EarlierDepositAsking asking;
        asking.windowLead = heading;
        asking.cancelNote = QStringLiteral("Cancel leaves the DEPOSITS and the BANK ACCOUNTS out of this clearance.");
        asking.questionLead = heading
            + QStringLiteral("The clearance removes what tells the deposit entries an earlier version posted apart, so "
                             "they are turned first.\n\n");
        asking.askAfterWindow = QStringLiteral("\n\nTurn them now, keep the answers and go on with the clearance? No "
                                               "keeps nothing and brings back the answers as typed, to correct "
                                               "(Cancel there leaves the DEPOSITS and the BANK ACCOUNTS out of this "
                                               "clearance); Cancel ends the clearance.");
        asking.askAnswersOnly = QStringLiteral("\n\nKeep the answers and go on with the clearance? No keeps nothing and "
                                               "brings back the answers as typed, to correct (Cancel there leaves the "
                                               "DEPOSITS and the BANK ACCOUNTS out of this clearance); Cancel ends the "
                                               "clearance.");
        asking.askAlone = QStringLiteral("\n\nTurn them now and go on with the clearance? No leaves the DEPOSITS and "
                                         "the BANK ACCOUNTS out of this clearance; Cancel ends it.");
        asking.buttons = MsgButtons::YesNoCancel;
        EarlierDepositChange turned;
        switch (AskAndTurnEarlierDeposits(app_, search, asking, &turned)) {
        case EarlierDepositOutcome::Nothing:
            return true;
        case EarlierDepositOutcome::Done: {
            // A lost file the turning wrote into is taken as it stands.
            QStringList written{turned.deposits.path};
            for (const EarlierDepositChange::Ledger& l : turned.ledgers)
                written << l.path;
            return letGo_.letGo(written);
        }
        case EarlierDepositOutcome::Declined:
        case EarlierDepositOutcome::Cancelled:
            keepsDeposits_ = true;
            return true;
        case EarlierDepositOutcome::Stopped:
        case EarlierDepositOutcome::Failed:
            break;
        }
        return false;
    }

    bool fail(const FileError& e)
    {
        ShowFileError(*app_.prompter, e);
        return false;
    }

    // A failure of a section whose files are put in place together: none was changed.
    bool failUnchanged(const FileError& e)
    {
        ShowNothingChanged(*app_.prompter, e);
        return false;
    }

    QString path(const QString& fileName) const { return dataFile(app_.settings.DataPath, fileName.trimmed()); }
    bool exists(const QString& fileName) const { return !fileName.trimmed().isEmpty() && FileExists(path(fileName)); }

    void noData(const QString& what, const QString& title)
    {
        app_.prompter->message(QStringLiteral(" No %1 data on file for  ").arg(what) + app_.pf.PFName, title,
                               MsgButtons::Ok, MsgIcon::None);
    }

    template <class R>
    bool load(const QString& fileName, std::vector<R>& records)
    {
        if (FileError e = RecordFile<R>(path(fileName)).readAll(records))
            return fail(e);
        return true;
    }

    // Clears `records` and puts them in place of the file, the file's entries let go at the question
    // of losses going once it stands, or stages them in `staged` when given (the caller commits);
    // `count` takes the number removed once the file is in place or staged.
    template <class R, class Clear>
    bool clearFile(const QString& fileName, std::vector<R>& records, const QString& title, const QString& text,
                   qint64& count, Clear&& clear, files::StagedFiles* staged = nullptr)
    {
        FileError e;
        {
            // The box is gone before a failure is told.
            Working working(app_, title, text);
            const std::optional<qint64> removed = clear(records);
            if (!removed) {
                e.number = FileErr::Overflow;
                e.path = path(fileName);
                e.description = QStringLiteral("Overflow");
            } else if (staged) {
                const RecordFile<R> file(path(fileName));
                if (!(e = staged->stage(file.resolvedPath(), EncodeRecords(records))))
                    count = *removed;
            } else if (!(e = RecordFile<R>(path(fileName)).rewrite(records))) {
                count = *removed;
            }
        }
        if (e)
            return staged ? failUnchanged(e) : fail(e);
        return staged || letGo_.letGo({path(fileName)});
    }

    bool equities()
    {
        const Answer a = ask(QStringLiteral("EQUITIES"),
                             {QStringLiteral("EQUITIES"), QStringLiteral("Clearance for Equities can be by range of dates "),
                              QStringLiteral("Removes SALES and DIVIDEND transactions from the Portfolio."),
                              QStringLiteral("All BUY transactions with a current holding balance are retained "),
                              QString(), PrintedCopy, Backup, QString(), QStringLiteral("Proceed with EQUITY clearance ?")});
        if (a != Answer::Proceed)
            return a == Answer::Skip;
        if (!askPeriod(ClearanceMode::Equities))
            return false;
        const ClearancePeriod period = ClearancePeriod::of(app_.report);

        // The trades and the dividends are put in place together, or neither.
        files::StagedFiles staged(app_.settings.DataPath);
        staged.describe(QStringLiteral("the end-of-year clearance of the equities"));
        qint64 eqyRemoved = 0;
        qint64 divRemoved = 0;
        if (exists(app_.pf.EqyFile)) {
            std::vector<EqyRecord> records;
            if (!load(app_.pf.EqyFile, records))
                return false;
            if (records.empty())
                noData(QStringLiteral("Trading"), QStringLiteral("Trading Transactions"));
            else if (!clearFile(app_.pf.EqyFile, records, QStringLiteral("Trading"),
                                QStringLiteral("Sorting Transactions  -  WAIT"), eqyRemoved,
                                [&](auto& r) { return ClearEquityRecords(r, period); }, &staged))
                return false;
        }
        if (exists(app_.pf.DivFile)) {
            std::vector<DivRecord> records;
            if (!load(app_.pf.DivFile, records))
                return false;
            if (!records.empty()
                && !clearFile(app_.pf.DivFile, records, QStringLiteral("Dividends"),
                              QStringLiteral("Sorting Dividends  -  WAIT"), divRemoved,
                              [&](auto& r) { return std::optional(ClearDividendRecords(r, period)); }, &staged))
                return false;
        }
        if (!commit(staged, {path(app_.pf.EqyFile), path(app_.pf.DivFile)}))
            return false;
        counts_.EqyRemoved = eqyRemoved;
        counts_.DivRemoved = divRemoved;
        return true;
    }

    bool deposits()
    {
        if (!exists(app_.pf.DepFile))
            return true;
        const Answer a = ask(QStringLiteral("DEPOSITS"),
                             {QStringLiteral("DEPOSITS"),
                              QStringLiteral("Removes ALL  INTEREST and EXPENSE transactions from the Portfolio and any "
                                             "deposits that have been withdrawn."),
                              QStringLiteral("Current DEPOSIT transactions are retained "), QString(), PrintedCopy,
                              QLatin1Char(' ') + Backup, QString(), QStringLiteral(" Proceed with DEPOSIT clearance ?")});
        if (a != Answer::Proceed)
            return a == Answer::Skip;
        // The period of the last dialog (the share trades' in this run) is offered again.
        std::optional<OfferedPeriod> offer;
        const QString from = app_.report.RangeFrom.trimmed(), to = app_.report.RangeTo.trimmed();
        if (!from.isEmpty() && !to.isEmpty())
            offer = OfferedPeriod{YmdToShortDisplay(from), YmdToShortDisplay(to)};
        if (!askPeriod(ClearanceMode::Deposits, offer))
            return false;
        const ClearancePeriod period = ClearancePeriod::of(app_.report);
        const QString periodEnd = app_.report.RangeTo.trimmed();

        std::vector<DepRecord> records;
        if (!load(app_.pf.DepFile, records))
            return false;
        if (records.empty()) {
            noData(QStringLiteral("Deposit"), QStringLiteral("I.B.Deposit Transactions"));
            return true;
        }
        return clearFile(app_.pf.DepFile, records, QStringLiteral("Deposits"),
                         QStringLiteral("Sorting DEPOSITS  -  WAIT"), counts_.DepRemoved,
                         [&](auto& r) { return ClearDepositRecords(r, period, periodEnd); });
    }

    bool property()
    {
        if (!exists(app_.pf.ProFile))
            return true;
        const Answer a = ask(QStringLiteral("PROPERTY"),
                             {QStringLiteral("PROPERTY"),
                              QStringLiteral("Removes ALL  EXPENSE and INCOME transactions from the Portfolio and any "
                                             "property that has been sold."),
                              QString(), PrintedCopy, Backup, QString(), QStringLiteral("Proceed with PROPERTY clearance ?")});
        if (a != Answer::Proceed)
            return a == Answer::Skip;
        std::vector<ProRecord> records;
        if (!load(app_.pf.ProFile, records))
            return false;
        if (records.empty()) {
            noData(QStringLiteral("Property"), QStringLiteral("Property Transactions"));
            return true;
        }
        return clearFile(app_.pf.ProFile, records, QStringLiteral("Property"),
                         QStringLiteral("Sorting Property  -  WAIT"), counts_.ProRemoved,
                         [](auto& r) { return ClearPropertyRecords(r); });
    }

    bool options()
    {
        if (!exists(app_.pf.OptFile))
            return true;
        const Answer a = ask(QStringLiteral("OPTIONS"),
                             {QStringLiteral("PUT and CALL OPTIONS"),
                              QStringLiteral("Clearance for Options can be by range of dates "),
                              QStringLiteral("Removes SALES and EXPIRED transactions from the Portfolio. "),
                              QStringLiteral("All BUY transactions with a current holding balance are retained "),
                              QString(), PrintedCopy, QLatin1Char(' ') + Backup + QLatin1Char(' '), QString(),
                              QStringLiteral("Proceed with PUT and CALL OPTION clearance ?")});
        if (a != Answer::Proceed)
            return a == Answer::Skip;
        if (!askPeriod(ClearanceMode::Options))
            return false;
        if (!exists(app_.pf.OptFile))
            return true;
        const ClearancePeriod period = ClearancePeriod::of(app_.report);
        std::vector<OptRecord> records;
        if (!load(app_.pf.OptFile, records))
            return false;
        if (records.empty()) {
            noData(QStringLiteral("Options"), QStringLiteral("Option Transactions"));
            return true;
        }
        return clearFile(app_.pf.OptFile, records, QStringLiteral("Options"),
                         QStringLiteral("Sorting Options  -  WAIT"), counts_.OptRemoved,
                         [&](auto& r) { return ClearOptionRecords(r, period); });
    }

    bool banks()
    {
        if (app_.settings.LimitBanks)
            return true;
        const auto list = BankListPath(app_.settings, app_.pf);
        if (!list || !FileExists(*list))
            return true;
        const Answer a = ask(QStringLiteral("BANK ACCOUNTS"),
                             {QStringLiteral("BANK ACCOUNTS"),
                              QStringLiteral("Removes all transactions or transactions within a date range from the "
                                             "Bank Accounts."),
                              QStringLiteral("For your own records make sure you have a printed copy of transactions "
                                             "for the period before proceeding."),
                              QLatin1Char(' ') + Backup, QString(), QStringLiteral(" Proceed with BANK clearance ?")});
        if (a != Answer::Proceed)
            return a == Answer::Skip;
        if (!askPeriod(ClearanceMode::BankAccounts))
            return false;
        // The ledgers are cut at a finish date, which the dialog always asks for here.
        if (!DateFromYmd(app_.report.RangeTo.trimmed()))
            return true;
        std::vector<BankListRecord> accounts;
        if (FileError e = RecordFile<BankListRecord>(*list).readAll(accounts))
            return fail(e);
        BusyPointer busy(app_.shell);
        // The ledgers are put in place together, or none of them.
        files::StagedFiles staged(app_.settings.DataPath);
        staged.describe(QStringLiteral("the end-of-year clearance of the bank accounts"));
        qint64 removed = 0;
        const size_t accountsInUse = std::min(accounts.size(), size_t(BankSlots(app_.settings)));
        for (size_t k = 1; k <= accountsInUse; ++k)
            if (!accounts[k - 1].isEmptySlot())
                if (FileError e = StageBankLedgerClearance(app_, int(k), staged, removed))
                    return failUnchanged(e);
        if (!commit(staged))
            return false;
        counts_.BankRemoved += removed;
        return true;
    }

    App& app_;
    const ClearancePeriodDialog& periodDialog_;
    LossesLetGo& letGo_;
    ClearanceCounts counts_;
    bool keepsDeposits_ = false;  // the deposits and bank sections are left out
};

// The main menus are given back however the clearance ends.
class MenusHeld {
public:
    explicit MenusHeld(ShellServices* shell) : shell_(shell)
    {
        if (shell_)
            shell_->disableMainMenus();
    }
    ~MenusHeld()
    {
        if (shell_)
            shell_->enableMainMenus();
    }
    MenusHeld(const MenusHeld&) = delete;
    MenusHeld& operator=(const MenusHeld&) = delete;

private:
    ShellServices* shell_;
};

} // namespace

QString ClearanceSummary(const QString& pfName, const ClearanceCounts& c)
{
    const auto line = [](const char* label, qint64 n) {
        return QLatin1Char('\t') + QLatin1String(label) + QLatin1Char('\t') + QLatin1Char(' ') + QString::number(n) + NL;
    };
    return QStringLiteral("Portfolio Clearance for ") + pfName + QStringLiteral(" completed") + NL
        + QStringLiteral("Transactions Removed :-") + NL + line("Trading", c.EqyRemoved)
        + line("Dividend", c.DivRemoved) + line("Option", c.OptRemoved) + line("Deposit", c.DepRemoved)
        + line("Property", c.ProRemoved) + line("Bank Accounts", c.BankRemoved);
}

std::optional<ClearanceCounts> ClearEndOfYear(App& app, const ClearancePeriodDialog& periodDialog)
{
    app.report.AllTrans = false;
    app.hand.PickNo = 0;
    MenusHeld menus(app.shell);
    if (app.pf.PFName.trimmed().isEmpty()) {
        app.prompter->beep();
        app.prompter->message(QStringLiteral("A Portfolio must be selected"), EntryTitle, MsgButtons::Ok, MsgIcon::None);
        return std::nullopt;
    }
    // The data folder is read at most once for every file the sections ask about, the bank
    // ledgers among them.
    bool leftOut = false;
    const auto counts = [&]() -> std::optional<ClearanceCounts> {
        files::FolderIndex dataFolder(app.settings.DataPath);
        QStringList read = PortfolioTransactionFiles(app.settings.DataPath, app.pf.number(), !app.settings.LimitBanks);
        for (const QString* f : {&app.pf.EqyFile, &app.pf.DivFile, &app.pf.DepFile, &app.pf.ProFile, &app.pf.OptFile})
            if (!f->trimmed().isEmpty())
                read << dataFile(app.settings.DataPath, f->trimmed());
        // A file lost outside the program: what is cleared now would come back with the entries
        // it lacks, and what it lacks would never be cleared.
        LossesLetGo letGo(app);
        if (!GoOnDespitePortfolioLosses(app, {app.pf.number()}, read,
                                        QStringLiteral("END OF FINANCIAL YEAR CLEARANCE for ") + app.pf.PFName
                                            + QStringLiteral(" not done: "),
                                        SummaryTitle, letGo)) {
            leftOut = true;
            return std::nullopt;
        }
        // A section cleared stays cleared: a file of a later section behind a link into a folder
        // that is away would leave the portfolio cleared in part, so every file is looked at
        // first, and nothing is written from a read that left one out.
        files::AwayReads reads(files::AwayReads::RefuseWrites);
        files::lookAtReads(read);
        if (!reads.noted().empty()) {
            leftOut = true;
            tellNotCleared(app, reads.take());
            return std::nullopt;
        }
        return Clearance(app, periodDialog, letGo).run();
    }();
    if (leftOut)
        return std::nullopt;
    // A link replaced by name in a section that stood is told here, however the run ended.
    if (counts)
        ShowClosingMessage(*app.prompter, ClearanceSummary(app.pf.PFName, *counts), SummaryTitle, MsgButtons::Ok,
                           MsgIcon::None);
    else
        ShowLinksReplaced(*app.prompter, SummaryTitle);
    return counts;
}

} // namespace vemo
