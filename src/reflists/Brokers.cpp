#include "reflists/Brokers.h"
#include "reflists/ListFiles.h"
#include <QDir>

namespace vemo {

namespace {

FileError refusedField(const QString& path, int lineNo)
{
    return BadListLine(path, lineNo, QStringLiteral("writable: a text holds a comma, a double quote or a line break"));
}

QStringList fieldsOf(const BrokerDetails& d)
{
    return {d.advisor.trimmed(), d.phone.trimmed(), d.company.trimmed(), d.address.trimmed(), d.city.trimmed(),
            d.code.trimmed()};
}

bool sameCode(const QString& a, const QString& b)
{
    return a.trimmed().toUpper() == b.trimmed().toUpper();
}

} // namespace

bool BrokerDetails::isBlank() const
{
    for (const QString& f : fieldsOf(*this))
        if (!f.isEmpty())
            return false;
    return true;
}

QString BrokerDetails::line() const { return fieldsOf(*this).join(QLatin1Char(',')); }

QString BrokersPath(const QString& sysPath) { return files::resolve(dataFile(sysPath, BrokersFileName)); }
QString BrokersBackupPath(const QString& sysPath) { return dataFile(sysPath, BrokersBackupName); }

FileError ReadBrokers(const QString& sysPath, std::vector<BrokerDetails>& out)
{
    out.clear();
    const QString path = BrokersPath(sysPath);
    QStringList lines;
    if (FileError e = ReadListLines(path, lines))
        return e;
    std::vector<BrokerDetails> read;
    QStringList f;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty())
            continue;
        if (!SplitListFields(lines[i], f) || f.size() != 6)
            return BadListLine(path, i + 1, QStringLiteral("six fields of a broker separated by commas"));
        read.push_back({f[0].trimmed(), f[1].trimmed(), f[2].trimmed(), f[3].trimmed(), f[4].trimmed(), f[5].trimmed()});
    }
    out = std::move(read);
    return {};
}

std::optional<BrokerDetails> FindBroker(const std::vector<BrokerDetails>& brokers, const QString& code)
{
    for (const BrokerDetails& b : brokers)
        if (sameCode(b.code, code))
            return b;
    return std::nullopt;
}

QString BrokerFieldsRefusal(const BrokerDetails& d)
{
    for (const QString& f : {d.advisor, d.phone, d.company, d.address, d.city, d.code})
        if (QString m = ListFieldRefusal(f.trimmed()); !m.isEmpty())
            return m;
    return {};
}

FileError SaveBrokersList(const QString& sysPath, const std::vector<BrokerDetails>& rows)
{
    const QString path = BrokersPath(sysPath);
    QStringList lines;
    for (BrokerDetails b : rows) {
        b.code = b.code.toUpper();
        if (b.code.trimmed() == NoBrokersOnFile || b.isBlank())
            continue;
        if (!BrokerFieldsRefusal(b).isEmpty())
            return refusedField(path, int(lines.size()) + 1);
        lines << b.line();
    }
    return WriteListLines(path, lines, BrokersBackupPath(sysPath));
}

FileError SaveBrokerDetails(const QString& sysPath, const BrokerDetails& details)
{
    const QString path = BrokersPath(sysPath);
    if (details.code.trimmed().isEmpty() || !BrokerFieldsRefusal(details).isEmpty())
        return refusedField(path, 0);
    std::vector<BrokerDetails> brokers;
    if (FileError e = ReadBrokers(sysPath, brokers))
        return e;
    QStringList lines;
    bool placed = false;
    for (const BrokerDetails& b : brokers) {
        if (sameCode(b.code, details.code)) {
            if (!placed)
                lines << details.line();
            placed = true;
            continue;
        }
        lines << b.line();
    }
    if (!placed)
        lines << details.line();
    return WriteListLines(path, lines);
}

FileError ReadHinFile(const QString& path, HinRows& rows, int& lines)
{
    rows = {};
    lines = 0;
    QStringList text;
    if (FileError e = ReadListLines(path, text))
        return e;
    HinRows read{};
    QStringList f;
    const int n = std::min<int>(int(text.size()), HinRowCount);
    for (int i = 0; i < n; ++i) {
        if (text[i].trimmed().isEmpty())
            continue;  // a blank row
        if (!SplitListFields(text[i], f) || f.size() != 2)
            return BadListLine(path, i + 1, QStringLiteral("a holder number and a broker code separated by a comma"));
        read[size_t(i)] = {f[0].trimmed(), f[1].trimmed()};
    }
    rows = read;
    lines = n;
    return {};
}

FileError WriteHinFile(const QString& path, const HinRows& rows)
{
    int last = 0;
    for (int i = 0; i < HinRowCount; ++i)
        if (!rows[size_t(i)].isBlank())
            last = i + 1;
    QStringList lines;
    for (int i = 0; i < last; ++i) {
        const QString hin = rows[size_t(i)].hin.trimmed();
        const QString broker = rows[size_t(i)].broker.trimmed();
        if (!ListFieldRefusal(hin).isEmpty() || !ListFieldRefusal(broker).isEmpty())
            return refusedField(path, i + 1);
        lines << hin + QLatin1Char(',') + broker;
    }
    return WriteListLines(path, lines);
}

} // namespace vemo
