// What a data file holds in a user's words, and the entries of two copies of it brought together.
#include "portfolio/DataFileEntries.h"
#include "portfolio/ParcelNumbers.h"
#include "portfolio/PortfolioRegister.h"
#include "portfolio/Records.h"
#include "portfolio/Sorts.h"
#include "core/DataFileKinds.h"
#include "core/Dates.h"
#include "core/EntriesLetGo.h"
#include "core/Ini.h"
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace vemo {

static_assert(DataFileLength::Eqy == EqyRecord::Length && DataFileLength::Div == DivRecord::Length
              && DataFileLength::Opt == OptRecord::Length && DataFileLength::Dep == DepRecord::Length
              && DataFileLength::Pro == ProRecord::Length && DataFileLength::Register == PFHeadRecord::Length
              && DataFileLength::Asx == AsxRecord::Length && DataFileLength::Misc == MiscRecord::Length);

namespace {

bool recordsForm(DataEntries f)
{
    return f == DataEntries::Trades || f == DataEntries::Dividends || f == DataEntries::Options || f == DataEntries::Deposits
        || f == DataEntries::Property || f == DataEntries::Postings || f == DataEntries::Records || f == DataEntries::Accounts;
}

QString countText(qint64 n, const QString& one, const QString& many)
{
    return QLocale(QLocale::English).toString(n) + QLatin1Char(' ') + (n == 1 ? one : many);
}

QString bytesText(qint64 n) { return countText(n, QStringLiteral("byte"), QStringLiteral("bytes")); }

// A record's date and what names it: the code of a portfolio entry, the particulars of a posting.
struct Said {
    QString date;  // yyyymmdd, or blank
    QString what;
};

Said saidOf(DataEntries form, QByteArrayView record)
{
    auto text = [&](int at, int length) { return QString::fromLatin1(record.sliced(at, length)).trimmed(); };
    if (form == DataEntries::Postings)
        return {text(1, 8), text(9, 30)};  // RecStatus, TranDate, Particulars
    return {text(7, 8), text(1, 6)};      // RecStatus, Code, TranDate: the same places in each portfolio file
}

// A record's date as it reads: eight digits, else none.
bool isYmd(const QString& ymd)
{
    return ymd.size() == 8 && std::all_of(ymd.begin(), ymd.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

QString shownDate(const QString& ymd) { return isYmd(ymd) ? DateYmdToDmy(ymd) : QStringLiteral("no date"); }

// "NAB 01/03/2005"
QString entryText(const Said& s) { return (s.what.isEmpty() ? QString() : s.what + QLatin1Char(' ')) + shownDate(s.date); }

// The portfolio numbers `n` of a text: "portfolio 3", "portfolios 1 and 3", "portfolios 1, 3 and 7".
QString portfoliosText(const QStringList& numbers)
{
    if (numbers.size() == 1)
        return QStringLiteral("portfolio ") + numbers.front();
    return QStringLiteral("portfolios ") + QStringList(numbers.begin(), numbers.end() - 1).join(QStringLiteral(", "))
        + QStringLiteral(" and ") + numbers.back();
}

// The names of a portfolio list's content, by number.
std::vector<std::pair<int, QString>> listedNames(const QByteArray& bytes)
{
    std::vector<std::pair<int, QString>> out;
    for (qsizetype at = 0, n = 1; at + PFHeadRecord::Length <= bytes.size(); at += PFHeadRecord::Length, ++n)
        if (const QString name = PFHeadRecord::decode(QByteArrayView(bytes).sliced(at, PFHeadRecord::Length)).PortName.trimmed();
            !name.isEmpty())
            out.emplace_back(int(n), name);
    return out;
}

// The sections and values of a settings file's content, as its lines give them, in order.
struct IniLine {
    QString section, key, value;
};
std::vector<IniLine> iniValues(const QByteArray& bytes)
{
    std::vector<IniLine> out;
    QString section;
    for (const QByteArray& raw : bytes.split('\n')) {
        const QString line = QString::fromLatin1(raw).trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')))
            section = line.mid(1, line.size() - 2).trimmed();
        else if (const qsizetype eq = line.indexOf(QLatin1Char('=')); eq > 0 && !section.isEmpty() && !line.startsWith(QLatin1Char(';')))
            out.push_back({section, line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
    }
    return out;
}

// The portfolio number whose dividend heading a settings line is; 0 where it is none.
int headingOf(const IniLine& l)
{
    static const QRegularExpression own(QStringLiteral("^DORI(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = own.match(l.section);
    return m.hasMatch() && !l.value.isEmpty() ? m.captured(1).toInt() : 0;
}
QString iniKey(const IniLine& l)
{
    return l.section.toCaseFolded() + QLatin1Char('\n') + l.key.toCaseFolded();
}
QByteArray iniText(const IniLine& l)
{
    return QStringLiteral("[%1]\r\n%2=%3\r\n").arg(l.section, l.key, l.value).toUtf8();
}

// The portfolios whose dividend headings a settings file's content holds.
QStringList headedPortfolios(const QByteArray& bytes)
{
    std::map<int, bool> out;
    for (const IniLine& l : iniValues(bytes))
        if (const int n = headingOf(l))
            out[n] = true;
    QStringList numbers;
    for (const auto& [n, _] : out)
        numbers << QString::number(n);
    return numbers;
}

QString headingsText(const QByteArray& bytes)
{
    const QStringList headed = headedPortfolios(bytes);
    return headed.isEmpty() ? QStringLiteral("no portfolio's dividend headings")
                            : QStringLiteral("the dividend headings of ") + portfoliosText(headed);
}

// The lines of a text file that are not blank, as they stand (without their line ends).
QList<QByteArray> entryLines(const QByteArray& bytes)
{
    QList<QByteArray> out;
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.trimmed().isEmpty())
            out << line;
    }
    return out;
}

// A portfolio record as the program's sort of its file leaves it (read and written again as this
// version writes it, its code in capitals, this version's mark, a blank spare): an earlier
// version's record or a lower-case code that a merge or a sort rewrote is the same entry.
template <class R>
R sortedForm(QByteArrayView record)
{
    R r = R::decode(record);
    r.Code = FixedText<6>(r.Code.trimmed().toUpper());
    r.VerMark = CurrentVerMark;
    r.Spare.clear();
    return r;
}

// A code as it stands after the code changes `swaps`, made in order.
QString codeAfter(QString code, const CodeSwaps& swaps)
{
    code = code.trimmed().toUpper();
    for (const auto& [from, to] : swaps)
        if (code == from)
            code = to;
    return code;
}

// A record whose code the changes owed to its file change is known by the code they give it.
template <class R>
R withCodeAfter(R r, const CodeSwaps& swaps)
{
    if (!swaps.empty())
        r.Code = codeAfter(r.Code.trimmed(), swaps);
    return r;
}

// What tells one entry from another, however a merge, a sort or a renumbering rewrote it: a
// portfolio record in its sorted form under the code the changes still owed give it, a trade
// without its parcel's number too; a code list's entry by its code; any other record by its bytes.
QByteArray entryKey(DataEntries form, const QString& name, QByteArrayView record, const CodeSwaps& swaps)
{
    switch (form) {
    case DataEntries::Trades: {
        // A parcel is the same parcel whatever its sales since left it holding.
        EqyRecord r = withCodeAfter(sortedForm<EqyRecord>(record), swaps);
        r.SeqNo = 0;
        r.Holding = Money{};
        return r.encode();
    }
    case DataEntries::Dividends: return withCodeAfter(sortedForm<DivRecord>(record), swaps).encode();
    case DataEntries::Options: return withCodeAfter(sortedForm<OptRecord>(record), swaps).encode();
    case DataEntries::Deposits: return sortedForm<DepRecord>(record).encode();
    case DataEntries::Property: return sortedForm<ProRecord>(record).encode();
    case DataEntries::Records:
        if (name.compare(QStringLiteral("ASXCodes.lst"), Qt::CaseInsensitive) == 0
            || name.compare(QStringLiteral("MisCodes.DAT"), Qt::CaseInsensitive) == 0)
            return record.sliced(0, 6).toByteArray().trimmed().toUpper();
        return record.toByteArray();
    default: return record.toByteArray();
    }
}

// The file's entries: each record (or line), and its key.
struct Entry {
    QByteArray bytes, key;
};
std::optional<std::vector<Entry>> entriesOf(const DataFileKind& kind, const QString& name, const QByteArray& bytes,
                                            const CodeSwaps& swaps = {})
{
    std::vector<Entry> out;
    if (kind.form == DataEntries::Lines) {
        // An industry class is its id: one renamed is the same class.
        const bool byId = name.compare(QStringLiteral("IndClass.dat"), Qt::CaseInsensitive) == 0;
        // A broker is its code: holder numbers name it by that, whatever else changed since.
        const bool byCode = name.compare(QStringLiteral("brokers.dat"), Qt::CaseInsensitive) == 0;
        for (const QByteArray& line : entryLines(bytes)) {
            const qsizetype comma = byId ? line.indexOf(',') : -1;
            const QByteArray code = byCode ? line.mid(line.lastIndexOf(',') + 1).trimmed().toUpper() : QByteArray();
            out.push_back({line, !code.isEmpty() ? code : comma < 0 ? line.trimmed() : line.first(comma).trimmed().toUpper()});
        }
        return out;
    }
    if (!recordsForm(kind.form) || kind.length <= 0 || bytes.size() % kind.length != 0)
        return std::nullopt;
    out.reserve(size_t(bytes.size() / kind.length));
    for (qsizetype at = 0; at < bytes.size(); at += kind.length) {
        const QByteArrayView record = QByteArrayView(bytes).sliced(at, kind.length);
        out.push_back({record.toByteArray(), entryKey(kind.form, name, record, swaps)});
    }
    return out;
}

QByteArray joined(const DataFileKind& kind, const std::vector<Entry>& entries, const QByteArray& lineEnd)
{
    QByteArray out;
    for (const Entry& e : entries)
        out += kind.form == DataEntries::Lines ? e.bytes + lineEnd : e.bytes;
    return out;
}

// The earlier copy's entries, then those of `since` it does not hold (by key, each as often as
// `since` holds it beyond the earlier copy).
std::vector<Entry> added(const std::vector<Entry>& earlier, const std::vector<Entry>& since)
{
    std::multiset<QByteArray> held;
    for (const Entry& e : earlier)
        held.insert(e.key);
    std::vector<Entry> out;
    for (const Entry& e : since)
        if (const auto it = held.find(e.key); it != held.end())
            held.erase(it);
        else
            out.push_back(e);
    return out;
}

std::optional<MergedEntries> mergeSettings(const QByteArray& earlier, const QByteArray& since)
{
    // The earlier copy's values, each value set since written over it: the headings typed since
    // and the last portfolio selected are the file made again's.
    QTemporaryDir work;
    if (!work.isValid())
        return std::nullopt;
    const QString path = work.filePath(QStringLiteral("JUV.ini"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(earlier) != earlier.size())
        return std::nullopt;
    f.close();
    // Only a value the earlier copy does not hold is something set since.
    QHash<QString, QString> held;
    for (const IniLine& l : iniValues(earlier))
        held.insert(iniKey(l), l.value);
    std::vector<ini::Change> changes;
    for (const IniLine& l : iniValues(since))
        if (held.value(iniKey(l), QStringLiteral("\n")) != l.value)
            changes.push_back({ini::Change::Kind::Set, l.section, l.key, l.value});
    FileError err;
    const std::optional<QByteArray> out = ini::withChanges(path, changes, &err);
    if (!out)
        return std::nullopt;
    return MergedEntries{*out, qsizetype(changes.size()), {}};
}

// A bank accounts list's slot that holds no account: its number, name and type blank.
constexpr qsizetype AccountNoLength = 20, AccountTextsLength = 20 + 60 + 30;  // number; number, name and type
QByteArrayView blankTrimmed(QByteArrayView text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\0'; };
    while (!text.isEmpty() && blank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && blank(text.back()))
        text.chop(1);
    return text;
}
bool emptySlot(QByteArrayView record)
{
    return blankTrimmed(record.first(std::min(record.size(), AccountTextsLength))).isEmpty();
}

// What tells an account apart: its number, whatever its name or type; one without a number is
// known by its name and type (never the same as one with a number: its texts start blank).
QByteArrayView accountIn(QByteArrayView record)
{
    const QByteArrayView number = blankTrimmed(record.first(std::min(record.size(), AccountNoLength)));
    return !number.isEmpty() ? number : record.first(std::min(record.size(), AccountTextsLength));
}

bool accountsApart(QByteArrayView a, QByteArrayView b)
{
    return !emptySlot(a) && !emptySlot(b) && accountIn(a) != accountIn(b);
}

std::optional<MergedEntries> mergeAccounts(const std::vector<Entry>& earlier, const std::vector<Entry>& since, int length)
{
    // Account k's ledger is numbered k: an account entered since takes its own slot where the
    // earlier copy's is empty; one whose slot the earlier copy fills with another cannot come in
    // anywhere without its ledger reading as another account's. The same account in its slot
    // (renamed, its type changed) stays as the earlier copy holds it. An empty slot is no entry.
    std::vector<QByteArray> places;
    for (const Entry& e : earlier)
        places.push_back(e.bytes);
    MergedEntries out;
    for (size_t k = 0; k < since.size(); ++k) {
        const Entry& e = since[k];
        if (emptySlot(e.bytes))
            continue;
        if (k < places.size() && !emptySlot(places[k])) {
            if (accountsApart(places[k], e.bytes))
                return std::nullopt;
            continue;
        }
        places.resize(std::max(places.size(), k + 1), QByteArray(length, ' '));
        places[k] = e.bytes;
        out.added += e.bytes;
        ++out.count;
    }
    for (const QByteArray& record : places)
        out.bytes += record;
    return out;
}

// A holder numbers file's rows in order, a line each (a blank line or "," a row holding none), and
// each row's holder number and broker code as compared ("HIN,CODE"; empty for a blank row).
struct HinLines {
    std::vector<QByteArray> lines, keys;
};
HinLines hinLines(const QByteArray& bytes)
{
    HinLines out;
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        const qsizetype comma = line.indexOf(',');
        const QByteArray key = comma < 0 ? line.trimmed().toUpper()
                                         : line.first(comma).trimmed().toUpper() + ',' + line.mid(comma + 1).trimmed().toUpper();
        out.keys.push_back(key == "," ? QByteArray() : key);
        out.lines.push_back(line);
    }
    return out;
}

std::optional<MergedEntries> mergeHinRows(const QByteArray& earlier, const QByteArray& since, HinRowsMoved* moved = nullptr)
{
    // A trade names its holder number by row: a row filled since comes in at its own row where
    // the earlier copy's is blank; one the earlier copy fills otherwise cannot come in there
    // without a trade naming another holder number than it was entered with. Where the trades
    // naming it are renumbered with it (`moved`), it goes to the copy's row holding the same, else
    // to the first row after the copy's last that neither file fills.
    HinLines out = hinLines(earlier);
    const HinLines more = hinLines(since);
    MergedEntries merged;
    const auto place = [&](size_t k, size_t at) {
        out.lines.resize(std::max(out.lines.size(), at + 1), QByteArrayLiteral(","));
        out.keys.resize(out.lines.size());
        out.lines[at] = more.lines[k];
        out.keys[at] = more.keys[k];
        merged.added += more.lines[k] + "\r\n";
        ++merged.count;
    };
    size_t free = 0;
    for (size_t k = 0; k < out.keys.size(); ++k)
        if (!out.keys[k].isEmpty())
            free = k + 1;
    std::vector<size_t> otherwise;
    for (size_t k = 0; k < more.lines.size(); ++k) {
        if (more.keys[k].isEmpty() || (k < out.keys.size() && out.keys[k] == more.keys[k]))
            continue;
        if (k < out.keys.size() && !out.keys[k].isEmpty()) {
            if (!moved)
                return std::nullopt;
            otherwise.push_back(k);
            continue;
        }
        place(k, k);
    }
    const auto filled = [](const HinLines& l, size_t at) { return at < l.keys.size() && !l.keys[at].isEmpty(); };
    for (const size_t k : otherwise) {
        size_t at = size_t(std::find(out.keys.begin(), out.keys.end(), more.keys[k]) - out.keys.begin());
        if (at == out.keys.size()) {
            while (filled(out, free) || filled(more, free))
                ++free;
            if (free >= size_t(HinRowCount))
                return std::nullopt;
            at = free;
            place(k, at);
        }
        moved->push_back({int(k) + 1, int(at) + 1});
    }
    for (const QByteArray& line : out.lines)
        merged.bytes += line + "\r\n";
    if (merged.count == 0)
        merged.bytes = earlier;
    return merged;
}

std::optional<MergedEntries> mergeRegister(const QByteArray& earlier, const QByteArray& since)
{
    // Each portfolio under the name the list made again gives it, else the earlier copy's.
    const int length = PFHeadRecord::Length;
    if (earlier.size() % length != 0 || since.size() % length != 0)
        return std::nullopt;
    QByteArray out = earlier;
    qsizetype named = 0;
    for (qsizetype at = 0; at + length <= since.size(); at += length) {
        const QByteArrayView record = QByteArrayView(since).sliced(at, length);
        if (PFHeadRecord::decode(record).PortName.isBlank())
            continue;
        while (out.size() < at + length)
            out += PFHeadRecord{}.encode();  // a number the earlier list did not reach: blank
        if (out.mid(at, length) != record.toByteArray())
            ++named;
        out.replace(at, length, record.toByteArray());
    }
    return MergedEntries{out, named, {}};
}

} // namespace

QString EntriesCounted(const QString& name, const QByteArray& bytes)
{
    const DataFileKind* kind = DataFileKindOf(name);
    if (!kind)
        return bytesText(bytes.size());
    switch (kind->form) {
    case DataEntries::Settings: return headingsText(bytes);
    case DataEntries::Register:
        if (bytes.size() % PFHeadRecord::Length != 0)
            return bytesText(bytes.size());
        return EntriesCount(*kind, qint64(listedNames(bytes).size()));
    case DataEntries::Lines: return EntriesCount(*kind, entryLines(bytes).size());
    default:
        if (kind->length <= 0 || bytes.size() % kind->length != 0)
            return bytesText(bytes.size());
        if (kind->form == DataEntries::Accounts) {
            // A slot that holds no account is no account.
            qint64 accounts = 0;
            for (qsizetype at = 0; at < bytes.size(); at += kind->length)
                accounts += emptySlot(QByteArrayView(bytes).sliced(at, kind->length)) ? 0 : 1;
            return EntriesCount(*kind, accounts);
        }
        return EntriesCount(*kind, bytes.size() / kind->length);
    }
}

std::optional<MergedEntries> MergeHolderNumbers(const QByteArray& earlier, const QByteArray& since, HinRowsMoved& moved)
{
    moved.clear();
    return mergeHinRows(earlier, since, &moved);
}

namespace {
template <class R>
std::optional<QByteArray> rowsRenumbered(const QString& name, const QByteArray& bytes, const QByteArray& earlier,
                                         const HinRowsMoved& moved, QByteArray& renumbered)
{
    const std::optional<QByteArray> since = EntriesLacking(name, bytes, earlier);
    if (!since)
        return std::nullopt;
    // Those entered since stand in `bytes` in the order EntriesLacking gives them.
    QByteArray out;
    qsizetype next = 0;
    for (qsizetype at = 0; at + R::Length <= bytes.size(); at += R::Length) {
        const QByteArray record = bytes.mid(at, R::Length);
        if (next + R::Length > since->size() || since->mid(next, R::Length) != record) {
            out += record;
            continue;
        }
        next += R::Length;
        R r = R::decode(record);
        bool ok = false;
        const int row = r.Broker.trimmed().toInt(&ok);
        const auto m = std::find_if(moved.begin(), moved.end(), [row](const auto& rows) { return rows.first == row; });
        if (!ok || m == moved.end()) {
            out += record;
            continue;
        }
        renumbered += record;
        r.Broker = QString::number(m->second);
        out += r.encode();
    }
    return out;
}
} // namespace

std::optional<QByteArray> RowsRenumbered(const QString& name, const QByteArray& bytes, const QByteArray& earlier,
                                         const HinRowsMoved& moved, QByteArray& renumbered)
{
    renumbered.clear();
    const DataFileKind* kind = DataFileKindOf(name);
    if (kind && kind->form == DataEntries::Trades)
        return rowsRenumbered<EqyRecord>(name, bytes, earlier, moved, renumbered);
    if (kind && kind->form == DataEntries::Options)
        return rowsRenumbered<OptRecord>(name, bytes, earlier, moved, renumbered);
    return std::nullopt;
}

bool IsHolderNumbersFile(const QString& name)
{
    const DataFileKind* kind = DataFileKindOf(name);
    return kind && qstrcmp(kind->spelling, "HIN%1.dat") == 0;
}

bool HoldsNoEntries(const QString& name, const QByteArray& bytes)
{
    const DataFileKind* kind = DataFileKindOf(name);
    if (!kind)
        return bytes.isEmpty();
    switch (kind->form) {
    case DataEntries::Settings: return headedPortfolios(bytes).isEmpty();
    case DataEntries::Register: return bytes.size() % PFHeadRecord::Length == 0 && listedNames(bytes).empty();
    case DataEntries::Lines: return entryLines(bytes).isEmpty();
    default: return bytes.isEmpty();
    }
}

QString EntriesText(const QString& name, const QByteArray& bytes)
{
    const DataFileKind* kind = DataFileKindOf(name);
    if (!kind)
        return bytesText(bytes.size());
    if (kind->form == DataEntries::Register && bytes.size() % PFHeadRecord::Length == 0) {
        const auto named = listedNames(bytes);
        QStringList shown;
        for (const auto& [n, who] : named)
            if (shown.size() < 4)
                shown << QStringLiteral("%1 %2").arg(n).arg(who);
        if (named.size() > 4)
            shown << QStringLiteral("...");
        return EntriesCounted(name, bytes)
            + (shown.isEmpty() ? QString() : QStringLiteral(" (") + shown.join(QStringLiteral(", ")) + QLatin1Char(')'));
    }
    const QString counted = EntriesCounted(name, bytes);
    const bool ofPortfolio = kind->form == DataEntries::Trades || kind->form == DataEntries::Dividends
        || kind->form == DataEntries::Options || kind->form == DataEntries::Deposits || kind->form == DataEntries::Property
        || kind->form == DataEntries::Postings;
    if (!ofPortfolio || kind->length <= 0 || bytes.size() % kind->length != 0)
        return counted;
    const qsizetype n = bytes.size() / kind->length;
    if (n == 0)
        return counted;
    // A few are named each; more, by the dates they span.
    std::vector<Said> said;
    said.reserve(size_t(n));
    for (qsizetype r = 0; r < n; ++r)
        said.push_back(saidOf(kind->form, QByteArrayView(bytes).sliced(r * kind->length, kind->length)));
    if (n <= 3) {
        QStringList each;
        for (const Said& s : said)
            each << entryText(s);
        return counted + QStringLiteral(" (") + each.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    QString first, last;
    for (const Said& s : said)
        if (isYmd(s.date)) {
            first = first.isEmpty() ? s.date : std::min(first, s.date);
            last = std::max(last, s.date);
        }
    if (first.isEmpty())
        return counted;
    return first == last ? counted + QStringLiteral(" of ") + shownDate(first)
                         : counted + QStringLiteral(" dated ") + shownDate(first) + QStringLiteral(" to ") + shownDate(last);
}

namespace {
bool isParcelRecord(const EqyRecord& r)
{
    const QString t = r.TranType.trimmed();
    return t == QLatin1String("B") || t == QLatin1String("1");
}
using ParcelAt = std::tuple<QString, QString, std::int16_t>;  // code, date, number
ParcelAt parcelOf(const EqyRecord& r, bool own)
{
    return {r.Code.trimmed().toUpper(), (own ? r.TranDate : r.BuyDate).trimmed(), r.SeqNo};
}

// Trades of the two, each entry once: a parcel both hold is the earlier copy's, holding what its
// sales (of either) leave, and a sale or adjustment entered since of such a parcel refers to it.
std::optional<QByteArray> mergedTrades(const std::vector<Entry>& earlier, const std::vector<Entry>& since, qsizetype* count)
{
    std::vector<EqyRecord> records;
    std::vector<int> groups;
    std::multimap<QByteArray, size_t> held;
    for (const Entry& e : earlier) {
        held.emplace(e.key, records.size());
        records.push_back(EqyRecord::decode(e.bytes));
        groups.push_back(0);
    }
    std::map<ParcelAt, size_t> sameParcel;  // a parcel entered since: the earlier copy's record of it
    std::vector<EqyRecord> more;
    for (const Entry& e : since) {
        const EqyRecord r = EqyRecord::decode(e.bytes);
        if (const auto it = held.find(e.key); it != held.end()) {
            if (isParcelRecord(r))
                sameParcel[parcelOf(r, true)] = it->second;
            held.erase(it);
        } else {
            more.push_back(r);
        }
    }
    *count = qsizetype(more.size());
    // A parcel entered since under the same number is the one its sales refer to.
    for (const EqyRecord& r : more)
        if (isParcelRecord(r))
            sameParcel.erase(parcelOf(r, true));
    std::set<size_t> recount;
    for (EqyRecord& r : more) {
        int group = 1;
        if (!isParcelRecord(r))
            if (const auto p = sameParcel.find(parcelOf(r, false)); p != sameParcel.end()) {
                r.SeqNo = records[p->second].SeqNo;
                group = 0;
                recount.insert(p->second);
            }
        records.push_back(r);
        groups.push_back(group);
    }
    // What a parcel both hold still holds: its units less every sale of it now standing with it.
    for (const size_t at : recount) {
        EqyRecord& parcel = records[at];
        Money sold;
        bool adjusted = false;
        for (size_t i = 0; i < records.size(); ++i) {
            if (groups[i] != 0 || isParcelRecord(records[i]) || parcelOf(records[i], false) != parcelOf(parcel, true))
                continue;
            if (records[i].TranType.trimmed() == QLatin1String("S"))
                sold += records[i].Units;
            else
                adjusted = true;
        }
        if (!adjusted)
            parcel.Holding = parcel.Units - sold;
    }
    if (more.empty())
        return std::nullopt;  // nothing to add: the earlier copy as it is
    if (!RenumberParcels(records, groups))
        return QByteArray();
    SortEquityRecords(records);
    QByteArray out;
    for (const EqyRecord& r : records)
        out += r.encode();
    return out;
}
} // namespace

std::optional<MergedEntries> MergeEntries(const QString& name, const QByteArray& earlier, const QByteArray& since,
                                          const CodeSwaps& earlierOwes)
{
    const DataFileKind* kind = DataFileKindOf(name);
    if (!kind)
        return std::nullopt;
    if (kind->form == DataEntries::Settings)
        return mergeSettings(earlier, since);
    if (kind->form == DataEntries::Register)
        return mergeRegister(earlier, since);
    if (IsHolderNumbersFile(name))
        return mergeHinRows(earlier, since);
    // What was entered since may owe the same changes (those the file owed before it was lost).
    const std::optional<std::vector<Entry>> a = entriesOf(*kind, name, earlier, earlierOwes),
                                            b = entriesOf(*kind, name, since, earlierOwes);
    if (!a || !b)
        return std::nullopt;
    if (kind->form == DataEntries::Accounts)
        return mergeAccounts(*a, *b, kind->length);
    if (kind->form == DataEntries::Trades) {
        MergedEntries out;
        const std::optional<QByteArray> trades = mergedTrades(*a, *b, &out.count);
        if (trades && trades->isEmpty())
            return std::nullopt;  // more parcels of one date than can be numbered
        out.bytes = trades.value_or(earlier);
        out.added = joined(*kind, added(*a, *b), QByteArrayLiteral("\r\n"));
        return out;
    }
    const std::vector<Entry> more = added(*a, *b);
    // A list of lines keeps the line end it is written with; the program's own is CR LF.
    const bool plainEnds = (earlier.contains('\n') && !earlier.contains("\r\n")) || (!earlier.contains('\n') && since.contains('\n') && !since.contains("\r\n"));
    const QByteArray lineEnd = plainEnds ? QByteArrayLiteral("\n") : QByteArrayLiteral("\r\n");
    MergedEntries out;
    out.count = qsizetype(more.size());
    out.added = joined(*kind, more, lineEnd);
    if (more.empty()) {
        out.bytes = earlier;
        return out;
    }
    if (kind->form == DataEntries::Lines) {
        out.bytes = earlier;
        if (!out.bytes.isEmpty() && !out.bytes.endsWith('\n'))
            out.bytes += lineEnd;
        out.bytes += out.added;
        return out;
    }
    out.bytes = earlier + out.added;
    switch (kind->form) {
    case DataEntries::Dividends: SortRecordBytes(SortKind::Dividends, out.bytes); break;
    case DataEntries::Options: SortRecordBytes(SortKind::Options, out.bytes); break;
    case DataEntries::Deposits: SortRecordBytes(SortKind::Deposits, out.bytes); break;
    case DataEntries::Property: SortRecordBytes(SortKind::Property, out.bytes); break;
    case DataEntries::Records:
        // A code list is read in code order, whichever list a code came from.
        if (name.compare(QStringLiteral("ASXCodes.lst"), Qt::CaseInsensitive) == 0)
            SortRecordBytes(SortKind::AsxCodes, out.bytes);
        else if (name.compare(MiscCodesFile, Qt::CaseInsensitive) == 0)
            SortRecordBytes(SortKind::MiscCodes, out.bytes);
        break;
    default: break;  // a ledger stands in the order its postings were made; a list in its own
    }
    return out;
}

QSet<int> SlotsFilledApart(const QByteArray& a, const QByteArray& b)
{
    QSet<int> out;
    constexpr qsizetype length = DataFileLength::Account;
    for (qsizetype at = 0; at + length <= a.size() && at + length <= b.size(); at += length)
        if (accountsApart(QByteArrayView(a).sliced(at, length), QByteArrayView(b).sliced(at, length)))
            out << int(at / length) + 1;
    return out;
}

std::optional<QByteArray> EntriesLacking(const QString& name, const QByteArray& copy, const QByteArray& now,
                                         const CodeSwaps& copyOwes, const CodeSwaps& nowOwes)
{
    const DataFileKind* kind = DataFileKindOf(name);
    if (!kind)
        return std::nullopt;
    if (kind->form == DataEntries::Settings || kind->form == DataEntries::Register) {
        const QString back = BroughtBackText(name, copy, now);
        return back.isEmpty() ? QByteArray() : copy;
    }
    const std::optional<std::vector<Entry>> c = entriesOf(*kind, name, copy, copyOwes),
                                            n = entriesOf(*kind, name, now, nowOwes);
    if (!c || !n)
        return std::nullopt;
    return joined(*kind, added(*n, *c), QByteArrayLiteral("\r\n"));
}

QString BroughtBackText(const QString& name, const QByteArray& earlier, const QByteArray& since)
{
    const DataFileKind* kind = DataFileKindOf(name);
    if (kind && kind->form == DataEntries::Settings) {
        QSet<QString> set;
        for (const IniLine& l : iniValues(since))
            set << iniKey(l);
        QByteArray kept;
        for (const IniLine& l : iniValues(earlier))
            if (!set.contains(iniKey(l)))
                kept += iniText(l);
        return kept.isEmpty() || headingsText(kept) == headingsText({}) ? QString() : headingsText(kept);
    }
    const int length = PFHeadRecord::Length;
    if (!kind || kind->form != DataEntries::Register || earlier.size() % length != 0 || since.size() % length != 0)
        return {};
    QByteArray kept;
    bool any = false;
    for (qsizetype at = 0; at + length <= earlier.size(); at += length) {
        const QByteArrayView record = QByteArrayView(earlier).sliced(at, length);
        const bool namedSince = at + length <= since.size()
            && !PFHeadRecord::decode(QByteArrayView(since).sliced(at, length)).PortName.isBlank();
        const bool keptHere = !namedSince && !PFHeadRecord::decode(record).PortName.isBlank();
        kept += keptHere ? record.toByteArray() : PFHeadRecord{}.encode();
        any = any || keptHere;
    }
    return any ? EntriesText(name, kept) : QString();
}

QByteArray HeadingsRenamed(const QByteArray& copy, const QByteArray& now)
{
    // A heading's name; the extended columns' flag beside them is no heading.
    static const QRegularExpression named(QStringLiteral("^Div\\d+$"), QRegularExpression::CaseInsensitiveOption);
    QHash<QString, QString> held;
    for (const IniLine& l : iniValues(now))
        held.insert(iniKey(l), l.value);
    QByteArray out;
    for (const IniLine& l : iniValues(copy))
        if (const auto it = held.constFind(iniKey(l));
            headingOf(l) && named.match(l.key).hasMatch() && it != held.constEnd() && *it != l.value)
            out += iniText(l);
    return out;
}

namespace {
// What the program's own writes take out of a data file is kept beside it for the next backup,
// each entry once, told apart as everything here tells entries apart.
const bool letGoGathered = [] {
    files::setLetGoGather([](const QString& name, const QByteArray& store, const QByteArray& before, const QByteArray& after) {
        const std::optional<QByteArray> out = EntriesLacking(name, before, after);
        if (!out || out->isEmpty())
            return std::optional<QByteArray>();
        const std::optional<MergedEntries> kept = MergeEntries(name, store, *out);
        return kept ? std::optional<QByteArray>(kept->bytes) : std::nullopt;
    });
    return true;
}();
} // namespace

} // namespace vemo
