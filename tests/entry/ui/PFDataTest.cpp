#include "entry/ui/PFDataWindow.h"
#include "entry/ui/InstDialogs.h"
#include "entry/ui/BuyListDialog.h"
#include "widgets/ChildWindow.h"
#include "reflists/SrnList.h"
#include "core/Ini.h"
#include "core/WindowNames.h"
#include "support/EarlierFiles.h"
#include "support/Losses.h"
#include "portfolio/PortfolioList.h"
#include "support/EntryFixture.h"
#include "support/Losses.h"
#include "support/Keyboard.h"
#include "support/ShownWindow.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include "core/SettingsStore.h"
#include "entry/EntryChecks.h"
#include "support/StoredSettings.h"
#include <QTest>
#include <algorithm>
#include <QTimer>
#include <QToolButton>

using namespace vemo;

class PFDataWindow : public EntryFixture {
protected:
    std::unique_ptr<PFData> w;

    PFDataWindow()
    {
        app.settings.SysPath = app.settings.DataPath;
        app.settings.BankON = true;
        vemo::testing::writeRecords(path(QStringLiteral("ASXCodes.lst")),
                                    std::vector<AsxRecord>{asx("ABC", "Abc Mining", "060"), asx("XYZ", "Xyz Holdings", "010")});
        dir.write(QStringLiteral("IndClass.dat"), "060,Mining\r\n010,Banks\r\n");
        vemo::testing::writeRecords(path(QStringLiteral("MisCodes.DAT")),
                                    std::vector<MiscRecord>{misc("DEP1", "Term deposit"), misc("HOUSE", "Rental house")});
        shell.allAvailable = false;
        shell.available = {Win::ASXList, Win::BankList};
    }

    static AsxRecord asx(const char* code, const char* name, const char* cls)
    {
        AsxRecord r;
        r.Code = QString::fromLatin1(code);
        r.SecName = QString::fromLatin1(name);
        r.IndClass = QString::fromLatin1(cls);
        return r;
    }
    static MiscRecord misc(const char* code, const char* name)
    {
        MiscRecord r;
        r.Code = QString::fromLatin1(code);
        r.SecName = QString::fromLatin1(name);
        return r;
    }

    void open()
    {
        w = std::make_unique<PFData>(app);
        w->resize(560, 380);
        ASSERT_TRUE(vemo::test::showActive(w.get()));
    }
    static void settle() { vemo::test::settle(); }
    QLineEdit* box(int n) const { return w->Text(n); }
    // Types into a box as the user does (the box gets the focus first).
    void type(int n, const QString& text)
    {
        box(n)->setFocus(Qt::TabFocusReason);
        settle();
        box(n)->selectAll();
        box(n)->del();
        QTest::keyClicks(box(n), text);
    }
    // Types and leaves the box for the next control.
    void enter(int n, const QString& text)
    {
        type(n, text);
        QTest::keyClick(box(n), Qt::Key_Tab);
        settle();
    }
    void save()
    {
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        settle();
    }
    void chooseType(int section, int tab)
    {
        if (w->TabStrip1->currentIndex() != section)
            w->chooseSection(section);
        w->chooseType(tab);
        settle();
    }
    // The issue's buy: 1000 at 1.25, brokerage 30, stamp duty 5, GST 3.
    void typeBuy(const char* code = "abc")
    {
        enter(1, QString::fromLatin1(code));
        enter(2, QStringLiteral("15/3/24"));
        enter(4, QStringLiteral("1000"));
        enter(5, QStringLiteral("1.25"));
        enter(22, QStringLiteral("30"));
        enter(23, QStringLiteral("5"));
        enter(21, QStringLiteral("3"));
    }
};

TEST_F(PFDataWindow, OpensOnBuyWithFocusInTheCodeBox)
{
    open();
    EXPECT_EQ(w->windowTitle(), "VEMO Portfolio Transaction Data Entry");
    EXPECT_EQ(w->TabStrip1->currentIndex(), 0);
    EXPECT_EQ(w->entryTypeIndex(), 0);
    EXPECT_EQ(app.tran.TrType, "B");
    EXPECT_EQ(w->Label(30)->text(), "B");
    EXPECT_EQ(app.hand.HelpID, "311");
    EXPECT_TRUE(w->Text(20)->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), box(1));
    EXPECT_TRUE(app.hand.EntryOpen);
    EXPECT_FALSE(w->Picture2->isEnabled());  // the broker list is not there yet
    EXPECT_FALSE(w->Picture4->isEnabled());
    EXPECT_EQ(w->TabStrip2[0]->tabText(1), "Instalmemt");
    // Tab order of the buy layout
    QStringList order;
    QWidget* f = box(1);
    for (int i = 0; i < 10; ++i) {
        f = f->nextInFocusChain();
        while (!f->isVisible() || !(f->focusPolicy() & Qt::TabFocus))
            f = f->nextInFocusChain();
        order << f->objectName();
    }
    EXPECT_EQ(order, (QStringList{"Text2", "Text3", "Text15", "Text16", "Text20", "Text4", "Text5", "Text22", "Text23",
                                  "Text21"}));
}

TEST_F(PFDataWindow, BuyAndSaleTotals)
{
    open();
    typeBuy();
    EXPECT_EQ(box(6)->text(), "35.00");
    EXPECT_EQ(box(7)->text(), "1288.00");
    EXPECT_EQ(box(8)->text(), "1.288");
    EXPECT_EQ(box(1)->text(), "ABC");
    EXPECT_EQ(w->Label(4)->text(), "ABC MINING");
    EXPECT_EQ(w->Label(3)->text(), "060 Mining");

    chooseType(0, 2);  // "Sell" keeps the amounts
    EXPECT_EQ(box(4)->text(), "1000");
    enter(21, QStringLiteral("3"));
    EXPECT_EQ(box(7)->text(), "1212.00");
    EXPECT_EQ(w->Label(12)->text(), "Total Proceeds");

    // The code found is not padded to its field: a key typed at its end is taken.
    box(1)->setFocus();
    box(1)->end(false);
    QTest::keyClicks(box(1), "D");
    EXPECT_EQ(box(1)->text(), "ABCD");
}

TEST_F(PFDataWindow, DividendTotal)
{
    app.pf.ExtDivOn = 1;
    app.pf.ExtDivHeads[2] = {QStringLiteral("Rebate"), 1};
    open();
    chooseType(0, 3);
    EXPECT_EQ(w->Check1->text(), "Extended Divs ON");
    enter(22, QStringLiteral("100"));
    enter(5, QStringLiteral("50"));
    enter(23, QStringLiteral("42"));
    enter(6, QStringLiteral("10"));
    EXPECT_EQ(w->Label(32)->text(), "140.00");
    enter(11, QStringLiteral("25"));
    EXPECT_EQ(w->Label(32)->text(), "165.00");
    EXPECT_EQ(w->Label(26)->text(), "Rebate");

    QTest::mouseClick(w->Check1, Qt::LeftButton);  // off: the extended amounts go
    settle();
    EXPECT_EQ(w->Label(32)->text(), "140.00");
    EXPECT_TRUE(box(11)->text().isEmpty());
    EXPECT_FALSE(box(11)->isEnabled());
    EXPECT_EQ(app.pf.ExtDivOn, 0);
    EXPECT_EQ(ReadJuvIni(app.settings.DataPath, QStringLiteral("DORI3"), QStringLiteral("Extended")).trimmed(), "0");
}

// JUV.ini lost outside the program and made again by the selection: the dividend entry window
// showed its "unnamed" headings and totalled by their flags unmarked, where every report and
// list says the headings are not read. The window says so under the extended amounts, in the
// lists' words, in the dividend layouts alone, and no more once the user's copy is back.
TEST_F(PFDataWindow, ADividendsHeadingsFromALostJuvIniAreMarkedNotReadAsTheListsMarkThem)
{
    const QString juv = JuvIniFile(app.settings.DataPath);
    dir.write("JUV.ini", "[DORI3]\r\nDiv0=Bonus,1\r\nExtended= 1\r\n");
    const QByteArray kept = dir.read("JUV.ini");
    QFile::remove(juv);
    ASSERT_TRUE(lostOutside(juv));
    ASSERT_FALSE(files::writeAtomic(juv, QByteArray("[Portfolio]\r\nLastPF=3\r\n")));  // the selection since
    open();
    EXPECT_FALSE(w->HeadingsNotRead->isVisible());  // a buy shows no headings
    chooseType(0, 3);
    EXPECT_TRUE(w->HeadingsNotRead->isVisible());
    EXPECT_EQ(w->HeadingsNotRead->text(), "Dividend headings not read: JUV.ini was lost outside the program, and the "
                                          "headings and the extended amounts switch it held are not read from it. Restore "
                                          "Data From Backup brings it back with Restore Selected File of the backup's copy.");
    chooseType(0, 4);  // the reinvestment shows them too
    EXPECT_TRUE(w->HeadingsNotRead->isVisible());
    chooseType(0, 0);
    EXPECT_FALSE(w->HeadingsNotRead->isVisible());

    dir.write("JUV.ini", kept);  // the user's own copy put back
    chooseType(0, 3);
    EXPECT_FALSE(w->HeadingsNotRead->isVisible());
}

TEST_F(PFDataWindow, SaveMessagesShowOnlyTheLastGap)
{
    open();
    save();
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.lastMessage()->text, "UNITS must be entered");
    EXPECT_EQ(prompter.lastMessage()->title, "Data Entry");
    settle();
    EXPECT_EQ(QApplication::focusWidget(), box(4));

    prompter.clear();
    enter(1, QStringLiteral("abc"));
    enter(4, QStringLiteral("10"));
    save();
    EXPECT_EQ(prompter.messages(), QStringList{"DATE must be entered"});
    settle();
    EXPECT_EQ(QApplication::focusWidget(), box(2));

    prompter.clear();
    chooseType(0, 4);  // Dividend Reinvestment: the units bought go, asked first
    EXPECT_EQ(prompter.messages(),
              QStringList{"The entry typed has not been saved.\r\nChange the transaction type and lose Units Bought?"});
    prompter.clear();
    EXPECT_EQ(box(3)->text(), "Div Reinvest");
    EXPECT_FALSE(w->Text(20)->isVisible());
    enter(2, QStringLiteral("15/3/24"));
    enter(22, QStringLiteral("100"));
    save();
    EXPECT_EQ(prompter.messages(), QStringList{"Dividend data and reinvestment data must be entered"});
    EXPECT_FALSE(has(QStringLiteral("DORI3.DIV")));
}

TEST_F(PFDataWindow, BuyWrittenTwiceWithSequenceNumbers)
{
    open();
    typeBuy();
    save();
    // No account in the box: asked before the buy is saved without a posting (answered Yes).
    EXPECT_EQ(prompter.messages(), QStringList{NoBankAccountQuestion});
    EXPECT_EQ(sizeOf(QStringLiteral("DORI3.EQY")), 192);
    const EqyRecord r = equities().at(0);
    EXPECT_EQ(r.Code, QStringLiteral("ABC   "));
    EXPECT_EQ(r.TranDate, "20240315");
    EXPECT_EQ(r.TranType, "B");
    EXPECT_EQ(r.Holding.raw(), 10000000);
    EXPECT_EQ(r.Units.raw(), 10000000);
    EXPECT_EQ(r.Charges.raw(), 350000);
    EXPECT_EQ(r.TotalCost.raw(), 12880000);
    EXPECT_EQ(r.SeqNo, 1);
    EXPECT_EQ(r.IndClass, 60);
    EXPECT_EQ(r.VerMark, "7");
    EXPECT_EQ(shell.savedCount, 1);
    // the entry is cleared but the code, date and account stay for the next one
    EXPECT_EQ(box(1)->text(), "ABC");
    EXPECT_EQ(box(2)->text(), "15/3/24");
    EXPECT_TRUE(box(4)->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), box(1));

    // the same again: the code is looked up again when its box is left
    QTest::keyClick(box(1), Qt::Key_Tab);
    settle();
    enter(4, QStringLiteral("1000"));
    enter(5, QStringLiteral("1.25"));
    enter(22, QStringLiteral("30"));
    enter(23, QStringLiteral("5"));
    enter(21, QStringLiteral("3"));
    save();
    const auto recs = equities();
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[1].SeqNo, 2);
    EXPECT_EQ(recs[1].IndClass, 60);
}

TEST_F(PFDataWindow, PostingsAndAccounts)
{
    open();
    chooseType(1, 0);  // Deposit / Withdrawal: the section changes, the form resets
    EXPECT_EQ(w->Label(1)->text(), "Deposit ID");
    EXPECT_EQ(app.hand.HelpID, "330");
    enter(1, QStringLiteral("dep1"));
    EXPECT_EQ(box(2)->text(), "15/3/24");  // today's date after a miscellaneous code is found
    enter(20, QStringLiteral("2"));
    enter(5, QStringLiteral("-500"));
    EXPECT_TRUE(prompter.messages().isEmpty());  // a withdrawal takes no question
    save();
    auto l = ledger(QStringLiteral("Bank3.b2"));
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].Credit, M("500"));  // withdrawn into the bank account
    EXPECT_EQ(box(20)->text(), "2");  // the account stays

    enter(20, QStringLiteral("11"));
    enter(5, QStringLiteral("100"));
    save();
    EXPECT_EQ(deposits().size(), 2u);
    EXPECT_EQ(ledger(QStringLiteral("Bank3.b2")).size(), 1u);
    EXPECT_FALSE(has(QStringLiteral("Bank3.b11")));

    enter(20, QStringLiteral("2.5"));
    enter(5, QStringLiteral("100"));
    save();
    EXPECT_EQ(prompter.lastMessage()->text, "BANK A/C must be a whole number from 1 to 10");
    EXPECT_EQ(deposits().size(), 2u);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), box(20));
}

// The bank account box was empty after every restart, so a SAVE posted nothing.
TEST_F(PFDataWindow, TheAccountLastPostedToIsThereAfterARestart)
{
    open();
    EXPECT_EQ(box(20)->text(), "");  // none kept yet
    chooseType(1, 0);
    enter(1, QStringLiteral("dep1"));
    enter(20, QStringLiteral("3"));
    enter(5, QStringLiteral("-500"));
    save();
    ASSERT_EQ(ledger(QStringLiteral("Bank3.b3")).size(), 1u);
    EXPECT_EQ(GetSetting(LastBankAccountKey), "3");

    w.reset();  // a new session's window
    app.tran = TranBuffer{};
    open();
    EXPECT_EQ(box(20)->text(), "3");
    chooseType(1, 0);
    enter(1, QStringLiteral("dep1"));
    enter(5, QStringLiteral("-200"));
    save();
    EXPECT_EQ(ledger(QStringLiteral("Bank3.b3")).size(), 2u);  // posted without a question
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.messages().join('|').toStdString();

    // A kept account that is no longer one of the accounts is not offered.
    w.reset();
    app.settings.Banks = 2;
    open();
    EXPECT_EQ(box(20)->text(), "");
}

TEST_F(PFDataWindow, DateAndNumberChecksOnEnter)
{
    open();
    type(2, QStringLiteral("02-10-1993"));
    QTest::keyClick(box(2), Qt::Key_Return);
    settle();
    EXPECT_EQ(box(2)->text(), "2/10/93");
    EXPECT_NE(QApplication::focusWidget(), box(2));

    type(2, QStringLiteral("1.2.03"));
    QTest::keyClick(box(2), Qt::Key_Return);
    settle();
    ASSERT_NE(prompter.lastMessage(), nullptr);
    EXPECT_EQ(prompter.lastMessage()->text, QStringLiteral(" Use  /   or  -  to separate day/month/year") + QChar(10)
                                                + QStringLiteral(" eg.  2/10/93"));
    EXPECT_EQ(prompter.lastMessage()->title, "Incorrect Date Format ");
    EXPECT_EQ(QApplication::focusWidget(), box(2));

    type(4, QStringLiteral("12x"));
    QTest::keyClick(box(4), Qt::Key_Return);
    settle();
    EXPECT_EQ(prompter.lastMessage()->text, " Data must be numeric ");
    EXPECT_EQ(prompter.lastMessage()->title, " Data Input ");
    EXPECT_EQ(QApplication::focusWidget(), box(4));

    // a number beyond the money range is refused where it is typed
    prompter.clear();
    enter(4, QStringLiteral("1e20"));
    EXPECT_EQ(prompter.messages(), QStringList{"The number is too large"});
    EXPECT_TRUE(app.tran.TrUnits.isZero());
    settle();
    EXPECT_EQ(QApplication::focusWidget(), box(4));
}

// A date typed into the units box and left with Tab read as 1 unit, and the buy was saved
// at 1 unit and 0.00.
TEST_F(PFDataWindow, SaveChecksEveryBoxAsIfItHadBeenLeft)
{
    open();
    typeBuy();
    enter(4, QStringLiteral("15/3/24"));
    prompter.clear();
    save();
    EXPECT_EQ(prompter.messages(), QStringList{" Data must be numeric "});
    EXPECT_EQ(prompter.lastMessage()->title, " Data Input ");
    EXPECT_FALSE(has(QStringLiteral("DORI3.EQY")));
    settle();
    EXPECT_EQ(QApplication::focusWidget(), box(4));

    // a price that is no number, further down the tab order
    enter(4, QStringLiteral("1000"));
    enter(5, QStringLiteral("1.2x"));
    prompter.clear();
    save();
    EXPECT_EQ(prompter.messages(), QStringList{" Data must be numeric "});
    EXPECT_FALSE(has(QStringLiteral("DORI3.EQY")));
    settle();
    EXPECT_EQ(QApplication::focusWidget(), box(5));

    // units kept below zero are asked about again: No keeps the entry in the window
    enter(5, QStringLiteral("1.25"));
    prompter.answers = {MsgAnswer::No};
    enter(4, QStringLiteral("-1000"));
    prompter.clear();
    prompter.answers = {MsgAnswer::No};
    save();
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.lastMessage()->title, "Units");
    EXPECT_FALSE(has(QStringLiteral("DORI3.EQY")));
    // Yes turns them and saves
    prompter.answers = {MsgAnswer::Yes};
    save();
    const auto recs = equities();
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].Units, M("1000"));
    EXPECT_EQ(recs[0].TotalCost, M("1288"));  // 1000 x 1.25 + 30 + 5 + 3
}

TEST_F(PFDataWindow, SignQuestionAndLoanPayout)
{
    open();
    prompter.answers = {MsgAnswer::Yes};
    enter(4, QStringLiteral("-100"));
    EXPECT_EQ(prompter.lastMessage()->title, "Units");
    EXPECT_EQ(box(4)->text(), " 100");
    EXPECT_EQ(app.tran.TrUnits, M("100"));
    settle();
    EXPECT_EQ(QApplication::focusWidget(), box(5));

    chooseType(2, 1);  // Property disposal
    enter(5, QStringLiteral("5000"));
    EXPECT_EQ(box(5)->text(), "-5000");
    EXPECT_EQ(app.tran.PrLoan, M("-5000"));
    box(5)->setFocus();
    settle();
    QTest::keyClick(box(5), Qt::Key_Tab);  // left again without typing: still money out
    settle();
    EXPECT_EQ(app.tran.PrLoan, M("-5000"));
}

TEST_F(PFDataWindow, LayoutsBySection)
{
    open();
    enter(1, QStringLiteral("abc"));
    chooseType(0, 3);  // Dividend: same section, no reset
    EXPECT_EQ(box(1)->text(), "ABC");
    chooseType(2, 2);  // Property expenses: reset, category list of 33
    EXPECT_TRUE(box(1)->text().isEmpty());
    EXPECT_EQ(w->Combo1->count(), 33);
    EXPECT_EQ(w->Combo1->currentText(), " ");
    EXPECT_EQ(w->Combo1->itemText(18), "General Repairs");
    EXPECT_FALSE(box(3)->isVisible());
    chooseType(1, 1);
    EXPECT_EQ(w->Combo1->count(), 3);
    EXPECT_TRUE(box(21)->isVisible());  // "Interest / Expenses" shows GST
    chooseType(1, 0);
    EXPECT_FALSE(box(21)->isVisible());
    chooseType(2, 3);  // Rent
    for (int n : {1, 2, 3, 4, 21, 20})
        EXPECT_TRUE(box(n)->isVisible()) << n;
    for (int n : {5, 6, 7, 8, 9, 15, 16, 22, 23})
        EXPECT_FALSE(box(n)->isVisible()) << n;
    EXPECT_EQ(w->Label(9)->text(), "Rent Received");
}

// The deposit interest form's List box ignored typing and Enter. Typed key by key: a category
// is found as it is typed, other words stand as typed (the details), Enter goes on.
TEST_F(PFDataWindow, TheCategoryListTakesTypingAndEnterAsItsNeighboursDo)
{
    app.settings.BankON = false;
    open();
    chooseType(1, 1);  // Interest / Expenses
    enter(1, QStringLiteral("dep1"));
    ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("15/3/24\n")));
    ASSERT_TRUE(w->Combo1->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == w->Combo1);
    ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("b\n")));  // found as it is typed
    EXPECT_EQ(w->Combo1->currentText(), "Bank Charges");
    EXPECT_EQ(QApplication::focusWidget(), box(4));  // Interest Received

    w->Combo1->lineEdit()->setFocus();
    w->Combo1->lineEdit()->selectAll();
    ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("June quarter interest on the term deposit\n")));
    EXPECT_EQ(w->Combo1->currentText(), "June quarter interest on the t");  // 30 kept
    EXPECT_EQ(w->Combo1->count(), 3);  // the list itself is as it was
    ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("12.50\n")));
    save();
    ASSERT_EQ(deposits().size(), 1u);
    EXPECT_EQ(deposits()[0].Details.trimmed(), "June quarter interest on the t");
    EXPECT_EQ(deposits()[0].IntReceived, M("12.50"));
}

TEST_F(PFDataWindow, InstalmentTakesOverItsInitialPurchase)
{
    EqyRecord first = initial(QStringLiteral("XYZ"), QStringLiteral("20230701"), 1500);
    first.Broker = QStringLiteral("2");
    first.SrnNo = QStringLiteral("X00123456");
    first.BankAcct = QStringLiteral("3");
    vemo::testing::writeRecords(path(QStringLiteral("DORI3.EQY")), std::vector<EqyRecord>{first});
    open();
    int number = 1;  // "2nd Instalment"
    w->execDialog = [&number](QDialog& d) {
        if (auto* t = qobject_cast<InstType*>(&d)) {
            t->Option1_Click(number);
            if (number == 4) {
                t->Text1->setText(QStringLiteral("4"));
                t->Command1_Click();
                t->Command2_Click();
            } else {
                t->Command1_Click();
            }
        }
        return d.result();
    };
    chooseType(0, 1);
    EXPECT_EQ(app.tran.TrType, "2");
    EXPECT_EQ(w->Label(9)->text(), "Units Held");
    EXPECT_EQ(app.hand.HelpID, "312");
    enter(1, QStringLiteral("xyz"));
    box(4)->setFocus();
    settle();
    EXPECT_EQ(box(16)->text(), "2");
    EXPECT_EQ(box(15)->text(), "X00123456");
    EXPECT_EQ(box(20)->text(), "3");
    EXPECT_EQ(box(4)->text(), "1500");
    EXPECT_EQ(box(3)->text(), "2nd instalment");
    EXPECT_EQ(app.tran.TrInstDate, "20230701");
    EXPECT_EQ(app.tran.TrSeq, 1);
    EXPECT_TRUE(w->instPicked());
    EXPECT_EQ(QApplication::focusWidget(), box(16));

    // saved: the instalment record points at its purchase and the tabs go back to "Buy"
    enter(2, QStringLiteral("1/10/23"));
    enter(5, QStringLiteral("0.5"));
    enter(21, QStringLiteral("0"));
    save();
    ASSERT_EQ(equities().size(), 2u);
    EXPECT_EQ(equities()[1].BuyDate, "20230701");
    EXPECT_EQ(equities()[1].TranType, "2");
    EXPECT_EQ(w->entryTypeIndex(), 0);
    EXPECT_EQ(app.tran.TrType, "B");

    // a second "2" finds none held without its 2nd instalment
    chooseType(0, 1);
    enter(1, QStringLiteral("xyz"));
    box(4)->setFocus();
    settle();
    EXPECT_EQ(prompter.lastMessage()->title, "No Initial Instalment");

    // "Other" with 4 is refused; cancelled, the layout and type stay
    prompter.clear();
    number = 4;
    chooseType(0, 1);
    EXPECT_EQ(prompter.lastMessage()->text, "Invalid Instalment Number - valid instalments 5 to 9");
    EXPECT_EQ(prompter.lastMessage()->title, "Instalment Number");
    EXPECT_EQ(app.tran.TrType, "2");
}

TEST_F(PFDataWindow, InstalmentListPicksOneOfSeveral)
{
    vemo::testing::writeRecords(path(QStringLiteral("DORI3.EQY")),
                                std::vector<EqyRecord>{initial(QStringLiteral("XYZ"), QStringLiteral("20230701"), 1500, 1),
                                                       initial(QStringLiteral("XYZ"), QStringLiteral("20230701"), 200, 2)});
    open();
    w->execDialog = [](QDialog& d) {
        if (auto* t = qobject_cast<InstType*>(&d)) {
            t->Option1_Click(2);
            t->Command1_Click();
        } else if (auto* l = qobject_cast<InstList*>(&d)) {
            EXPECT_EQ(l->windowTitle(), "Current Instalments for XYZ");
            EXPECT_EQ(l->List1->count(), 3);
            EXPECT_EQ(l->List1->currentRow(), 1);
            l->List1->setCurrentRow(2);
            l->Command1_Click();
        }
        return d.result();
    };
    chooseType(0, 1);
    enter(1, QStringLiteral("xyz"));
    box(4)->setFocus();
    settle();
    EXPECT_EQ(box(4)->text(), "200");
    EXPECT_EQ(app.tran.TrSeq, 2);
    EXPECT_EQ(box(3)->text(), "3rd instalment");
}

TEST_F(PFDataWindow, HolderNumberOfferedForTheList)
{
    open();
    enter(1, QStringLiteral("abc"));
    prompter.answers = {MsgAnswer::Yes};
    enter(15, QStringLiteral("I00123456"));
    ASSERT_NE(prompter.lastMessage(), nullptr);
    EXPECT_TRUE(prompter.lastMessage()->text.contains(QStringLiteral("NOTE: ONLY ADD S.R.N's TO THIS LIST")));
    EXPECT_EQ(sizeOf(QStringLiteral("DORI3.SRN")), 48);

    // looked up with the code next time; a number the list gave is not questioned
    prompter.clear();
    w->Command3_Click();
    enter(1, QStringLiteral("abc"));
    EXPECT_EQ(box(15)->text(), "I00123456");
    box(15)->setFocus();
    settle();
    QTest::keyClick(box(15), Qt::Key_Tab);
    settle();
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(PFDataWindow, PickListsHandBackToTheWindow)
{
    open();
    enter(1, QStringLiteral("xyz"));
    w->Picture1_Click();
    EXPECT_TRUE(shell.opened.contains(Win::ASXList));
    EXPECT_EQ(app.hand.CodeListRow, 2);
    EXPECT_EQ(app.report.RepKey, "ASXList");
    EXPECT_EQ(app.hand.PickTarget.get(), static_cast<CodePickReceiver*>(w.get()));
    EXPECT_FALSE(w->pickListOffersTools());

    box(2)->clear();
    CodePick p{CodeListKind::Asx, QStringLiteral("ABC"), QStringLiteral("ABC MINING"), QStringLiteral("060")};
    EXPECT_EQ(w->receiveCodePick(p), AfterPick::HideList);
    EXPECT_EQ(box(1)->text(), "ABC");
    EXPECT_EQ(w->Label(3)->text(), "060");
    EXPECT_EQ(box(2)->text(), "15/3/24");
    EXPECT_EQ(app.tran.TrClassNo, "060");

    w->Picture3_Click();
    EXPECT_TRUE(shell.opened.contains(Win::BankList));
    EXPECT_EQ(app.hand.BankTarget.get(), static_cast<BankPickReceiver*>(w.get()));
    w->receiveBankAccount(4);
    EXPECT_EQ(box(20)->text(), "4");
    EXPECT_EQ(app.tran.TrBankAc, "4");
}

// The list buttons beside the boxes take no focus, so only the mouse could open their lists.
TEST_F(PFDataWindow, TheListButtonsTookOnlyTheMouse)
{
    using vemo::test::pressAtFocus;
    open();
    ASSERT_EQ(QApplication::focusWidget(), box(1));
    QTest::keyClicks(box(1), "xyz");
    pressAtFocus(Qt::Key_F4);
    EXPECT_TRUE(shell.opened.contains(Win::ASXList));
    EXPECT_EQ(app.hand.CodeListRow, 2);
    EXPECT_EQ(app.hand.PickTarget.get(), static_cast<CodePickReceiver*>(w.get()));

    box(20)->setFocus(Qt::TabFocusReason);
    settle();
    pressAtFocus(Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(shell.opened.contains(Win::BankList));
    EXPECT_EQ(app.hand.BankTarget.get(), static_cast<BankPickReceiver*>(w.get()));

    // A list that is not there (its button disabled) is not opened by the keys either.
    const auto opened = shell.opened.size();
    box(16)->setFocus(Qt::TabFocusReason);
    settle();
    pressAtFocus(Qt::Key_F4);
    EXPECT_EQ(shell.opened.size(), opened);
}

TEST_F(PFDataWindow, NewCodeOfferedForACodeNotListed)
{
    open();
    bool offered = false;
    prompter.answers = {MsgAnswer::No};  // not saved on the way out either
    w->execDialog = [&offered](QDialog& d) {
        offered = d.objectName() == Win::NewASX;
        d.reject();
        return d.result();
    };
    enter(1, QStringLiteral("qqq"));
    EXPECT_TRUE(offered);
    EXPECT_TRUE(box(1)->text().isEmpty());  // cancelled: the code box is emptied
    EXPECT_TRUE(app.tran.TrCode.isEmpty());
    EXPECT_TRUE(app.tran.TrClassNo.isEmpty());
}

TEST_F(PFDataWindow, SaleOfMoreThanIsHeldIsRefusedBeforeTheMarkOffOpens)
{
    // Holding 500 in total, selling 600.
    vemo::testing::writeRecords(path(QStringLiteral("DORI3.EQY")),
                                std::vector<EqyRecord>{buy(QStringLiteral("ABC"), QStringLiteral("20240101"), 200),
                                                       buy(QStringLiteral("ABC"), QStringLiteral("20240201"), 300)});
    const QByteArray before = [&] {
        QFile f(path(QStringLiteral("DORI3.EQY")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    bool shown = false;
    open();
    w->execDialog = [&](QDialog& d) {
        shown = true;
        return d.result();
    };
    chooseType(0, 2);
    enter(1, QStringLiteral("abc"));
    enter(2, QStringLiteral("1/7/24"));
    enter(4, QStringLiteral("600"));
    EXPECT_EQ(w->Label(5)->text(), " 500 units available to sell");
    save();
    EXPECT_FALSE(shown);
    ASSERT_NE(prompter.lastMessage(), nullptr);
    EXPECT_EQ(prompter.lastMessage()->text,
              "You are selling more units than you have.\r\nThere are only  500 units available");
    EXPECT_EQ(prompter.lastMessage()->title, "Sell Transaction");
    EXPECT_FALSE(app.tran.KeepEntry);
    QFile f(path(QStringLiteral("DORI3.EQY")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), box(4));
}

TEST_F(PFDataWindow, UnitsAvailableToSellLeaveTheSaleBoxesInPlace)
{
    vemo::testing::writeRecords(path(QStringLiteral("DORI3.EQY")),
                                std::vector<EqyRecord>{buy(QStringLiteral("ABC"), QStringLiteral("20240101"), 1500)});
    // In the main window's child area, which the window cannot outgrow.
    QMdiArea area;
    area.resize(600, 420);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    w = std::make_unique<PFData>(app);
    QMdiSubWindow* sub = area.addSubWindow(w.get());
    sub->resize(area.size());
    sub->show();
    area.setActiveSubWindow(sub);
    settle();
    chooseType(0, 2);
    enter(1, QStringLiteral("abc"));
    enter(2, QStringLiteral("1/7/24"));
    enter(3, QStringLiteral("Part sale"));
    const int unitsLeft = w->Label(9)->geometry().left();
    enter(4, QStringLiteral("600"));
    ASSERT_TRUE(w->Label(5)->isVisible());
    EXPECT_EQ(w->Label(5)->text(), " 1500 units available to sell");
    // The middle column keeps its place: the details box does not run under its captions,
    // and each caption shows whole.
    EXPECT_EQ(w->Label(9)->geometry().left(), unitsLeft);
    const int detailsRight = box(3)->mapTo(w.get(), QPoint(box(3)->width(), 0)).x();
    for (int n : {9, 10, 44, 45, 43, 11, 12, 13}) {
        QLabel* caption = w->Label(n);
        EXPECT_LT(detailsRight, caption->mapTo(w.get(), QPoint(0, 0)).x()) << caption->text().toStdString();
        EXPECT_GE(caption->width(), caption->sizeHint().width()) << caption->text().toStdString();
    }
    // The label itself shows whole, inside the window.
    QLabel* held = w->Label(5);
    const QRect shown(held->mapTo(w.get(), QPoint(0, 0)), held->size());
    EXPECT_TRUE(w->rect().contains(shown));
    EXPECT_GE(held->height(), held->heightForWidth(held->width()));
    w.release();  // the area owns it now
}

TEST_F(PFDataWindow, SaleIsWrittenByTheMarkOffWindow)
{
    // The issue's parcel: 1000 at 1.25, charges 35, GST 3, total 1288.
    EqyRecord parcel = buy(QStringLiteral("ABC"), QStringLiteral("20240315"), 1000);
    parcel.SeqNo = 1;
    parcel.UnitPrice = 1.25f;
    parcel.Charges = M("35");
    parcel.GSTPaid = M("3");
    parcel.TotalCost = M("1288");
    parcel.AvePrice = 1.288f;
    vemo::testing::writeRecords(path(QStringLiteral("DORI3.EQY")), std::vector<EqyRecord>{parcel});
    open();
    bool sawBuyList = false;
    w->execDialog = [&](QDialog& d) {
        auto* bl = qobject_cast<BuyList*>(&d);
        sawBuyList = bl != nullptr;
        if (!bl)
            return d.result();
        EXPECT_TRUE(app.tran.KeepEntry);
        EXPECT_TRUE(bl->Command1->isEnabled());  // all held is sold: marked at once
        bl->Command1->click();
        return d.result();
    };
    chooseType(0, 2);
    // Sold 1/7/24: 1000 at 2.00, brokerage 30, GST 3, to bank account 2.
    const std::pair<int, const char*> typed[] = {{1, "abc"}, {2, "1/7/24"}, {20, "2"}, {4, "1000"},
                                                 {5, "2.00"}, {22, "30"}, {21, "3"}};
    for (const auto& [n, text] : typed)
        enter(n, QString::fromLatin1(text));
    EXPECT_EQ(box(7)->text(), "1967.00");
    save();
    EXPECT_TRUE(sawBuyList);
    EXPECT_TRUE(shell.adopted.contains(Win::BuyList));
    const auto recs = equities();
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0].Holding, Money{});
    EXPECT_EQ(recs[1].TranType, "S");
    EXPECT_EQ(recs[1].TotalCost, M("1967"));
    EXPECT_EQ(recs[1].Gain, M("679"));
    const auto l = ledger(QStringLiteral("Bank3.b2"));
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].Particulars.trimmed(), "Sold   1000   ABC");
    EXPECT_EQ(l[0].Credit, M("1967"));
    EXPECT_EQ(shell.savedCount, 1);
    EXPECT_FALSE(app.tran.KeepEntry);
    EXPECT_TRUE(box(4)->text().isEmpty());  // the entry is cleared for the next
    settle();
    EXPECT_EQ(QApplication::focusWidget(), box(1));
}

// The mark-off as the user meets it: SAVE opens it over the entry window, and the keys are
// typed where the keyboard is from the moment it shows, nobody putting the focus anywhere.
// 100 from the first parcel and 3 from the second are what is saved, not oldest first.
TEST_F(PFDataWindow, SaleMarkedByKeysTypedAsTheMarkOffOpensSavesThoseMarks)
{
    // 150 bought for 150.00 on 10/1/23, then 200 for 300.00 on 10/2/23.
    std::vector<EqyRecord> parcels;
    for (const auto& [date, units, cost] : {std::tuple{"20230110", 150, "150"}, std::tuple{"20230210", 200, "300"}}) {
        EqyRecord r = buy(QStringLiteral("ABC"), QString::fromLatin1(date), units);
        r.SeqNo = 1;
        r.TotalCost = M(cost);
        r.AvePrice = float(M(cost).toDouble() / units);
        parcels.push_back(r);
    }
    vemo::testing::writeRecords(path(QStringLiteral("DORI3.EQY")), parcels);
    open();
    bool typed = false;
    w->execDialog = [&](QDialog& d) {
        if (!qobject_cast<BuyList*>(&d))
            return d.exec();
        QTimer::singleShot(0, &d, [&] {
            // Typed once it is on the screen, as a user can.
            typed = QTest::qWaitForWindowActive(&d);
            settle();
            typed = typed && vemo::test::typeAtFocus(QStringLiteral("100\n3\n\n"));
            if (d.isVisible())
                d.reject();  // the keys did not save it: the test goes on to fail, not hang
        });
        return d.exec();
    };
    chooseType(0, 2);
    // Sold 1/7/24: 103 at 2.00, no charges, to bank account 2.
    const std::pair<int, const char*> entry[] = {{1, "abc"}, {2, "1/7/24"}, {20, "2"}, {4, "103"}, {5, "2.00"}};
    for (const auto& [n, text] : entry)
        enter(n, QString::fromLatin1(text));
    save();
    EXPECT_TRUE(typed);
    const auto recs = equities();
    ASSERT_EQ(recs.size(), 4u);
    EXPECT_EQ(recs[0].Holding, M("50"));
    EXPECT_EQ(recs[2].Holding, M("197"));
    // From the first parcel: 100 x 2.00 = 200.00 less 100/150 of 150.00 = 100.00, a gain of 100.00.
    EXPECT_EQ(recs[1].Units, M("100"));
    EXPECT_EQ(recs[1].BuyCost, M("100"));
    EXPECT_EQ(recs[1].Gain, M("100"));
    // From the second: 3 x 2.00 = 6.00 less 3/200 of 300.00 = 4.50, a gain of 1.50.
    EXPECT_EQ(recs[3].Units, M("3"));
    EXPECT_EQ(recs[3].BuyCost, M("4.5"));
    EXPECT_EQ(recs[3].Gain, M("1.5"));
    // 101.50 in all; oldest first would have made it 103 x (2.00 - 1.00) = 103.00.
    EXPECT_EQ(recs[1].Gain + recs[3].Gain, M("101.5"));
}

TEST_F(PFDataWindow, CloseEndsTheEntry)
{
    open();
    w->Picture1_Click();  // the code list open as the window's pick-list
    ASSERT_TRUE(shell.loaded.contains(Win::ASXList));
    w->Command2_Click();
    settle();
    EXPECT_FALSE(app.hand.EntryOpen);
    EXPECT_FALSE(app.hand.FromEntry);
    EXPECT_TRUE(shell.unloaded.contains(Win::ASXList));
    EXPECT_FALSE(w->isVisible());
}

// A purchase of 333 units fully typed, then CLOSE or Escape: gone without a word. Every way of
// closing asks first, the answer that keeps the entry the default; an empty or saved window
// closes at once.
TEST_F(PFDataWindow, AnEntryTypedWasThrownAwayByAnyCloseWithoutAQuestion)
{
    enum class Close { Escape, CloseButton, CloseBox };
    for (const Close how : {Close::Escape, Close::CloseButton, Close::CloseBox}) {
        SCOPED_TRACE(int(how));
        prompter.clear();
        w.reset();  // the window before goes first: its end clears EntryOpen
        open();
        auto close = [&] {
            switch (how) {
            case Close::Escape: ASSERT_TRUE(vemo::test::pressAtFocus(Qt::Key_Escape)); break;
            case Close::CloseButton: QTest::mouseClick(w->Command2, Qt::LeftButton); break;
            case Close::CloseBox: w->close(); break;
            }
            settle();
        };
        // Typed key by key where the keyboard is: code, date, details, S.R.N, broker, bank,
        // units, price.
        ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("abc\t15/3/24\t\t\t\t\t333\t1.25\t")));
        ASSERT_EQ(box(4)->text(), "333");
        prompter.answers = {MsgAnswer::No};  // what Enter, Escape and the close button answer
        close();
        ASSERT_NE(prompter.lastMessage(), nullptr);
        EXPECT_EQ(prompter.lastMessage()->text, "The entry typed has not been saved.\r\nClose the window and lose it?");
        EXPECT_EQ(prompter.lastMessage()->title, "Data Entry");
        EXPECT_EQ(prompter.lastMessage()->buttons, MsgButtons::YesNoDefaultNo);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(box(4)->text(), "333");
        EXPECT_TRUE(app.hand.EntryOpen);

        prompter.clear();
        prompter.answers = {MsgAnswer::Yes};
        close();
        EXPECT_EQ(prompter.messages().size(), 1);
        EXPECT_FALSE(w->isVisible());
        EXPECT_TRUE(equities().empty());
    }

    // Empty, or saved (the code and date stay for the next entry): no question.
    prompter.clear();
    open();
    w->close();
    EXPECT_FALSE(w->isVisible());
    open();
    typeBuy();
    save();
    ASSERT_EQ(equities().size(), 1u);
    prompter.clear();
    ASSERT_EQ(box(1)->text(), "ABC");
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(prompter.messages().isEmpty());
}

// The type tabs could not be passed by the keyboard: Ctrl+Tab did nothing, and Right on the
// strip landed on the instalment and opened its dialog at once. Every type is reached by the
// keys of a tabbed window, passing the instalment without its dialog.
TEST_F(PFDataWindow, EveryTypeIsReachedByTheKeysOfATabbedWindow)
{
    const QStringList forward{"Instalmemt", "Sell", "Dividend", "Dividend Reinvestment", "Deposit / Withdrawal",
                              "Interest / Expenses", "Purchase", "Disposal", "Expenses", "Rent", "Buy"};
    // The type code shown once each tab is reached (the instalment waits: still the one before).
    const QStringList codes{"B", "S", "D", "D", "C", "I", "A", "X", "E", "R", "B"};
    QStringList backward = forward;
    std::reverse(backward.begin(), backward.end());
    backward.removeFirst();
    backward << "Buy";
    QStringList backCodes{"R", "E", "X", "A", "I", "C", "D", "D", "S", "S", "B"};
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const QStringList& tabs;
        const QStringList& types;
    } cases[] = {
        {Qt::Key_Tab, Qt::ControlModifier, forward, codes},
        {Qt::Key_PageDown, Qt::ControlModifier, forward, codes},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, backward, backCodes},
        {Qt::Key_PageUp, Qt::ControlModifier, backward, backCodes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.mods).toString().toStdString());
        open();
        int dialogs = 0;
        w->execDialog = [&dialogs](QDialog& d) { return ++dialogs, d.result(); };
        for (qsizetype i = 0; i < c.tabs.size(); ++i) {
            ASSERT_TRUE(vemo::test::pressAtFocus(c.key, c.mods));
            const int s = w->TabStrip1->currentIndex();
            QTabBar* strip = w->TabStrip2[size_t(s)];
            EXPECT_EQ(strip->tabText(strip->currentIndex()), c.tabs[i]);
            EXPECT_EQ(w->Label(30)->text(), c.types[i]) << c.tabs[i].toStdString();
            // The keyboard in the type's first box, or waiting on the instalment's tab.
            QWidget* at = c.tabs[i] == "Instalmemt" ? static_cast<QWidget*>(strip) : box(1);
            EXPECT_EQ(QApplication::focusWidget(), at) << c.tabs[i].toStdString();
        }
        EXPECT_EQ(dialogs, 0);
    }
}

// After a click on a tab, Shift+Tab left the keyboard on the strip, and a dividend typed next
// went nowhere. On a strip the arrows choose (the instalment waits for Enter), and what is
// typed goes on into the code box.
TEST_F(PFDataWindow, AnEntryTypedOnTheTypeStripWentNowhere)
{
    EqyRecord first = initial(QStringLiteral("XYZ"), QStringLiteral("20230701"), 1500);
    vemo::testing::writeRecords(path(QStringLiteral("DORI3.EQY")), std::vector<EqyRecord>{first});
    app.settings.BankON = false;
    open();
    int dialogs = 0;
    w->execDialog = [&dialogs](QDialog& d) {
        ++dialogs;
        if (auto* t = qobject_cast<InstType*>(&d)) {
            t->Option1_Click(1);  // 2nd Instalment
            t->Command1_Click();
        }
        return d.result();
    };
    QTabBar* types = w->TabStrip2[0];
    ASSERT_TRUE(vemo::test::pressAtFocus(Qt::Key_Backtab, Qt::ShiftModifier));
    ASSERT_EQ(QApplication::focusWidget(), types);
    ASSERT_TRUE(vemo::test::pressAtFocus(Qt::Key_Right));  // on the instalment: it waits
    EXPECT_EQ(types->currentIndex(), 1);
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(w->Label(16)->text(), "Instalment: press Enter to give its number");
    ASSERT_TRUE(vemo::test::pressAtFocus(Qt::Key_Right));  // and is passed
    EXPECT_EQ(w->Label(30)->text(), "S");
    EXPECT_EQ(w->Label(16)->text(), "Transaction Details");
    ASSERT_TRUE(vemo::test::pressAtFocus(Qt::Key_Right));
    EXPECT_EQ(w->Label(30)->text(), "D");
    EXPECT_EQ(QApplication::focusWidget(), types);  // the arrows go on from the strip
    EXPECT_EQ(dialogs, 0);

    // A dividend typed on the strip, key by key: 100 fully franked, 50 unfranked.
    ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("abc\t15/3/24\t\t100\t50\t")));
    EXPECT_EQ(box(1)->text(), "ABC");
    EXPECT_EQ(w->Label(32)->text(), "150.00");
    save();
    ASSERT_EQ(dividends().size(), 1u);
    EXPECT_EQ(dividends()[0].Code.trimmed(), "ABC");
    EXPECT_EQ(dividends()[0].Franked, M("100"));  // the whole dividend typed on the strip: 100 + 50
    EXPECT_EQ(dividends()[0].Unfranked, M("50"));

    // Back on the strip, Left twice to the instalment; Enter chooses it and asks its number.
    box(1)->setFocus();
    settle();
    ASSERT_TRUE(vemo::test::pressAtFocus(Qt::Key_Backtab, Qt::ShiftModifier));
    ASSERT_TRUE(vemo::test::pressAtFocus(Qt::Key_Left));
    ASSERT_TRUE(vemo::test::pressAtFocus(Qt::Key_Left));
    EXPECT_EQ(dialogs, 0);
    ASSERT_TRUE(vemo::test::pressAtFocus(Qt::Key_Return));
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(w->Label(30)->text(), "2");
    EXPECT_EQ(QApplication::focusWidget(), box(1));
    // Passed by Ctrl+Tab from Buy and left with Tab into the form: its number is asked then.
    w->chooseType(0);
    settle();
    ASSERT_TRUE(vemo::test::pressAtFocus(Qt::Key_Tab, Qt::ControlModifier));
    EXPECT_TRUE(w->instalmentWaiting());
    EXPECT_EQ(dialogs, 1);
    ASSERT_TRUE(vemo::test::pressAtFocus(Qt::Key_Tab));
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(w->Label(30)->text(), "2");
}

// "Reset Form" pressed from the keyboard left the keyboard on its button, and the entry typed
// next went nowhere without a sign. The keyboard goes to the code box; a character typed on a
// button (or anywhere no control takes it) is at least heard.
TEST_F(PFDataWindow, TypingAfterResetFormWentNowhereWithoutASign)
{
    open();
    ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("abc\t")));
    w->Command3->setFocus(Qt::TabFocusReason);
    settle();
    ASSERT_TRUE(vemo::test::pressAtFocus(Qt::Key_Space));  // Reset Form
    EXPECT_TRUE(box(1)->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), box(1));
    ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("xyz")));
    EXPECT_EQ(box(1)->text(), "xyz");

    prompter.clear();
    w->Command1->setFocus(Qt::TabFocusReason);
    settle();
    ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("q")));
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].kind, PromptRecord::Beep);
    EXPECT_EQ(box(1)->text(), "XYZ");  // nothing typed anywhere else (the code shown as checked)
}

// A withdrawal that names what it takes back the earlier way, answered Cancel, wrote nothing and
// left the keyboard on CLOSE: SAVE is disabled while it runs. The typed entry stays, the
// keyboard is back on SAVE, and OK there saves it.
TEST_F(PFDataWindow, AWithdrawalCancelledAtItsQuestionLeftTheKeyboardOnClose)
{
    // 1,000 placed in DEP1 by an earlier version from account 1: 5,000 + 1,000 in the bank.
    vemo::testing::writeBytes(path(QStringLiteral("DORI3.DEP")), vemo::testing::earlierDep("DEP1", "20240101", "C", "", "1000"));
    vemo::testing::writeBytes(path(QStringLiteral("Bank3.b1")),
                              vemo::testing::earlierLine("20240101", "Pay", "0", "5000")
                                  + vemo::testing::earlierLine("20240101", "DEP1 Deposit  ", "0", "1000"));
    const QByteArray before = dir.read(QStringLiteral("DORI3.DEP")) + dir.read(QStringLiteral("Bank3.b1"));
    open();
    chooseType(1, 0);
    enter(1, QStringLiteral("dep1"));
    enter(20, QStringLiteral("1"));
    enter(5, QStringLiteral("-1000"));
    prompter.answers = {MsgAnswer::Cancel};
    w->Command1->setFocus(Qt::TabFocusReason);
    settle();
    QTest::keyClick(w->Command1, Qt::Key_Space);
    settle();
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages()[0].contains("DEP1 placed 1,000.00 on 01/01/2024, bank account 1"))
        << prompter.messages()[0].toStdString();
    EXPECT_EQ(dir.read(QStringLiteral("DORI3.DEP")) + dir.read(QStringLiteral("Bank3.b1")), before);
    EXPECT_EQ(box(5)->text(), "-1000.00");
    EXPECT_EQ(QApplication::focusWidget(), w->Command1);

    prompter.answers = {MsgAnswer::Ok};
    QTest::keyClick(w->Command1, Qt::Key_Space);
    settle();
    EXPECT_EQ(LedgerBalance(ledger(QStringLiteral("Bank3.b1"))), M("5000"));  // 6,000 less the 1,000 back out
    EXPECT_EQ(deposits().size(), 2u);
}

// Ctrl+Shift+Tab from "Buy" to "Rent" (a reflex key), Right on the section strip or a click on
// a section emptied a typed purchase without a word (the section's Reset Form). The change
// asks first: No (what Enter, Escape and the close box answer) keeps the entry, its type and
// the keyboard where it was; Yes empties the form as before.
TEST_F(PFDataWindow, AChangeOfSectionEmptiedATypedEntryWithoutAWord)
{
    using vemo::test::pressAtFocus;
    enum class Way { CtrlShiftTab, RightOnTheStrip, Click };
    const struct {
        Way way;
        const char* type;  // the type code of the section reached
    } ways[] = {{Way::CtrlShiftTab, "R"}, {Way::RightOnTheStrip, "C"}, {Way::Click, "A"}};
    for (const auto& c : ways) {
        SCOPED_TRACE(int(c.way));
        prompter.clear();
        w.reset();
        open();
        // Code, date, details, S.R.N, broker, bank, units, price: the price still being typed.
        ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("abc\t15/3/24\t\t\t\t\t333\t1.25")));
        if (c.way == Way::RightOnTheStrip) {
            w->TabStrip1->setFocus(Qt::BacktabFocusReason);
            settle();
        }
        QWidget* keyboard = QApplication::focusWidget();
        auto change = [&] {
            switch (c.way) {
            case Way::CtrlShiftTab: pressAtFocus(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier); break;
            case Way::RightOnTheStrip: pressAtFocus(Qt::Key_Right); break;
            case Way::Click:
                QTest::mouseClick(w->TabStrip1, Qt::LeftButton, {}, w->TabStrip1->tabRect(2).center());
                settle();
                break;
            }
        };
        prompter.answers = {MsgAnswer::No};
        change();
        ASSERT_EQ(prompter.messages(), QStringList{"The entry typed has not been saved.\r\nChange the section and lose it?"});
        EXPECT_EQ(prompter.lastMessage()->title, "Data Entry");
        EXPECT_EQ(prompter.lastMessage()->buttons, MsgButtons::YesNoDefaultNo);
        EXPECT_EQ(w->TabStrip1->currentIndex(), 0);
        EXPECT_TRUE(w->TabStrip2[0]->isVisible());
        EXPECT_FALSE(w->TabStrip2[1]->isVisible() || w->TabStrip2[2]->isVisible());
        EXPECT_EQ(w->TabStrip2[0]->currentIndex(), 0);
        EXPECT_EQ(w->Label(30)->text(), "B");
        EXPECT_EQ(box(1)->text(), "ABC");
        EXPECT_EQ(box(4)->text(), "333");
        EXPECT_EQ(box(5)->text(), "1.25");
        EXPECT_EQ(QApplication::focusWidget(), keyboard);

        prompter.answers = {MsgAnswer::Yes};
        change();
        EXPECT_EQ(prompter.messages().size(), 2);
        EXPECT_EQ(w->Label(30)->text(), c.type);
        EXPECT_TRUE(box(1)->text().isEmpty());
        EXPECT_TRUE(box(4)->text().isEmpty() && box(5)->text().isEmpty());
        // Empty now: back to the shares without a question.
        w->chooseSection(0);
        settle();
        EXPECT_EQ(prompter.messages().size(), 2);
        EXPECT_EQ(w->Label(30)->text(), "B");
    }
}

// Details typed for a purchase were emptied by the Ctrl+Tab that reached "Sell" (the layout
// writes its own details), and by the Tab that reached the units of an initial instalment
// ("Initial purchase" written over them). The change of type asks first, No keeping the
// details and the type; the instalment's own details go only into a box left empty.
TEST_F(PFDataWindow, DetailsTypedWereThrownAwayByAChangeOfType)
{
    using vemo::test::pressAtFocus;
    open();
    ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("abc\t15/3/24\tFrom the float\t")));
    ASSERT_TRUE(pressAtFocus(Qt::Key_Tab, Qt::ControlModifier));  // the instalment waits: nothing lost yet
    EXPECT_TRUE(prompter.messages().isEmpty());
    QWidget* keyboard = QApplication::focusWidget();
    prompter.answers = {MsgAnswer::No};
    ASSERT_TRUE(pressAtFocus(Qt::Key_Tab, Qt::ControlModifier));  // "Sell"
    ASSERT_EQ(prompter.messages(),
              QStringList{"The entry typed has not been saved.\r\nChange the transaction type and lose its details?"});
    EXPECT_EQ(prompter.lastMessage()->buttons, MsgButtons::YesNoDefaultNo);
    EXPECT_EQ(w->Label(30)->text(), "B");
    EXPECT_EQ(w->TabStrip2[0]->currentIndex(), 0);
    EXPECT_FALSE(w->instalmentWaiting());
    EXPECT_EQ(box(3)->text(), "From the float");
    EXPECT_EQ(QApplication::focusWidget(), keyboard);

    prompter.answers = {MsgAnswer::Yes};
    w->chooseType(2);
    settle();
    EXPECT_EQ(w->Label(30)->text(), "S");
    EXPECT_TRUE(box(3)->text().isEmpty());
    EXPECT_EQ(box(1)->text(), "ABC");  // the boxes of the section stay
    EXPECT_EQ(box(2)->text(), "15/3/24");
    // Nothing typed in the details: the type changes without a question.
    prompter.clear();
    w->chooseType(3);
    settle();
    EXPECT_EQ(w->Label(30)->text(), "D");
    EXPECT_TRUE(prompter.messages().isEmpty());

    // The initial instalment's details on the way to its units: only where none were typed.
    w->execDialog = [](QDialog& d) {
        if (auto* t = qobject_cast<InstType*>(&d)) {
            t->Option1_Click(0);  // Initial Purchase
            t->Command1_Click();
        }
        return d.result();
    };
    for (const QString& typed : {QStringLiteral("Rights issue"), QString()}) {
        SCOPED_TRACE(typed.toStdString());
        w->chooseType(1);
        settle();
        ASSERT_EQ(w->Label(30)->text(), "1");
        ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("abc\t15/3/24\t") + typed + QStringLiteral("\t\t\t\t")));
        ASSERT_EQ(QApplication::focusWidget(), box(4));
        EXPECT_EQ(box(3)->text(), typed.isEmpty() ? QStringLiteral("Initial purchase") : typed);
        w->Command3_Click();
        w->chooseType(0);
        settle();
    }
}

// The units of an initial instalment showed "Initial purchase" in the details, and the record
// was saved with none: the box was filled, the entry was not. A reinvestment's "Div Reinvest",
// the details box never entered, went the same way. What the details box shows is saved.
TEST_F(PFDataWindow, DetailsShownWereNotSaved)
{
    open();
    w->execDialog = [](QDialog& d) {
        if (auto* t = qobject_cast<InstType*>(&d)) {
            t->Option1_Click(0);  // Initial Purchase
            t->Command1_Click();
        }
        return d.result();
    };
    w->chooseType(1);
    settle();
    ASSERT_EQ(w->Label(30)->text(), "1");
    ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("abc\t15/3/24\t\t\t\t\t")));
    ASSERT_EQ(QApplication::focusWidget(), box(4));
    EXPECT_EQ(box(3)->text(), "Initial purchase");
    ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("1000\t1.25\t30\t5\t3\t")));
    save();
    ASSERT_EQ(equities().size(), 1u);
    EXPECT_EQ(equities()[0].TranType, "1");
    EXPECT_EQ(equities()[0].Details.trimmed(), "Initial purchase");

    chooseType(0, 4);  // Dividend Reinvestment
    ASSERT_EQ(box(3)->text(), "Div Reinvest");
    enter(1, QStringLiteral("abc"));
    type(2, QStringLiteral("15/3/24"));  // on to the amounts by the mouse: the details box passed by
    enter(22, QStringLiteral("150"));
    enter(17, QStringLiteral("100"));
    enter(18, QStringLiteral("1.5"));
    save();
    ASSERT_EQ(dividends().size(), 1u) << prompter.messages().join("|").toStdString();
    EXPECT_EQ(dividends()[0].Details.trimmed(), "Div Reinvest");
    ASSERT_EQ(equities().size(), 2u);
    EXPECT_EQ(equities()[1].Details.trimmed(), "Div Reinvest");
}

// Escape in the list of initial purchases (its Cancel) emptied the whole entry typed. It asks
// first; No keeps the entry, Yes empties the form as before.
TEST_F(PFDataWindow, EscapeInTheInitialPurchasesEmptiedTheEntry)
{
    vemo::testing::writeRecords(path(QStringLiteral("DORI3.EQY")),
                                std::vector<EqyRecord>{initial(QStringLiteral("XYZ"), QStringLiteral("20230701"), 1500, 1),
                                                       initial(QStringLiteral("XYZ"), QStringLiteral("20230701"), 200, 2)});
    open();
    int lists = 0;
    w->execDialog = [&lists](QDialog& d) {
        if (auto* t = qobject_cast<InstType*>(&d)) {
            t->Option1_Click(1);  // 2nd Instalment
            t->Command1_Click();
        } else if (auto* l = qobject_cast<InstList*>(&d)) {
            ++lists;
            QTest::keyClick(l, Qt::Key_Escape);
        }
        return d.result();
    };
    w->chooseType(1);
    settle();
    ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("xyz\t1/10/23\tCall paid")));
    prompter.answers = {MsgAnswer::No};
    box(4)->setFocus(Qt::TabFocusReason);
    settle();
    EXPECT_EQ(lists, 1);
    ASSERT_EQ(prompter.messages(), QStringList{"The entry typed has not been saved.\r\nEmpty the form and lose it?"});
    EXPECT_EQ(prompter.lastMessage()->buttons, MsgButtons::YesNoDefaultNo);
    EXPECT_EQ(box(1)->text(), "XYZ");
    EXPECT_EQ(box(2)->text(), "1/10/23");
    EXPECT_EQ(box(3)->text(), "Call paid");
    EXPECT_FALSE(w->instPicked());

    // The units reached again: the list again, and Yes empties the form.
    prompter.answers = {MsgAnswer::Yes};
    box(2)->setFocus(Qt::TabFocusReason);
    settle();
    box(4)->setFocus(Qt::TabFocusReason);
    settle();
    EXPECT_EQ(lists, 2);
    EXPECT_TRUE(box(1)->text().isEmpty());
    EXPECT_TRUE(box(2)->text().isEmpty());
}

// A type changed within its section keeps the boxes typed, but the new type never took them: a
// sale showed the buy's total, a purchase's loan stood as a positive payout. What is shown is
// what the new type holds; what the old one worked out itself goes.
TEST_F(PFDataWindow, BoxesKeptByAChangeOfTypeWereNotTakenForIt)
{
    open();
    typeBuy();
    box(1)->setFocus(Qt::TabFocusReason);  // the keyboard in no amount box: no box is left on the way
    settle();
    ASSERT_EQ(box(7)->text(), "1288.00");
    w->chooseType(2);  // "Sell"
    settle();
    EXPECT_EQ(box(7)->text(), "1212.00");  // 1,250 less 38 of costs
    EXPECT_EQ(app.tran.TrTotal, M("1212"));

    // A dividend's amounts are the reinvested dividend's.
    w->Command3_Click();
    w->chooseType(3);
    settle();
    enter(1, QStringLiteral("abc"));
    enter(22, QStringLiteral("30"));
    enter(5, QStringLiteral("1.25"));
    box(1)->setFocus(Qt::TabFocusReason);
    settle();
    w->chooseType(4);
    settle();
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.messages().join('\n').toStdString();
    EXPECT_EQ(box(22)->text(), "30.00");
    EXPECT_EQ(app.tran.DvFranked, M("30"));
    EXPECT_EQ(app.tran.DvUnfranked, M("1.25"));
    EXPECT_EQ(w->Label(32)->text(), "31.25");

    // A purchase's loan becomes a disposal's payout, money out as the box shows it.
    chooseType(2, 0);
    enter(1, QStringLiteral("house"));
    enter(2, QStringLiteral("1/7/24"));
    enter(4, QStringLiteral("300000"));
    enter(5, QStringLiteral("100000"));
    box(1)->setFocus(Qt::TabFocusReason);
    settle();
    w->chooseType(1);  // "Disposal"
    settle();
    EXPECT_EQ(app.tran.PrSale, M("300000"));
    EXPECT_EQ(app.tran.PrPurchase, Money{});
    EXPECT_EQ(app.tran.PrLoan, M("-100000"));
    EXPECT_EQ(box(5)->text(), "-100000");
}

// A change from a trade to a dividend put the trade's amounts under the dividend's captions
// (brokerage 20 became "Fully Franked 20.00", the unit price "Unfranked"), and a user who
// retyped one box saved the others. Only what both types mean stays (the code, the date, the
// bank account); the rest is emptied, asked first, No keeping the trade as it was.
TEST_F(PFDataWindow, ATradesAmountsStoodUnderADividendsCaptions)
{
    using vemo::test::pressAtFocus;
    open();
    // Code, date, details, S.R.N, broker, bank, units, price, brokerage, stamp duty.
    ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("abc\t15/3/24\t\t\tC\t\t1000\t1.11\t20\t5\t")));
    ASSERT_TRUE(pressAtFocus(Qt::Key_Tab, Qt::ControlModifier));  // the instalment waits
    ASSERT_TRUE(pressAtFocus(Qt::Key_Tab, Qt::ControlModifier));  // "Sell": the same boxes
    ASSERT_EQ(w->Label(30)->text(), "S");
    ASSERT_TRUE(prompter.messages().isEmpty());
    EXPECT_EQ(box(22)->text(), "20.00");
    const QString question = QStringLiteral(
        "The entry typed has not been saved.\r\nChange the transaction type and lose BROKER, Units Sold, Unit Price, "
        "Brokerage, Stamp Duty, Brokerage/S.Duty, Total Proceeds and Ave.Unit Price?");
    prompter.answers = {MsgAnswer::No};
    ASSERT_TRUE(pressAtFocus(Qt::Key_Tab, Qt::ControlModifier));  // "Dividend"
    ASSERT_EQ(prompter.messages(), QStringList{question});
    EXPECT_EQ(prompter.lastMessage()->buttons, MsgButtons::YesNoDefaultNo);
    EXPECT_EQ(w->Label(30)->text(), "S");
    EXPECT_EQ(box(4)->text(), "1000");
    EXPECT_EQ(box(22)->text(), "20.00");

    prompter.answers = {MsgAnswer::Yes};
    ASSERT_TRUE(pressAtFocus(Qt::Key_Tab, Qt::ControlModifier));
    ASSERT_EQ(w->Label(30)->text(), "D");
    EXPECT_EQ(w->Label(44)->text(), "Fully Franked");
    EXPECT_EQ(box(1)->text(), "ABC");
    EXPECT_EQ(box(2)->text(), "15/3/24");
    for (int n : {4, 5, 6, 7, 8, 16, 21, 22, 23})
        EXPECT_TRUE(box(n)->text().isEmpty()) << n;
    EXPECT_EQ(ValMoney(w->Label(32)->text()), Money{});
    EXPECT_EQ(app.tran.DvTotal, Money{});
    // Only the unfranked amount typed: it is the whole dividend.
    ASSERT_EQ(QApplication::focusWidget(), box(1));
    ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("\t\t\t\t\t40\t")));
    EXPECT_EQ(w->Label(32)->text(), "40.00");
    save();
    ASSERT_EQ(dividends().size(), 1u);
    EXPECT_EQ(dividends()[0].Unfranked, M("40"));
    EXPECT_EQ(dividends()[0].Franked, Money{});
    EXPECT_EQ(dividends()[0].ImputedCredit, Money{});
    EXPECT_EQ(dividends()[0].WithTax, Money{});
}

// The other changes of type within a section whose boxes mean different things by position:
// each empties what the new type holds something else in (asked first, naming it), and keeps
// what both hold alike.
TEST_F(PFDataWindow, ABoxOfAnotherMeaningIsEmptiedByAChangeOfType)
{
    const QString lose = QStringLiteral("The entry typed has not been saved.\r\nChange the transaction type and lose ");
    const struct {
        int section, from, to;
        const char* code;
        QList<std::pair<int, const char*>> typed;
        QList<int> kept;
        const char* lost;  // what the question names; nullptr: no question
    } changes[] = {
        {0, 4, 0, "abc", {{15, "X1"}, {17, "10"}, {18, "2"}, {22, "20"}}, {15},
         "Units reinvested, Unit Price, Total reinvested and Fully Franked"},
        {0, 3, 4, "abc", {{22, "20"}, {5, "3"}, {6, "1"}}, {22, 5, 6}, nullptr},
        {0, 0, 2, "abc", {{4, "100"}, {5, "1.25"}, {21, "2"}}, {4, 5, 21, 6, 7, 8}, nullptr},
        {1, 0, 1, "dep1", {{5, "5000"}, {6, "4.5"}, {7, "12"}}, {}, "Deposit/W'drawal, Interest Rate and Period (mths)"},
        {1, 1, 0, "dep1", {{4, "120"}, {5, "10"}, {21, "1"}}, {}, "Interest Received, Costs and GST Paid"},
        {2, 0, 1, "house", {{4, "300000"}, {5, "100000"}, {21, "10"}}, {4, 5, 21}, nullptr},
        {2, 0, 2, "house", {{4, "300000"}, {5, "100000"}, {21, "10"}}, {21}, "Purchase Price and Loan Amount"},
        {2, 1, 3, "house", {{4, "300000"}, {5, "100000"}}, {}, "Sale Price and Loan PayOut"},
        {2, 2, 3, "house", {{5, "80"}, {21, "8"}}, {21}, "Expense Amount"},
        {2, 3, 0, "house", {{4, "400"}, {21, "40"}}, {21}, "Rent Received"},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(::testing::Message() << "section " << c.section << ", tab " << c.from << " to " << c.to);
        w.reset();
        prompter.clear();
        open();
        chooseType(c.section, c.from);
        enter(1, QString::fromLatin1(c.code));
        for (const auto& [n, text] : c.typed)
            enter(n, QString::fromLatin1(text));
        box(1)->setFocus(Qt::TabFocusReason);
        settle();
        w->chooseType(c.to);
        settle();
        EXPECT_EQ(prompter.messages(), c.lost ? QStringList{lose + QString::fromLatin1(c.lost) + '?'} : QStringList{});
        EXPECT_EQ(box(1)->text(), QString::fromLatin1(c.code).toUpper());
        for (int n : {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 22, 23})
            EXPECT_EQ(box(n)->text().isEmpty(), !c.kept.contains(n)) << n << " " << box(n)->text().toStdString();
    }
}

// Enter in the dividend layouts stopped on the "Extended Divs OFF" switch and never reached
// SAVE (more Enters did nothing, without a sign). In every layout, its switch on or off, the
// Enters typed from the code box go through the boxes shown to SAVE, and the next one saves.
TEST_F(PFDataWindow, EveryLayoutsEntersEndBySaving)
{
    vemo::testing::writeRecords(path(QStringLiteral("DORI3.EQY")),
                                std::vector<EqyRecord>{buy(QStringLiteral("ABC"), QStringLiteral("20230101"), 1000)});
    int markOffs = 0;
    auto count = [](auto records) { return std::function<size_t()>([records] { return records().size(); }); };
    const auto shares = count([this] { return equities(); });
    const auto dividendsSaved = count([this] { return dividends(); });
    const auto depositsSaved = count([this] { return deposits(); });
    const auto propertySaved = count([this] { return properties(); });
    const std::function<size_t()> markOffOpened = [&markOffs] { return size_t(markOffs); };
    const QStringList trade{"Text1", "Text2", "Text3", "Text15", "Text16", "Text20", "Text4", "Text5",
                            "Text22", "Text23", "Text21", "Text6", "Text7", "Command1"};
    QStringList sale = trade;
    sale.removeAll("Text15");
    const QStringList dividend{"Text1", "Text2", "Text3", "Text20", "Text22", "Text5", "Text23", "Text6", "Check1",
                               "Command1"};
    const QStringList extended = dividend.mid(0, dividend.size() - 1)
                               + QStringList{"Text9", "Text10", "Text11", "Text12", "Text13", "Text14", "Command1"};
    const QStringList reinvested{"Text1", "Text2", "Text3", "Text15", "Text17", "Text18", "Text19", "Text22",
                                 "Text5", "Text23", "Text6", "Check1", "Command1"};
    const QMap<QString, QString> shareTrade{{"Text1", "abc"}, {"Text2", "15/3/24"}, {"Text4", "100"}, {"Text5", "1.25"}};
    const QMap<QString, QString> shareDividend{{"Text1", "abc"}, {"Text2", "15/3/24"}, {"Text22", "100"},
                                               {"Text17", "10"}, {"Text18", "10"}};
    const struct {
        int section, tab;
        bool extended;
        QStringList stops;
        QMap<QString, QString> typed;
        std::function<size_t()> saved;
    } layouts[] = {
        {0, 0, false, trade, shareTrade, shares},
        {0, 1, false, trade, shareTrade, shares},  // an initial instalment
        {0, 2, false, sale, shareTrade, markOffOpened},
        {0, 3, false, dividend, shareDividend, dividendsSaved},
        {0, 3, true, extended, shareDividend, dividendsSaved},
        {0, 4, false, reinvested, shareDividend, dividendsSaved},
        {0, 4, true, reinvested.mid(0, 11) + extended.mid(8), shareDividend, dividendsSaved},
        {1, 0, false, {"Text1", "Text2", "Text3", "Text20", "Text5", "Text6", "Text7", "Command1"},
         {{"Text1", "dep1"}, {"Text2", "1/7/24"}, {"Text5", "5000"}}, depositsSaved},
        {1, 1, false, {"Text1", "Text2", "Combo1", "Text20", "Text4", "Text5", "Text21", "Command1"},
         {{"Text1", "dep1"}, {"Text2", "1/7/24"}, {"Text4", "120"}}, depositsSaved},
        {2, 0, false, {"Text1", "Text2", "Text3", "Text20", "Text4", "Text5", "Text21", "Command1"},
         {{"Text1", "house"}, {"Text2", "1/7/24"}, {"Text4", "300000"}}, propertySaved},
        {2, 1, false, {"Text1", "Text2", "Text3", "Text20", "Text4", "Text5", "Text21", "Command1"},
         {{"Text1", "house"}, {"Text2", "1/7/24"}, {"Text4", "300000"}}, propertySaved},
        {2, 2, false, {"Text1", "Text2", "Combo1", "Text20", "Text5", "Text21", "Command1"},
         {{"Text1", "house"}, {"Text2", "1/7/24"}, {"Text5", "80"}}, propertySaved},
        {2, 3, false, {"Text1", "Text2", "Text3", "Text20", "Text4", "Text21", "Command1"},
         {{"Text1", "house"}, {"Text2", "1/7/24"}, {"Text4", "400"}}, propertySaved},
    };
    for (const auto& c : layouts) {
        SCOPED_TRACE(::testing::Message() << "section " << c.section << ", tab " << c.tab
                                        << (c.extended ? ", extended" : ""));
        w.reset();
        prompter.clear();
        app.pf.ExtDivOn = c.extended ? 1 : 0;
        open();
        w->execDialog = [&markOffs](QDialog& d) {
            if (auto* t = qobject_cast<InstType*>(&d)) {
                t->Option1_Click(0);  // Initial Purchase
                t->Command1_Click();
            } else if (qobject_cast<BuyList*>(&d)) {
                ++markOffs;
            }
            return d.result();
        };
        chooseType(c.section, c.tab);
        ASSERT_EQ(QApplication::focusWidget(), box(1));
        const size_t before = c.saved();
        QStringList stops{QApplication::focusWidget()->objectName()};
        for (int i = 0; i < 30 && QApplication::focusWidget() != w->Command1; ++i) {
            QWidget* at = QApplication::focusWidget();
            ASSERT_TRUE(vemo::test::typeAtFocus(c.typed.value(at->objectName()) + QLatin1Char('\n')));
            if (QApplication::focusWidget() == at)
                break;  // the Enter went nowhere
            stops << QApplication::focusWidget()->objectName();
        }
        EXPECT_EQ(stops, c.stops);
        ASSERT_EQ(QApplication::focusWidget(), w->Command1) << prompter.messages().join('\n').toStdString();
        ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("\n")));
        EXPECT_EQ(c.saved(), before + 1) << prompter.messages().join('\n').toStdString();
    }
}

// In the dividend entry, after a click into a box, Enter from the last box went on unseen: Qt
// shows a focus the program moves only once Tab has moved one, so the switch and then SAVE
// held the keyboard with nothing to show it, and SAVE did not look like the button Enter would
// press. Each Enter now shows where the keyboard went, SAVE shows itself as Enter's button
// while it has it, and the next Enter saves.
TEST_F(PFDataWindow, EnterFromTheLastDividendBoxLeftNoVisibleFocus)
{
    ShowFocusMovedByKeys(qApp);  // as the program has it
    open();
    chooseType(0, 3);  // Dividend
    enter(1, QStringLiteral("abc"));
    enter(2, QStringLiteral("15/3/24"));
    enter(22, QStringLiteral("100"));
    QTest::mouseClick(box(6), Qt::LeftButton);  // the last box, by the mouse
    settle();
    ASSERT_EQ(QApplication::focusWidget(), box(6));
    // As a click of the user's leaves the window (a click sent here does not): no focus drawn.
    w->setAttribute(Qt::WA_KeyboardFocusChange, false);
    const auto shown = [this](QWidget* at) {
        return QApplication::focusWidget() == at && w->testAttribute(Qt::WA_KeyboardFocusChange);
    };
    ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("\n")));
    EXPECT_TRUE(shown(w->Check1));
    EXPECT_FALSE(w->Command1->isDefault());
    ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("\n")));
    EXPECT_TRUE(shown(w->Command1));
    EXPECT_TRUE(w->Command1->isDefault());  // drawn as the button Enter presses
    ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("\n")));
    ASSERT_EQ(dividends().size(), 1u) << prompter.messages().join('\n').toStdString();
    EXPECT_EQ(dividends()[0].Franked, M("100"));
    // The keyboard back in the code box: SAVE no longer looks like Enter's button.
    EXPECT_EQ(QApplication::focusWidget(), box(1));
    EXPECT_FALSE(w->Command1->isDefault());
}

// A buy saved into a trades file lost outside the program that a code change is owed to was refused
// "until you say it is gone for good when the program asks", a question never asked. By keys the
// buy is taken and kept with the loss, the change waits for the entries the file lacks, and the
// user's own copy put back takes both, each once. A file owed a change that is not there and was
// never known holding entries is still refused, and the question its refusal names is asked at
// the next selection of its portfolio: Yes, and SAVE by keys takes the buy.
TEST_F(PFDataWindow, ByKeysABuyIntoALostFileOwedAChangeIsTakenAndAFileGoneIsAskedAboutAtTheSelection)
{
    writeRegister({{3, "Growth"}});
    vemo::testing::writeRecords(path("DORI3.EQY"), std::vector<EqyRecord>{buy("XYZ", "20230101", 500)});
    const QByteArray users = dir.read("DORI3.EQY");
    startLooksAt(dir.path());
    ASSERT_TRUE(QFile::remove(path("DORI3.EQY")));
    ASSERT_TRUE(files::lossOf(path("DORI3.EQY")));
    files::markTold(dir.path(), {"DORI3.EQY"});
    dir.write(PendingCodeChangesFile, "DORI3.EQY,XYZ,XYZQ\r\n");  // a code change made meanwhile
    auto saveByKeys = [&] {
        w->Command1->setFocus(Qt::TabFocusReason);
        settle();
        QTest::keyClick(w->Command1, Qt::Key_Space);
        settle();
    };

    open();
    typeBuy();
    prompter.clear();
    saveByKeys();
    EXPECT_EQ(prompter.messages(), QStringList{NoBankAccountQuestion});
    ASSERT_EQ(equities().size(), 1u);
    EXPECT_EQ(equities()[0].Code, QStringLiteral("ABC   "));
    ASSERT_TRUE(files::lossOf(path("DORI3.EQY")));
    EXPECT_TRUE(files::lossOf(path("DORI3.EQY"))->writtenSince);
    EXPECT_EQ(dir.read(PendingCodeChangesFile), "DORI3.EQY,XYZ,XYZQ\r\n");
    // The user's copy put back: the selection takes the buy into it and makes the change.
    ASSERT_TRUE(writeFileAt(path("DORI3.EQY"), users));
    prompter.clear();
    ASSERT_TRUE(MakePortfolioCurrent(app, 3, "Growth", 0));
    QStringList codes;
    for (const EqyRecord& r : equities())
        codes << r.Code.trimmed();
    EXPECT_EQ(codes, QStringList({"ABC", "XYZQ"}));
    EXPECT_FALSE(has(PendingCodeChangesFile));
    EXPECT_FALSE(files::lossOf(path("DORI3.EQY")));

    // Not there, and never known holding entries (its link taken away): refused, naming the way.
    ASSERT_FALSE(files::remove(path("DORI3.EQY")));
    dir.write(PendingCodeChangesFile, "DORI3.EQY,ABC,ABCD\r\n");
    typeBuy();
    prompter.clear();
    saveByKeys();
    EXPECT_FALSE(has("DORI3.EQY"));
    EXPECT_TRUE(prompter.messages().join("\n").contains("once you say it is gone for good when the program asks (at a start, "
                                                         "or at the next selection of portfolio 3), do this again."))
        << prompter.messages().join("\n---\n").toStdString();
    // The selection asks it; Yes, and the buy is taken.
    prompter.clear();
    ASSERT_TRUE(MakePortfolioCurrent(app, 3, "Growth", 0));
    EXPECT_EQ(prompter.messages().filter("Is it gone for good?").size(), 1);
    EXPECT_FALSE(has(PendingCodeChangesFile));
    typeBuy();
    saveByKeys();
    ASSERT_EQ(equities().size(), 1u) << prompter.messages().join("\n---\n").toStdString();
}
