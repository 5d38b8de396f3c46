/*
 * Counts the ledger postings that match an entry of the deposit records, by way of a hash table.
 * CountTies sizes the table from the file lengths, fills it with a key for each posting the
 * deposit records call for, and only then reads the ledgers, building the same kind of key from a
 * line and taking one entry for it. Both passes must build their keys alike, byte for byte, or
 * nothing ties. Fields are read at fixed offsets straight from the block. DropFromCache stands
 * apart, for timing the join on files not held in memory.
 */
#include "DepositJoin.h"
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace depositjoin {

namespace {

// The stored layouts: a deposit record of 96 bytes, a ledger posting of 64.
constexpr int DepLength = 96, DepCode = 1, DepDate = 7, DepType = 15, DepDetails = 16, DepAmount = 46,
              DepInterest = 60, DepCosts = 68, DepGst = 76, DepMark = 88;
constexpr int LineLength = 64, LineDate = 1, LineText = 9, LineDebit = 39, LineCredit = 47;

// Date and head are text packed into integers. They are only hashed and compared for equality, so
// their byte order does not matter while both passes load them the same way.
struct Key {
    std::uint64_t date, head;
    std::int64_t debit, credit;
    bool operator==(const Key&) const = default;
};

std::uint64_t load(const char* p)
{
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

std::uint64_t mix(std::uint64_t x)
{
    // The finalizer of MurmurHash3. slot() keeps only the low bits, so the shifts must bring
    // differences in the high bytes down to them.
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDull;
    x ^= x >> 33;
    x *= 0xC4CEB9FE1A85EC53ull;
    return x ^ x >> 33;
}

// Open addressing, each key with the count of entries that want it.
class Table {
public:
    explicit Table(size_t keys)
    {
        // A power of two for the mask in slot(), and at least twice the keys: 100 keys get 256
        // slots. The free slots are also what ends the search for an absent key.
        size_t n = 64;
        while (n < 2 * keys)
            n *= 2;
        keys_.resize(n);
        counts_.assign(n, Empty);
    }
    void add(const Key& k)
    {
        const size_t i = slot(k);
        if (counts_[i] == Empty) {
            keys_[i] = k;
            counts_[i] = 0;
        }
        ++counts_[i];
    }
    bool take(const Key& k)
    {
        const size_t i = slot(k);
        // Covers a key never added (-1) and one used up (0). With two equal entries and three
        // equal postings, two postings tie and the third does not.
        if (counts_[i] <= 0)
            return false;
        // The key keeps its slot at 0, since going back to Empty would cut the probe path to keys
        // placed after it.
        --counts_[i];
        return true;
    }

private:
    size_t slot(const Key& k) const
    {
        const size_t mask = keys_.size() - 1;
        for (size_t i = mix(k.date ^ mix(k.head ^ mix(std::uint64_t(k.debit) ^ mix(std::uint64_t(k.credit))))) & mask;;
             i = (i + 1) & mask)
            if (counts_[i] == Empty || keys_[i] == k)
                return i;
    }
    static constexpr int Empty = -1;
    std::vector<Key> keys_;
    std::vector<int> counts_;  // of a key: the entries left that want it; a key all taken keeps 0
};

// Packs up to seven characters, ASCII letters as capitals, with the kind in the top byte. Deposit
// codes have at most six, so a longer ledger code fills the seventh byte and cannot pass for one
// of them.
std::uint64_t head(const char* code, int length, char kind)
{
    std::uint64_t v = 0;
    for (int i = 0; i < length && i < 7; ++i)
        v |= std::uint64_t(std::uint8_t(code[i] >= 'a' && code[i] <= 'z' ? code[i] - 32 : code[i])) << (8 * i);
    return v | std::uint64_t(std::uint8_t(kind)) << 56;
}

// Calls `each` on every record of `path`, read a block at a time.
template <class F>
void readRecords(const std::string& path, int length, F each)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return;
    std::vector<char> block(size_t(length) * 4096);
    size_t held = 0;
    for (;;) {
        const ssize_t got = ::read(fd, block.data() + held, block.size() - held);
        if (got <= 0)
            break;
        held += size_t(got);
        const size_t whole = held / size_t(length);
        for (size_t r = 0; r < whole; ++r)
            each(block.data() + r * size_t(length));
        // A record cut by the end of a read moves to the front and is completed by the next one:
        // 1000 bytes of 96-byte records give 10 calls and 40 bytes held.
        std::memmove(block.data(), block.data() + whole * size_t(length), held - whole * size_t(length));
        held -= whole * size_t(length);
    }
    ::close(fd);
}

long long fileSize(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return 0;
    const long long n = ::lseek(fd, 0, SEEK_END);
    ::close(fd);
    return n;
}

} // namespace

long long CountTies(const std::vector<std::string>& deposits, const std::vector<std::string>& ledgers)
{
    long long records = 0;
    for (const std::string& d : deposits)
        records += fileSize(d) / DepLength;
    // Twice the records, because an interest record can add two keys, its interest and its costs.
    Table table(size_t(records) * 2);
    for (const std::string& d : deposits)
        readRecords(d, DepLength, [&](const char* r) {
            if (r[0] == 'X' || r[DepMark] == 'N' || r[DepMark] == 'P')
                return;
            int codeLength = 0;
            while (codeLength < 6 && r[DepCode + codeLength] != ' ')
                ++codeLength;
            const std::uint64_t date = load(r + DepDate);
            if (r[DepType] == 'C') {
                const std::int64_t amount = std::int64_t(load(r + DepAmount));
                if (amount == 0 || std::memcmp(r + DepDetails, "B/Fwd ", 6) == 0)
                    return;
                // A withdrawal's amount is turned positive for the debit side: -5000 is looked for
                // as a debit of 5000.
                table.add(amount > 0 ? Key{date, head(r + DepCode, codeLength, 'D'), 0, amount}
                                     : Key{date, head(r + DepCode, codeLength, 'W'), -amount, 0});
            } else if (r[DepType] == 'I') {
                const std::int64_t interest = std::int64_t(load(r + DepInterest));
                // Unlike a withdrawal, negative interest keeps its sign: -300 gives a debit of
                // -300.
                if (interest != 0)
                    table.add({date, head(r + DepCode, codeLength, 'I'), interest < 0 ? interest : 0,
                               interest > 0 ? interest : 0});
                const std::int64_t costs = std::int64_t(load(r + DepCosts));
                // GST joins positive costs only: 200 with 20 of GST gives a debit of 220, while
                // -200 gives a credit of -200.
                const std::int64_t paid = costs > 0 ? costs + std::int64_t(load(r + DepGst)) : costs;
                if (costs != 0)
                    table.add({date, head(r + DepCode, codeLength, 'C'), costs > 0 ? paid : 0, costs < 0 ? paid : 0});
            }
        });
    long long ties = 0;
    static const struct {
        const char* words;
        char kind;
    } kinds[] = {{" Deposit  ", 'D'}, {" Withdrawal  ", 'W'}, {" Interest  ", 'I'}, {" Costs  ", 'C'}};
    for (const std::string& l : ledgers)
        readRecords(l, LineLength, [&](const char* line) {
            const char* text = line + LineText;
            const char* blank = static_cast<const char*>(std::memchr(text, ' ', 30));
            if (!blank || blank == text)
                return;
            const int codeLength = int(blank - text);
            for (const auto& k : kinds) {
                const size_t n = std::strlen(k.words);
                // The length is checked first, so the comparison stays inside the 30 bytes of
                // text.
                if (size_t(codeLength) + n <= 30 && std::memcmp(blank, k.words, n) == 0) {
                    ties += table.take({load(line + LineDate), head(text, codeLength, k.kind),
                                        std::int64_t(load(line + LineDebit)), std::int64_t(load(line + LineCredit))});
                    return;
                }
            }
        });
    return ties;
}

void DropFromCache(const std::vector<std::string>& files)
{
    for (const std::string& f : files) {
        // The flush comes first because the advice does not drop dirty pages; offset and length 0
        // mean the whole file.
        const int fd = ::open(f.c_str(), O_RDONLY);
        if (fd < 0)
            continue;
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

} // namespace depositjoin
