// The search for deposit entries an earlier version posted by its rule: it reads the deposits
// files and the ledgers once each, ties entries to the lines that are theirs beyond doubt, and
// says of every other earlier entry whether a ledger could still hold its posting. It asks
// nothing and changes nothing.
#include "entry/EarlierDeposits.h"
#include "entry/EarlierDepositRules.h"
#include "portfolio/PortfolioFiles.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Sorts.h"
#include "core/FolderIndex.h"
#include "core/App.h"
#include "core/Cp1252.h"
#include "core/FileHelpers.h"
#include "core/LinksAwayQuestion.h"
#include <algorithm>
#include <array>
#include <cstring>
#include <memory_resource>
#include <optional>

namespace vemo {

namespace {

using namespace earlier;

constexpr std::uint32_t None = ~std::uint32_t{0};

// What ties a posting to the line it made: its date, its code and kind, and its sides.
struct TieKey {
    std::uint64_t date = 0;
    std::uint64_t head = 0;  // up to seven bytes of the code, the kind in the last
    std::int64_t debit = 0;
    std::int64_t credit = 0;
    bool operator==(const TieKey&) const = default;
};

std::uint64_t dateKey(const char* date)
{
    std::uint64_t v;
    std::memcpy(&v, date, 8);
    return v;
}

// The code (at most seven bytes; a longer one is no record's) and the kind; 0 when too long.
std::uint64_t headKey(const char* code, int length, char kind)
{
    if (length > 7)
        return 0;
    std::uint64_t v = 0;
    std::memcpy(&v, code, size_t(length));
    return v | std::uint64_t(std::uint8_t(kind)) << 56;
}

// The finaliser of MurmurHash3: every bit of `x` moves every bit of the result.
std::uint64_t mix(std::uint64_t x)
{
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDull;
    x ^= x >> 33;
    x *= 0xC4CEB9FE1A85EC53ull;
    return x ^ x >> 33;
}

std::uint64_t hashOf(const TieKey& k)
{
    return mix(k.date ^ mix(k.head ^ mix(std::uint64_t(k.debit) ^ mix(std::uint64_t(k.credit)))));
}

char kindOf(const TieKey& k) { return char(k.head >> 56); }

// The keys of a posting that share two of its code, date and amount with another of its kind;
// with `account`, of that account's lines alone.
std::array<TieKey, 3> likeKeys(char kind, const char* code, int codeLength, const char* date, Money amount,
                               int account = 0)
{
    const std::uint64_t head = headKey(code, std::min(codeLength, 7), kind);
    const std::uint64_t kindOnly = std::uint64_t(std::uint8_t(kind)) << 56;
    const std::int64_t in = std::int64_t(account) << 2;
    return {TieKey{dateKey(date), head, 0, in | 1}, TieKey{0, head, amount.raw(), in | 2},
            TieKey{dateKey(date), kindOnly, amount.raw(), in | 3}};
}

// The kind of a posting's particulars, as headOf tells it, looking at no more than it must:
// most postings are no deposit entry's.
Head quickHeadOf(QByteArrayView particulars)
{
    const char* at = static_cast<const char*>(std::memchr(particulars.data(), ' ', size_t(particulars.size())));
    if (!at || at == particulars.data() || at + 1 == particulars.end())
        return {};
    switch (at[1]) {
    case 'D':
    case 'W':
    case 'I':
    case 'C': return headOf(particulars);
    default: return {};
    }
}

// Keys to small numbers, in one flat table: no allocation per key. Each slot holds a key's
// number and the high half of its hash, so that a probe seldom reads a key it does not want.
class KeyIndex {
public:
    explicit KeyIndex(std::pmr::memory_resource* memory) : keys_(memory), slots_(memory) {}
    void reserve(size_t keys)
    {
        size_t capacity = 64;
        while (capacity < 2 * keys)
            capacity *= 2;
        keys_.reserve(keys);
        slots_.assign(capacity, Empty);
    }
    size_t size() const { return keys_.size(); }
    const TieKey& key(std::uint32_t i) const { return keys_[i]; }

    std::uint32_t find(const TieKey& k) const
    {
        const std::uint64_t h = hashOf(k);
        for (size_t s = h & (slots_.size() - 1);; s = (s + 1) & (slots_.size() - 1)) {
            const std::uint64_t slot = slots_[s];
            if (slot == Empty)
                return None;
            if (slot >> 32 == h >> 32 && keys_[std::uint32_t(slot)] == k)
                return std::uint32_t(slot);
        }
    }
    // The number of `k`, given it when new.
    std::uint32_t add(const TieKey& k)
    {
        if (2 * (keys_.size() + 1) > slots_.size())
            grow();
        const std::uint64_t h = hashOf(k);
        size_t s = h & (slots_.size() - 1);
        for (;; s = (s + 1) & (slots_.size() - 1)) {
            const std::uint64_t slot = slots_[s];
            if (slot == Empty)
                break;
            if (slot >> 32 == h >> 32 && keys_[std::uint32_t(slot)] == k)
                return std::uint32_t(slot);
        }
        const std::uint32_t i = std::uint32_t(keys_.size());
        slots_[s] = (h & 0xFFFFFFFF00000000ull) | i;
        keys_.push_back(k);
        return i;
    }

private:
    static constexpr std::uint64_t Empty = ~std::uint64_t{0};

    void grow()
    {
        std::pmr::vector<std::uint64_t> table(std::max<size_t>(64, slots_.size() * 2), Empty, slots_.get_allocator());
        for (std::uint32_t i = 0; i < keys_.size(); ++i) {
            const std::uint64_t h = hashOf(keys_[i]);
            size_t s = h & (table.size() - 1);
            while (table[s] != Empty)
                s = (s + 1) & (table.size() - 1);
            table[s] = (h & 0xFFFFFFFF00000000ull) | i;
        }
        slots_ = std::move(table);
    }
    std::pmr::vector<TieKey> keys_;
    std::pmr::vector<std::uint64_t> slots_;
};

// A record of any portfolio that may own a line, or be asked about.
struct Entry {
    std::uint32_t recordNo = 0;   // a record file holds far fewer than 2^32 records
    std::uint32_t record = None;  // a subject's, in Search::records_
    std::uint32_t line = None;    // the first of its lines tied, in Search::lines_
    std::uint32_t depositLine = None;  // of them, the one its Deposit column made
    std::uint16_t account = 0;    // of its lines tied
    std::uint16_t postedTo = 0;   // the account its record names
    std::uint8_t portfolio = 0;
    DepositPosting how = DepositPosting::Unknown;
    bool subject = false;         // of a portfolio searched: the others' only own lines
    std::uint8_t wants = 0;       // postings it made
    std::uint8_t tied = 0;        // of them, tied to their lines
    bool interestTied = false;
    bool mixed = false;           // tied in two accounts
    bool doubtful = false;        // another entry could own its line as well
    bool askAgain = false;        // its account is asked again, whatever ties it
    bool deposit = false;         // its Deposit column went through the bank with it
};

// The wants of one key: a posting an entry made, in a chain of its key's.
struct Want {
    std::uint32_t entry;
    std::uint32_t next = None;
    // The Deposit column of an interest and costs record, which its rule did not post: it
    // takes only a line no posting made by rule takes (its type changed since, its posting
    // found), and is no posting the entry lacks where it takes none.
    bool optional = false;
};

// A line whose key some entry wants, in a chain of its key's in the order read (account by
// account). Its bytes are kept only where a searched portfolio's entry may own it.
struct Line {
    std::uint32_t no = 0;
    std::uint32_t next = None;
    std::uint32_t owner = None;
    std::uint32_t bytes = None;  // in Search::lineBytes_, by 64
    std::uint32_t chain = None;
    std::uint16_t account = 0;
};

struct Chain {
    std::uint32_t firstWant = None, lastWant = None;
    std::uint32_t firstLine = None, lastLine = None;
    bool subject = false;  // a searched portfolio's entry wants it
    bool optional = false;  // an entry wants it optionally (Want::optional)
};

// A line of a deposit kind, on the side the earlier rule posted it, that no entry owns.
struct Loose {
    int account = 0;
    char kind = 0;
    std::array<char, 8> date{};
    std::array<char, 8> code{};
    int codeLength = 0;
    Money amount;
};

struct Fold {
    qint64 no = 0;
    BankTxRecord line;
};

// A portfolio whose entries are searched: its number and its deposits file.
struct Subject {
    int number = 0;
    QString deposits;
    const QByteArray* records = nullptr;  // its records as they are to be, where not as stored
};

// A record's upper-case code, as its postings name it.
struct Code {
    std::array<char, 8> bytes{};
    int length = 0;
};
Code codeOf(const DepRecord& r)
{
    const QByteArrayView c = r.Code.trimmedBytes();
    Code out;
    out.length = int(std::min<qsizetype>(c.size(), 8));
    const unsigned char* upper = cp1252::upperBytes();
    for (int i = 0; i < out.length; ++i)
        out.bytes[size_t(i)] = char(upper[std::uint8_t(c[i])]);
    return out;
}

// Of any type: its money counts by its columns, as the reports count it, whatever type it was
// given since its posting was made.
bool mayTakePart(const DepRecord& r, const DepositPosted& posted)
{
    if (isMarkedDeleted(r.RecStatus) || posted.how == DepositPosting::NotPosted)
        return false;
    if (posted.how == DepositPosting::ThisWay)
        return DepositIncomePosted(r);  // its income lines are its own, and no earlier record's
    return true;
}

// The other portfolios whose deposits files the search reads (where one bank list serves
// them all), and the bytes of every deposits file read.
struct Files {
    std::vector<std::pair<int, QString>> others;
    qint64 subjectBytes = 0, bytes = 0;
};
Files filesOf(const App& app, const std::vector<Subject>& subjects)
{
    Files f;
    std::vector<int> numbers;
    for (const Subject& s : subjects) {
        numbers.push_back(s.number);
        f.subjectBytes += s.records ? s.records->size() : std::max<qint64>(files::size(s.deposits), 0);
    }
    f.bytes = f.subjectBytes;
    if (app.settings.LimitBanks)
        for (const int n : PortfoliosWithFile(app.settings.DataPath, QStringLiteral("DEP"), 99))
            if (std::find(numbers.begin(), numbers.end(), n) == numbers.end()) {
                f.others.push_back({n, dataFile(app.settings.DataPath, portfolioFileName(n, QStringLiteral("DEP")))});
                f.bytes += std::max<qint64>(files::size(f.others.back().second), 0);
            }
    return f;
}

// The room the search's tables take for `records` records: one block, taken at once and freed
// at once, so that a selection's search neither allocates as it goes nor leaves the memory
// scattered.
size_t tableRoom(const Files& f)
{
    const size_t records = size_t(f.bytes / DepRecord::Length), wants = records + records / 4;
    size_t table = 64;
    while (table < 2 * wants)
        table *= 2;
    return records * sizeof(Entry) + wants * (sizeof(Want) + sizeof(TieKey) + sizeof(Chain) + sizeof(Line))
        + table * sizeof(std::uint64_t) + size_t(f.subjectBytes / DepRecord::Length) * sizeof(DepRecord) + 4096;
}

class Search {
public:
    Search(const App& app, std::vector<Subject> subjects)
        : app_(app), dataFolder_(app.settings.DataPath), subjects_(std::move(subjects)), pf_(app.pf),
          files_(filesOf(app, subjects_)), arena_(tableRoom(files_))
    {
        if (!subjects_.empty())
            pf_.PFNum = QString::number(subjects_.front().number);
    }

    EarlierDepositSearch run()
    {
        if ((out_.error = readEntries()) || (subjectRecords_ == 0 && away_.empty()))
            return std::move(out_);
        if ((out_.error = readLedgers()))
            return std::move(out_);
        // A file behind a link into a folder that is away is neither an empty deposits file nor
        // a closed account: nothing is found or asked of what was read without it.
        if (!away_.empty()) {
            out_.error = LeftOutError(away_);
            out_.leftOut = std::move(away_);
            return std::move(out_);
        }
        tie();
        decide();
        return std::move(out_);
    }

private:
    // ---- reading

    FileError readEntries()
    {
        records_.reserve(size_t(files_.subjectBytes / DepRecord::Length));
        const size_t records = size_t(files_.bytes / DepRecord::Length);
        entries_.reserve(records);
        wants_.reserve(records + records / 4);
        keys_.reserve(records + records / 4);
        chains_.reserve(records + records / 4);

        for (const Subject& s : subjects_) {
            if (s.records) {
                const QByteArrayView all(*s.records);
                for (qsizetype at = 0; at + DepRecord::Length <= all.size(); at += DepRecord::Length)
                    take(DepRecord::decode(all.sliced(at, DepRecord::Length)), at / DepRecord::Length + 1, s.number, true);
            } else if (FileError looked; !s.deposits.isEmpty() && files::fileToRead(s.deposits, &looked)) {
                if (FileError e = read(s.deposits, s.number, true))
                    return e;
            } else if (looked) {
                return looked;
            } else if (auto away = files::linkAwayAtName(s.deposits)) {
                away_.push_back(std::move(*away));
            }
        }
        if (subjectRecords_ == 0)
            return {};
        for (const auto& [number, path] : files_.others)
            if (FileError e = read(path, number, false))
                return e;
        // Another portfolio's entries on the shared list own lines as well.
        if (app_.settings.LimitBanks) {
            QStringList names = dataFolder_.names().all().values();
            names.sort();
            for (const QString& name : std::as_const(names))
                if (const int n = PortfolioOfFile(name);
                    n > 0 && name.endsWith(QStringLiteral(".DEP"), Qt::CaseInsensitive)
                    && std::none_of(subjects_.begin(), subjects_.end(), [n](const Subject& s) { return s.number == n; }))
                    if (auto away = files::linkAwayAtName(dataFile(dataFolder_.folder(), name)))
                        away_.push_back(std::move(*away));
        }
        lines_.reserve(wants_.size());
        return {};
    }

    FileError read(const QString& path, int portfolio, bool subject)
    {
        return RecordFile<DepRecord>(path).forEach([&](const DepRecord& r, qint64 no) { take(r, no, portfolio, subject); });
    }

    void take(const DepRecord& r, qint64 no, int portfolio, bool subject)
    {
        const DepositPosted posted = DepositPostingOf(r);
        if (!mayTakePart(r, posted))
            return;
        Entry e;
        e.portfolio = std::uint8_t(portfolio);
        e.subject = subject && posted.how != DepositPosting::ThisWay;
        e.recordNo = std::uint32_t(no);
        e.how = posted.how;
        e.askAgain = posted.askAgain;
        e.postedTo = std::uint16_t(posted.account);
        Posting made[MaxPostings + 1];
        int n = posted.how == DepositPosting::ThisWay ? thisWayIncomePostings(r, made) : earlierPostings(r, made);
        e.deposit = posted.how != DepositPosting::ThisWay && DepositAmountPostedByRule(r);
        const bool optional = posted.how != DepositPosting::ThisWay && mayMoveDeposit(r);
        if (optional)
            made[n++] = depositPosting(r);
        // Another portfolio's record matters only for the lines it may own.
        if (n == 0 && !e.subject)
            return;
        if (e.subject) {
            e.record = std::uint32_t(records_.size());
            records_.push_back(r);
            ++subjectRecords_;
        }
        const std::uint32_t index = std::uint32_t(entries_.size());
        const Code code = codeOf(r);
        for (int k = 0; k < n; ++k) {
            const std::uint64_t head = headKey(code.bytes.data(), code.length, made[k].kind);
            if (head == 0)
                continue;
            const std::uint32_t c = keys_.add({dateKey(r.TranDate.data()), head, made[k].debit.raw(), made[k].credit.raw()});
            if (c == chains_.size())
                chains_.push_back({});
            Chain& chain = chains_[c];
            chain.subject = chain.subject || e.subject;
            const std::uint32_t w = std::uint32_t(wants_.size());
            const bool optionalWant = optional && k == n - 1;
            chain.optional = chain.optional || optionalWant;
            wants_.push_back({index, None, optionalWant});
            (chain.lastWant == None ? chain.firstWant : wants_[chain.lastWant].next) = w;
            chain.lastWant = w;
            if (!optionalWant)
                ++e.wants;
        }
        entries_.push_back(e);
    }

    FileError readLedgers()
    {
        constexpr int dateAt = reccodec::offsetOf(&BankTxRecord::TranDate);
        constexpr int particularsAt = reccodec::offsetOf(&BankTxRecord::Particulars);
        constexpr int debitAt = reccodec::offsetOf(&BankTxRecord::Debit);
        constexpr int creditAt = reccodec::offsetOf(&BankTxRecord::Credit);
        constexpr int particularsWidth = decltype(BankTxRecord::Particulars)::Width;
        const int accounts = BankSlots(app_.settings);
        folds_.assign(size_t(accounts) + 1, {});
        ledgers_.assign(size_t(accounts) + 1, {});
        firstDates_.assign(size_t(accounts) + 1, {});
        for (int account = 1; account <= accounts; ++account) {
            // Only a ledger that exists: one closed since (its file gone) takes no turning.
            const auto path = BankLedgerPath(app_.settings, pf_, account);
            if (!path)
                continue;
            FileError looked;
            if (!files::fileToRead(*path, &looked)) {
                if (looked)  // a ledger that cannot be looked at is no closed account
                    return looked;
                if (auto away = files::linkAwayAtName(*path))
                    away_.push_back(std::move(*away));
                continue;
            }
            const RawRecordFile file(*path, BankTxRecord::Length);
            ledgers_[size_t(account)] = file.resolvedPath();
            std::array<char, 8>& firstDate = firstDates_[size_t(account)];
            firstDate.fill('9');
            const FileError e = file.readBlocks([&](const char* bytes, qint64 first, qsizetype count) {
                for (qsizetype i = 0; i < count; ++i) {
                    const char* line = bytes + i * BankTxRecord::Length;
                    if (line[dateAt] != ' ' && std::memcmp(line + dateAt, firstDate.data(), 8) < 0)
                        std::memcpy(firstDate.data(), line + dateAt, 8);
                    const QByteArrayView particulars(line + particularsAt, particularsWidth);
                    const Head head = quickHeadOf(particulars);
                    if (!head.kind) {
                        if (folds_[size_t(account)].no == 0 && particulars.startsWith("B")) {
                            const BankTxRecord r = BankTxRecord::decode(QByteArrayView(line, BankTxRecord::Length));
                            if (IsBalanceForward(r))
                                folds_[size_t(account)] = {first + i, r};
                        }
                        continue;
                    }
                    const Money debit = Money::fromRaw(std::int64_t(reccodec::loadLE<std::uint64_t>(line + debitAt)));
                    const Money credit = Money::fromRaw(std::int64_t(reccodec::loadLE<std::uint64_t>(line + creditAt)));
                    const std::uint64_t h = headKey(particulars.data(), head.codeLength, head.kind);
                    const std::uint32_t c =
                        h == 0 ? None : keys_.find({dateKey(line + dateAt), h, debit.raw(), credit.raw()});
                    if (c != None) {
                        Chain& chain = chains_[c];
                        const std::uint32_t l = std::uint32_t(lines_.size());
                        Line kept{std::uint32_t(first + i)};
                        kept.account = std::uint16_t(account);
                        kept.chain = c;
                        if (chain.subject) {
                            kept.bytes = std::uint32_t(lineBytes_.size() / BankTxRecord::Length);
                            lineBytes_.append(line, BankTxRecord::Length);
                        }
                        lines_.push_back(kept);
                        (chain.lastLine == None ? chain.firstLine : lines_[chain.lastLine].next) = l;
                        chain.lastLine = l;
                    } else if (onEarlierSide(head.kind, debit, credit)) {
                        addLoose(account, head, line + dateAt, particulars.data(), debit, credit);
                    }
                }
                return true;
            });
            if (e)
                return e;
        }
        return {};
    }

    void addLoose(int account, Head head, const char* date, const char* code, Money debit, Money credit)
    {
        Loose l;
        l.account = account;
        l.kind = head.kind;
        std::memcpy(l.date.data(), date, 8);
        l.codeLength = std::min(head.codeLength, 8);
        const unsigned char* upper = cp1252::upperBytes();
        for (int i = 0; i < l.codeLength; ++i)
            l.code[size_t(i)] = char(upper[std::uint8_t(code[i])]);
        l.amount = Posting{head.kind, debit, credit}.amount();
        loose_.push_back(l);
    }

    // ---- the rule of identity

    void own(std::uint32_t entry, std::uint32_t line, bool optional = false)
    {
        Entry& e = entries_[entry];
        Line& l = lines_[line];
        l.owner = entry;
        if (optional) {
            // Its line found: its Deposit column was posted with it, and is a posting it made.
            ++e.wants;
            e.deposit = true;
        }
        const char kind = kindOf(keys_.key(l.chain));
        e.interestTied = e.interestTied || kind == Interest;
        if (kind == Placed || kind == Drawn)
            e.depositLine = line;
        if (e.tied++ == 0) {
            e.account = l.account;
            e.line = line;
        } else if (l.account != e.account) {
            e.mixed = true;
        }
    }

    // Per key: an entry whose record names its account (answered, or posted this version's
    // way) owns a line of that account while there is one. The other entries of the key own
    // the lines left only where those lie in one account and are enough for them all: alike,
    // any line is as much each entry's as another. Otherwise no line is any one's beyond doubt,
    // and each of those entries is asked about. Optional wants take what the others leave,
    // by the same rule, and none where it is not enough: they make no entry doubtful.
    void tie()
    {
        std::vector<std::uint32_t> unknown;
        std::vector<std::pair<int, std::uint32_t>> next;  // by account: where its free lines begin
        for (const Chain& chain : chains_) {
            tieWants(chain, false, unknown, next);
            if (chain.optional)
                tieWants(chain, true, unknown, next);
        }
        // What no entry owns is loose: a line that may be any earlier entry's, edited since.
        for (const Line& l : lines_)
            if (l.owner == None) {
                const TieKey& k = keys_.key(l.chain);
                const Money debit = Money::fromRaw(k.debit), credit = Money::fromRaw(k.credit);
                if (!onEarlierSide(kindOf(k), debit, credit))
                    continue;
                char date[8], code[8];
                std::memcpy(date, &k.date, 8);
                std::memcpy(code, &k.head, 8);
                addLoose(l.account, Head{kindOf(k), int(qstrnlen(code, 7))}, date, code, debit, credit);
            }
    }

    void tieWants(const Chain& chain, bool optional, std::vector<std::uint32_t>& unknown,
                  std::vector<std::pair<int, std::uint32_t>>& next)
    {
        unknown.clear();
        next.clear();
        for (std::uint32_t w = chain.firstWant; w != None; w = wants_[w].next) {
            if (wants_[w].optional != optional)
                continue;
            const std::uint32_t i = wants_[w].entry;
            const Entry& e = entries_[i];
            if (e.how == DepositPosting::Unknown) {
                unknown.push_back(i);
                continue;
            }
            auto at = std::find_if(next.begin(), next.end(), [&](const auto& n) { return n.first == e.postedTo; });
            if (at == next.end())
                at = next.insert(next.end(), {e.postedTo, chain.firstLine});
            std::uint32_t& l = at->second;
            while (l != None && (lines_[l].owner != None || lines_[l].account != e.postedTo))
                l = lines_[l].next;
            if (l != None)
                own(i, l, optional);
        }
        if (unknown.empty())
            return;
        size_t free = 0;
        int account = 0;
        bool oneAccount = true;
        for (std::uint32_t l = chain.firstLine; l != None; l = lines_[l].next)
            if (lines_[l].owner == None) {
                oneAccount = oneAccount && (free == 0 || lines_[l].account == account);
                account = lines_[l].account;
                ++free;
            }
        if (free == 0)
            return;
        if (oneAccount && unknown.size() <= free) {
            std::uint32_t l = chain.firstLine;
            for (const std::uint32_t i : unknown) {
                while (lines_[l].owner != None)
                    l = lines_[l].next;
                own(i, l, optional);
            }
        } else if (!optional) {
            for (const std::uint32_t i : unknown)
                entries_[i].doubtful = true;
        }
    }

    // ---- what each subject's entry comes to

    void decide()
    {
        // A balance carried forward holds entries of its date or before. A Balance Forward is
        // asked about whatever its date (To Balance Fwd dates it at the row picked, and a ledger
        // not in date order folds later rows too), but it names its account only where it may
        // hold the entry's posting by its date (foldMayHold).
        std::array<bool, 256> looseKind{};
        QByteArray earliest;
        for (const Loose& l : loose_) {
            looseKind[std::uint8_t(l.kind)] = true;
            const QByteArrayView date(l.date.data(), 8);
            if (earliest.isEmpty() || date < QByteArrayView(earliest))
                earliest = date.toByteArray();
        }
        bool anyFold = false;
        auto foldsSeen = std::make_shared<std::vector<FoldSeen>>();
        for (int k = 1; k < int(folds_.size()); ++k)
            if (folds_[size_t(k)].no > 0) {
                anyFold = true;
                foldsSeen->push_back({k, folds_[size_t(k)].line.TranDate});
            }

        std::vector<std::uint32_t> asked;  // entries, in Search::entries_
        out_.found.reserve(subjectRecords_);
        for (std::uint32_t i = 0; i < entries_.size(); ++i) {
            const Entry& e = entries_[i];
            if (!e.subject)
                continue;
            const DepRecord& r = records_[e.record];
            if (e.how == DepositPosting::EarlierWay) {
                found(e, r, e.postedTo);
                continue;
            }
            // Its type changed once its account was known: asked, as the save promised.
            if (e.askAgain && e.wants > 0) {
                asked.push_back(i);
                continue;
            }
            if (e.doubtful || e.mixed || (e.tied > 0 && e.tied < e.wants)) {
                asked.push_back(i);
                continue;
            }
            if (e.tied > 0) {
                found(e, r, e.account);
                continue;
            }
            // Where no ledger could hold its posting, it was not posted. An interest and costs
            // record with nothing but an amount in its Deposit column is a placement or
            // withdrawal retyped in an earlier version: that amount is the posting it may have made.
            bool couldBe = false;
            if (isCarried(r)) {
                couldBe = anyFold || (!earliest.isEmpty() && QByteArrayView(earliest) <= r.TranDate.bytes());
            } else {
                Posting made[MaxPostings];
                int n = earlierPostings(r, made);
                if (retypedPlacement(e, r))
                    made[n++] = depositPosting(r);
                for (int k = 0; k < n; ++k)
                    couldBe = couldBe || anyFold || looseKind[std::uint8_t(made[k].kind)];
            }
            if (couldBe)
                asked.push_back(i);
        }
        if (asked.empty())
            return;
        out_.undecided.reserve(asked.size());
        for (const std::uint32_t i : asked) {
            const Entry& e = entries_[i];
            UndecidedDeposit u;
            u.record = records_[e.record];
            u.recordNo = e.recordNo;
            u.portfolio = e.portfolio;
            u.shared = e.doubtful;
            u.askedAgain = e.askAgain;
            u.deposit = e.deposit || retypedPlacement(e, u.record);
            u.folds = foldsSeen;
            for (const FoldSeen& f : *foldsSeen)
                if (foldMayHold(u.record, f.date))
                    u.foldAccount = u.foldAccount == 0 ? f.account : -1;
            if (!e.deposit && !e.mixed && !e.doubtful && e.tied > 0 && e.tied < e.wants) {
                u.tied = e.interestTied ? TiedPart::Interest : TiedPart::Costs;
                u.tiedTo = e.account;
            }
            out_.undecided.push_back(u);
        }
        describeLikeLines();
        // An entry asked again that ties its lines: they are its own, and propose the answer.
        for (size_t k = 0; k < asked.size(); ++k) {
            const Entry& e = entries_[asked[k]];
            if (!e.askAgain || e.tied == 0 || e.mixed || e.doubtful)
                continue;
            UndecidedDeposit& u = out_.undecided[k];
            const TieKey& key = keys_.key(lines_[e.depositLine != None ? e.depositLine : e.line].chain);
            u.likeCount = 1;
            u.likeAccount = e.account;
            u.likeAmount = Posting{kindOf(key), Money::fromRaw(key.debit), Money::fromRaw(key.credit)}.amount();
        }
    }

    void found(const Entry& e, const DepRecord& r, int account)
    {
        EarlierDepositPosting f;
        f.portfolio = e.portfolio;
        f.record = r;
        f.recordNo = e.recordNo;
        f.account = account;
        if (account > 0 && account < int(ledgers_.size()))
            f.ledger = ledgers_[size_t(account)];
        f.deposit = e.deposit;
        // Of an entry that moved money in or out of the deposit, the line that did; of one of
        // interest and costs, the first.
        const bool moves = e.deposit;
        const std::uint32_t tied = e.tied > 0 && e.account == account ? (moves ? e.depositLine : e.line) : None;
        if (tied != None) {
            const Line& l = lines_[tied];
            f.lineNo = l.no;
            f.line = BankTxRecord::decode(QByteArrayView(lineBytes_).sliced(qsizetype(l.bytes) * BankTxRecord::Length,
                                                                         BankTxRecord::Length));
        } else if (moves && account > 0 && account < int(folds_.size()) && folds_[size_t(account)].no > 0) {
            // Its line may be folded into the account's Balance Forward; one dated before it
            // holds it only where the entry is a balance carried forward (its entries are older).
            const Fold& fold = folds_[size_t(account)];
            if (foldMayHold(r, fold.line.TranDate)) {
                f.foldNo = fold.no;
                f.fold = fold.line;
            }
        }
        // Neither its line nor a Balance Forward that may hold it, nor a line like it (its
        // date corrected since: the line the questions named), in a ledger that begins after it
        // (an account opened since in a closed one's place) or holds nothing: that ledger holds
        // nothing of its posting, and takes no turning.
        if (moves && !f.ledger.isEmpty() && f.lineNo == 0 && f.foldNo == 0
            && QByteArrayView(firstDates_[size_t(account)].data(), 8) > r.TranDate.bytes()
            && !holdsLineLike(account, r))
            f.unheld = true;
        out_.found.push_back(f);
    }

    // An earlier interest and costs record with nothing in it but an amount in its Deposit
    // column, which its rule did not post and no line ties: retyped in an earlier version.
    static bool retypedPlacement(const Entry& e, const DepRecord& r)
    {
        return e.how == DepositPosting::Unknown && e.wants == 0 && e.tied == 0 && mayMoveDeposit(r);
    }

    // The postings an entry asked about may have made: its rule's, and its Deposit column's
    // where the question asks about it.
    static int askedPostings(const UndecidedDeposit& u, Posting out[MaxPostings])
    {
        int n = earlierPostings(u.record, out);
        if (u.deposit && !DepositAmountPostedByRule(u.record) && n < MaxPostings)
            out[n++] = depositPosting(u.record);
        return n;
    }

    // True when `account`'s ledger holds a line no entry ties that shares two of the code, date
    // and amount of `r`'s deposit posting, as the questions name a line like it.
    bool holdsLineLike(int account, const DepRecord& r)
    {
        if (!looseIndex_) {
            looseIndex_.emplace(std::pmr::get_default_resource());
            looseIndex_->reserve(3 * loose_.size() + 3);
            for (const Loose& l : loose_)
                for (const TieKey& key : likeKeys(l.kind, l.code.data(), l.codeLength, l.date.data(), l.amount, l.account))
                    looseIndex_->add(key);
        }
        const Posting p = depositPosting(r);
        const Code code = codeOf(r);
        for (const TieKey& key : likeKeys(p.kind, code.bytes.data(), code.length, r.TranDate.data(), p.amount(), account))
            if (looseIndex_->find(key) != None)
                return true;
        return false;
    }

    // For each entry asked about, the lines no entry owns that could be its own: of its kind,
    // sharing two of its code, date and amount. Each line and each entry is looked at a few
    // times, whatever the shape of the files.
    void describeLikeLines()
    {
        KeyIndex pairs(std::pmr::get_default_resource());
        pairs.reserve(3 * out_.undecided.size() + 3);
        struct Seen {
            std::uint32_t first = None;  // in loose_
            int count = 0;
        };
        std::vector<Seen> seen;
        const auto keysOf = [](char kind, const char* code, int codeLength, const char* date, Money amount) {
            return likeKeys(kind, code, codeLength, date, amount);
        };
        for (const UndecidedDeposit& u : out_.undecided) {
            Posting made[MaxPostings];
            const int n = askedPostings(u, made);
            const Code code = codeOf(u.record);
            for (int k = 0; k < n; ++k)
                for (const TieKey& key : keysOf(made[k].kind, code.bytes.data(), code.length, u.record.TranDate.data(),
                                                made[k].amount()))
                    if (pairs.add(key) == seen.size())
                        seen.push_back({});
        }
        for (std::uint32_t l = 0; l < loose_.size(); ++l) {
            const Loose& line = loose_[l];
            for (const TieKey& key : keysOf(line.kind, line.code.data(), line.codeLength, line.date.data(), line.amount))
                if (const std::uint32_t p = pairs.find(key); p != None) {
                    if (seen[p].count++ == 0)
                        seen[p].first = l;
                }
        }
        for (UndecidedDeposit& u : out_.undecided) {
            Posting made[MaxPostings];
            const int n = askedPostings(u, made);
            const Code code = codeOf(u.record);
            for (int k = 0; k < n && u.likeCount == 0; ++k)
                for (const TieKey& key : keysOf(made[k].kind, code.bytes.data(), code.length, u.record.TranDate.data(),
                                                made[k].amount())) {
                    const Seen& s = seen[pairs.find(key)];
                    if (s.count > 0) {
                        u.likeCount = s.count;
                        u.likeAccount = loose_[s.first].account;
                        u.likeAmount = loose_[s.first].amount;
                        break;
                    }
                }
        }
    }

    const App& app_;
    // The data folder is read at most once, however many deposits files and ledgers are read.
    files::FolderIndex dataFolder_;
    const std::vector<Subject> subjects_;
    CurrentPortfolio pf_;  // a portfolio searched, for the ledgers' names
    EarlierDepositSearch out_;
    const Files files_;
    std::pmr::monotonic_buffer_resource arena_;  // the tables below
    std::pmr::vector<Entry> entries_{&arena_};
    std::pmr::vector<DepRecord> records_{&arena_};  // the subjects'
    size_t subjectRecords_ = 0;
    KeyIndex keys_{&arena_};
    std::pmr::vector<Chain> chains_{&arena_};  // by key
    std::pmr::vector<Want> wants_{&arena_};
    std::pmr::vector<Line> lines_{&arena_};
    QByteArray lineBytes_;  // of the lines a searched portfolio's entry may own
    std::vector<Loose> loose_;
    std::optional<KeyIndex> looseIndex_;  // of loose_, by account (holdsLineLike)
    std::vector<Fold> folds_;        // by account: the first Balance Forward of its ledger
    std::vector<QString> ledgers_;   // by account: of those that exist
    std::vector<files::LinkAway> away_;  // files read that are behind links into a folder away
    std::vector<std::array<char, 8>> firstDates_;  // by account: its ledger's earliest date ("99999999": none)
};

} // namespace

EntryPosting EarlierWayPosting(const DepRecord& r)
{
    Posting p[MaxPostings];
    earlierPostings(r, p);
    QByteArray head = cp1252::upperCopy(r.Code.trimmedBytes());
    head.append(wordsOf(p[0].kind));
    return {cp1252::decode(head) + r.Details.trimmed(), p[0].debit, p[0].credit};
}

EarlierDepositSearch FindEarlierDepositPostings(const App& app, const QString& code, const QByteArray* deposits)
{
    // Every entry takes part, whatever the code: a line is owned by one record only, and an
    // entry whose code was changed since may still be asked about.
    EarlierDepositSearch s = Search(app, {{app.pf.number(), depositsPath(app), deposits}}).run();
    const QByteArray wanted = cp1252::encode(UpperCode(code.trimmed()));
    if (!wanted.isEmpty()) {
        const auto other = [&](const auto& e) { return cp1252::upperCopy(e.record.Code.trimmedBytes()) != wanted; };
        std::erase_if(s.found, other);
        std::erase_if(s.undecided, other);
    }
    return s;
}

EarlierDepositSearch earlier::FindInPortfolios(const App& app, const std::vector<int>& portfolios)
{
    std::vector<Subject> subjects;
    for (const int n : portfolios)
        subjects.push_back({n, depositsPathOf(app, n)});
    return Search(app, subjects).run();
}

EarlierDepositSearch earlier::FindInPortfolio(const App& app, int portfolio, const QByteArray* records)
{
    return Search(app, {{portfolio, depositsPathOf(app, portfolio), records}}).run();
}

Money EarlierPostedBalance(const std::vector<EarlierDepositPosting>& found)
{
    Money sum;
    for (const EarlierDepositPosting& f : found)
        if (f.deposit && !f.postsNothing())  // a closed bank's share went with its ledger
            sum += f.record.DepAmount;
    return sum;
}

std::vector<const EarlierDepositPosting*> TiedBySearchAlone(const std::vector<EarlierDepositPosting>& found)
{
    std::vector<const EarlierDepositPosting*> tied;
    for (const EarlierDepositPosting& f : found)
        if (DepositPostingOf(f.record).how == DepositPosting::Unknown)
            tied.push_back(&f);
    return tied;
}

QStringList EarlierDepositLines(const std::vector<EarlierDepositPosting>& found, const std::vector<BookedApart>& apart)
{
    QStringList lines;
    for (const EarlierDepositPosting& f : found) {
        QStringList booked;
        if (f.ledger.isEmpty()) {
            // The bank's ledger is gone, and with it what the posting put there.
            booked << QStringLiteral("bank account %1 has no ledger any more: nothing is posted, and the entry counts "
                                     "as posted to no bank account")
                          .arg(f.account);
        } else if (f.unheld) {
            booked << QStringLiteral("the ledger of bank account %1 begins after it and holds nothing of its posting: "
                                     "nothing is posted, and the entry counts as posted to no bank account")
                          .arg(f.account);
        } else if (f.deposit) {
            const Money amount = RoundTo3(f.record.DepAmount);
            const Money twice = amount < Money{} ? -(amount + amount) : amount + amount;
            const QString way = isPlacement(f.record) ? QStringLiteral("out of") : QStringLiteral("into");
            if (f.lineNo > 0)
                booked << QStringLiteral("its posting turned, %1 %2 the bank").arg(amountText(twice), way);
            else if (f.foldNo > 0)
                booked << QStringLiteral("%1 %2 its Balance Forward").arg(amountText(twice), way);
            else
                booked << QStringLiteral("a posting of %1 %2 the bank added").arg(amountText(twice), way);
        }
        Posting made[MaxPostings];
        Money intoBank;
        bool income = false;
        for (int k = 0, n = earlierPostings(f.record, made); k < n; ++k)
            if (made[k].kind == Interest || made[k].kind == Costs) {
                intoBank += made[k].credit - made[k].debit;
                income = true;
            }
        if (income && !f.postsNothing())
            booked << QStringLiteral("%1 counted in the bank only, no longer in the deposit").arg(amountText(intoBank));
        else if (income)
            booked << QStringLiteral("%1 counted as paid through bank account %2, no longer in the deposit")
                          .arg(amountText(intoBank))
                          .arg(f.account);
        // An amount its posting did not move: never placed, whatever the record carries.
        if (!f.deposit && movesDeposit(f.record))
            booked << QStringLiteral("the %1 in its Deposit column never placed: counted neither in a bank nor in the "
                                     "deposit")
                          .arg(amountText(f.record.DepAmount));
        if (booked.isEmpty())
            booked << QStringLiteral("nothing in a bank changes");
        lines << foundLine(f.record, f.account, f.deposit || !movesDeposit(f.record)) + QStringLiteral(": ") + booked.join(QStringLiteral("; "));
    }
    for (const BookedApart& b : apart)
        lines << BookedApartLine(b);
    return lines;
}

QStringList UndecidedDepositLines(const std::vector<UndecidedDeposit>& undecided)
{
    QStringList lines;
    for (const UndecidedDeposit& u : undecided)
        lines << entryLine(u.record, u.deposit);
    return lines;
}

} // namespace vemo
