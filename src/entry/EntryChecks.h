#pragma once
// The checks of the share entry window that are not amounts: the date typed (on Enter and at
// SAVE), the completeness of an entry for its type, and the bank account an entry posts to.
#include "core/FileIO.h"
#include "core/TranBuffer.h"
#include "core/Dates.h"
#include <QString>
#include <optional>

namespace vemo {

struct SettingsState;
struct App;

inline const QString DataEntryTitle = QStringLiteral("Data Entry");

// The message of a date that cannot be taken: " Date must be entered" for a blank text, else
// the separators message (two lines).
QString DateFormatMessage(const QString& text);

// Enter in the date box: with exactly two separators ("/" or "-") the text comes back
// rewritten "d/m/yy" when it is a real date (day first) and unchanged when it is not; any
// other count gives nullopt (the caller shows DateFormatMessage and keeps the focus).
std::optional<QString> DateOnEnter(const QString& text);

// The boxes SAVE may send the focus to.
enum class EntryBox { None, Code, Date, Units, Amount };

// What SAVE reports for an incomplete entry: the message of the last check that failed and
// the last box a failing check named.
struct EntryGap {
    QString message;
    EntryBox focus = EntryBox::None;
};
// `codeBox`, `dateBox`: the texts of the code and date boxes. An instalment 2 to 9 also
// needs the initial purchase it belongs to (TrInstDate).
std::optional<EntryGap> CheckEntryComplete(const TranBuffer& b, const QString& codeBox,
                                           const QString& dateBox);

// The bank account an entry is posted to. Only while the account box is shown and bank
// accounts are in use; a whole number from 1 to the number of accounts posts, a blank box,
// 0 or a number beyond the accounts posts nothing, and any other text is refused (it would
// name a ledger file that is no account's).
struct AccountChoice {
    enum Use { None, Post, Refused } use = None;
    int account = 0;
};
AccountChoice ChooseBankAccount(const SettingsState& s, bool boxShown, const QString& trBankAc);
QString AccountRefusedMessage(const SettingsState& s);
// Asked at SAVE when the entry would be posted but the shown bank account box names no account.
inline const QString NoBankAccountQuestion =
    QStringLiteral("No bank account is entered in BANK A/C: nothing will be posted to a bank account. Save anyway?");
// The per-user setting that keeps the bank account of the last entry posted, for the box of
// the next session.
inline const QString LastBankAccountKey = QStringLiteral("Entry Bank Account");
// The remembered account as the box shows it; empty when none is kept or it is no longer
// one of the accounts, and empty with `err` when the settings store cannot be read.
QString RememberedBankAccount(const SettingsState& s, FileError* err);
// RememberedBankAccount for the BANK A/C box of an entry window titled `title`, a store that
// cannot be read told.
QString RememberedBankAccountTold(App& app, const QString& title);
void RememberBankAccount(int account);

} // namespace vemo
