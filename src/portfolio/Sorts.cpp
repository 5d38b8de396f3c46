#include "portfolio/Sorts.h"
#include "portfolio/RecordFile.h"
#include "core/App.h"
#include "core/ShellServices.h"
#include "core/Cp1252.h"
#include "core/FileHelpers.h"
#include "core/LinksAwayQuestion.h"
#include "core/Prompter.h"
#include <algorithm>
#include <type_traits>
#include <array>
#include <optional>
#include <bit>
#include <cstring>
#include <vector>

namespace vemo {

namespace {

constexpr int NoProgressMode = 9999;

// Sorting works on the stored bytes: each key is built straight from a record's bytes, only
// the fields a sort changes are patched, the (key, record number) pairs are sorted and the
// records written in that order. No record is decoded.

// A field's offset in the stored record, and a text field's width.
template <class R, class T>
consteval int at(T R::*field)
{
    return reccodec::offsetOf(field);
}

template <class R, int N>
consteval int widthOf(FixedText<N> R::*)
{
    return N;
}

// A field's bytes without the blanks around them (as QString::trimmed()).
QByteArrayView trimmedField(const char* field, int width)
{
    return cp1252::trimmedBytes(QByteArrayView(field, width));
}

// Writes the parts of a key; the parts have fixed widths, so keys compare part by part.
class KeyWriter {
public:
    explicit KeyWriter(uchar* out) : p_(out) {}

    // Trimmed, in upper case, padded with blanks to its width.
    void code(const char* field, int width)
    {
        const uchar* upper = cp1252::upperBytes();
        const QByteArrayView t = trimmedField(field, width);
        for (char c : t)
            *p_++ = upper[uchar(c)];
        pad(width - int(t.size()));
    }
    // Trimmed, padded with blanks to its width.
    void trimmed(const char* field, int width)
    {
        const QByteArrayView t = trimmedField(field, width);
        std::memcpy(p_, t.data(), size_t(t.size()));
        p_ += t.size();
        pad(width - int(t.size()));
    }
    // As stored.
    void raw(const char* field, int width)
    {
        std::memcpy(p_, field, size_t(width));
        p_ += width;
    }
    void byte(char c) { *p_++ = uchar(c); }
    // Offset so that negative numbers sort below positive ones; five digits hold every int16.
    void seq(const char* field)
    {
        int v = int(std::int16_t(reccodec::loadLE<std::uint16_t>(field))) + 32768;
        for (int i = 4; i >= 0; --i) {
            p_[i] = uchar('0' + v % 10);
            v /= 10;
        }
        p_ += 5;
    }

private:
    void pad(int n)
    {
        std::memset(p_, ' ', size_t(n));
        p_ += n;
    }
    uchar* p_;
};

// A one-character field's character, trimmed: 0 when it is blank.
char single(const char* field)
{
    return cp1252::blankBytes()[uchar(*field)] ? '\0' : *field;
}

// What the sort of one record type does besides ordering: which records it drops, how it
// builds a key (KeyWidth bytes) and which fields it changes.

// The transaction files drop the records marked "X" and write the code in capitals, the
// version mark "7" and a blank Spare (a deposit's marks of how its money went are fields of
// their own, kept).
template <class Rec>
struct TransactionSort {
    using R = Rec;
    static bool dropped(const char* rec) { return rec[at(&R::RecStatus)] == RecDeleted[0]; }
    static void patch(char* rec)
    {
        cp1252::upperInPlace(rec + at(&R::Code), widthOf(&R::Code));
        rec[at(&R::VerMark)] = CurrentVerMark[0];
        std::memset(rec + at(&R::Spare), ' ', widthOf(&R::Spare));
    }
};

struct EquitySort : TransactionSort<EqyRecord> {
    static constexpr int KeyWidth = 6 + 8 + 5 + 1 + 8;
    static void key(const char* r, KeyWriter& k)
    {
        const char type = single(r + at(&R::TranType));
        const bool sale = type == 'S';
        const bool instalment = type >= '2' && type <= '9';
        k.code(r + at(&R::Code), 6);
        k.trimmed(r + ((sale || instalment) ? at(&R::BuyDate) : at(&R::TranDate)), 8);
        k.seq(r + at(&R::SeqNo));
        k.byte(sale ? 'S' : 'B');
        k.trimmed(r + at(&R::TranDate), 8);
    }
};

// Dividends and deposits: code, date, type.
template <class Rec>
struct CodeDateTypeSort : TransactionSort<Rec> {
    using R = Rec;
    static constexpr int KeyWidth = 6 + 8 + 1;
    static void key(const char* r, KeyWriter& k)
    {
        k.code(r + at(&R::Code), 6);
        k.trimmed(r + at(&R::TranDate), 8);
        k.raw(r + at(&R::TranType), 1);
    }
};
using DividendSort = CodeDateTypeSort<DivRecord>;
using DepositSort = CodeDateTypeSort<DepRecord>;

struct PropertySort : TransactionSort<ProRecord> {
    // Rent has no category part; a key is only ever decided against keys of the same code and
    // type, which have the same parts, so the shorter one is simply padded with zero bytes.
    static constexpr int KeyWidth = 6 + 1 + 3 + 8;
    static void key(const char* r, KeyWriter& k)
    {
        k.code(r + at(&R::Code), 6);
        k.raw(r + at(&R::TranType), 1);
        if (single(r + at(&R::TranType)) != 'R')
            k.raw(r + at(&R::Details), 3);
        k.trimmed(r + at(&R::TranDate), 8);
    }
};

struct OptionSort : TransactionSort<OptRecord> {
    // An option of an unknown kind keeps the key of zero bytes, below every other.
    static constexpr int KeyWidth = 6 + 12 + 8 + 2 + 5;
    static void key(const char* r, KeyWriter& k)
    {
        const QByteArrayView kind = trimmedField(r + at(&R::OptKind), 2);
        if (isOneOf(kind, {"CB", "PB", "oX", "OX", "WC", "WP", "CX", "PX", "WX"})) {
            k.code(r + at(&R::Code), 6);
            k.trimmed(r + at(&R::ContractNo), 12);
        } else if (isOneOf(kind, {"CS", "PS", "CE", "PE", "EC", "EP"})) {
            k.code(r + at(&R::Code), 6);
            k.trimmed(r + at(&R::OrigContractNo), 12);
        } else if (isOneOf(kind, {"BC", "BP"})) {
            k.code(r + at(&R::CancelsCode), 6);
            k.trimmed(r + at(&R::OrigContractNo), 12);
        } else {
            return;
        }
        k.trimmed(r + at(&R::TranDate), 8);
        k.raw(r + at(&R::OptKind), 2);
        k.seq(r + at(&R::SeqNo));
    }
    static bool isOneOf(QByteArrayView kind, std::initializer_list<const char*> list)
    {
        for (const char* c : list)
            if (kind == QByteArrayView(c))
                return true;
        return false;
    }
};

// The code lists: the trimmed code is the key; records without a code are dropped, the code is
// written in capitals and Spare blank.
template <class Rec>
struct CodeListSort {
    using R = Rec;
    static constexpr int KeyWidth = 6;
    static bool dropped(const char* rec) { return trimmedField(rec + at(&R::Code), widthOf(&R::Code)).isEmpty(); }
    static void key(const char* r, KeyWriter& k) { k.code(r + at(&R::Code), widthOf(&R::Code)); }
    static void patch(char* rec)
    {
        cp1252::upperInPlace(rec + at(&R::Code), widthOf(&R::Code));
        std::memset(rec + at(&R::Spare), ' ', widthOf(&R::Spare));
    }
};

using MiscCodeSort = CodeListSort<MiscRecord>;

struct AsxCodeSort : CodeListSort<AsxRecord> {
    // The industry class "7" or " 7" becomes "007"; anything but a whole number is left.
    static void patch(char* rec)
    {
        CodeListSort::patch(rec);
        char* cls = rec + at(&R::IndClass);
        const QByteArrayView digits = trimmedField(cls, 3);
        if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return;
        char out[3] = {'0', '0', '0'};
        std::memcpy(out + 3 - digits.size(), digits.data(), size_t(digits.size()));
        std::memcpy(cls, out, 3);
    }
};

template <int K>
struct Entry {
    std::array<uchar, K> key;
    std::uint32_t index;
};

// Byte-wise comparison of two keys, eight bytes at a time (read as big-endian numbers).
template <int K>
bool keyLess(const std::array<uchar, K>& a, const std::array<uchar, K>& b)
{
    int i = 0;
    for (; i + 8 <= K; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        if (x != y) {
            if constexpr (std::endian::native == std::endian::little)
                return __builtin_bswap64(x) < __builtin_bswap64(y);
            else
                return x < y;
        }
    }
    for (; i < K; ++i)
        if (a[size_t(i)] != b[size_t(i)])
            return a[size_t(i)] < b[size_t(i)];
    return false;
}

// The one sort of every record type, on `n` records of stored bytes at `data`: drops, patches
// and orders them. Returns the kept records' keys and indices, in key order.
template <class Spec>
std::vector<Entry<Spec::KeyWidth>> orderRecords(char* data, qsizetype n, int& dropped)
{
    constexpr int L = Spec::R::Length;
    std::vector<Entry<Spec::KeyWidth>> entries;
    entries.reserve(size_t(n));
    dropped = 0;
    for (qsizetype i = 0; i < n; ++i) {
        char* rec = data + i * L;
        if (Spec::dropped(rec)) {
            ++dropped;
            continue;
        }
        Entry<Spec::KeyWidth>& e = entries.emplace_back();
        e.key.fill(0);
        KeyWriter k(e.key.data());
        Spec::key(rec, k);  // before the patch, which may change what the key is built from
        e.index = std::uint32_t(i);
        Spec::patch(rec);
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return keyLess<Spec::KeyWidth>(a.key, b.key); });
    return entries;
}

// Orders `bytes` (whole records) and replaces the file with them, writing the records in key
// order straight from where they lie. `dropped` receives the number of records left out.
// The sorts number records in 32 bits.
FileError checkSortable(const RawRecordFile& file, qint64 n)
{
    if (n <= qint64(UINT32_MAX))
        return {};
    FileError e;
    e.number = FileErr::Overflow;
    e.path = file.resolvedPath();
    e.description = QStringLiteral("Overflow: %1 has too many records to sort").arg(e.path);
    return e;
}

template <class Spec>
FileError rewriteOrdered(const RawRecordFile& file, QByteArray& bytes, int& dropped)
{
    constexpr int L = Spec::R::Length;
    if (FileError e = checkSortable(file, bytes.size() / L))
        return e;
    char* data = bytes.data();
    const auto order = orderRecords<Spec>(data, bytes.size() / L, dropped);
    return file.rewriteBlocks(qint64(order.size()), [&](char* out, qint64 first, qsizetype count) {
        for (qsizetype i = 0; i < count; ++i)
            std::memcpy(out + i * L, data + qsizetype(order[size_t(first - 1 + i)].index) * L, L);
    });
}

// Sorts a record file: reads it whole, orders the records and replaces the file. `dropped`
// receives the number of records left out. A file of fewer than `minRecords` records (and an
// empty one) is left as it is, and `dropped` is -1.
template <class Spec>
FileError sortRecordFile(const QString& path, qint64 minRecords, int& dropped)
{
    dropped = -1;
    const RawRecordFile file(path, Spec::R::Length);
    qint64 n = 0;
    if (FileError e = file.count(n))
        return e;
    if (n < minRecords || n == 0)
        return {};
    if (FileError e = checkSortable(file, n))
        return e;
    QByteArray bytes;
    if (FileError e = file.readAllRaw(bytes))
        return e;
    int droppedHere = 0;
    if (FileError e = rewriteOrdered<Spec>(file, bytes, droppedHere))
        return e;
    dropped = droppedHere;
    return {};
}

// The same order for records held as stored bytes, replaced by the kept ones in order.
template <class Spec>
int sortBytes(QByteArray& bytes)
{
    constexpr int L = Spec::R::Length;
    int dropped = 0;
    const auto order = orderRecords<Spec>(bytes.data(), bytes.size() / L, dropped);
    if (dropped > 0) {
        QByteArray out(qsizetype(order.size()) * L, Qt::Uninitialized);
        for (size_t i = 0; i < order.size(); ++i)
            std::memcpy(out.data() + qsizetype(i) * L, bytes.constData() + qsizetype(order[i].index) * L, L);
        bytes = std::move(out);
        return dropped;
    }
    // Every record kept: they are put in order where they lie, one cycle of the permutation at
    // a time, so that a file already nearly in order (a record added to a sorted file) costs
    // no second copy of itself.
    char* data = bytes.data();
    std::vector<bool> placed(order.size(), false);
    char held[L];
    for (size_t start = 0; start < order.size(); ++start) {
        if (placed[start] || order[start].index == start) {
            placed[start] = true;
            continue;
        }
        std::memcpy(held, data + qsizetype(start) * L, L);
        size_t to = start;
        for (;;) {
            const size_t from = order[to].index;
            placed[to] = true;
            if (from == start) {
                std::memcpy(data + qsizetype(to) * L, held, L);
                break;
            }
            std::memcpy(data + qsizetype(to) * L, data + qsizetype(from) * L, L);
            to = from;
        }
    }
    return dropped;
}

// The same order for records in memory.
template <class Spec>
void sortRecords(std::vector<typename Spec::R>& records)
{
    using R = typename Spec::R;
    QByteArray bytes = EncodeRecords(records);
    sortBytes<Spec>(bytes);
    if (std::optional<std::vector<R>> sorted = DecodeRecords<R>(bytes))  // the sort moves whole records
        records = std::move(*sorted);
}

// The busy pointer and the progress box --------------------------------------------------

struct SortInfo {
    QString text;
    QString title;
};

class ProgressScope {
public:
    ProgressScope(App& app, const SortInfo& info) : app_(app)
    {
        if (!app.shell || app.hand.ModeCode == NoProgressMode || app.hand.EntryOpen)
            return;
        ProgressBox& box = app.shell->taskBox();
        if (!app.hand.NoSortBox)
            box.start(info.title, info.text);
        else if (box.isOpen())
            box.start(info.title, info.text);  // re-titles the caller's box in place
    }
    ~ProgressScope()
    {
        if (app_.shell && !app_.hand.NoSortBox)
            app_.shell->taskBox().close();
    }

private:
    App& app_;
};

FileError report(App& app, const FileError& err)
{
    // A sort refused while an earlier change is not finished has written nothing.
    if (err && app.prompter)
        ShowStepRefusedOrFailed(*app.prompter, err);
    return err;
}

// A transaction-file sort: the progress box and pointer, the file of the current portfolio,
// PickNo and the report of a failure.
template <class Spec>
FileError sortTransactions(App& app, const QString& fileName, const SortInfo& info)
{
    std::optional<files::LinkAway> away;
    {
        BusyPointer busy(app.shell);
        ProgressScope progress(app, info);
        if (fileName.trimmed().isEmpty())
            return {};
        const QString path = dataFile(app.settings.DataPath, fileName.trimmed());
        // A file behind a link into a folder that is away is not known, never none to sort: it
        // is not sorted, and that is told (by the command around, where one gathers what its
        // reads leave out; else here, once the box is closed).
        away = files::linkAwayAtName(path);
        if (!away) {
            int dropped = -1;
            if (FileError e = sortRecordFile<Spec>(path, 1, dropped))
                return report(app, e);
            if (dropped >= 0)
                app.hand.PickNo = dropped;
            return {};
        }
        if (files::AwayReads::gathering()) {
            files::AwayReads::noteMissing(path);
            return LeftOutError({*away});
        }
    }
    QString back = OnceBack({*away});
    back[0] = back[0].toUpper();
    if (app.prompter)
        ShowListMessage(*app.prompter,
                        LeftOutRefusal(info.title + QStringLiteral(" not sorted: "), {*away},
                                       QStringLiteral(" ") + back + QStringLiteral(", sort again.")),
                        QStringLiteral("SORT"), MsgButtons::Ok, MsgIcon::Exclamation);
    return LeftOutError({*away});
}

template <class Spec>
QByteArray keyOfStored(const char* record)
{
    QByteArray key(Spec::KeyWidth, '\0');
    KeyWriter k(reinterpret_cast<uchar*>(key.data()));
    Spec::key(record, k);
    return key;
}

template <class Spec>
QByteArray keyOf(const typename Spec::R& r)
{
    return keyOfStored<Spec>(r.encode().constData());
}

} // namespace

QString UpperCode(const QString& code)
{
    QString out = code;
    for (QChar& c : out)
        c = cp1252::upperInCodePage(c);
    return out;
}

QByteArray EquityKey(const EqyRecord& r) { return keyOf<EquitySort>(r); }
QByteArray DividendKey(const DivRecord& r) { return keyOf<DividendSort>(r); }
QByteArray OptionKey(const OptRecord& r) { return keyOf<OptionSort>(r); }
QByteArray DepositKey(const DepRecord& r) { return keyOf<DepositSort>(r); }
QByteArray PropertyKey(const ProRecord& r) { return keyOf<PropertySort>(r); }

namespace {
// `f` called with the sort of `kind` (as std::type_identity), for what is done alike to every file.
template <class R, class F>
R withSortOf(SortKind kind, F&& f)
{
    switch (kind) {
    case SortKind::Equities: return f(std::type_identity<EquitySort>{});
    case SortKind::Dividends: return f(std::type_identity<DividendSort>{});
    case SortKind::Options: return f(std::type_identity<OptionSort>{});
    case SortKind::Deposits: return f(std::type_identity<DepositSort>{});
    case SortKind::Property: return f(std::type_identity<PropertySort>{});
    case SortKind::AsxCodes: return f(std::type_identity<AsxCodeSort>{});
    case SortKind::MiscCodes: return f(std::type_identity<MiscCodeSort>{});
    }
    return R{};
}
} // namespace

QByteArray StoredRecordKey(SortKind kind, const char* record)
{
    return withSortOf<QByteArray>(kind, [record](auto sort) { return keyOfStored<typename decltype(sort)::type>(record); });
}

FileError SortEquities(App& app)
{
    return sortTransactions<EquitySort>(
        app, app.pf.EqyFile, {QStringLiteral("Sorting Transactions  -  WAIT"), QStringLiteral("Trading")});
}

FileError SortDividends(App& app)
{
    return sortTransactions<DividendSort>(
        app, app.pf.DivFile, {QStringLiteral("Sorting Dividends  -  WAIT"), QStringLiteral("Dividends")});
}

FileError SortOptions(App& app)
{
    return sortTransactions<OptionSort>(
        app, app.pf.OptFile, {QStringLiteral("Sorting Options  -  WAIT"), QStringLiteral("Options")});
}

FileError SortDeposits(App& app)
{
    return sortTransactions<DepositSort>(
        app, app.pf.DepFile, {QStringLiteral("Sorting DEPOSITS  -  WAIT"), QStringLiteral("Deposits")});
}

FileError SortProperty(App& app)
{
    return sortTransactions<PropertySort>(
        app, app.pf.ProFile, {QStringLiteral("Sorting Property  -  WAIT"), QStringLiteral("Property")});
}

FileError SortAsxCodes(App& app)
{
    BusyPointer busy(app.shell);
    int dropped = 0;
    return report(app, sortRecordFile<AsxCodeSort>(dataFile(app.settings.DataPath, AsxCodesFile), 1, dropped));
}

int SortRecordBytes(SortKind kind, QByteArray& records)
{
    return withSortOf<int>(kind, [&records](auto sort) { return sortBytes<typename decltype(sort)::type>(records); });
}

void SortCodeRecords(std::vector<AsxRecord>& records) { sortRecords<AsxCodeSort>(records); }
void SortCodeRecords(std::vector<MiscRecord>& records) { sortRecords<MiscCodeSort>(records); }
void SortEquityRecords(std::vector<EqyRecord>& records) { sortRecords<EquitySort>(records); }
void SortDividendRecords(std::vector<DivRecord>& records) { sortRecords<DividendSort>(records); }
void SortOptionRecords(std::vector<OptRecord>& records) { sortRecords<OptionSort>(records); }
void SortDepositRecords(std::vector<DepRecord>& records) { sortRecords<DepositSort>(records); }
void SortPropertyRecords(std::vector<ProRecord>& records) { sortRecords<PropertySort>(records); }

FileError SortMiscCodes(App& app)
{
    BusyPointer busy(app.shell);
    int dropped = 0;
    return sortRecordFile<MiscCodeSort>(dataFile(app.settings.DataPath, MiscCodesFile), 2, dropped);
}

} // namespace vemo
