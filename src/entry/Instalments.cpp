/*
 * Checks a chosen instalment number, finds the initial purchases that still await an instalment,
 * and lays them out as lines to pick from. The record number that ends each line leads from the
 * picked line back to its record, so InstListLines and InstListRecNo must agree on its place.
 */
#include "entry/Instalments.h"
#include "entry/EntryTypes.h"
#include "portfolio/RecordFile.h"
#include "core/App.h"
#include "core/Dates.h"
#include "core/Format.h"

namespace vemo {

std::optional<QString> OtherInstalmentNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (!IsNumericText(t))
        return std::nullopt;
    const double v = Val(t);
    if (v < 5 || v > 9)
        return std::nullopt;
    return t;
}

FileError FindInstCandidates(const App& app, const QString& code, const QString& type,
                             std::vector<InstCandidate>& out)
{
    // Filled again only after a complete scan, so a blank code or a failed read leaves it empty.
    out.clear();
    const QString wanted = code.trimmed();
    const QString t = type.trimmed();
    if (wanted.isEmpty())
        return {};
    std::vector<InstCandidate> records;  // the code's records
    const RecordFile<EqyRecord> file(dataFile(app.settings.DataPath, app.pf.EqyFile.trimmed()));
    // Returning false ends the scan: for "ABC", "AAA" is passed over, "ABC" is kept and "ABD"
    // stops it.
    if (FileError e = file.forEach([&](const EqyRecord& r, qint64 n) {
            const QString c = r.Code.trimmed();
            if (c == wanted)
                records.push_back({n, r});
            return c <= wanted;
        }))
        return e;
    // A payment names its purchase by date and sequence number; the latter tells apart purchases
    // made on one day.
    auto paid = [&](const EqyRecord& purchase) {
        for (const InstCandidate& c : records) {
            const EqyRecord& r = c.record;
            if (r.TranType.trimmed() == t && r.BuyDate.trimmed() == purchase.TranDate.trimmed()
                && r.SeqNo == purchase.SeqNo)
                return true;
        }
        return false;
    };
    // Runs after the scan because a payment can stand before or after its purchase.
    for (const InstCandidate& c : records)
        if (c.record.TranType.trimmed() == QLatin1String("1") && !c.record.Holding.isZero() && !paid(c.record))
            out.push_back(c);
    return {};
}

QStringList InstListLines(const std::vector<InstCandidate>& candidates)
{
    QStringList lines;
    // "Date" and 8 blanks, then "Qty" and 9, make two columns of 12, matching the padding below.
    lines << QStringLiteral("Date") + QString(8, QLatin1Char(' ')) + QStringLiteral("Qty")
                 + QString(9, QLatin1Char(' ')) + QStringLiteral("Rec");
    for (const InstCandidate& c : candidates) {
        const QString date = YmdToShortDisplay(c.record.TranDate.trimmed());
        // If the rounding gives no value, the holding is shown unrounded.
        const QString qty = GeneralNumber(c.record.Holding.roundedTo(2, Rounding::HalfAwayFromZero).value_or(c.record.Holding));
        lines << date.leftJustified(12) + qty.leftJustified(12) + QString::number(c.recNo);
    }
    return lines;
}

qint64 InstListRecNo(const QString& line)
{
    const QString t = line.trimmed();
    // Without a blank lastIndexOf gives -1, so the whole text is taken. The heading ends in "Rec"
    // and gives 0, which is no record since they count from 1.
    const QString last = t.mid(t.lastIndexOf(QLatin1Char(' ')) + 1);
    bool ok = false;
    const qint64 n = last.toLongLong(&ok);
    return ok ? n : 0;
}

QString NoInitialInstalmentText(const QString& code)
{
    const QString nl = QStringLiteral("\r\n");
    return QStringLiteral("There are no current instalment transactions, with a holding balance, for ")
         + code.trimmed() + nl
         + QStringLiteral("Maybe the initial transaction was entered as a standard BUY (B) transaction ") + nl
         + QStringLiteral("If this is the case, display the Transaction List and change the transaction type to 1");
}

QString InstalmentDetails(const QString& type)
{
    return EntryTypeName(type, false);
}

} // namespace vemo
