/*
 * Holds the rules behind the preferences window, apart from its controls. Two functions prepare
 * the texts when it opens, two settle the number of accounts while it is in use, and SavePrefs
 * takes the final controls into app.settings and then writes the settings to the ini file. The
 * load functions and SavePrefs change the settings themselves; the BankCount functions just return
 * a number for the caller to store.
 */
#include "shell/Preferences.h"
#include "core/App.h"
#include "core/Format.h"
#include "core/Ini.h"
#include "core/Numbers.h"
#include "core/Prompter.h"

namespace vemo {

namespace {

const QString BanksTitle = QStringLiteral("Number of Banks");

// The 20 in this text is typed out and has to follow MaxBanksEach if that changes.
void TooManyBanks(Prompter& prompter)
{
    prompter.message(QStringLiteral("Maximum number of banks for each portfolio is limited to 20"),
                     BanksTitle);
}

} // namespace

int BankCountAfterEdit(Prompter& prompter, const QString& text, bool bankOn, bool oneList)
{
    if (!IsNumericText(text))
        return MaxBanksEach;
    bool overflow = false;
    const auto n = CLng(Val(text, &overflow));
    // !n asks whether CLng gave a value at all; a value of 0 passes this test and is dealt with
    // next.
    if (overflow || !n)
        return MaxBanksEach;
    if (*n == 0) {
        prompter.message(QStringLiteral("There must be at least 1 bank account"), BanksTitle);
        return 1;
    }
    if (*n >= 1 && *n <= MaxBanksEach)
        return *n;
    if (*n > MaxBanksEach && *n <= MaxBanksOneList) {
        // "35" is kept with bank accounts on and one list; otherwise the message appears and the
        // result is 20.
        if (bankOn && oneList)
            return *n;
        TooManyBanks(prompter);
        return MaxBanksEach;
    }
    // Reached by negative numbers and by those above 200, which become 20 without a message.
    return MaxBanksEach;
}

int BankCountAfterOption(Prompter& prompter, int banks, bool bankOn, bool oneList)
{
    // A count of 0 passes unchanged. With 150 accounts, a change to a list for each portfolio
    // shows the message and gives 20.
    if (banks != 0 && (banks < 1 || banks > MaxBanksEach) && !(bankOn && oneList)) {
        TooManyBanks(prompter);
        return MaxBanksEach;
    }
    return banks;
}

QString OneListCaption(int banks)
{
    return StrNumber(double(banks))
        + (banks == 1 ? QStringLiteral(" Bank account only") : QStringLiteral(" Bank accounts only"));
}

QString EachPortfolioCaption(int banks)
{
    return StrNumber(double(banks))
        + (banks == 1 ? QStringLiteral(" Bank account for each portfolio")
                      : QStringLiteral(" Bank accounts for each portfolio"));
}

QString PrefsLoadTaxText(App& app)
{
    const QString text = app.settings.TaxDednPct > Money{} ? GeneralNumber(app.settings.TaxDednPct)
                                                           : QStringLiteral("50");
    // Read back from the text, so that the setting and the box agree from the start.
    app.settings.TaxDednPct = ValMoney(text);
    return text;
}

QString PrefsLoadBanksText(App& app)
{
    const QString text = app.settings.Banks >= 1 ? QString::number(app.settings.Banks)
                                                 : QStringLiteral("10");
    app.settings.Banks = text.toInt();
    return text;
}

QString SavePrefs(App& app, const PrefsControls& c)
{
    SettingsState& s = app.settings;
    s.AutoMV = c.autoMV;
    s.AutoCGT = c.autoCGT;
    s.BankON = c.bankOn;
    s.LimitBanks = c.oneList;

    QString banksText = c.banksText;
    // Text that is not a number leaves both settings.Banks and the box as they are.
    if (IsNumericText(c.banksText)) {
        const auto n = CLng(Val(c.banksText));
        if (n && *n >= 1 && *n <= MaxBanksOneList) {
            s.Banks = *n;
        } else {
            s.Banks = 10;
            banksText = QStringLiteral("10");
        }
    }
    // A percentage that is not a number, or too large to hold, would be read as 0 and take the
    // discount off every capital gains report: it is refused and the old one kept.
    bool overflow = false;
    // Parsed before the tests, but stored only when the text is numeric and has not overflowed.
    const Money pct = ValMoney(c.taxText, &overflow);
    if (!IsNumericText(c.taxText))
        app.prompter->message(QStringLiteral("Data must be numeric."), QStringLiteral("Preferences"));
    else if (overflow)
        ShowNumberTooLarge(*app.prompter);
    else
        s.TaxDednPct = pct;

    const QString def = QStringLiteral("JUVDefault");
    const QString bank = QStringLiteral("JUVBank");
    // Written from the settings and not from the controls, so a refused percentage writes the old
    // one again.
    WriteVemoIni(def, QStringLiteral("TaxDedn%"), GeneralNumber(s.TaxDednPct));
    WriteVemoIni(def, QStringLiteral("AutoMV"), IniBoolText(s.AutoMV));
    WriteVemoIni(def, QStringLiteral("AutoCGT"), IniBoolText(s.AutoCGT));
    WriteVemoIni(bank, QStringLiteral("BankON"), IniBoolText(s.BankON));
    WriteVemoIni(bank, QStringLiteral("LimitBanks"), IniBoolText(s.LimitBanks));
    WriteVemoIni(bank, QStringLiteral("Banks"), QString::number(s.Banks));
    return banksText;
}

} // namespace vemo
