/*
 * Checks the rules an entry must pass before it is saved: the shape of its date, the fields its
 * type needs, and the bank account it posts to. CheckEntryComplete returns nothing for a complete
 * entry, and otherwise a message with the box to focus. When several checks fail, the later one
 * replaces the message, so the tests leave more than one field missing to pin the order.
 */
#include "entry/EntryChecks.h"
#include "core/Format.h"
#include "core/SettingsState.h"
#include <gtest/gtest.h>

using namespace vemo;

// Only the shape is judged: exactly two separators, each a slash or a hyphen. So 31/2/05 passes
// although February has no such day, and 02-10-1993 loses its leading zero and its century.
TEST(EntryDate, EnterRewritesDatesWithTwoSeparators)
{
    const struct {
        const char* typed;
        const char* result;  // nullptr: refused with the message
    } cases[] = {
        {"02-10-1993", "2/10/93"}, {"1/2/03", "1/2/03"}, {"1-2-03", "1/2/03"}, {"31/2/05", "31/2/05"},
        {"1.2.03", nullptr},       {"1/2/3/4", nullptr}, {"", nullptr},        {"15/3", nullptr},
    };
    for (const auto& c : cases) {
        const auto r = DateOnEnter(QString::fromLatin1(c.typed));
        if (c.result)
            EXPECT_EQ(r.value_or("<refused>"), QString::fromLatin1(c.result)) << c.typed;
        else
            EXPECT_FALSE(r) << c.typed;
    }
    // The message depends on the text: something typed in the wrong shape gets the hint on
    // separators, while blanks alone count as no date.
    EXPECT_EQ(DateFormatMessage(QStringLiteral("1.2.03")),
              QStringLiteral(" Use  /   or  -  to separate day/month/year") + QChar(10) + QStringLiteral(" eg.  2/10/93"));
    EXPECT_EQ(DateFormatMessage(QStringLiteral("  ")), " Date must be entered");
}

TEST(EntrySaveChecks, LastFailingCheckIsReported)
{
    TranBuffer b;
    b.TrType = QStringLiteral("B");
    // no code, no date, no units: the units message; the focus ends in the units box
    auto g = CheckEntryComplete(b, QString(), QString());
    ASSERT_TRUE(g);
    EXPECT_EQ(g->message, "UNITS must be entered");
    EXPECT_EQ(g->focus, EntryBox::Units);

    b.TrUnits = Money::fromInt(100);
    // The code is missing too, but the date check comes after it and wins. A date of one blank
    // counts as missing.
    g = CheckEntryComplete(b, QString(), QStringLiteral(" "));
    EXPECT_EQ(g->message, "DATE must be entered");
    EXPECT_EQ(g->focus, EntryBox::Date);
    EXPECT_FALSE(CheckEntryComplete(b, QStringLiteral("ABC"), QStringLiteral("1/2/03")));

    // a dividend without amounts names no box: the focus stays where the code check put it
    TranBuffer d;
    d.TrType = QStringLiteral("D");
    g = CheckEntryComplete(d, QString(), QStringLiteral("1/2/03"));
    EXPECT_EQ(g->message, "Dividend Data must be entered");
    EXPECT_EQ(g->focus, EntryBox::Code);
    d.DvExt6 = Money::fromInt(1);  // any amount will do, included or not
    EXPECT_FALSE(CheckEntryComplete(d, QStringLiteral("X"), QStringLiteral("1/2/03")));
    // Reinvestment asks for more than a dividend amount: with units and total filled but no price
    // the entry is still refused, and setting TrPrice completes it.
    d.DivReinvest = true;
    d.TrUnits = Money::fromInt(10);
    d.TrTotal = Money::fromInt(10);
    g = CheckEntryComplete(d, QStringLiteral("X"), QStringLiteral("1/2/03"));
    EXPECT_EQ(g->message, "Dividend data and reinvestment data must be entered");
    d.TrPrice = 1;
    EXPECT_FALSE(CheckEntryComplete(d, QStringLiteral("X"), QStringLiteral("1/2/03")));
}

TEST(EntrySaveChecks, EachTypeNeedsItsAmounts)
{
    const struct {
        const char* type;
        // Puts in just enough to pass. A rate alone satisfies C, and an expense of -1 satisfies E,
        // so a negative amount counts as entered.
        void (*fill)(TranBuffer&);
        const char* message;  // with nothing filled
        // Code and date are given in these cases, so no earlier check has set a focus, and None
        // means the type's own check names no box.
        EntryBox focus;
    } cases[] = {
        {"C", [](TranBuffer& b) { b.DpRate = 5.5f; }, "Deposit must be entered", EntryBox::Amount},
        {"I", [](TranBuffer& b) { b.DpExpense = Money::fromInt(1); }, "Interest or Expense must be entered", EntryBox::None},
        {"A", [](TranBuffer& b) { b.PrLoan = Money::fromInt(1); }, "Data must be entered", EntryBox::None},
        {"X", [](TranBuffer& b) { b.PrSale = Money::fromInt(1); }, "Data must be entered", EntryBox::None},
        {"R", [](TranBuffer& b) { b.PrRent = Money::fromInt(1); }, "Rent must be entered", EntryBox::Units},
        {"E", [](TranBuffer& b) { b.DpExpense = Money::fromInt(-1); }, "Expense must be entered", EntryBox::Amount},
        {"3", [](TranBuffer& b) { b.TrUnits = Money::fromInt(1); b.TrInstDate = QStringLiteral("20240101"); },
         "INITIAL PURCHASE must be selected", EntryBox::Units},
    };
    for (const auto& c : cases) {
        // A fresh buffer for each case keeps one type's amounts from satisfying the next; the same
        // buffer is then checked empty and filled.
        TranBuffer b;
        b.TrType = QString::fromLatin1(c.type);
        auto g = CheckEntryComplete(b, QStringLiteral("X"), QStringLiteral("1/2/03"));
        ASSERT_TRUE(g) << c.type;
        EXPECT_EQ(g->message, QString::fromLatin1(c.message)) << c.type;
        EXPECT_EQ(g->focus, c.focus) << c.type;
        c.fill(b);
        EXPECT_FALSE(CheckEntryComplete(b, QStringLiteral("X"), QStringLiteral("1/2/03"))) << c.type;
    }
    // an instalment 2 to 9 needs its initial purchase chosen
    TranBuffer i;
    i.TrType = QStringLiteral("2");
    // With units given, the empty TrInstDate is what remains to be refused; the case for type 3
    // above passes once both are set.
    i.TrUnits = Money::fromInt(1500);
    EXPECT_EQ(CheckEntryComplete(i, QStringLiteral("X"), QStringLiteral("1/2/03"))->message,
              "INITIAL PURCHASE must be selected");
}

// Text that is no whole number is refused, whereas a blank, 0 or a number above Banks just means
// no posting. The account is 0 unless the choice is Post, and " 02" reads as 2.
TEST(EntryBankAccount, WholeNumbersInRangePost)
{
    SettingsState s;
    s.BankON = true;
    // Makes 10 the last account that posts and 11 the first beyond the list.
    s.Banks = 10;
    const struct {
        const char* text;
        AccountChoice::Use use;
        int account;
    } cases[] = {
        {"2", AccountChoice::Post, 2},   {" 02", AccountChoice::Post, 2},     {"10", AccountChoice::Post, 10},
        {"11", AccountChoice::None, 0},  {"0", AccountChoice::None, 0},       {"", AccountChoice::None, 0},
        {"2.5", AccountChoice::Refused, 0}, {"1/../x", AccountChoice::Refused, 0}, {"abc", AccountChoice::Refused, 0},
    };
    for (const auto& c : cases) {
        const AccountChoice a = ChooseBankAccount(s, true, QString::fromLatin1(c.text));
        EXPECT_EQ(a.use, c.use) << c.text;
        EXPECT_EQ(a.account, c.account) << c.text;
    }
    EXPECT_EQ(ChooseBankAccount(s, false, QStringLiteral("2")).use, AccountChoice::None);  // box hidden
    s.BankON = false;
    // With bank accounts off the text is not judged at all: 2.5, refused above, now gives None.
    EXPECT_EQ(ChooseBankAccount(s, true, QStringLiteral("2.5")).use, AccountChoice::None);
}
