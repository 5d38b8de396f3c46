#include "entry/EntryChecks.h"
#include "entry/EntryTypes.h"
#include "reflists/BankLedger.h"
#include "core/Dates.h"
#include "core/SettingsState.h"
#include "core/SettingsStore.h"
#include "core/SettingsUnread.h"
#include <QRegularExpression>

namespace vemo {

QString DateFormatMessage(const QString& text)
{
    if (text.trimmed().isEmpty())
        return QStringLiteral(" Date must be entered");
    return QStringLiteral(" Use  /   or  -  to separate day/month/year") + QChar(10)
         + QStringLiteral(" eg.  2/10/93");
}

std::optional<QString> DateOnEnter(const QString& text)
{
    const qsizetype separators = text.count(QLatin1Char('/')) + text.count(QLatin1Char('-'));
    if (separators != 2)
        return std::nullopt;
    if (const auto d = ParseTypedDate(text))
        return FormatShortDmy(*d);
    return text;
}

std::optional<EntryGap> CheckEntryComplete(const TranBuffer& b, const QString& codeBox,
                                           const QString& dateBox)
{
    EntryGap gap;
    auto fail = [&gap](const char* message, EntryBox focus) {
        gap.message = QString::fromLatin1(message);
        if (focus != EntryBox::None)
            gap.focus = focus;
    };
    if (codeBox.trimmed().isEmpty())
        fail("CODE must be entered", EntryBox::Code);
    if (dateBox.trimmed().isEmpty())
        fail("DATE must be entered", EntryBox::Date);

    const QString t = NormType(b.TrType);
    if (IsShareTradeType(t)) {
        if (b.TrUnits.isZero())
            fail("UNITS must be entered", EntryBox::Units);
        if (IsLaterInstalmentType(t) && b.TrInstDate.trimmed().isEmpty())
            fail("INITIAL PURCHASE must be selected", EntryBox::Units);
    } else if (t == QLatin1String("D")) {
        const Money all[] = {b.DvTotal, b.DvFranked, b.DvUnfranked, b.DvImputed, b.DvWithTax,
                             b.DvExt1, b.DvExt2, b.DvExt3, b.DvExt4, b.DvExt5, b.DvExt6};
        if (std::all_of(std::begin(all), std::end(all), [](Money m) { return m.isZero(); }))
            fail("Dividend Data must be entered", EntryBox::None);
        if (b.DivReinvest && (b.TrPrice == 0 || b.TrUnits.isZero() || b.TrTotal.isZero()))
            fail("Dividend data and reinvestment data must be entered", EntryBox::None);
    } else if (t == QLatin1String("C")) {
        if (b.DpAmount.isZero() && b.DpRate == 0 && b.DpMonths == 0)
            fail("Deposit must be entered", EntryBox::Amount);
    } else if (t == QLatin1String("I")) {
        if (b.DpInterest.isZero() && b.DpExpense.isZero())
            fail("Interest or Expense must be entered", EntryBox::None);
    } else if (t == QLatin1String("A") || t == QLatin1String("X")) {
        if (b.PrPurchase.isZero() && b.PrSale.isZero() && b.PrLoan.isZero())
            fail("Data must be entered", EntryBox::None);
    } else if (t == QLatin1String("R")) {
        if (b.PrRent.isZero())
            fail("Rent must be entered", EntryBox::Units);
    } else if (t == QLatin1String("E")) {
        if (b.DpExpense.isZero())
            fail("Expense must be entered", EntryBox::Amount);
    }
    if (gap.message.isEmpty())
        return std::nullopt;
    return gap;
}

AccountChoice ChooseBankAccount(const SettingsState& s, bool boxShown, const QString& trBankAc)
{
    if (!boxShown || !s.BankON)
        return {};
    const QString text = trBankAc.trimmed();
    if (text.isEmpty())
        return {};
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    if (!whole.match(text).hasMatch())
        return {AccountChoice::Refused, 0};
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    if (!ok || n < 1 || n > BankSlots(s))
        return {};  // 0 or beyond the accounts: no posting, as an empty box
    return {AccountChoice::Post, int(n)};
}

QString RememberedBankAccount(const SettingsState& s, FileError* err)
{
    const QString kept = GetSetting(LastBankAccountKey, QString(), err).trimmed();
    const AccountChoice c = ChooseBankAccount(s, true, kept);
    return c.use == AccountChoice::Post ? QString::number(c.account) : QString();
}

QString RememberedBankAccountTold(App& app, const QString& title)
{
    FileError unread;
    const QString account = RememberedBankAccount(app.settings, &unread);
    if (unread)
        TellSettingsUnread(app, unread, QStringLiteral(": the bank account of the last entry is not known, and BANK A/C is left empty."),
                           title);
    return account;
}

void RememberBankAccount(int account)
{
    if (account > 0)
        SaveSetting(LastBankAccountKey, QString::number(account));  // a choice only: failure is no error
}

QString AccountRefusedMessage(const SettingsState& s)
{
    return QStringLiteral("BANK A/C must be a whole number from 1 to %1").arg(BankSlots(s));
}

} // namespace vemo
