#pragma once
// The rules of the preferences window: the number of bank accounts and its limits, the
// captions of the bank-list options, and the save of the preferences to vemo.ini.
#include "core/Money.h"
#include <QString>

namespace vemo {

struct App;
class Prompter;

// 1 to 20 accounts with a list for each portfolio or with bank accounts off; up to 200 when
// bank accounts are on and one list serves every portfolio.
constexpr int MaxBanksEach = 20;
constexpr int MaxBanksOneList = 200;

// The number of accounts after the box lost the focus with `text`.
int BankCountAfterEdit(Prompter& prompter, const QString& text, bool bankOn, bool oneList);
// The number of accounts after an option was chosen.
int BankCountAfterOption(Prompter& prompter, int banks, bool bankOn, bool oneList);

// The captions of the two options: " 20 Bank accounts only", " 1 Bank account for each portfolio".
QString OneListCaption(int banks);
QString EachPortfolioCaption(int banks);

// What the window shows when it opens: the percentage (50 in place of 0 or less) and the
// number of accounts (10 in place of 0 or less); the settings take these values at once.
QString PrefsLoadTaxText(App& app);
QString PrefsLoadBanksText(App& app);

// The controls as they stand when the window closes.
struct PrefsControls {
    bool autoMV = false;
    bool bankOn = false;
    bool autoCGT = false;
    bool oneList = false;
    QString banksText;
    QString taxText;
};

// Copies the controls into the settings and writes them. Returns the text the number box
// shows afterwards ("10" when the number was out of range). A percentage beyond the money
// range is refused with ShowNumberTooLarge and the old one is kept.
QString SavePrefs(App& app, const PrefsControls& c);

} // namespace vemo
