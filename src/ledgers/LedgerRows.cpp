#include "ledgers/LedgerRows.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Records.h"
#include "portfolio/Sorts.h"
#include "core/Dates.h"
#include "core/Format.h"
#include "core/ReportStyleState.h"

namespace vemo {

LedgerMode LedgerModeOf(const QString& depMode)
{
    return depMode.trimmed() == QLatin1String("T") ? LedgerMode::List : LedgerMode::Report;
}

bool LedgerPeriod::before(const QString& ymd) const
{
    return !allTrans && Val(ymd) < Val(from);
}

bool LedgerPeriod::after(const QString& ymd) const
{
    return !allTrans && Val(ymd) > Val(to);
}

void PutLedgerAmount(Sheet& s, const ReportStyleState& look, int row, int col, Money m, int element)
{
    s.putMoney(row, col, m, LedgerAmountFormat);
    if (m.raw() < 0 && element >= 0 && element < ReportElement::Count) {
        SheetFont f = look.RepFonts[size_t(element)];
        f.colour = LedgerNegativeColour;
        s.setFont(CellRange{row, col, row, col}, f);
    }
}

void PutLedgerAmountIfAny(Sheet& s, const ReportStyleState& look, int row, int col, Money m, int element)
{
    if (!m.isZero())
        PutLedgerAmount(s, look, row, col, m, element);
}

void PutLedgerDate(Sheet& s, int row, int col, const QString& ymd)
{
    s.setText(row, col, IsBlankDate(ymd) ? QString() : YmdToShortDisplay(ymd));
    s.setTag(row, col, ymd);
}

FileError ReadMiscNames(const QString& dataPath, QHash<QString, QString>& names)
{
    names.clear();
    const RecordFile<MiscRecord> file(dataFile(dataPath, MiscCodesFile));
    FileError e = file.forEach([&](const MiscRecord& r, qint64) {
        const QString code = r.Code.trimmed();
        if (!names.contains(code))
            names.insert(code, r.SecName.trimmed());
    });
    if (e)
        names.clear();
    return e;
}

} // namespace vemo
