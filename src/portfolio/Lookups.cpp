#include "portfolio/Lookups.h"
#include "portfolio/RecordFile.h"
#include "core/Cp1252.h"
#include "core/FileIO.h"
#include "core/Format.h"
#include <QDir>

namespace vemo {

namespace {

// The fields of delimited text: separated by commas or line ends, blanks around a field
// dropped, double quotes around a field removed (a quoted field may hold commas).
QStringList delimitedFields(const QString& text)
{
    QStringList out;
    const QStringList lines = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"))
                                  .split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        int i = 0;
        const int n = line.size();
        while (i <= n) {
            while (i < n && line[i] == QLatin1Char(' '))
                ++i;
            QString field;
            if (i < n && line[i] == QLatin1Char('"')) {
                const int end = line.indexOf(QLatin1Char('"'), i + 1);
                field = end < 0 ? line.mid(i + 1) : line.mid(i + 1, end - i - 1);
                i = end < 0 ? n : end + 1;
                const int comma = line.indexOf(QLatin1Char(','), i);
                i = comma < 0 ? n + 1 : comma + 1;
            } else {
                const int comma = line.indexOf(QLatin1Char(','), i);
                field = (comma < 0 ? line.mid(i) : line.mid(i, comma - i)).trimmed();
                i = comma < 0 ? n + 1 : comma + 1;
            }
            out << field;
        }
    }
    return out;
}

// holding x round4(amount / units), each step to four decimals with halves to even; a share
// that would not fit is left out like any other error of the scan.
void addShare(Money& total, Money holding, Money amount, Money units)
{
    const auto quotient = amount.dividedBy(units, Rounding::HalfEven);
    if (!quotient)
        return;
    if (const auto share = holding.times(*quotient, Rounding::HalfEven))
        total += *share;
}

bool isLaterInstalment(const FixedText<1>& type)
{
    return type.data()[0] >= '2' && type.data()[0] <= '9';
}

} // namespace

QString GetAsxCodeName(const QString& dataPath, const QString& code)
{
    RecordFile<AsxRecord> file(dataFile(dataPath, QStringLiteral("ASXCodes.lst")));
    if (file.ensureExists())
        return {};
    bool lossy = false;
    const QByteArray wanted = cp1252::encode(code.trimmed(), &lossy);
    if (lossy)
        return {};  // no stored code can hold it
    QString name;
    file.forEach([&](const AsxRecord& r, qint64) {
        if (r.Code.trimmedBytes() != wanted)
            return true;
        name = r.SecName.trimmed();
        return false;
    });
    return name;
}

double LookupMarketValue(const QString& valuesPath, const QString& code, const QString& fileName)
{
    // The name must stay inside the price-list folder.
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\'))
        || fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        return 0;
    FileError err;
    const QString path = files::resolve(QDir(valuesPath).filePath(fileName));
    if (!files::exists(path))
        return 0;
    const QByteArray bytes = files::readAll(path, &err);
    if (err || bytes.isEmpty())
        return 0;
    const QStringList fields = delimitedFields(QString::fromLatin1(bytes));
    const QString wanted = code.trimmed().toUpper();
    for (qsizetype i = 0; i + 1 < fields.size(); i += 2)
        if (fields[i].trimmed().toUpper() == wanted)
            return Val(fields[i + 1]);
    return 0;
}

void SumCodeParcels(const QString& code, const std::vector<EqyRecord>& records, qint64 parcelRecNo,
                    Money& cost, Money& charges, Money& gst)
{
    if (parcelRecNo < 1 || parcelRecNo > qint64(records.size()))
        return;
    const EqyRecord& p = records[size_t(parcelRecNo - 1)];
    bool lossy = false;
    const QByteArray wanted = cp1252::encode(code.trimmed(), &lossy);
    for (size_t k = size_t(parcelRecNo); k < records.size(); ++k) {
        const EqyRecord& i = records[k];
        if (lossy || i.Code.trimmedBytes() != wanted)
            break;  // the code's records have ended
        if (!isLaterInstalment(i.TranType))
            continue;
        if (i.BuyDate.trimmedBytes() != p.TranDate.trimmedBytes() || i.SeqNo != p.SeqNo)
            continue;  // another parcel's instalment
        if (p.Holding == i.Units) {
            if (p.Holding != p.Units && i.Units.isZero())
                continue;
            // Paid on exactly the units held: cost, charges and GST in full.
            cost += i.TotalCost;
            charges += i.Charges;
            gst += i.GSTPaid;
        } else {
            if (i.Units.isZero())
                continue;
            addShare(cost, p.Holding, i.TotalCost, i.Units);
            if (!i.Charges.isZero())
                addShare(charges, p.Holding, i.Charges, i.Units);
            if (!i.GSTPaid.isZero())
                addShare(gst, p.Holding, i.GSTPaid, i.Units);
        }
    }
}

} // namespace vemo
