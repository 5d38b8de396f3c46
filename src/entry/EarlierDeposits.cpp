#include "entry/EarlierDeposits.h"
#include "entry/EntryAmounts.h"
#include "reflists/BankLedger.h"
#include "portfolio/PortfolioFiles.h"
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
#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <utility>

namespace vemo {

namespace {

QString depositsPath(const App& app)
{
    const QString name = app.pf.DepFile.trimmed();
    return name.isEmpty() ? QString() : dataFile(app.settings.DataPath, name);
}

// The kinds of posting a deposit entry makes, and the words that follow the code in its
// particulars.
enum Kind : char { Placed = 'D', Drawn = 'W', Interest = 'I', Costs = 'C' };
constexpr Kind Kinds[] = {Placed, Drawn, Interest, Costs};

QByteArrayView wordsOf(char kind)
{
    switch (kind) {
    case Placed: return " Deposit  ";
    case Drawn: return " Withdrawal  ";
    case Interest: return " Interest  ";
    default: return " Costs  ";
    }
}

// The kind and the head (the code and the words) of a posting's particulars; kind 0 for a
// posting of no deposit entry (a code holds no blank).
std::pair<char, QByteArrayView> headOf(QByteArrayView particulars)
{
    const qsizetype blank = particulars.indexOf(' ');
    if (blank <= 0)
        return {0, {}};
    for (const char kind : Kinds) {
        const QByteArrayView words = wordsOf(kind);
        if (particulars.sliced(blank).startsWith(words))
            return {kind, particulars.first(blank + words.size())};
    }
    return {0, {}};
}

bool isType(const DepRecord& r, const char* type) { return r.TranType.trimmedBytes() == QByteArrayView(type); }

// A record a year-end clearance wrote: the balance of entries it removed, whose postings it
// does not name.
bool isCarried(const DepRecord& r) { return isType(r, "C") && r.Details.trimmed() == BalanceForwardDetails; }

bool isPlacement(const DepRecord& r) { return r.DepAmount >= Money{}; }

// One posting an entry made, as its ledger line holds it.
struct Want {
    QByteArray key;  // the date, the debit, the credit and the head
    char kind = 0;
    qint64 amount = 0;  // |debit| + |credit|, raw
};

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

qint64 magnitude(Money m) { return m.raw() < 0 ? -m.raw() : m.raw(); }

void addWant(std::vector<Want>& out, const DepRecord& r, const EntryPosting& p)
{
    const QByteArray particulars = cp1252::encode(p.particulars);
    const auto [kind, head] = headOf(particulars);
    if (!kind)
        return;
    out.push_back({postingKey(r.TranDate.bytes(), p.debit, p.credit, head), kind, magnitude(p.debit) + magnitude(p.credit)});
}

// The head of a record's postings of one kind: its code in capitals and the kind's words.
QByteArray headFor(const DepRecord& r, char kind)
{
    QByteArray head = cp1252::upperCopy(r.Code.trimmedBytes());
    head.append(wordsOf(kind));
    return head;
}

// The earlier rule's posting of a placement or withdrawal: a placement as a credit of its
// amount, a withdrawal as a debit, rounded as postings are.
struct PlacementSides {
    char kind;
    Money debit, credit;
};
PlacementSides earlierPlacementSides(const DepRecord& r)
{
    const bool placed = isPlacement(r);
    const Money amount = RoundTo3(placed ? r.DepAmount : -r.DepAmount);
    return placed ? PlacementSides{Placed, Money{}, amount} : PlacementSides{Drawn, amount, Money{}};
}

void addWant(std::vector<Want>& out, const DepRecord& r, char kind, Money debit, Money credit)
{
    out.push_back({postingKey(r.TranDate.bytes(), debit, credit, headFor(r, kind)), kind,
                   magnitude(debit) + magnitude(credit)});
}

// The postings the earlier rule made of a record: a placement as a credit, a withdrawal as a
// debit; interest as it is on the side its sign names, costs with their GST when above 0 and
// as they are when below.
void addEarlierWants(std::vector<Want>& out, const DepRecord& r)
{
    const Money zero;
    if (isType(r, "C")) {
        const PlacementSides p = earlierPlacementSides(r);
        addWant(out, r, p.kind, p.debit, p.credit);
        return;
    }
    if (!r.IntReceived.isZero()) {
        const Money i = RoundTo3(r.IntReceived);
        addWant(out, r, Interest, i < zero ? i : zero, i > zero ? i : zero);
    }
    if (!r.DepCosts.isZero()) {
        const Money paid = RoundTo3(r.DepCosts > zero ? DepositCostsPaid(r) : r.DepCosts);
        addWant(out, r, Costs, r.DepCosts > zero ? paid : zero, r.DepCosts < zero ? paid : zero);
    }
}

// The postings this version's rule made of an interest or costs record.
std::vector<EntryPosting> thisWayIncomePostings(const DepRecord& r)
{
    TranBuffer b;
    b.TrType = QStringLiteral("I");
    b.TrCode = r.Code.trimmed();
    b.DpInterest = r.IntReceived;
    b.DpExpense = r.DepCosts;
    b.TrGST = r.GSTPaid;
    return EntryPostings(b);
}

// The postings a record's entry made by the rule that posted it; none for a record that made
// none a ledger could answer (a balance carried forward, an amount of 0, a record this
// version's rule posted that no other record could take for its own).
std::vector<Want> wantsOf(const DepRecord& r, const DepositPosted& posted)
{
    std::vector<Want> out;
    const bool earlier = posted.how == DepositPosting::Unknown || posted.how == DepositPosting::EarlierWay;
    if (isType(r, "C")) {
        if (earlier && !r.DepAmount.isZero() && !isCarried(r))
            addEarlierWants(out, r);
    } else if (isType(r, "I")) {
        if (earlier)
            addEarlierWants(out, r);
        else if (posted.how == DepositPosting::ThisWay)
            for (const EntryPosting& p : thisWayIncomePostings(r))
                addWant(out, r, p);
    }
    return out;
}

// A record that may take part: live, of a deposit kind, posted to a bank or maybe posted.
bool mayTakePart(const DepRecord& r, const DepositPosted& posted)
{
    if (isMarkedDeleted(r.RecStatus) || posted.how == DepositPosting::NotPosted)
        return false;
    if (posted.how == DepositPosting::ThisWay)
        return isType(r, "I");  // its postings are its own, and no earlier record's
    return isType(r, "C") || isType(r, "I");
}

// What a record's posting shares with the ledger line it made, beside its key.
struct Tie {
    char kind = 0;
    qint64 amount = 0;
};

// A record of any portfolio that may answer, or take, a ledger posting.
struct Candidate {
    int portfolio = 0;
    bool subject = false;  // of a portfolio searched (the others' records only take postings)
    qint64 recordNo = 0;
    size_t record = 0;     // a subject's record, in Search::records_
    DepositPosted posted;
    std::array<Tie, 2> ties;  // of its postings: a placement or withdrawal makes one, interest and costs two
    int tieCount = 0;
    int claimed = 0;
    bool interestClaimed = false;  // of an interest and costs record: which posting it claimed
    int account = 0;  // of the postings claimed
    bool mixed = false;
    bool contested = false;
    qint64 lineNo = 0;
    QByteArray lineBytes;
};

// A ledger posting of a deposit kind: where it is, and what it says.
struct Line {
    int account = 0;
    qint64 lineNo = 0;
    QByteArray bytes;
    char kind = 0;
    bool claimed = false;
};

struct Bucket {
    std::vector<size_t> wanting;  // candidates, in the order they were read
    std::vector<size_t> lines;    // in the order of the accounts and of each ledger
};

// The first posting of a ledger when it is a balance forward: what a clearance folded the
// postings before it into.
struct Fold {
    QByteArray date;
    QByteArray bytes;
};

// A posting of a deposit kind that no record answers by its code, date and amount: for
// telling the records it may have been posted for.
struct Loose {
    BankTxRecord line;
    int account = 0;
    qint64 lineNo = 0;
    char kind = 0;
    bool claimed = false;

    QByteArrayView code() const
    {
        const QByteArrayView head = headOf(line.Particulars.bytes()).second;
        return head.first(head.indexOf(' '));
    }
    QByteArrayView date() const { return line.TranDate.bytes(); }
    qint64 amount() const { return magnitude(line.Debit) + magnitude(line.Credit); }
};

// A posting on the side the earlier rule posted its kind: a placement as money in, a
// withdrawal as money out (this version's rule posts them the other way round); interest and
// costs the same way by either rule.
bool onEarlierSide(const Loose& l)
{
    switch (l.kind) {
    case Placed: return l.line.Debit.isZero() && !l.line.Credit.isZero();
    case Drawn: return l.line.Credit.isZero() && !l.line.Debit.isZero();
    default: return true;
    }
}

// Two of the three things a posting and a record share, keyed: an entry or posting edited
// since still shares two.
std::array<QByteArray, 3> twoOfThree(char kind, QByteArrayView code, QByteArrayView date, qint64 amount)
{
    const QByteArray a(reinterpret_cast<const char*>(&amount), sizeof amount);
    const auto key = [kind](char which, QByteArrayView x, QByteArrayView y) {
        QByteArray k;
        k.reserve(2 + x.size() + 1 + y.size());
        k.append(kind).append(which).append(x).append('\0').append(y);
        return k;
    };
    return {key('d', code, date), key('a', code, a), key('t', date, a)};
}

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

bool holds(const QByteArray& bytes, qint64 no, int length, const QByteArray& expected)
{
    const qsizetype pos = (no - 1) * length;
    return no >= 1 && pos + length <= bytes.size() && QByteArrayView(bytes).sliced(pos, length) == QByteArrayView(expected);
}

QString amountText(Money m) { return FormatMoney(m, QStringLiteral("#,##0.00;-#,##0.00")); }

// An entry as the messages name it.
QString entryLine(const DepRecord& r)
{
    const QString code = r.Code.trimmed();
    const QString date = DateYmdToDmy(r.TranDate.toString());
    if (isCarried(r))
        return QStringLiteral("%1 B/Fwd %2 on %3").arg(code, amountText(r.DepAmount), date);
    if (isType(r, "C"))
        return QStringLiteral("%1 %2 %3 on %4")
            .arg(code, isPlacement(r) ? QStringLiteral("placed") : QStringLiteral("withdrawn"),
                 amountText(isPlacement(r) ? r.DepAmount : -r.DepAmount), date);
    QStringList parts;
    if (!r.IntReceived.isZero())
        parts << QStringLiteral("interest ") + amountText(r.IntReceived);
    if (!r.DepCosts.isZero() || !r.GSTPaid.isZero())
        parts << QStringLiteral("costs ") + amountText(DepositCostsPaid(r));
    return QStringLiteral("%1 %2 on %3").arg(code, parts.join(QStringLiteral(" and ")), date);
}

// An entry found, with the account it was posted to.
QString foundLine(const EarlierDepositPosting& f)
{
    return entryLine(f.record) + QStringLiteral(", bank account %1").arg(f.account);
}

// An interest and costs record's parts: its interest (with any amount the record carries),
// or its costs with their GST; the other part left at 0.
DepRecord interestPart(DepRecord r)
{
    r.DepCosts = Money{};
    r.GSTPaid = Money{};
    return r;
}
DepRecord costsPart(DepRecord r)
{
    r.DepAmount = Money{};
    r.IntReceived = Money{};
    return r;
}

// What of an interest and costs record the earlier rule did not post, which a record turned
// leaves in the deposit, in a record of its own that says it was not posted: the GST beside
// costs of 0 or below (costs took their GST into their posting only when above 0, and costs
// of 0 made no posting). Taken out of `r`.
std::optional<DepRecord> takeUnpostedPart(DepRecord& r)
{
    if (!isType(r, "I") || r.GSTPaid.isZero() || r.DepCosts > Money{})
        return std::nullopt;
    DepRecord gst = costsPart(r);
    gst.DepCosts = Money{};
    SetDepositPosting(gst, DepositPosting::NotPosted);
    r.GSTPaid = Money{};
    return gst;
}

// The posting that turns an entry whose own posting cannot be found: twice its amount, on the
// side this version's rule posts it.
BankTxRecord turningPosting(const DepRecord& r, Money change)
{
    BankTxRecord p;
    p.RecStatus = QStringLiteral(" ");
    p.TranDate = r.TranDate;
    QByteArray text = cp1252::upperCopy(r.Code.trimmedBytes());
    text.append(isPlacement(r) ? " Deposit turned" : " Withdrawal turned");
    p.Particulars.setBytes(text);
    p.Debit = change < Money{} ? -change : Money{};
    p.Credit = change < Money{} ? Money{} : change;
    return p;
}

// A portfolio whose entries are searched: its number and its deposits file.
struct Subject {
    int number = 0;
    QString deposits;
    const QByteArray* records = nullptr;  // its records as they are to be, where not as stored
};

// The search of portfolios' entries against the ledgers their accounts post to.
class Search {
public:
    Search(const App& app, std::vector<Subject> subjects) : app_(app), subjects_(std::move(subjects)), pf_(app.pf)
    {
        if (!subjects_.empty())
            pf_.PFNum = QString::number(subjects_.front().number);
    }

    // Found and undecided entries of every subject, each with its portfolio's number.
    EarlierDepositSearch run()
    {
        std::vector<int> numbers;
        qint64 records = 0;
        for (const Subject& s : subjects_)
            records += (s.records ? s.records->size() : std::max<qint64>(files::size(s.deposits), 0)) / DepRecord::Length;
        candidates_.reserve(size_t(records));  // nearly every record of theirs may be one
        records_.reserve(size_t(records));
        for (const Subject& s : subjects_) {
            numbers.push_back(s.number);
            if (s.records) {
                for (qsizetype at = 0; at + DepRecord::Length <= s.records->size(); at += DepRecord::Length)
                    takeCandidate(DepRecord::decode(QByteArrayView(*s.records).sliced(at, DepRecord::Length)),
                                  at / DepRecord::Length + 1, s.number, true);
                continue;
            }
            if (s.deposits.isEmpty() || !files::exists(s.deposits))
                continue;
            if ((out_.error = readCandidates(s.deposits, s.number, true)))
                return std::move(out_);
        }
        if (subjectRecords_ == 0)
            return {};
        if (app_.settings.LimitBanks)
            for (const int n : PortfoliosWithFile(app_.settings.DataPath, QStringLiteral("DEP"), 99)) {
                if (std::find(numbers.begin(), numbers.end(), n) != numbers.end())
                    continue;
                const QString other = dataFile(app_.settings.DataPath, portfolioFileName(n, QStringLiteral("DEP")));
                if ((out_.error = readCandidates(other, n, false)))
                    return std::move(out_);
            }
        if ((out_.error = readLedgers()))
            return std::move(out_);
        claim();
        claimEdited();
        decide();
        return std::move(out_);
    }

private:
    FileError readCandidates(const QString& path, int portfolio, bool subject)
    {
        return RecordFile<DepRecord>(path).forEach(
            [&](const DepRecord& r, qint64 no) { takeCandidate(r, no, portfolio, subject); });
    }

    void takeCandidate(const DepRecord& r, qint64 no, int portfolio, bool subject)
    {
        const DepositPosted posted = DepositPostingOf(r);
        if (!mayTakePart(r, posted))
            return;
        Candidate c;
        c.portfolio = portfolio;
        c.subject = subject && posted.how != DepositPosting::ThisWay;
        c.recordNo = no;
        c.posted = posted;
        const std::vector<Want> wants = wantsOf(r, posted);
        // Another portfolio's record matters only for the postings it may take.
        if (wants.empty() && !(c.subject && (isCarried(r) || posted.how == DepositPosting::EarlierWay)))
            return;
        if (c.subject) {
            c.record = records_.size();
            records_.push_back(r);
            ++subjectRecords_;
        }
        const size_t i = candidates_.size();
        for (const Want& w : wants) {
            buckets_[w.key].wanting.push_back(i);
            if (c.tieCount < int(c.ties.size()))
                c.ties[size_t(c.tieCount++)] = {w.kind, w.amount};
        }
        candidates_.push_back(c);
    }

    FileError readLedgers()
    {
        for (int account = 1; account <= BankSlots(app_.settings); ++account) {
            const auto ledger = BankLedgerPath(app_.settings, pf_, account);
            if (!ledger || !files::exists(*ledger))
                continue;
            const RecordFile<BankTxRecord> file(*ledger);
            ledgers_[account] = file.resolvedPath();
            const FileError e = file.forEach([&](const BankTxRecord& line, qint64 no) {
                if (no == 1 && IsBalanceForward(line))
                    folds_[account] = {line.TranDate.bytes().toByteArray(), line.encode()};
                const auto [kind, head] = headOf(line.Particulars.bytes());
                if (!kind)
                    return;
                const auto it = buckets_.find(postingKey(line.TranDate.bytes(), line.Debit, line.Credit, head));
                if (it != buckets_.end()) {
                    it->lines.push_back(lines_.size());
                    lines_.push_back({account, no, line.encode(), kind});
                } else {
                    loose_.push_back({line, account, no, kind});
                }
            });
            if (e)
                return e;
        }
        return {};
    }

    void take(Candidate& c, Line& line)
    {
        line.claimed = true;
        c.interestClaimed = c.interestClaimed || line.kind == Interest;
        if (c.claimed++ == 0) {
            c.account = line.account;
            c.lineNo = line.lineNo;
            c.lineBytes = line.bytes;
        } else if (line.account != c.account) {
            c.mixed = true;
        }
    }

    // Each posting answers one record: first a record that says which account it was posted
    // to takes one of that account; then the others, in the order they were read, unless
    // they are of two portfolios and too many for the postings left (then none takes one).
    void claim()
    {
        std::vector<size_t> open, left;
        std::map<int, size_t> next;  // by account: the next of its postings in the bucket not taken
        for (auto it = buckets_.begin(); it != buckets_.end(); ++it) {
            Bucket& b = it.value();
            open.clear();
            left.clear();
            next.clear();
            for (const size_t i : b.wanting) {
                Candidate& c = candidates_[i];
                if (c.posted.how == DepositPosting::Unknown) {
                    open.push_back(i);
                    continue;
                }
                // The bucket's postings are in the order of the accounts.
                const auto [at, first] = next.try_emplace(c.posted.account, 0);
                if (first)
                    at->second = size_t(std::partition_point(b.lines.begin(), b.lines.end(), [&](size_t l) {
                                            return lines_[l].account < c.posted.account;
                                        }) - b.lines.begin());
                if (at->second < b.lines.size() && lines_[b.lines[at->second]].account == c.posted.account)
                    take(c, lines_[b.lines[at->second++]]);
            }
            for (const size_t l : b.lines)
                if (!lines_[l].claimed)
                    left.push_back(l);
            bool severalPortfolios = false;
            for (const size_t i : open)
                severalPortfolios = severalPortfolios || candidates_[i].portfolio != candidates_[open.front()].portfolio;
            if (severalPortfolios && left.size() < open.size()) {
                for (const size_t i : open)
                    candidates_[i].contested = true;
                continue;
            }
            for (size_t k = 0; k < std::min(open.size(), left.size()); ++k)
                take(candidates_[open[k]], lines_[left[k]]);
        }
        for (const Line& l : lines_)
            if (!l.claimed) {
                const BankTxRecord line = BankTxRecord::decode(l.bytes);
                loose_.push_back({line, l.account, l.lineNo, headOf(line.Particulars.bytes()).first});
            }
        lines_.clear();
        lines_.shrink_to_fit();
    }

    // An entry posted the earlier way to an account it names, and edited since, no longer
    // matches its posting: it takes the one posting of that account, of its kind, that still
    // shares two of its code, date and amount, where exactly one does and no other entry could
    // take it. Each posting and each entry is looked at a bounded number of times.
    void claimEdited()
    {
        const auto inAccount = [](int account, const QByteArray& key) {
            QByteArray k = QByteArray::number(account);
            k.append('\0').append(key);
            return k;
        };
        QHash<QByteArray, std::vector<size_t>> byPair;
        for (size_t i = 0; i < candidates_.size(); ++i) {
            const Candidate& c = candidates_[i];
            if (!c.subject || c.posted.how != DepositPosting::EarlierWay || c.claimed > 0 || !isType(recordOf(c), "C"))
                continue;
            const DepRecord& r = recordOf(c);
            const QByteArray code = cp1252::upperCopy(r.Code.trimmedBytes());
            for (int t = 0; t < c.tieCount; ++t)
                for (const QByteArray& k : twoOfThree(c.ties[size_t(t)].kind, code, r.TranDate.bytes(), c.ties[size_t(t)].amount))
                    byPair[inAccount(c.posted.account, k)].push_back(i);
        }
        if (byPair.isEmpty())
            return;
        constexpr size_t None = size_t(-1), Several = size_t(-2);
        std::vector<size_t> lineOf(candidates_.size(), None);  // the one posting an entry could take
        std::vector<size_t> takerOf(loose_.size(), None);       // the one entry that could take a posting
        for (size_t l = 0; l < loose_.size(); ++l) {
            const Loose& line = loose_[l];
            for (const QByteArray& k : twoOfThree(line.kind, line.code(), line.date(), line.amount())) {
                const auto it = byPair.find(inAccount(line.account, k));
                if (it == byPair.end())
                    continue;
                if (it->size() > 1) {
                    // Several entries share it: none of them takes this posting or any other
                    // that shares it.
                    takerOf[l] = Several;
                    for (const size_t i : *it)
                        lineOf[i] = Several;
                    byPair.erase(it);
                    continue;
                }
                const size_t i = it->front();
                lineOf[i] = lineOf[i] == None || lineOf[i] == l ? l : Several;
                takerOf[l] = takerOf[l] == None || takerOf[l] == i ? i : Several;
            }
        }
        for (size_t i = 0; i < candidates_.size(); ++i) {
            const size_t l = lineOf[i];
            if (l == None || l == Several || takerOf[l] != i)
                continue;
            Loose& line = loose_[l];
            line.claimed = true;
            Candidate& c = candidates_[i];
            c.claimed = 1;
            c.account = line.account;
            c.lineNo = line.lineNo;
            c.lineBytes = line.line.encode();
        }
    }

    std::optional<Fold> foldOf(int account, QByteArrayView date) const
    {
        const auto it = folds_.find(account);
        if (it == folds_.end() || !(it->second.date.trimmed().isEmpty() || QByteArrayView(it->second.date) >= date))
            return std::nullopt;
        return it->second;
    }

    bool anyFold(QByteArrayView date) const
    {
        for (const auto& [account, fold] : folds_)
            if (foldOf(account, date))
                return true;
        return false;
    }

    void decide()
    {
        // Records of an earlier version that no posting answers are asked about where a
        // posting could still be theirs: a posting of their kind, on the side the earlier rule
        // posted it, that no record claimed (the entry or its posting may have been edited in
        // any of its code, date and amount); for a balance carried forward, any such posting
        // up to its date (its entries' postings were of that date or before); or a Balance
        // Forward a posting of theirs may be folded into.
        std::array<bool, 256> looseKind{};
        QByteArray earliest;  // of those postings
        for (const Loose& l : loose_) {
            if (l.claimed || !onEarlierSide(l))
                continue;
            looseKind[static_cast<unsigned char>(l.kind)] = true;
            if (earliest.isEmpty() || l.date() < earliest)
                earliest = l.date().toByteArray();
        }
        std::vector<char> undecided(candidates_.size(), 0);
        for (size_t i = 0; i < candidates_.size(); ++i) {
            const Candidate& c = candidates_[i];
            if (!c.subject || c.posted.how != DepositPosting::Unknown)
                continue;
            if (c.contested || c.mixed || (c.claimed > 0 && c.claimed < c.tieCount)) {
                undecided[i] = 1;
                continue;
            }
            if (c.claimed > 0)
                continue;
            const DepRecord& r = recordOf(c);
            if (anyFold(r.TranDate.bytes())) {
                undecided[i] = 1;
            } else if (isCarried(r)) {
                undecided[i] = !earliest.isEmpty() && QByteArrayView(earliest) <= r.TranDate.bytes();
            } else {
                for (int t = 0; t < c.tieCount; ++t)
                    undecided[i] = undecided[i] || looseKind[static_cast<unsigned char>(c.ties[size_t(t)].kind)];
            }
        }

        for (size_t i = 0; i < candidates_.size(); ++i) {
            const Candidate& c = candidates_[i];
            if (!c.subject)
                continue;
            const DepRecord& r = recordOf(c);
            if (undecided[i]) {
                UndecidedDeposit u{r, c.recordNo, r.encode(), c.portfolio};
                if (isType(r, "I") && !c.mixed && !c.contested && c.claimed > 0 && c.claimed < c.tieCount) {
                    u.tied = c.interestClaimed ? TiedPart::Interest : TiedPart::Costs;
                    u.tiedTo = c.account;
                }
                out_.undecided.push_back(std::move(u));
                continue;
            }
            const bool earlier = c.posted.how == DepositPosting::EarlierWay;
            if (!(earlier || (c.posted.how == DepositPosting::Unknown && c.claimed > 0)))
                continue;
            EarlierDepositPosting f;
            f.portfolio = c.portfolio;
            f.record = r;
            f.recordNo = c.recordNo;
            f.recordBytes = r.encode();
            f.account = earlier ? c.posted.account : c.account;
            f.ledger = ledgers_.count(f.account) ? ledgers_.at(f.account) : QString();
            if (f.ledger.isEmpty())
                if (const auto path = BankLedgerPath(app_.settings, pf_, f.account))
                    f.ledger = *path;
            if (c.claimed > 0) {
                f.lineNo = c.lineNo;
                f.lineBytes = c.lineBytes;
            } else if (isType(r, "C")) {
                if (const auto fold = foldOf(f.account, r.TranDate.bytes())) {
                    f.foldNo = 1;
                    f.foldBytes = fold->bytes;
                }
            }
            out_.found.push_back(std::move(f));
        }
    }

    const DepRecord& recordOf(const Candidate& c) const { return records_[c.record]; }

    const App& app_;
    const std::vector<Subject> subjects_;
    CurrentPortfolio pf_;  // a portfolio searched, for the ledgers' names
    EarlierDepositSearch out_;
    std::vector<Candidate> candidates_;
    std::vector<DepRecord> records_;  // the subjects'
    size_t subjectRecords_ = 0;
    QHash<QByteArray, Bucket> buckets_;
    std::vector<Line> lines_;
    std::vector<Loose> loose_;
    std::map<int, Fold> folds_;
    std::map<int, QString> ledgers_;
};

// The records of the deposits file as stored, with `undecided`'s answers written in; a
// balance carried forward may leave a second record, added at the end.
FileError answered(QByteArray& bytes, const QString& path, const std::vector<UndecidedDeposit>& undecided,
                   const std::vector<DepositAnswer>& answers)
{
    std::vector<DepRecord> added;
    for (size_t i = 0; i < undecided.size() && i < answers.size(); ++i) {
        const UndecidedDeposit& u = undecided[i];
        const DepositAnswer& a = answers[i];
        if (!holds(bytes, u.recordNo, DepRecord::Length, u.recordBytes))
            return changedSince(path);
        DepRecord r = u.record;
        const DepositPosting posted = a.account > 0 ? DepositPosting::EarlierWay : DepositPosting::NotPosted;
        if (isCarried(r)) {
            // What was placed from the account stays in this record, posted the earlier way;
            // what else the deposit holds goes into one not posted; interest the bank holds
            // leaves the deposit.
            const bool fromBank = a.account > 0 && !a.placed.isZero();
            r.DepAmount = fromBank ? a.placed : a.held;
            SetDepositPosting(r, fromBank ? posted : DepositPosting::NotPosted, a.account);
            if (fromBank && a.held != a.placed) {
                DepRecord rest = r;
                rest.DepAmount = a.held - a.placed;
                rest.IntReceived = rest.DepCosts = rest.GSTPaid = Money{};  // counted once, in `r`
                SetDepositPosting(rest, DepositPosting::NotPosted);
                added.push_back(rest);
            }
        } else if (u.tied != TiedPart::None && a.account == 0) {
            // The part whose posting was found stays posted the earlier way to its account;
            // the other was not posted and stays in the deposit.
            const bool interest = u.tied == TiedPart::Interest;
            DepRecord rest = interest ? costsPart(r) : interestPart(r);
            r = interest ? interestPart(r) : costsPart(r);
            SetDepositPosting(r, DepositPosting::EarlierWay, u.tiedTo);
            SetDepositPosting(rest, DepositPosting::NotPosted);
            added.push_back(rest);
        } else {
            SetDepositPosting(r, posted, a.account);
        }
        reccodec::encodeTo(r, bytes.data() + (u.recordNo - 1) * DepRecord::Length);
    }
    if (!added.empty()) {
        bytes += EncodeRecords(added);
        SortRecordBytes(SortKind::Deposits, bytes);
    }
    return {};
}

// An answer typed into an input box: nullopt when cancelled; re-asked until it reads.
std::optional<int> askAccount(App& app, const QString& prompt)
{
    const int accounts = BankSlots(app.settings);
    QString last;  // what was typed, offered again after a refusal
    for (;;) {
        const auto typed = app.prompter->input(prompt, EarlierDepositsTitle, last);
        if (!typed)
            return std::nullopt;
        last = *typed;
        const QString t = typed->trimmed();
        bool ok = false;
        const int k = t.toInt(&ok);
        if (!ok || k < 0 || k > accounts) {
            app.prompter->message(QStringLiteral("Type the number of a bank account, 1 to %1, or 0.").arg(accounts),
                                  EarlierDepositsTitle, MsgButtons::Ok, MsgIcon::Exclamation);
            continue;
        }
        const auto ledger = k > 0 ? BankLedgerPath(app.settings, app.pf, k) : std::nullopt;
        if (k > 0 && (!ledger || !files::exists(*ledger))) {
            app.prompter->message(QStringLiteral("Bank account %1 has no ledger, so nothing was posted to it.").arg(k),
                                  EarlierDepositsTitle, MsgButtons::Ok, MsgIcon::Exclamation);
            continue;
        }
        return k;
    }
}

std::optional<Money> askAmount(App& app, const QString& prompt, Money proposed)
{
    QString last = FormatMoney(proposed, QStringLiteral("0.00"));
    for (;;) {
        const auto typed = app.prompter->input(prompt, EarlierDepositsTitle, last);
        if (!typed)
            return std::nullopt;
        last = *typed;
        QString t = typed->trimmed();
        t.remove(QLatin1Char(','));
        bool overflow = false;
        const Money m = ValMoney(t, &overflow);
        if (!IsNumericText(t) || overflow) {
            app.prompter->message(QStringLiteral("Type an amount, such as %1.").arg(FormatMoney(proposed, QStringLiteral("0.00"))),
                                  EarlierDepositsTitle, MsgButtons::Ok, MsgIcon::Exclamation);
            continue;
        }
        return m;
    }
}

} // namespace

EntryPosting EarlierWayPosting(const DepRecord& r)
{
    const PlacementSides p = earlierPlacementSides(r);
    return {cp1252::decode(headFor(r, p.kind)) + r.Details.trimmed(), p.debit, p.credit};
}

EarlierDepositSearch FindEarlierDepositPostings(const App& app, const QString& code, const QByteArray* deposits)
{
    // Every entry takes part, whatever the code: a posting is answered by one record only, and
    // an entry whose code was changed since still shares its posting's date and amount.
    EarlierDepositSearch s = Search(app, {{app.pf.number(), depositsPath(app), deposits}}).run();
    const QByteArray wanted = cp1252::encode(UpperCode(code.trimmed()));
    if (!wanted.isEmpty()) {
        const auto other = [&](const auto& e) { return cp1252::upperCopy(e.record.Code.trimmedBytes()) != wanted; };
        std::erase_if(s.found, other);
        std::erase_if(s.undecided, other);
    }
    return s;
}

QStringList EarlierDepositLines(const std::vector<EarlierDepositPosting>& found)
{
    QStringList lines;
    for (const EarlierDepositPosting& f : found)
        lines << foundLine(f);
    return lines;
}

QStringList UndecidedDepositLines(const std::vector<UndecidedDeposit>& undecided)
{
    QStringList lines;
    for (const UndecidedDeposit& u : undecided)
        lines << entryLine(u.record);
    return lines;
}

Money EarlierPostedBalance(const std::vector<EarlierDepositPosting>& found)
{
    Money sum;
    for (const EarlierDepositPosting& f : found)
        if (isType(f.record, "C"))
            sum += f.record.DepAmount;
    return sum;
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

    // What each ledger changes: postings that change sides, a Balance Forward that changes by
    // twice what it holds of the earlier way, postings added.
    struct LedgerChange {
        std::vector<const EarlierDepositPosting*> swaps;
        std::map<qint64, std::pair<QByteArray, Money>> folds;
        std::vector<BankTxRecord> added;
    };
    std::map<QString, LedgerChange> byLedger;
    std::vector<DepRecord> unposted;
    for (const EarlierDepositPosting& f : found) {
        if (!holds(bytes, f.recordNo, DepRecord::Length, f.recordBytes))
            return changedSince(deposits.resolvedPath());
        DepRecord r = f.record;
        if (auto rest = takeUnpostedPart(r))
            unposted.push_back(*rest);
        SetDepositPosting(r, DepositPosting::ThisWay, f.account);
        reccodec::encodeTo(r, bytes.data() + (f.recordNo - 1) * DepRecord::Length);
        if (!isType(f.record, "C"))
            continue;  // interest and costs went into the bank, and out, the way they go now
        if (f.ledger.isEmpty())
            return {FileErr::BadFileName, QStringLiteral("No ledger for bank account %1").arg(f.account), {}};
        LedgerChange& change = byLedger[f.ledger];
        if (f.lineNo > 0) {
            change.swaps.push_back(&f);
            continue;
        }
        const Money amount = RoundTo3(f.record.DepAmount);
        const auto twice = amount.plus(amount);
        if (!twice)
            return {FileErr::Overflow, QStringLiteral("Overflow"), deposits.resolvedPath()};
        if (f.foldNo > 0) {
            auto& [foldBytes, by] = change.folds[f.foldNo];
            foldBytes = f.foldBytes;
            by -= *twice;
        } else {
            change.added.push_back(turningPosting(f.record, -*twice));
        }
    }
    if (!unposted.empty()) {
        bytes += EncodeRecords(unposted);
        SortRecordBytes(SortKind::Deposits, bytes);
    }
    if (FileError e = staged.stage(deposits.resolvedPath(), bytes))
        return e;

    for (const auto& [path, change] : byLedger) {
        const RawRecordFile ledger(path, BankTxRecord::Length);
        QByteArray postings;
        if (files::exists(path))
            if (FileError e = ledger.readAllRaw(postings))
                return e;
        for (const EarlierDepositPosting* f : change.swaps) {
            if (!holds(postings, f->lineNo, BankTxRecord::Length, f->lineBytes))
                return changedSince(ledger.resolvedPath());
            swapSides(postings, (f->lineNo - 1) * BankTxRecord::Length);
        }
        for (const auto& [no, fold] : change.folds) {
            if (!holds(postings, no, BankTxRecord::Length, fold.first))
                return changedSince(ledger.resolvedPath());
            BankTxRecord head = BankTxRecord::decode(fold.first);
            const auto net = (head.Credit - head.Debit).plus(fold.second);
            if (!net)
                return {FileErr::Overflow, QStringLiteral("Overflow"), ledger.resolvedPath()};
            head.Debit = *net < Money{} ? -*net : Money{};
            head.Credit = *net < Money{} ? Money{} : *net;
            reccodec::encodeTo(head, postings.data() + (no - 1) * BankTxRecord::Length);
        }
        postings += EncodeRecords(change.added);
        if (FileError e = staged.stage(ledger.resolvedPath(), postings))
            return e;
    }
    return staged.commit();
}

FileError AnswerDeposits(const App& app, const std::vector<UndecidedDeposit>& undecided,
                         const std::vector<DepositAnswer>& answers, AnsweredDeposits& out)
{
    const RawRecordFile deposits(depositsPath(app), DepRecord::Length);
    out.path = deposits.resolvedPath();
    if (FileError e = deposits.readAllRaw(out.asRead))
        return e;
    out.answered = out.asRead;
    return answered(out.answered, out.path, undecided, answers);
}

FileError PutAnswered(QByteArray& bytes, const QString& path, const AnsweredDeposits& a)
{
    if (bytes != a.asRead)
        return changedSince(path);
    bytes = a.answered;
    return {};
}

FileError KeepDepositAnswers(const App& app, const std::vector<UndecidedDeposit>& undecided,
                             const std::vector<DepositAnswer>& answers)
{
    if (undecided.empty())
        return {};
    AnsweredDeposits a;
    if (FileError e = AnswerDeposits(app, undecided, answers, a))
        return e;
    files::StagedFiles staged(app.settings.DataPath);
    staged.describe(QStringLiteral("how an earlier version posted deposit entries kept"));
    if (FileError e = staged.stage(a.path, a.answered))
        return e;
    return staged.commit();
}

std::optional<std::vector<DepositAnswer>> AskDepositAnswers(App& app, const std::vector<UndecidedDeposit>& undecided,
                                                           const QString& lead, const QString& cancelNote)
{
    if (undecided.empty())
        return std::vector<DepositAnswer>{};
    const ListMessage m = MakeListMessage(
        lead + QStringLiteral("The files cannot tell whether an earlier version posted these deposit entries to a bank "
                              "account, nor to which: a posting may be folded into a Balance Forward, or the entry or "
                              "its posting changed since:\n"),
        UndecidedDepositLines(undecided),
        QStringLiteral("\n\nYou are asked about each in turn, and the answers are kept. ") + cancelNote,
        ListLayout::Lines);
    if (ShowListMessage(*app.prompter, m, EarlierDepositsTitle, MsgButtons::OkCancel, MsgIcon::Question) != MsgAnswer::Ok)
        return std::nullopt;

    std::vector<DepositAnswer> answers;
    for (const UndecidedDeposit& u : undecided) {
        const QString entry = entryLine(u.record);
        DepositAnswer a;
        const bool carried = isCarried(u.record);
        QString prompt;
        if (carried) {
            prompt = entry
                + QStringLiteral(" carries forward entries a year-end clearance removed.\n\nWhich bank account did an "
                                 "earlier version post the money placed in it to? Type its number, or 0 if none was "
                                 "placed from a bank account.");
        } else if (u.tied != TiedPart::None) {
            const bool interest = u.tied == TiedPart::Interest;
            prompt = entry
                + QStringLiteral("\n\nIts %1 has its posting in bank account %2; its %3 none in any ledger,\n"
                                 "and may have been typed in since.\n\nWhich bank account did an earlier version post "
                                 "its %3 to?\nType its number, or 0 if they were not posted to a bank account.")
                      .arg(interest ? QStringLiteral("interest") : QStringLiteral("costs"))
                      .arg(u.tiedTo)
                      .arg(interest ? QStringLiteral("costs") : QStringLiteral("interest"));
        } else {
            prompt = entry
                + QStringLiteral("\n\nWhich bank account did an earlier version post it to? Type its number, or 0 if "
                                 "it was not posted to a bank account.");
        }
        const auto account = askAccount(app, prompt);
        if (!account)
            return std::nullopt;
        a.account = *account;
        if (carried) {
            const QString whole = amountText(u.record.DepAmount);
            if (a.account > 0) {
                const auto placed = askAmount(
                    app, entry + QStringLiteral("\n\nHow much of the %1 was placed from bank account %2, less what was "
                                                "withdrawn to it?").arg(whole).arg(a.account),
                    u.record.DepAmount);
                if (!placed)
                    return std::nullopt;
                a.placed = *placed;
            }
            const auto held = askAmount(
                app, entry + QStringLiteral("\n\nHow much of the %1 does the deposit hold? The rest is interest paid "
                                            "into a bank account, less costs paid from one: the bank holds it.").arg(whole),
                u.record.DepAmount);
            if (!held)
                return std::nullopt;
            a.held = *held;
        }
        answers.push_back(a);
    }
    return answers;
}

AskOutcome AskAboutUndecidedDeposits(App& app, const std::vector<UndecidedDeposit>& undecided, const QString& lead,
                                     const QString& cancelNote)
{
    if (undecided.empty())
        return AskOutcome::Answered;
    const auto answers = AskDepositAnswers(app, undecided, lead, cancelNote);
    if (!answers)
        return AskOutcome::Cancelled;
    BusyPointer busy(app.shell);
    if (FileError e = KeepDepositAnswers(app, undecided, *answers)) {
        ShowNothingChanged(*app.prompter, e);
        return AskOutcome::Failed;
    }
    return AskOutcome::Answered;
}

FileError KeepEarlierDepositTies(const App& app, int account, const QString& ledgerPath, const QByteArray& ledgerBytes)
{
    // The portfolios whose entries the ledger holds: the current one, or every one where one
    // list serves them all.
    std::vector<Subject> subjects;
    if (app.settings.LimitBanks) {
        for (const int n : PortfoliosWithFile(app.settings.DataPath, QStringLiteral("DEP"), 99))
            subjects.push_back({n, dataFile(app.settings.DataPath, portfolioFileName(n, QStringLiteral("DEP")))});
    } else if (app.pf.isSelected()) {
        subjects.push_back({app.pf.number(), depositsPath(app)});
    }
    const EarlierDepositSearch search = Search(app, subjects).run();
    if (search.error)
        return search.error;
    std::map<int, std::vector<const EarlierDepositPosting*>> byPortfolio;
    for (const EarlierDepositPosting* f : TiedBySearchAlone(search.found))
        if (f->account == account && f->lineNo > 0)
            byPortfolio[f->portfolio].push_back(f);
    if (byPortfolio.empty() && ledgerPath.isEmpty())
        return {};
    files::StagedFiles staged(app.settings.DataPath);
    staged.describe(ledgerPath.isEmpty()
                        ? QStringLiteral("the bank account of deposit entries an earlier version posted kept")
                        : QStringLiteral("bank account %1 cleared to a balance forward, the deposit entries its "
                                         "postings tie keeping the account").arg(account));
    if (!ledgerPath.isEmpty())
        if (FileError e = staged.stage(ledgerPath, ledgerBytes))
            return e;
    for (const auto& [n, found] : byPortfolio) {
        const RawRecordFile deposits(dataFile(app.settings.DataPath, portfolioFileName(n, QStringLiteral("DEP"))),
                                     DepRecord::Length);
        QByteArray bytes;
        if (FileError e = deposits.readAllRaw(bytes))
            return e;
        if (FileError e = KeepEarlierWayAccounts(bytes, deposits.resolvedPath(), found))
            return e;
        if (FileError e = staged.stage(deposits.resolvedPath(), bytes))
            return e;
    }
    return staged.commit();
}

FileError KeepEarlierWayAccounts(QByteArray& bytes, const QString& path,
                                 const std::vector<const EarlierDepositPosting*>& found)
{
    for (const EarlierDepositPosting* f : found) {
        if (!holds(bytes, f->recordNo, DepRecord::Length, f->recordBytes))
            return changedSince(path);
        DepRecord r = f->record;
        SetDepositPosting(r, DepositPosting::EarlierWay, f->account);
        reccodec::encodeTo(r, bytes.data() + (f->recordNo - 1) * DepRecord::Length);
    }
    return {};
}

std::vector<const EarlierDepositPosting*> TiedBySearchAlone(const std::vector<EarlierDepositPosting>& found)
{
    std::vector<const EarlierDepositPosting*> tied;
    for (const EarlierDepositPosting& f : found)
        if (DepositPostingOf(f.record).how == DepositPosting::Unknown)
            tied.push_back(&f);
    return tied;
}

bool ConfirmEarlierWayWithdrawal(App& app, const QString& code, const std::vector<const EarlierDepositPosting*>& tied)
{
    if (tied.empty() || !app.prompter)
        return true;
    QStringList named;
    for (const EarlierDepositPosting* f : tied)
        named << foundLine(*f);
    const ListMessage m = MakeListMessage(
        QStringLiteral("The withdrawal from %1 takes what these entries put into the bank by an earlier version's "
                       "rule back out of it, the way it went in:\n")
            .arg(code),
        named,
        QStringLiteral("\n\nSave the withdrawal so? The entries keep the bank account, and count as an earlier "
                       "version counted them until they are turned. Cancel leaves the withdrawal unsaved."),
        ListLayout::Lines);
    return ShowListMessage(*app.prompter, m, EarlierDepositsTitle, MsgButtons::OkCancel, MsgIcon::Question) == MsgAnswer::Ok;
}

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
    const QString path = depositsPath(app);
    if (path.isEmpty() || !files::exists(path))
        return;
    const QString told = files::resolve(path);
    if (app.hand.EarlierDepositsTold.contains(told))
        return;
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
    if (search.found.empty())
        return;

    const QStringList lines = EarlierDepositLines(search.found);
    const ListMessage m = MakeListMessage(
        QStringLiteral("These deposit entries of %1 are posted to the bank the way an earlier version posted "
                       "them, money placed in a deposit as money into the bank, a withdrawal as money out of "
                       "it and interest paid into the bank counted in the deposit as well, so that the money is "
                       "counted twice:\n")
            .arg(app.pf.PFName.trimmed()),
        lines,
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
