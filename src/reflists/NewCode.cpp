#include "reflists/NewCode.h"
#include "reflists/CodeLists.h"
#include "reflists/IndClasses.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Sorts.h"
#include "core/App.h"
#include "core/FileHelpers.h"

namespace vemo {

QString NewCodeClassId(const QString& classBoxText)
{
    const QString t = classBoxText.trimmed();
    const qsizetype comma = t.indexOf(QLatin1Char(','));
    return comma >= 1 ? t.left(comma) : t;
}

NewCodeSaved SaveNewCode(App& app, int subMode, const QString& code, const QString& name,
                         const QString& classBoxText)
{
    HandOver& h = app.hand;
    h.PickCode = UpperCode(code.trimmed());
    h.PickName = name.trimmed();
    if (h.PickCode.isEmpty())
        return NewCodeSaved::EmptyCode;
    const QString classId = NewCodeClassId(classBoxText);
    const QString dataPath = app.settings.DataPath;
    auto failed = [&app](const FileError& e) {
        if (app.prompter)
            ShowFileError(*app.prompter, e);
        return NewCodeSaved::Failed;
    };

    if (subMode == NewCodeMode::Misc) {
        MiscRecord rec;
        rec.Code = h.PickCode;
        rec.SecName = h.PickName;
        if (FileError e = RecordFile<MiscRecord>(dataFile(dataPath, MiscCodesFile)).append(rec))
            return failed(e);
        if (FileError e = SortMiscCodes(app))
            return failed(e);
        return NewCodeSaved::Saved;
    }
    if (subMode != NewCodeMode::Share && subMode != NewCodeMode::Option)
        return NewCodeSaved::NotServed;

    if (subMode == NewCodeMode::Share) {
        FileError classErr;
        const QString lookedUp = ClassNumberText(classId) ? classId : QStringLiteral("000");
        h.PickClassName = GetIndustryClassName(app.settings.SysPath, lookedUp, &classErr);
        if (classErr && app.prompter)
            ShowFileError(*app.prompter, classErr);
    }
    AsxRecord rec;
    rec.Code = h.PickCode;
    rec.SecName = h.PickName;
    rec.IndClass = ClassNumberText(classId).value_or(QStringLiteral("000"));
    if (FileError e = RecordFile<AsxRecord>(dataFile(dataPath, AsxCodesFile)).append(rec))
        return failed(e);
    if (SortAsxCodes(app))  // reported by the sort
        return NewCodeSaved::Failed;
    return NewCodeSaved::Saved;
}

} // namespace vemo
