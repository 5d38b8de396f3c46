// What a data file holds in a user's words, and a lost file's earlier copy brought together with
// the entries made since it was lost.
#include "utilities/BackupRules.h"
#include "portfolio/ParcelNumbers.h"
#include "portfolio/PortfolioRegister.h"
#include "portfolio/Records.h"
#include "portfolio/Sorts.h"
#include "core/Dates.h"
#include "core/Ini.h"
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <set>

namespace vemo::backup {

namespace {

// The files of entries a restore brings together with what was entered since: each record stands
// for one entry, whole in itself.
// Options and property entries are told by their code and date too, but not brought together: an
// option's closing and a property's sale refer to records in ways a plain merge could break.
enum class Entries { None, Trades, Dividends, Deposits, Postings, Options, Property };

Entries entriesKind(const QString& name)
{
    static const QRegularExpression portfolioFile(QStringLiteral("^DORI\\d+\\.(EQY|DIV|DEP|OPT|PRO)$"),
                                                  QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression ledger(QStringLiteral("^Bank\\d+\\.(b\\d+|Dat)$"), QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch m = portfolioFile.match(name); m.hasMatch()) {
        const QString ext = m.captured(1).toUpper();
        return ext == QLatin1String("EQY") ? Entries::Trades
            : ext == QLatin1String("DIV")   ? Entries::Dividends
            : ext == QLatin1String("DEP")   ? Entries::Deposits
            : ext == QLatin1String("OPT")   ? Entries::Options
                                            : Entries::Property;
    }
    if (ledger.match(name).hasMatch() && name.compare(QStringLiteral("BankList.Dat"), Qt::CaseInsensitive) != 0)
        return Entries::Postings;
    return Entries::None;
}

bool isListName(const QString& name) { return name.compare(PFHeadFile, Qt::CaseInsensitive) == 0; }
bool isSettingsName(const QString& name) { return name.compare(SettingsFile, Qt::CaseInsensitive) == 0; }

QString countText(qint64 n, const QString& one, const QString& many)
{
    return QLocale(QLocale::English).toString(n) + QLatin1Char(' ') + (n == 1 ? one : many);
}

// A record's date and what names it: the code of a portfolio entry, the particulars of a posting.
struct Said {
    QString date;  // yyyymmdd, or blank
    QString what;
};

Said saidOf(Entries kind, QByteArrayView record)
{
    auto text = [&](int at, int length) { return QString::fromLatin1(record.sliced(at, length)).trimmed(); };
    if (kind == Entries::Postings)
        return {text(1, 8), text(9, 30)};  // RecStatus, TranDate, Particulars
    return {text(7, 8), text(1, 6)};      // RecStatus, Code, TranDate: the same places in each portfolio file
}

QString shownDate(const QString& ymd)
{
    return ymd.size() == 8 ? DateYmdToDmy(ymd) : QStringLiteral("no date");
}

// "NAB 01/03/2005"
QString entryText(const Said& s)
{
    return (s.what.isEmpty() ? QString() : s.what + QLatin1Char(' ')) + shownDate(s.date);
}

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

// The portfolios whose dividend headings a settings file's content holds.
QStringList headedPortfolios(const QByteArray& bytes)
{
    static const QRegularExpression own(QStringLiteral("^DORI(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    std::map<int, bool> out;
    for (const IniLine& l : iniValues(bytes))
        if (const QRegularExpressionMatch m = own.match(l.section); m.hasMatch() && !l.value.isEmpty())
            out[m.captured(1).toInt()] = true;
    QStringList numbers;
    for (const auto& [n, _] : out)
        numbers << QString::number(n);
    return numbers;
}

} // namespace

QString entriesText(const QString& name, const QByteArray& bytes)
{
    if (isSettingsName(name)) {
        const QStringList headed = headedPortfolios(bytes);
        return headed.isEmpty() ? QStringLiteral("no portfolio's dividend headings")
                                : QStringLiteral("the dividend headings of ") + portfoliosText(headed);
    }
    if (isListName(name) && bytes.size() % PFHeadRecord::Length == 0) {
        const auto named = listedNames(bytes);
        QStringList shown;
        for (const auto& [n, who] : named)
            if (shown.size() < 4)
                shown << QStringLiteral("%1 %2").arg(n).arg(who);
        if (named.size() > 4)
            shown << QStringLiteral("...");
        return countText(qint64(named.size()), QStringLiteral("portfolio"), QStringLiteral("portfolios"))
            + (shown.isEmpty() ? QString() : QStringLiteral(" (") + shown.join(QStringLiteral(", ")) + QLatin1Char(')'));
    }
    const Entries kind = entriesKind(name);
    const int length = recordLength(name);
    if (kind == Entries::None || length <= 0 || bytes.size() % length != 0)
        return holdsText({}, name, bytes.size());  // a file that is not of entries, counted as its kind counts
    const QString counted = holdsText({}, name, bytes.size());
    const qsizetype n = bytes.size() / length;
    if (n == 0)
        return counted;
    // A few are named each; more, by the dates they span.
    std::vector<Said> said;
    for (qsizetype r = 0; r < n; ++r)
        said.push_back(saidOf(kind, QByteArrayView(bytes).sliced(r * length, length)));
    if (n <= 3) {
        QStringList each;
        for (const Said& s : said)
            each << entryText(s);
        return counted + QStringLiteral(" (") + each.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    QString first, last;
    for (const Said& s : said)
        if (s.date.size() == 8) {
            first = first.isEmpty() ? s.date : std::min(first, s.date);
            last = std::max(last, s.date);
        }
    if (first.isEmpty())
        return counted;
    return first == last ? counted + QStringLiteral(" of ") + shownDate(first)
                         : counted + QStringLiteral(" dated ") + shownDate(first) + QStringLiteral(" to ") + shownDate(last);
}

bool mergesEntries(const QString& name)
{
    const Entries kind = entriesKind(name);
    return (kind != Entries::None && kind != Entries::Options && kind != Entries::Property) || isListName(name)
        || isSettingsName(name);
}

std::optional<MergedEntries> mergeEntries(const QString& name, const QByteArray& earlier, const QByteArray& since)
{
    if (isSettingsName(name)) {
        // The earlier copy's values, each value set since written over it: the headings typed
        // since and the last portfolio selected are the file made again's.
        QTemporaryDir work;
        if (!work.isValid())
            return std::nullopt;
        const QString path = work.filePath(SettingsFile);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(earlier) != earlier.size())
            return std::nullopt;
        f.close();
        // Only a value the earlier copy does not hold is something set since.
        QHash<QString, QString> held;
        for (const IniLine& l : iniValues(earlier))
            held.insert(l.section.toCaseFolded() + QLatin1Char('\n') + l.key.toCaseFolded(), l.value);
        std::vector<ini::Change> changes;
        for (const IniLine& l : iniValues(since))
            if (held.value(l.section.toCaseFolded() + QLatin1Char('\n') + l.key.toCaseFolded(), QStringLiteral("\n")) != l.value)
                changes.push_back({ini::Change::Kind::Set, l.section, l.key, l.value});
        FileError err;
        const std::optional<QByteArray> out = ini::withChanges(path, changes, &err);
        if (!out)
            return std::nullopt;
        return MergedEntries{*out, qsizetype(changes.size()), {}};
    }
    if (isListName(name)) {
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
    if (!mergesEntries(name))
        return std::nullopt;
    const Entries kind = entriesKind(name);
    const int length = recordLength(name);
    if (length <= 0 || earlier.size() % length != 0 || since.size() % length != 0)
        return std::nullopt;
    // An entry of the file made again that the earlier copy holds already (the same record) is
    // one entry: it is not brought in twice.
    std::multiset<QByteArray> held;
    for (qsizetype at = 0; at < earlier.size(); at += length)
        held.insert(earlier.mid(at, length));
    QByteArray added;
    for (qsizetype at = 0; at < since.size(); at += length) {
        const QByteArray record = since.mid(at, length);
        if (const auto it = held.find(record); it != held.end())
            held.erase(it);
        else
            added += record;
    }
    MergedEntries out{earlier + added, added.size() / length, added};
    switch (kind) {
    case Entries::Trades: {
        // The parcels of the two take numbers of their own, each sale its parcel's.
        std::vector<EqyRecord> records;
        std::vector<int> groups;
        for (qsizetype at = 0; at < out.bytes.size(); at += length) {
            records.push_back(EqyRecord::decode(QByteArrayView(out.bytes).sliced(at, length)));
            groups.push_back(at < earlier.size() ? 0 : 1);
        }
        if (!RenumberParcels(records, groups))
            return std::nullopt;
        SortEquityRecords(records);
        out.bytes.clear();
        for (const EqyRecord& r : records)
            out.bytes += r.encode();
        break;
    }
    case Entries::Dividends: SortRecordBytes(SortKind::Dividends, out.bytes); break;
    case Entries::Deposits: SortRecordBytes(SortKind::Deposits, out.bytes); break;
    case Entries::Postings: break;  // a ledger stands in the order its postings were made
    default: break;
    }
    return out;
}

} // namespace vemo::backup
