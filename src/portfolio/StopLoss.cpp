/*
 * Carries the stop percentage between the entry box, the register record of the current portfolio
 * and the shared value in app.pf. Loading reads the register afresh and turns the stored number
 * into text. Saving checks the text, rounds it, reads the register again, writes the record and
 * only then sets the shared value, so a refusal or failed write leaves both as they were.
 */
#include "portfolio/StopLoss.h"
#include "portfolio/PortfolioRegister.h"
#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/Format.h"
#include "core/Numbers.h"
#include "core/SettingsUnread.h"

namespace vemo {

QString StopLossExplanation()
{
    return QStringLiteral("\nThis procedure sets a Stop Loss (or Gain) indicator\nfor the selected portfolio.\n"
                          "The CURRENT STATUS SUMMARY report will then show :-\n"
                          "any stocks at the percentage or over in BLUE\n"
                          "any stocks within 2% of that percentage in MAGENTA\n\n"
                          "To set a Loss indicator of 10% : Enter as -10 \n"
                          "To set a Gain indicator of 10%  : Enter as  10 \n");
}

namespace {
// The register record of the current portfolio number, when it names a portfolio.
bool currentRecordExists(const RegisterData& reg, int n)
{
    // The error and the bounds are tested before names is indexed, so a portfolio number of 0 or
    // one past the record count never reaches the lookup.
    return !reg.error && n >= 1 && n <= MaxPortfolios && n <= reg.recordCount
        && !reg.names[size_t(n)].isEmpty();
}
} // namespace

void TellStopLossUnread(App& app, const FileError& err, bool saving)
{
    if (app.prompter)
        app.prompter->message(UnreadText(QStringLiteral("The portfolio register"), err)
                                  + (saving ? QStringLiteral(": the stop percentage is not saved.")
                                            : QStringLiteral(": the stop percentage stored is not known.")),
                              QStringLiteral("Set Stop Loss/Gain Indicator"), MsgButtons::Ok, MsgIcon::Exclamation);
}

QString StopLossText(App& app, FileError* err)
{
    const int n = app.pf.number();
    const RegisterData reg = ReadRegister(app.settings.DataPath);
    *err = reg.damaged ? reg.error : FileError{};  // it stands but could not be read
    // A register error not marked as damaged also ends here, with empty text and `err` clear.
    if (!currentRecordExists(reg, n))
        return {};
    return NumText(reg.stopPcts[size_t(n)]);
}

bool SaveStopLoss(App& app, const QString& text)
{
    double v = 0;
    // Blank text skips the number check and leaves v at 0, so clearing the box stores 0.
    if (!text.trimmed().isEmpty()) {
        if (!IsValidNumber(*app.prompter, text))
            return false;
        v = Val(text);
    }
    const auto pct = CInt(v);  // halves to the even neighbour
    // Tests for a missing result, not for zero: 0 passes, and "2.5" goes on as 2.
    if (!pct) {
        app.prompter->beep();
        app.prompter->message(QStringLiteral("Enter a whole percentage from -32768 to 32767"),
                              QStringLiteral(" Data Input "));
        return false;
    }
    const int n = app.pf.number();
    const QString dp = app.settings.DataPath;
    const RegisterData reg = ReadRegister(dp);
    if (reg.error && reg.damaged) {  // it stands but could not be read
        TellStopLossUnread(app, reg.error, true);
        return false;
    }
    // Without a named record nothing is written, and only the shared value below changes.
    if (currentRecordExists(reg, n)) {
        if (FileError e = UpdateRegisterRecord(dp, n, [&](PFHeadRecord& rec) { rec.StopPct = *pct; })) {
            ShowFileError(*app.prompter, e);
            return false;
        }
    }
    app.pf.StopLossPct = *pct;
    return true;
}

} // namespace vemo
