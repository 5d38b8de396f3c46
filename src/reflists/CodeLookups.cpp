#include "reflists/CodeLookups.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Records.h"
#include "portfolio/Sorts.h"
#include "core/App.h"
#include "core/Format.h"

namespace vemo {

FileError GetAsxCodeInfo(const App& app, const QString& code, QString& name, QString& indClass)
{
    const QString wanted = code.trimmed();
    const RecordFile<AsxRecord> file(dataFile(app.settings.DataPath, AsxCodesFile));
    return file.forEach([&](const AsxRecord& r, qint64) {
        if (UpperCode(r.Code.toString()).trimmed() != wanted)
            return true;
        name = r.SecName.toString();
        indClass = r.IndClass.toString();
        return false;
    });
}

FileError GetUnitsHeld(const App& app, const QString& code, qint32& units)
{
    units = 0;
    const QString wanted = UpperCode(code.trimmed());
    if (wanted.isEmpty())
        return {};
    const RecordFile<EqyRecord> file(dataFile(app.settings.DataPath, app.pf.EqyFile.trimmed()));
    __int128 total = 0;
    FileError err = file.forEach([&](const EqyRecord& r, qint64) {
        if (!isMarkedDeleted(r.RecStatus) && UpperCode(r.Code.trimmed()) == wanted)
            total += r.Holding.raw();
    });
    if (err)
        return err;
    // Whole units, halves to even.
    const __int128 scale = Money::Scale;
    __int128 whole = total / scale;
    const __int128 rest = total % scale;
    const __int128 twice = (rest < 0 ? -rest : rest) * 2;
    if (twice > scale || (twice == scale && whole % 2 != 0))
        whole += total < 0 ? -1 : 1;
    if (whole > INT32_MAX || whole < INT32_MIN) {
        err.number = FileErr::Overflow;
        err.path = file.resolvedPath();
        err.description = QStringLiteral("The units held of %1 do not fit a whole number").arg(wanted);
        return err;
    }
    units = qint32(whole);
    return {};
}

} // namespace vemo
