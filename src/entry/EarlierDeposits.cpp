#include "entry/EarlierDeposits.h"
#include "entry/EntryAmounts.h"
#include "reflists/BankLedger.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Sorts.h"
#include "core/App.h"
#include "core/CommitJournal.h"
#include "core/Cp1252.h"
#include "core/Dates.h"
#include "core/FileHelpers.h"
#include "core/Format.h"
#include "core/ListMessage.h"
#include "core/ShellServices.h"
#include <QDir>
#include <QHash>
#include <utility>

namespace vemo {

namespace {

QString depositsPath(const App& app)
{
    const QString name = app.pf.DepFile.trimmed();
    return name.isEmpty() ? QString() : dataFile(app.settings.DataPath, name);
}

// A record that may have been posted the earlier way: a live deposit or withdrawal without an
// account, of a sum other than 0.
bool mayBeEarlier(const DepRecord& r)
{
    return !isMarkedDeleted(r.RecStatus) && r.TranType.trimmedBytes() == QByteArrayView("C") && r.BankAcct.isBlank()
        && !r.DepAmount.isZero();
}

constexpr QByteArrayView PlacedWords(" Deposit  ");
constexpr QByteArrayView DrawnWords(" Withdrawal  ");

// The particulars up to the details, which a later edit of the record may have changed: the
// code and the kind, as the ledger holds them.
QByteArray particularsHead(const DepRecord& r)
{
    const QByteArrayView code = r.Code.trimmedBytes();
    const QByteArrayView words = r.DepAmount >= Money{} ? PlacedWords : DrawnWords;
    QByteArray head = cp1252::upperCopy(code);
    head.append(words);
    return head;
}

// The same of a ledger posting (a code holds no blank); empty for a posting of another kind.
QByteArrayView particularsHead(QByteArrayView particulars)
{
    const qsizetype blank = particulars.indexOf(' ');
    if (blank <= 0)
        return {};
    for (const QByteArrayView words : {PlacedWords, DrawnWords})
        if (particulars.sliced(blank).startsWith(words))
            return particulars.first(blank + words.size());
    return {};
}

// What a posting and a record's earlier posting share: the date, the two amounts, the code and
// the kind.
QByteArray postingKey(QByteArrayView date, Money debit, Money credit, QByteArrayView head)
{
    QByteArray k;
    k.reserve(date.size() + 16 + head.size());
    k.append(date);
    for (const std::int64_t raw : {debit.raw(), credit.raw()})
        k.append(reinterpret_cast<const char*>(&raw), sizeof raw);
    k.append(head);
    return k;
}

// The records of one key, in file order, and the first not answered yet.
struct Bucket {
    std::vector<size_t> records;
    size_t next = 0;
};

FileError changedSince(const QString& path)
{
    return {FileErr::BadFileFormat,
            QStringLiteral("%1 has changed since its deposit postings were looked for").arg(QDir::toNativeSeparators(path)),
            path};
}

// Swaps the debit and the credit of the posting at `pos` in `bytes`.
void swapSides(QByteArray& bytes, qsizetype pos)
{
    constexpr int debitAt = reccodec::offsetOf(&BankTxRecord::Debit);
    constexpr int creditAt = reccodec::offsetOf(&BankTxRecord::Credit);
    static_assert(creditAt - debitAt == 8);
    const QByteArray debit = bytes.mid(pos + debitAt, 8);
    bytes.replace(pos + debitAt, 8, bytes.mid(pos + creditAt, 8));
    bytes.replace(pos + creditAt, 8, debit);
}

QString foundLine(const EarlierDepositPosting& f)
{
    const DepRecord& r = f.record;
    const bool placed = r.DepAmount >= Money{};
    return QStringLiteral("%1 %2 %3 on %4, bank account %5")
        .arg(r.Code.trimmed(), placed ? QStringLiteral("placed") : QStringLiteral("withdrawn"),
             FormatMoney(placed ? r.DepAmount : -r.DepAmount, QStringLiteral("#,##0.00")),
             DateYmdToDmy(r.TranDate.toString()))
        .arg(f.account);
}

// The debit and credit of the earlier posting of a deposit or withdrawal.
std::pair<Money, Money> earlierSides(const DepRecord& r)
{
    if (r.DepAmount >= Money{})
        return {Money{}, RoundTo3(r.DepAmount)};
    return {RoundTo3(-r.DepAmount), Money{}};
}

} // namespace

EntryPosting EarlierWayPosting(const DepRecord& r)
{
    const auto [debit, credit] = earlierSides(r);
    return {cp1252::decode(particularsHead(r)) + r.Details.trimmed(), debit, credit};
}

EarlierDepositSearch FindEarlierDepositPostings(const App& app, const QString& code)
{
    EarlierDepositSearch out;
    const QString path = depositsPath(app);
    if (path.isEmpty() || !files::exists(path))
        return out;
    const QString wantedCode = UpperCode(code.trimmed());

    // The records that may be, by the key of the posting each would have made.
    std::vector<EarlierDepositPosting> candidates;
    const QByteArray wanted = cp1252::encode(wantedCode);
    if (wanted.isEmpty())  // every record may be one; one code's are few
        candidates.reserve(size_t(std::max<qint64>(files::size(path), 0) / DepRecord::Length));
    QHash<QByteArray, Bucket> byKey;
    out.error = RecordFile<DepRecord>(path).forEach([&](const DepRecord& r, qint64 no) {
        if (!mayBeEarlier(r))
            return;
        const QByteArray head = particularsHead(r);
        if (!wanted.isEmpty() && !(head.startsWith(wanted) && head.at(wanted.size()) == ' '))
            return;
        const auto [debit, credit] = earlierSides(r);
        byKey[postingKey(r.TranDate.bytes(), debit, credit, head)].records.push_back(candidates.size());
        candidates.push_back({r, no, r.encode(), 0, {}, 0, {}});
    });
    if (out.error || candidates.empty())
        return out;

    // Each posting of the accounts' ledgers answers the first record of its key not answered
    // yet.
    std::vector<char> answered(candidates.size(), 0);
    for (int account = 1; account <= BankSlots(app.settings); ++account) {
        const auto ledger = BankLedgerPath(app.settings, app.pf, account);
        if (!ledger || !files::exists(*ledger))
            continue;
        const RecordFile<BankTxRecord> file(*ledger);
        const QString ledgerFile = file.resolvedPath();
        out.error = file.forEach([&](const BankTxRecord& line, qint64 no) {
            const QByteArrayView head = particularsHead(line.Particulars.bytes());
            if (head.isEmpty())
                return;
            const auto it = byKey.find(postingKey(line.TranDate.bytes(), line.Debit, line.Credit, head));
            if (it == byKey.end() || it->next == it->records.size())
                return;
            const size_t i = it->records[it->next++];
            answered[i] = 1;
            candidates[i].account = account;
            candidates[i].ledger = ledgerFile;
            candidates[i].lineNo = no;
            candidates[i].lineBytes = line.encode();
        });
        if (out.error)
            return out;
    }
    size_t kept = 0;
    for (size_t i = 0; i < candidates.size(); ++i)
        if (answered[i]) {
            if (kept != i)
                candidates[kept] = std::move(candidates[i]);
            ++kept;
        }
    candidates.resize(kept);
    out.found = std::move(candidates);
    return out;
}

QStringList EarlierDepositLines(const std::vector<EarlierDepositPosting>& found)
{
    QStringList lines;
    for (const EarlierDepositPosting& f : found)
        lines << foundLine(f);
    return lines;
}

Money EarlierPostedBalance(const std::vector<EarlierDepositPosting>& found)
{
    Money sum;
    for (const EarlierDepositPosting& f : found)
        sum += f.record.DepAmount;
    return sum;
}

std::map<int, Money> EarlierPostedByAccount(const std::vector<EarlierDepositPosting>& found)
{
    std::map<int, Money> out;
    for (const EarlierDepositPosting& f : found)
        out[f.account] += f.record.DepAmount;
    return out;
}

FileError TurnEarlierDepositPostings(const App& app, const std::vector<EarlierDepositPosting>& found)
{
    if (found.empty())
        return {};
    files::StagedFiles staged(app.settings.DataPath);
    staged.describe(QStringLiteral("the deposit postings of an earlier version turned"));

    const RawRecordFile deposits(depositsPath(app), DepRecord::Length);
    QByteArray bytes;
    if (FileError e = deposits.readAllRaw(bytes))
        return e;
    constexpr int acctAt = reccodec::offsetOf(&DepRecord::BankAcct);
    std::map<QString, std::vector<const EarlierDepositPosting*>> byLedger;
    for (const EarlierDepositPosting& f : found) {
        const qsizetype pos = (f.recordNo - 1) * DepRecord::Length;
        if (f.recordNo < 1 || pos + DepRecord::Length > bytes.size()
            || QByteArrayView(bytes).sliced(pos, DepRecord::Length) != QByteArrayView(f.recordBytes))
            return changedSince(deposits.resolvedPath());
        const FixedText<3> account(QString::number(f.account));
        bytes.replace(pos + acctAt, 3, account.bytes().toByteArray());
        byLedger[f.ledger].push_back(&f);
    }
    if (FileError e = staged.stage(deposits.resolvedPath(), bytes))
        return e;

    for (const auto& [path, lines] : byLedger) {
        const RawRecordFile ledger(path, BankTxRecord::Length);
        QByteArray postings;
        if (FileError e = ledger.readAllRaw(postings))
            return e;
        for (const EarlierDepositPosting* f : lines) {
            const qsizetype pos = (f->lineNo - 1) * BankTxRecord::Length;
            if (f->lineNo < 1 || pos + BankTxRecord::Length > postings.size()
                || QByteArrayView(postings).sliced(pos, BankTxRecord::Length) != QByteArrayView(f->lineBytes))
                return changedSince(ledger.resolvedPath());
            swapSides(postings, pos);
        }
        if (FileError e = staged.stage(ledger.resolvedPath(), postings))
            return e;
    }
    return staged.commit();
}

void OfferToTurnEarlierDepositPostings(App& app)
{
    if (!app.prompter || !app.pf.isSelected())
        return;
    const QString path = depositsPath(app);
    if (path.isEmpty() || !files::exists(path))
        return;
    const QString told = files::resolve(path);
    if (app.hand.EarlierDepositsTold.contains(told))
        return;
    const EarlierDepositSearch search = FindEarlierDepositPostings(app);
    if (search.error) {
        app.hand.EarlierDepositsTold << told;
        ShowFileError(*app.prompter, search.error);
        return;
    }
    if (search.found.empty())
        return;

    const QStringList lines = EarlierDepositLines(search.found);
    const ListMessage m = MakeListMessage(
        QStringLiteral("These deposit entries of %1 are posted to the bank the way an earlier version posted "
                       "them, money placed in a deposit as money into the bank and a withdrawal as money out of "
                       "it, so the bank holds the deposit's money as well as the deposit:\n")
            .arg(app.pf.PFName.trimmed()),
        lines,
        QStringLiteral("\n\nTurn these postings now, all together, so that money placed comes out of the bank and a "
                       "withdrawal goes back into it? Until they are turned, a withdrawal from these deposits "
                       "takes their money back out of the bank the way it went in."),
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
    app.prompter->message(QStringLiteral("The bank postings of %1 deposit entries are turned, and their records "
                                         "keep the account they were posted to.")
                              .arg(search.found.size()),
                          EarlierDepositsTitle, MsgButtons::Ok, MsgIcon::Information);
}

} // namespace vemo
