// The selection of a portfolio whose files an earlier version wrote: find, ask, find again,
// offer the turning, turn. A portfolio found clean is not searched again until a file the
// search reads changes.
#include "entry/EarlierDeposits.h"
#include "entry/EarlierDepositRules.h"
#include "portfolio/PortfolioFiles.h"
#include "core/FolderIndex.h"
#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/ListMessage.h"
#include "core/ShellServices.h"
#include <QFile>
#include <sys/stat.h>

namespace vemo {

namespace {

// What the search of the current portfolio reads, as it stands: every file's name, identity,
// size and times (to the nanosecond, where the file system keeps them so: two changes within
// a millisecond are two changes), and the settings that name them. Equal stamps: the same
// files, unchanged.
QByteArray filesStamp(const App& app)
{
    // The data folder is read at most once, however many ledgers are looked at.
    files::FolderIndex dataFolder(app.settings.DataPath);
    QByteArray stamp;
    const auto add = [&stamp](const QString& path) {
        const QString found = files::exists(path) ? files::resolve(path) : path;
        stamp += path.toUtf8() + '\0';
        struct stat st {};
        if (::stat(QFile::encodeName(found).constData(), &st) == 0)
            stamp += QByteArray::number(quint64(st.st_ino)) + ' ' + QByteArray::number(qint64(st.st_size)) + ' '
                + QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.' + QByteArray::number(qint64(st.st_mtim.tv_nsec)) + ' '
                + QByteArray::number(qint64(st.st_ctim.tv_sec)) + '.' + QByteArray::number(qint64(st.st_ctim.tv_nsec));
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

void SaveFoldedLedger(App& app)
{
    HandOver::FoldedLedgerSave& save = app.hand.FoldedLedger;
    save.error = KeepEarlierDepositTies(app, save.account, save.path, save.bytes);
    save.handled = true;
}

void OfferToTurnEarlierDepositPostings(App& app)
{
    if (!app.prompter || !app.pf.isSelected())
        return;
    const QString path = earlier::depositsPath(app);
    if (path.isEmpty() || !files::exists(path))
        return;
    const QString told = files::resolve(path);
    if (app.hand.EarlierDepositsTold.contains(told))
        return;
    // Taken before the files are read: a change while they are read shows at the next selection.
    const QByteArray stamp = filesStamp(app);
    if (app.hand.EarlierDepositsClean.value(told) == stamp)
        return;

    // Find; ask about what the files cannot tell, keep the answers and find again.
    EarlierDepositSearch search = FindEarlierDepositPostings(app);
    if (!search.error && !search.undecided.empty()) {
        const AskOutcome asked = AskAboutUndecidedDeposits(
            app, search.undecided, app.pf.PFName.trimmed() + QStringLiteral("\n\n"),
            QStringLiteral("Cancel asks again when the portfolio is next selected in a later run; until then they "
                           "count as an earlier version counted them."));
        if (asked != AskOutcome::Answered) {
            app.hand.EarlierDepositsTold << told;
            return;
        }
        search = FindEarlierDepositPostings(app);
    }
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
    if (search.found.empty()) {
        if (search.undecided.empty())
            app.hand.EarlierDepositsClean.insert(told, stamp);
        return;
    }

    // Offer the turning of what was found, all together, and turn.
    const ListMessage m = MakeListMessage(
        QStringLiteral("These deposit entries of %1 are posted to the bank the way an earlier version posted "
                       "them, money placed in a deposit as money into the bank, a withdrawal as money out of "
                       "it and interest paid into the bank counted in the deposit as well, so that the money is "
                       "counted twice:\n")
            .arg(app.pf.PFName.trimmed()),
        EarlierDepositLines(search.found),
        QStringLiteral("\n\nTurn these postings now, all together, so that money placed comes out of the bank, a "
                       "withdrawal goes back into it and interest is counted in the bank only? Until they are "
                       "turned, a withdrawal from these deposits takes their money back out of the bank the way "
                       "it went in."),
        ListLayout::Lines);
    const MsgAnswer a = ShowListMessage(*app.prompter, m, EarlierDepositsTitle, MsgButtons::YesNo, MsgIcon::Question);
    if (a != MsgAnswer::Yes) {
        app.hand.EarlierDepositsTold << told;
        return;
    }
    BusyPointer busy(app.shell);
    if (FileError e = TurnEarlierDepositPostings(app, search.found)) {
        ShowNothingChanged(*app.prompter, e);
        return;
    }
    app.hand.EarlierDepositsTold << told;
    app.prompter->message(search.found.size() == 1
                              ? QStringLiteral("The bank posting of 1 deposit entry is turned, and its record keeps "
                                               "the account it was posted to.")
                              : QStringLiteral("The bank postings of %1 deposit entries are turned, and their "
                                               "records keep the account they were posted to.")
                                    .arg(search.found.size()),
                          EarlierDepositsTitle, MsgButtons::Ok, MsgIcon::Information);
}

} // namespace vemo
