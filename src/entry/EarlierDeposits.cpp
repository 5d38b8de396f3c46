// The selection of a portfolio whose files an earlier version wrote: find, ask, find again,
// offer the turning, turn. A portfolio found clean is not searched again until a file the
// search reads changes.
#include "entry/EarlierDeposits.h"
#include "entry/EarlierDepositRules.h"
#include "portfolio/Duplicate.h"
#include "portfolio/PortfolioFiles.h"
#include "core/FolderIndex.h"
#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/ListMessage.h"
#include "core/ShellServices.h"
#include "reflists/BankLedger.h"
#include <QFile>
#include <algorithm>
#include <optional>
#include <sys/stat.h>

namespace vemo {

namespace {

// What the search of the current portfolio reads, as it stands: every file's name, storage,
// size and times, and the settings that name them. Equal stamps: the same files, unchanged. The
// times are taken as finely as the file system keeps them: a file rewritten in place within a
// millisecond of the search, its length unchanged, is a changed file too.
QByteArray filesStamp(const App& app)
{
    // The data folder is read at most once, however many ledgers are looked at.
    files::FolderIndex dataFolder(app.settings.DataPath);
    QByteArray stamp;
    const auto add = [&stamp](const QString& path) {
        const QString p = files::resolve(path);
        stamp += path.toUtf8() + '\0';
        struct stat st {};
        if (::stat(QFile::encodeName(p).constData(), &st) == 0) {
#if defined(Q_OS_DARWIN)
            const timespec modified = st.st_mtimespec, changed = st.st_ctimespec;
#else
            const timespec modified = st.st_mtim, changed = st.st_ctim;
#endif
            for (const long long n : {(long long)st.st_dev, (long long)st.st_ino, (long long)st.st_size,
                                      (long long)modified.tv_sec, (long long)modified.tv_nsec, (long long)changed.tv_sec,
                                      (long long)changed.tv_nsec})
                stamp += QByteArray::number(n) + ' ';
        }
        stamp += '\n';
    };
    stamp += QByteArray::number(app.settings.LimitBanks) + ' ' + QByteArray::number(BankSlots(app.settings)) + '\n';
    add(earlier::depositsPath(app));
    if (app.settings.LimitBanks)
        for (const int n : PortfoliosWithFile(app.settings.DataPath, QStringLiteral("DEP"), 99))
            add(dataFile(app.settings.DataPath, portfolioFileName(n, QStringLiteral("DEP"))));
    for (int account = 1; account <= BankSlots(app.settings); ++account)
        if (const auto ledger = BankLedgerPath(app.settings, app.pf, account))
            add(*ledger);
    return stamp;
}

} // namespace

namespace {

// Of a search, the entries among `deleted` (sorted; every one where null) whose Deposit column
// a posting moved.
template <class E>
void keepDeleted(std::vector<E>& entries, const std::vector<qint64>* deleted)
{
    std::erase_if(entries, [&](const E& e) {
        return !e.deposit
            || (deleted && !std::binary_search(deleted->begin(), deleted->end(), e.recordNo));
    });
}

std::optional<std::vector<qint64>> sortedCopy(const std::vector<qint64>* deleted)
{
    if (!deleted)
        return std::nullopt;
    std::vector<qint64> sorted = *deleted;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

} // namespace

DeletedDepositsSeen SeeDeletedDeposits(const App& app, int portfolio, const std::vector<qint64>* deleted)
{
    DeletedDepositsSeen out;
    if (deleted && deleted->empty())
        return out;
    const auto sorted = sortedCopy(deleted);
    EarlierDepositSearch s = earlier::FindInPortfolio(app, portfolio);
    out.error = s.error;
    keepDeleted(s.found, sorted ? &*sorted : nullptr);
    keepDeleted(s.undecided, sorted ? &*sorted : nullptr);
    out.found = std::move(s.found);
    out.undecided = std::move(s.undecided);
    return out;
}

DeletedDeposits TurningOfDeletedDeposits(App& app, int portfolio, const std::vector<qint64>* deleted,
                                         const QString& lead, const QString& cancelNote)
{
    DeletedDeposits out;
    DeletedDepositsSeen seen = SeeDeletedDeposits(app, portfolio, deleted);
    if ((out.error = seen.error) || seen.undecided.empty()) {
        out.found = std::move(seen.found);
        return out;
    }
    // What the user says is written into the records as the file holds them, the part through
    // the bank in each, and they are found again: an entry answered takes a line of the
    // account answered first.
    const auto answers = AskDepositAnswers(app, seen.undecided, lead, cancelNote);
    if (!answers) {
        out.cancelled = true;
        return out;
    }
    out.asked = true;
    AnsweredDeposits a;
    if ((out.error = AnswerDepositFile(earlier::depositsPathOf(app, portfolio), seen.undecided, *answers, a, false)))
        return out;
    const auto sorted = sortedCopy(deleted);
    EarlierDepositSearch s = earlier::FindInPortfolio(app, portfolio, &a.answered);
    out.error = s.error;
    keepDeleted(s.found, sorted ? &*sorted : nullptr);
    out.found = std::move(s.found);
    return out;
}

void TurnRemovedPortfolioDeposits(App& app)
{
    HandOver::RemovedPortfolioDeposits& removal = app.hand.RemovedDeposits;
    removal.handled = true;
    if (!removal.staged)
        return;
    // A deposits file that cannot be looked at is never passed over as none: nothing is deleted.
    if (!files::fileToRead(earlier::depositsPathOf(app, removal.portfolio), &removal.error))
        return;
    BusyPointer busy(app.shell);
    const bool copy = removal.replacedBy > 0;
    DeletedDeposits d = TurningOfDeletedDeposits(
        app, removal.portfolio, nullptr,
        (copy ? QStringLiteral("The data files of portfolio %1 are to be replaced by a duplicate of portfolio %2. ")
                    .arg(removal.portfolio)
                    .arg(removal.replacedBy)
              : QStringLiteral("The data files of portfolio %1 are to be deleted. ").arg(removal.portfolio))
            + QStringLiteral("The bank accounts list is shared by every portfolio, and these deposit entries of "
                             "portfolio %1 were posted to its accounts the way an earlier version posted them; their "
                             "postings are turned with the %2, so that each bank stands as it does for an entry of "
                             "this version deleted, once the account each was posted to is known.\n\n")
                  .arg(removal.portfolio)
                  .arg(copy ? QStringLiteral("duplicate") : QStringLiteral("deletion")),
        copy ? QStringLiteral("Cancel duplicates nothing.") : QStringLiteral("Cancel deletes nothing."));
    removal.cancelled = d.cancelled;
    if ((removal.error = d.error) || d.cancelled)
        return;
    std::vector<EarlierDepositChange::Ledger> ledgers;
    if ((removal.error = TurnedLedgerFiles(d.found, ledgers)))
        return;
    if (d.asked) {
        // The answers are kept only with the change, once what they do has been shown.
        QStringList shown = BankFigureLines(ledgers);
        if (shown.isEmpty())
            shown << QStringLiteral("No bank account's balance changes.");
        const ListMessage m = JoinListMessages(
            MakeListMessage(QStringLiteral("With the answers typed, the %1 of portfolio %2's files turns what an "
                                           "earlier version posted of its deposit entries:\n")
                                .arg(copy ? QStringLiteral("duplicate over") : QStringLiteral("deletion"))
                                .arg(removal.portfolio),
                            shown, QString(), ListLayout::Lines),
            MakeListMessage(QStringLiteral("\n\n"), EarlierDepositLines(d.found),
                            copy ? QStringLiteral("\n\nMake the duplicate so? Cancel duplicates nothing.")
                                 : QStringLiteral("\n\nDelete the files so? Cancel deletes nothing."),
                            ListLayout::Lines));
        if (ShowListMessage(*app.prompter, m, EarlierDepositsTitle, MsgButtons::OkCancel, MsgIcon::Question)
            != MsgAnswer::Ok) {
            removal.cancelled = true;
            return;
        }
    }
    for (const EarlierDepositChange::Ledger& f : ledgers) {
        QByteArray bytes;
        if ((removal.error = f.contentToBe(bytes)) || (removal.error = removal.staged->stage(f.path, bytes)))
            return;
    }
    removal.turned = qint64(d.found.size());
}

void SaveFoldedLedger(App& app)
{
    HandOver::FoldedLedgerSave& save = app.hand.FoldedLedger;
    save.error = KeepEarlierDepositTies(app, save.account, save.path, save.bytes, &save.tiesNotKept);
    save.handled = true;
}

void AskAgainAtNextSelection(App& app)
{
    const QString path = earlier::depositsPath(app);
    if (path.isEmpty())
        return;
    const QString told = files::resolve(path);
    app.hand.EarlierDepositsTold.removeAll(told);
    app.hand.EarlierDepositsClean.remove(told);
}

ListMessage EarlierDepositChangeMessage(const EarlierDepositChange& change, const QString& before, const QString& after)
{
    const QStringList banks = BankFigureLines(change.ledgers);
    const QString held = QStringLiteral("Deposits: %1 now, %2 after")
                             .arg(earlier::amountText(change.heldNow), earlier::amountText(change.heldAfter));
    ListMessage m = banks.isEmpty()
        ? ListMessage{before + QStringLiteral("No bank account's balance changes.\n") + held, {}}
        : MakeListMessage(before, banks, QStringLiteral("\n") + held, ListLayout::Lines);
    if (!change.apart.empty()) {
        QStringList booked;
        for (const BookedApart& b : change.apart)
            booked << BookedApartLine(b);
        m = JoinListMessages(m, MakeListMessage(QStringLiteral("\n\nWhat the answers book that no ledger line shows, the "
                                                               "largest first:\n"),
                                                booked, QString(), ListLayout::Lines));
    }
    if (!change.found.empty())
        m = JoinListMessages(
            m, MakeListMessage(QStringLiteral("\n\nPosted to the bank the way an earlier version posted them (money "
                                              "placed as money into the bank, a withdrawal as money out of it, "
                                              "interest paid into a bank counted in the deposit as well), and "
                                              "turned:\n"),
                               EarlierDepositLines(change.found), QString(), ListLayout::Lines));
    m.text += after;
    return m;
}

EarlierDepositOutcome AskAndTurnEarlierDeposits(App& app, const EarlierDepositSearch& search,
                                                const EarlierDepositAsking& asking, EarlierDepositChange* done)
{
    if (search.found.empty() && search.undecided.empty())
        return EarlierDepositOutcome::Nothing;
    const bool window = !search.undecided.empty();
    // The answers as typed, shown again when the question is answered No; nothing is written
    // before its Yes.
    QList<QStringList> typed;
    int startRow = -1;
    for (;;) {
        std::vector<DepositAnswer> answers;
        if (window) {
            auto a = AskDepositAnswers(app, search.undecided, asking.windowLead, asking.cancelNote, &typed, startRow);
            if (!a)
                return EarlierDepositOutcome::Cancelled;
            answers = std::move(*a);
        }
        EarlierDepositChange change;
        {
            BusyPointer busy(app.shell);
            if (FileError e = PlanEarlierDepositChange(app, search, answers, change)) {
                ShowNothingChanged(*app.prompter, e);
                return EarlierDepositOutcome::Failed;
            }
        }
        const ListMessage m = EarlierDepositChangeMessage(
            change, asking.questionLead,
            !window ? asking.askAlone : change.found.empty() ? asking.askAnswersOnly : asking.askAfterWindow);
        switch (ShowListMessage(*app.prompter, m, EarlierDepositsTitle, asking.buttons, MsgIcon::Question)) {
        case MsgAnswer::Yes: {
            BusyPointer busy(app.shell);
            if (FileError e = PutEarlierDepositChange(app, change)) {
                ShowNothingChanged(*app.prompter, e);
                return EarlierDepositOutcome::Failed;
            }
            if (done)
                *done = std::move(change);
            return EarlierDepositOutcome::Done;
        }
        case MsgAnswer::No:
            if (!window)
                return EarlierDepositOutcome::Declined;
            // Back to the answers, the keyboard in the row that books the most.
            startRow = change.apart.empty() ? -1 : int(change.apart.front().row);
            break;
        default:
            return EarlierDepositOutcome::Stopped;
        }
    }
}

void TurnSourceDepositsBeforeCopy(App& app)
{
    HandOver::SourceDepositsTurning& h = app.hand.SourceDeposits;
    h.handled = true;
    h.proceed = true;
    const QString path = earlier::depositsPath(app);
    if (!app.prompter || path.isEmpty())
        return;
    EarlierDepositSearch search;
    if (!files::fileToRead(path, &search.error) && !search.error)
        return;
    if (!search.error) {
        BusyPointer busy(app.shell);
        search = FindEarlierDepositPostings(app);
    }
    const QString name = app.pf.PFName.trimmed();
    if (!search.leftOut.empty()) {
        h.proceed = false;
        ShowListMessage(*app.prompter, DuplicateLeftOut(search.leftOut), DuplicateTitle, MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    if (search.error) {
        h.proceed = false;
        ShowNothingChanged(*app.prompter, search.error);
        return;
    }
    EarlierDepositAsking asking;
    asking.windowLead = QStringLiteral("%1 is to be duplicated. One bank accounts list serves every portfolio, and "
                                       "the copy counts these deposit entries as its source does once they are "
                                       "turned: they are asked about and turned first.\n\n")
                            .arg(name);
    asking.cancelNote = QStringLiteral("Cancel duplicates nothing.");
    asking.questionLead = QStringLiteral("%1 is to be duplicated. One bank accounts list serves every portfolio: "
                                         "its deposit entries below are turned first, so that the copy counts them "
                                         "as its source does.\n\n")
                              .arg(name);
    asking.askAfterWindow = QStringLiteral("\n\nTurn them now, keep the answers and make the duplicate? No keeps "
                                           "nothing and brings back the answers as typed, to correct; Cancel there "
                                           "duplicates nothing.");
    asking.askAnswersOnly = QStringLiteral("\n\nKeep the answers and make the duplicate? No keeps nothing and brings "
                                           "back the answers as typed, to correct; Cancel there duplicates nothing.");
    asking.askAlone = QStringLiteral("\n\nTurn them now and make the duplicate? No duplicates nothing.");
    const EarlierDepositOutcome outcome = AskAndTurnEarlierDeposits(app, search, asking);
    h.proceed = outcome == EarlierDepositOutcome::Nothing || outcome == EarlierDepositOutcome::Done;
}

void OfferToTurnEarlierDepositPostings(App& app)
{
    if (!app.prompter || !app.pf.isSelected())
        return;
    const QString path = earlier::depositsPath(app);
    // A deposits file that cannot be looked at (or a folder in its place) is named below, never
    // passed over as none.
    FileError looked;
    if (path.isEmpty() || (!files::fileToRead(path, &looked) && !looked))
        return;
    const QString told = files::resolve(path);
    if (app.hand.EarlierDepositsTold.contains(told))
        return;
    // Taken before the files are read: a change while they are read shows at the next selection.
    const QByteArray stamp = looked ? QByteArray() : filesStamp(app);
    if (!looked && app.hand.EarlierDepositsClean.value(told) == stamp)
        return;

    EarlierDepositSearch search;
    if (looked)
        search.error = looked;
    else
        search = FindEarlierDepositPostings(app);
    // A ledger or deposits file behind a link into a folder that is away, which the selection's
    // own question has named: nothing is asked or kept without it, and the entries are looked at
    // again at a selection that can read it.
    if (search.error.number == FileErr::LeftOut)
        return;
    if (search.error) {
        // Not an unexpected error: the check at selection could not read a file (often one the
        // version check has just named as damaged). Say which check, and that nothing changed.
        app.hand.EarlierDepositsTold << told;
        app.prompter->message(
            QStringLiteral("The deposit entries of %1 could not be checked for bank postings an earlier version "
                           "made:\n")
                    .arg(app.pf.PFName.trimmed())
                + search.error.description
                + QStringLiteral("\n\nNothing has been changed. They are checked again when the portfolio is next "
                                 "selected in a later run."),
            EarlierDepositsTitle, MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    if (search.found.empty() && search.undecided.empty()) {
        app.hand.EarlierDepositsClean.insert(told, stamp);
        return;
    }

    // Ask about what the files cannot tell, show what the answers and the turning do, and put
    // them in place together on Yes.
    const QString name = app.pf.PFName.trimmed();
    EarlierDepositAsking asking;
    asking.windowLead = name + QStringLiteral("\n\n");
    asking.cancelNote = QStringLiteral("Cancel asks again when the portfolio is next selected in a later run; until "
                                       "then they count as an earlier version counted them.");
    asking.questionLead = name + QStringLiteral("\n\n");
    asking.askAfterWindow = QStringLiteral("\n\nTurn them now, all together, and keep the answers, so that money "
                                           "placed comes out of the bank and interest is counted in the bank only? "
                                           "No keeps nothing and brings back the answers as typed, to correct.");
    asking.askAnswersOnly = QStringLiteral("\n\nNothing is turned. Keep the answers? No keeps nothing and brings back "
                                           "the answers as typed, to correct.");
    asking.askAlone = QStringLiteral("\n\nTurn them now, all together, so that money placed comes out of the bank, a "
                                     "withdrawal goes back into it and interest is counted in the bank only? Until "
                                     "they are turned, a withdrawal from these deposits takes their money back out "
                                     "of the bank the way it went in.");
    EarlierDepositChange change;
    switch (AskAndTurnEarlierDeposits(app, search, asking, &change)) {
    case EarlierDepositOutcome::Done:
        break;
    case EarlierDepositOutcome::Failed:
        return;  // nothing changed: asked again at the next selection
    default:
        app.hand.EarlierDepositsTold << told;
        return;
    }
    app.hand.EarlierDepositsTold << told;
    if (change.found.empty())
        return;  // the answers kept, as the question showed: nothing was turned
    const qint64 gone = std::count_if(change.found.begin(), change.found.end(),
                                      [](const EarlierDepositPosting& f) { return f.postsNothing(); });
    const qint64 turned = qint64(change.found.size()) - gone;
    QString said = turned == 1 ? QStringLiteral("The bank posting of 1 deposit entry is turned, and its record keeps "
                                                "the account it was posted to.")
                               : QStringLiteral("The bank postings of %1 deposit entries are turned, and their "
                                                "records keep the account they were posted to.")
                                     .arg(turned);
    if (gone > 0)
        said = (turned > 0 ? said + QLatin1Char(' ') : QString())
            + (gone == 1 ? QStringLiteral("1 deposit entry was posted to a bank account whose ledger is gone or "
                                          "holds nothing of it: nothing is posted for it, and it counts as posted to "
                                          "no bank account.")
                         : QStringLiteral("%1 deposit entries were posted to bank accounts whose ledgers are gone or "
                                          "hold nothing of them: nothing is posted for them, and they count as posted "
                                          "to no bank account.")
                               .arg(gone));
    app.prompter->message(said, EarlierDepositsTitle, MsgButtons::Ok, MsgIcon::Information);
}

} // namespace vemo
