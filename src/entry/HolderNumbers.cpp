/*
 * Looks up the number stored for a code in the S.R.N list and offers to keep a typed one. Both
 * functions search the list through FindSrnRecord; the upkeep also uses the record number of the
 * match, so a changed number goes back into its own record and a new one is appended.
 */
#include "entry/HolderNumbers.h"
#include "core/Prompter.h"
#include "reflists/SrnList.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Sorts.h"
#include "core/App.h"
#include "core/FileHelpers.h"

namespace vemo {

namespace {
const QString SrnTitle = QStringLiteral("S.R.N list");

// True means the caller may go on. Without a prompter a failure is not shown but still gives
// false.
bool report(App& app, const FileError& e)
{
    if (e && app.prompter)
        ShowFileError(*app.prompter, e);
    return !e;
}
} // namespace

std::optional<QString> FindSRN(App& app, const QString& code, bool* failed)
{
    if (failed)
        *failed = false;
    if (code.trimmed().isEmpty())
        return std::nullopt;
    std::optional<SrnMatch> m;
    if (!report(app, FindSrnRecord(SrnListPath(app), code, m))) {
        if (failed)
            *failed = true;
        return std::nullopt;
    }
    // The read succeeded, so a code without a record leaves `failed` false.
    if (!m)
        return std::nullopt;
    return m->record.SrnNo.trimmed();
}

void KeepSrnList(App& app, const QString& code, const QString& srn)
{
    files::AwayReads reads(files::AwayReads::RefuseWrites);  // a list left out is not written over
    const QString number = srn.trimmed();
    const QString c = UpperCode(code.trimmed());
    // With no prompter the question can't be asked, so nothing is written.
    if (number.size() < 9 || c.isEmpty() || !app.prompter)
        return;
    const QString path = SrnListPath(app);
    std::optional<SrnMatch> m;
    if (!report(app, FindSrnRecord(path, c, m)))
        return;
    const RecordFile<SrnRecord> file(path);
    if (m) {
        // Case is ignored: "x123456789" typed against a stored "X123456789" raises no question.
        if (m->record.SrnNo.trimmed().toUpper() == number.toUpper())
            return;
        if (app.prompter->askYesNo(QStringLiteral("The S.R.N entered is different to that in the S.R.N list") + NL
                                       + QStringLiteral("Do you want this number changed in the S.R.N list ?"),
                                   SrnTitle)) {
            // Starting from the stored record keeps its other fields.
            SrnRecord r = m->record;
            r.SrnNo = number.toUpper();
            if (report(app, file.write(m->recNo, r)))
                ShowLinksReplaced(*app.prompter, SrnTitle);
        }
        // Leaving here even after a No keeps a listed code from being offered a second record.
        return;
    }
    if (app.prompter->askYesNo(number + QStringLiteral(" appears to be an S.R.N number and is not in your S.R.N list")
                                   + NL + QStringLiteral("Do you want this number to the S.R.N list ?") + NL + NL
                                   + QStringLiteral("NOTE: ONLY ADD S.R.N's TO THIS LIST"),
                               SrnTitle)) {
        SrnRecord r;
        r.Code = c;
        r.SrnNo = number.toUpper();
        if (report(app, file.append(r)))
            ShowLinksReplaced(*app.prompter, SrnTitle);
    }
}

} // namespace vemo
