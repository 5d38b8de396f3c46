#include "reflists/NewCode.h"
#include "reflists/CodeLists.h"
#include "reflists/IndClasses.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Sorts.h"
#include "core/App.h"
#include "core/CommitJournal.h"
#include "core/FileHelpers.h"
#include "core/FileIO.h"

namespace vemo {

namespace {

// The code added to its list and the list sorted in one rewrite: a failure leaves the list as
// it was, so the dialog's retry cannot add the code twice.
template <class R>
FileError newCodeAddSorted(const QString& dataPath, const QString& path, const R& rec)
{
    const RecordFile<R> file(path);
    std::vector<R> records;
    FileError there;
    if (files::fileToRead(path, &there)) {
        if (FileError e = file.readAll(records))
            return e;
    } else if (there) {
        return there;
    }
    records.push_back(rec);
    SortCodeRecords(records);
    // Staged, not rewritten: a failure even after the rename puts the old list back.
    files::StagedFiles staged(dataPath);
    staged.describe(QStringLiteral("the code %1 added to its list").arg(rec.Code.trimmed()));
    if (FileError e = staged.stage(file.resolvedPath(), EncodeRecords(records)))
        return e;
    return staged.commit();
}

} // namespace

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
    // The list is read, the code added and the list put in place in one commit: a failure
    // leaves it as it was, and says so.
    auto failed = [&app](const FileError& e) {
        if (app.prompter)
            ShowNothingChanged(*app.prompter, e);
        return NewCodeSaved::Failed;
    };

    if (subMode == NewCodeMode::Misc) {
        MiscRecord rec;
        rec.Code = h.PickCode;
        rec.SecName = h.PickName;
        if (FileError e = newCodeAddSorted(dataPath, dataFile(dataPath, MiscCodesFile), rec))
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
    if (FileError e = newCodeAddSorted(dataPath, dataFile(dataPath, AsxCodesFile), rec))
        return failed(e);
    return NewCodeSaved::Saved;
}

} // namespace vemo
