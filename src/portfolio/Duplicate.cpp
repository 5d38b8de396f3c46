#include "portfolio/Duplicate.h"
#include "portfolio/DivHeadings.h"
#include "portfolio/PortfolioFiles.h"
#include "portfolio/PortfolioLosses.h"
#include "portfolio/LostFiles.h"
#include "portfolio/PortfolioRegister.h"
#include "portfolio/RecordCodec.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Records.h"
#include "core/LeftEmpty.h"
#include "core/CommitJournal.h"
#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/FolderIndex.h"
#include "core/Ini.h"
#include "core/LinksAwayQuestion.h"
#include "core/ListMessage.h"
#include "core/Format.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <optional>
#include <vector>
#include <sys/stat.h>

namespace vemo {

namespace {
const QString DupAskTitle = QStringLiteral("Duplicate");

// The copy's deposit entries where one bank list serves every portfolio: the source's entries
// posted there, or perhaps posted, by an earlier version's rule stay the source's postings, and
// the copy's are marked as posted to no bank account, so that neither a search nor a turning
// takes a posting of the source's for the copy's too. Every other byte is the source's.
QByteArray CopiedDepositsOnASharedList(QByteArray bytes)
{
    if (bytes.size() % DepRecord::Length != 0)
        return bytes;  // not whole records: every reader refuses it, naming it, as the source's
    constexpr int accountAt = reccodec::offsetOf(&DepRecord::BankAcct);
    static_assert(reccodec::offsetOf(&DepRecord::PostMark) == accountAt + 3
                  && reccodec::offsetOf(&DepRecord::AmountMark) == accountAt + 4
                  && reccodec::offsetOf(&DepRecord::IncomeMark) == accountAt + 5);
    constexpr int marks = 6;  // the account, the posting mark and how its amounts went
    for (qsizetype at = 0; at < bytes.size(); at += DepRecord::Length) {
        DepRecord r = DepRecord::decode(QByteArrayView(bytes).sliced(at, DepRecord::Length));
        const DepositPosting how = DepositPostingOf(r).how;
        if (how != DepositPosting::Unknown && how != DepositPosting::EarlierWay)
            continue;
        // A Deposit column the source reads as never placed is read so in the copy too.
        if (DepositAmountNeverPlaced(r))
            SetDepositAmountPosted(r, false);
        SetDepositPosting(r, DepositPosting::NotPosted);
        const QByteArray encoded = r.encode();
        bytes.replace(at + accountAt, marks, encoded.constData() + accountAt, marks);
    }
    return bytes;
}
} // namespace

QStringList FreePortfolioSlots(const QString& dataPath)
{
    QStringList out;
    const RegisterData reg = ReadRegister(dataPath);
    if (reg.error || reg.damaged || reg.recordCount < 1 || reg.recordCount > MaxPortfolios)
        return out;
    for (int i = 1; i <= reg.recordCount; ++i)
        if (reg.names[size_t(i)].isEmpty())
            out << NumText(i);
    return out;
}

ListMessage DuplicateLeftOut(const std::vector<files::LinkAway>& left)
{
    return LeftOutRefusal(QStringLiteral("The portfolio was not duplicated: "), left,
                          QStringLiteral("\nNo file has been changed; ") + OnceBack(left) + QStringLiteral(", duplicate it again."));
}

QString DuplicateInstructions()
{
    return QStringLiteral("   This procedure allows you to make a duplicate copy of the     CURRENTLY "
                          "SELECTED PORTFOLIO.\n\n    1. Select a portfolio number from the list of "
                          "free portfolios.\n    2. Click DUPLICATE");
}

bool DuplicatePortfolio(App& app, const QString& chosen)
{
    const CurrentPortfolio& pf = app.pf;
    const QString dp = app.settings.DataPath;
    for (const QString* s : {&pf.PFName, &pf.EqyFile, &pf.DivFile, &pf.ProFile, &pf.DepFile, &pf.OptFile, &chosen})
        if (s->trimmed().isEmpty()) {
            app.prompter->message(QStringLiteral("Cannot duplicate. Make sure a portfolio is selected"), DuplicateTitle);
            return false;
        }

    const int m = CInt(Val(chosen)).value_or(0);
    const RegisterData reg = ReadRegister(dp);
    // Only a slot that is free in the register now can take the copy.
    if (m < 1 || m > MaxPortfolios || reg.error || reg.damaged || m > reg.recordCount
        || !reg.names[size_t(m)].isEmpty() || m == pf.number()) {
        app.prompter->message(QStringLiteral("Free portfolio selected is not valid"),
                              QStringLiteral("Duplicate portfolio"));
        return false;
    }

    // The data folder is read at most once for all the files asked about below.
    files::FolderIndex dataFolder(dp);
    const int n = pf.number();
    // Where each portfolio has its own bank accounts list, its list and ledgers are its files:
    // the valuation counts them, whether bank accounts are in use or not.
    const bool ownBanks = !app.settings.LimitBanks;
    // Every file of the slot goes, replaced by the source's or deleted: none of the portfolio
    // it held stays to count as the copy's. The question names each.
    const QStringList targetsFound = PortfolioNamesTaken(dp, m, ownBanks);
    // What is copied: the source files that exist, onto the target's names.
    struct Copy {
        QString from, to;
    };
    std::vector<Copy> plan;
    auto add = [&](const QString& from, const QString& to) {
        if (FileExists(dataFile(dp, from)))
            plan.push_back({dataFile(dp, from), dataFile(dp, to)});
    };
    const QStringList exts = {"EQY", "DIV", "PRO", "DEP", "OPT"};
    const QStringList sources = {pf.EqyFile.trimmed(), pf.DivFile.trimmed(), pf.ProFile.trimmed(),
                                 pf.DepFile.trimmed(), pf.OptFile.trimmed()};
    for (int i = 0; i < sources.size(); ++i)
        add(sources[i], portfolioFileName(m, exts[i]));
    add(pf.PFAdjFile.trimmed().isEmpty() ? portfolioFileName(n, QStringLiteral("ADJ")) : pf.PFAdjFile.trimmed(),
        portfolioFileName(m, QStringLiteral("ADJ")));
    if (ownBanks) {
        // The list and every ledger, whatever the number of accounts now set: the copy is
        // valued as its source is, and stays so when the number is raised.
        add(portfolioFileName(n, QStringLiteral("BNK")), portfolioFileName(m, QStringLiteral("BNK")));
        // Each ledger once, as the program reads it, whatever other names it has in another
        // letter case.
        QStringList ledgers;
        for (const QString& ledger : PortfolioBankLedgers(dp, n)) {
            const QString name = QFileInfo(ledger).fileName();
            const QString ext = name.mid(name.indexOf(QLatin1Char('.'))).toLower();
            if (!ledgers.contains(ext)) {
                ledgers << ext;
                add(QStringLiteral("Bank%1").arg(n) + ext, QStringLiteral("Bank%1").arg(m) + ext);
            }
        }
    }
    const QString targetDeposits = dataFile(dp, portfolioFileName(m, QStringLiteral("DEP")));

    // A file of the source lost outside the program, the register or the headings: the copy would
    // lack its entries for good, or the slot be taken in the entries the register lacks; the
    // slot's own, kept lost, would bring them back over the copy.
    QStringList copied{dataFile(dp, PFHeadFile), JuvIniFile(dp)};
    for (const QString& f : sources)
        copied << dataFile(dp, f);
    LossesLetGo letGo(app);
    if (!GoOnDespitePortfolioLosses(app, {n, m}, copied, QStringLiteral("The portfolio was not duplicated: "), DuplicateTitle,
                                    letGo))
        return false;

    // A source file behind a link into a folder that is away is no file the source lacks: the
    // copy would lack it for good. Every file the duplicate reads is looked at before anything
    // is asked, and nothing is written from a read that left one out.
    files::AwayReads reads(files::AwayReads::RefuseWrites);
    {
        QStringList read = PortfolioTransactionFiles(dp, n, ownBanks);
        for (const QString& f : sources)
            read << dataFile(dp, f);
        read << dataFile(dp, pf.PFAdjFile.trimmed().isEmpty() ? portfolioFileName(n, QStringLiteral("ADJ")) : pf.PFAdjFile.trimmed());
        files::lookAtReads(read);
    }
    if (!reads.noted().empty()) {
        ShowListMessage(*app.prompter, DuplicateLeftOut(reads.take()), DuplicateTitle, MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }

    // The slot is filled from the source's files: a link in a target's place is replaced by
    // name, never written through (it may name another portfolio's file), and the question names it.
    QStringList places = targetsFound;
    for (const Copy& c : plan)
        if (!places.contains(c.to, Qt::CaseInsensitive))
            places << c.to;
    const QStringList links = LinksInPlaces(places);
    if (!targetsFound.isEmpty() || !links.isEmpty()) {
        QStringList shown;
        for (const QString& t : targetsFound)
            shown << QDir::toNativeSeparators(t);
        const QString question = QStringLiteral("There are data files existing for portfolio no ") + NumText(m)
            + QStringLiteral("\nDo you want to overwrite this data ?");
        const ListMessage files =
            targetsFound.isEmpty()
            ? ListMessage{question, {}}
            : MakeListMessage(question
                                  + QStringLiteral("\n\nPortfolio %1's files below are replaced by portfolio %2's, or "
                                                   "deleted where portfolio %2 has no such file:\n")
                                        .arg(m)
                                        .arg(n),
                              shown, QString(), ListLayout::Lines);
        const ListMessage note = LinksReplacedNote(links);
        const ListMessage ask = note.text.isEmpty() ? files : JoinListMessages(files, note);
        if (ShowListMessage(*app.prompter, ask, DupAskTitle, MsgButtons::YesNoDefaultNo, MsgIcon::Question)
            != MsgAnswer::Yes)
            return false;
    }

    if (!app.prompter->askYesNo(pf.PFName + QStringLiteral("  (") + pf.PFNum + QStringLiteral(") \nMake duplicate copy in portfolio ")
                                    + NumText(m) + QStringLiteral("\n\nIs this correct ?"),
                                DupAskTitle))
        return true;

    // Where one bank list serves every portfolio the copy shares its source's ledgers: what an
    // earlier version posted of the source's deposit entries, not yet turned, is asked about
    // and turned first, so that the copy counts each entry as its source then does.
    if (!ownBanks && app.shell) {
        app.hand.SourceDeposits = {};
        app.shell->runProcedure(Win::TurnSourceDeposits);
        const bool proceed = app.hand.SourceDeposits.proceed;
        app.hand.SourceDeposits = {};
        if (!proceed)
            return false;  // nothing duplicated; the window stays open
    }

    if (app.shell)
        app.shell->setBusy(true);
    auto done = [&] {
        if (app.shell)
            app.shell->setBusy(false);
        return true;
    };

    // A failure changes no file.
    auto fail = [&](const QString& what, const FileError& e) {
        ShowChangeFailed(*app.prompter, what + QStringLiteral("\n") + e.description, e, DuplicateTitle, MsgIcon::Exclamation);
        return done();
    };

    // The target's files that its source does not have are removed, and the copies, the
    // register's record of the copy and its dividend headings put in place, together: a stop
    // between them would leave the copy with a file of the portfolio it replaced.
    files::StagedFiles staged(dp);
    staged.describe(QStringLiteral("the duplicate of portfolio %1 made in portfolio %2").arg(n).arg(m));
    // Where one bank list serves every portfolio its ledgers stay: the postings an earlier
    // version made of the target's deposit entries, not yet turned, are turned in the same
    // change, as the deletion of its files turns them, so that none outlives its entry. Cancel
    // there duplicates nothing.
    const QString targetDepositsAsTold = files::resolve(targetDeposits);
    if (!ownBanks && app.shell && OrdinaryFileAt(targetDeposits)) {
        app.hand.RemovedDeposits = {};
        app.hand.RemovedDeposits.portfolio = m;
        app.hand.RemovedDeposits.replacedBy = n;
        app.hand.RemovedDeposits.staged = &staged;
        app.shell->runProcedure(Win::TurnRemovedDeposits);
        const bool cancelled = app.hand.RemovedDeposits.cancelled;
        const FileError turnError = app.hand.RemovedDeposits.error;
        app.hand.RemovedDeposits = {};
        if (cancelled) {
            done();
            return false;  // nothing duplicated; the window stays open, as at No to the first question
        }
        if (turnError)
            return fail(QStringLiteral("The portfolio was not duplicated: the bank postings of portfolio %1's deposit "
                                       "entries could not be turned.")
                            .arg(m),
                        turnError);
    }
    // Each copy's place as the program reads it, looked at once.
    QStringList copyPlaces;
    for (const Copy& c : plan)
        copyPlaces << files::resolve(c.to);
    for (const QString& t : targetsFound) {
        if (copyPlaces.contains(t, Qt::CaseSensitive))
            continue;  // its copy takes its place (another name of it in another case goes)
        if (FileError e = staged.stageRemoval(t))
            return fail(QStringLiteral("The portfolio was not duplicated: %1, which its source does not have, could not be removed.")
                            .arg(QDir::toNativeSeparators(files::resolve(t))),
                        e);
    }
    // A link at a target's name is replaced by name, what it names left as it is; a folder or
    // the like there is refused, named. A copy left empty is the program's own doing.
    for (size_t i = 0; i < plan.size(); ++i) {
        const Copy& c = plan[i];
        FileError e;
        QByteArray bytes = files::readAll(c.from, &e);
        if (!e && !ownBanks && c.to == targetDeposits)
            bytes = CopiedDepositsOnASharedList(std::move(bytes));
        if (!e)
            e = staged.stageMade(copyPlaces[qsizetype(i)], bytes, files::AtLink::Replace);
        if (e.number == FileErr::NotAFile) {
            ShowChangeFailed(*app.prompter,
                             QStringLiteral("The portfolio was not duplicated: %1 is not a file (a folder or something else "
                                            "that is not a file stands in its place), and it is left as it is.")
                                 .arg(QDir::toNativeSeparators(e.path)),
                             e, DuplicateTitle, MsgIcon::Exclamation);
            return done();
        }
        if (e)
            return fail(QStringLiteral("The portfolio was not duplicated: %1 could not be copied.")
                            .arg(QDir::toNativeSeparators(files::resolve(c.from))),
                        e);
    }
    const QString copyName = (pf.PFName.trimmed() + QStringLiteral(" (COPY)")).left(39);
    std::vector<PFHeadRecord> recs;
    FileError regError = RegisterWithChangedRecord(dp, m, [&](PFHeadRecord& r) {
        r.PortName = copyName;
        r.EqyFileName = portfolioFileName(m, QStringLiteral("EQY"));
        r.DivFileName = portfolioFileName(m, QStringLiteral("DIV"));
        r.StopPct = 0;
    }, recs);
    if (!regError)
        regError = staged.stage(RecordFile<PFHeadRecord>(dataFile(dp, PFHeadFile)).resolvedPath(), EncodeRecords(recs));
    if (regError)
        return fail(QStringLiteral("The portfolio was not duplicated: the portfolio register could not be written."), regError);
    // The copy's dividend headings and their switch, in the same change: without them its
    // dividend totals would add every extended amount, or none, as the slot's former portfolio
    // had them. Nothing else of that portfolio's settings stays in the slot.
    FileError juvError;
    const std::optional<QByteArray> juv = WithDivHeadings(dp, m, pf.ExtDivHeads, pf.ExtDivOn, ownBanks, &juvError);
    if (juv)
        juvError = staged.stage(files::resolve(JuvIniFile(dp)), *juv);
    if (juvError)
        return fail(QStringLiteral("The portfolio was not duplicated: its dividend headings could not be written."), juvError);
    // The entries let go at the question go only with the copy: a No or Cancel before here, or
    // a failure of the change, leaves every loss as it was.
    letGo.stageWith(staged);
    if (FileError e = staged.commit())
        return fail(QStringLiteral("The portfolio was not duplicated."), e);
    letGo.letGo();

    // The copy's deposit entries are looked at afresh when it is selected, whatever was told
    // this run of the entries the slot held.
    for (const QString& told : {targetDepositsAsTold, files::resolve(targetDeposits)}) {
        app.hand.EarlierDepositsTold.removeAll(told);
        app.hand.EarlierDepositsClean.remove(told);
    }
    done();
    ShowClosingMessage(*app.prompter, QStringLiteral("Portfolio Duplicated"), DuplicateTitle);
    return true;
}

} // namespace vemo
