#include "options/ui/OptDataWindow.h"
#include "options/ui/OptBuysWindow.h"
#include "entry/ui/BuyListDialog.h"
#include "reflists/ui/NewASXDialog.h"
#include "widgets/SheetView.h"
#include "core/WindowNames.h"
#include "support/Keyboard.h"
#include "support/OptionFixture.h"
#include "support/QStringPrint.h"
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace vemo;

class OptDataWindow : public OptionFixture {
protected:
    std::unique_ptr<OptData> w;

    OptDataWindow()
    {
        app.settings.SysPath = app.settings.DataPath;
        app.settings.BankON = true;
        AsxRecord abc;
        abc.Code = QStringLiteral("ABCXYZ");
        abc.SecName = QStringLiteral("Abc call options");
        abc.IndClass = QStringLiteral("000");
        vemo::testing::writeRecords(path(QStringLiteral("ASXCodes.lst")), std::vector<AsxRecord>{abc});
        shell.allAvailable = false;
        shell.available = {Win::ASXList, Win::BankList, Win::BrokerH};
    }

    void open()
    {
        w = std::make_unique<OptData>(app);
        w->show();
        QApplication::setActiveWindow(w.get());
        settle();
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    QLineEdit* box(int n) const { return w->Text(n); }
    QString label(int n) const { return w->Label(n)->text(); }
    // Types into a box as the user does (the box gets the focus first).
    void type(int n, const QString& text)
    {
        box(n)->setFocus(Qt::TabFocusReason);
        settle();
        box(n)->selectAll();
        box(n)->del();
        QTest::keyClicks(box(n), text);
    }
    // Types and leaves the box with Tab.
    void enter(int n, const char* text)
    {
        type(n, QString::fromLatin1(text));
        QTest::keyClick(box(n), Qt::Key_Tab);
        settle();
    }
    void choose(int index)
    {
        QTest::mouseClick(w->Option1(index), Qt::LeftButton);
        settle();
    }
    void save()
    {
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        settle();
    }
    QWidget* focus() const { return QApplication::focusWidget(); }
    // The entry window active again once the list it opened has gone, as the window manager
    // leaves it.
    void reactivate()
    {
        settle();
        QApplication::setActiveWindow(w.get());
        settle();
    }
};

TEST_F(OptDataWindow, OpensOnCallBuyWithTheFocusInTheCode)
{
    open();
    EXPECT_EQ(w->windowTitle(), "PUT & CALL OPTIONS - TRANSACTION ENTRY");
    EXPECT_EQ(label(30), "CB");
    EXPECT_EQ(app.tran.TrType, "CB");
    EXPECT_TRUE(w->Option1(0)->isChecked());
    EXPECT_EQ(label(9), "CALL Contracts Bought");
    EXPECT_EQ(label(12), "Total Cost");
    EXPECT_FALSE(box(14)->isVisible());  // an opening kind closes no contract
    EXPECT_EQ(box(8)->text(), "1000");
    EXPECT_EQ(box(4)->text(), "15/3/24");
    EXPECT_EQ(app.tran.TrDate, "15/3/24");
    EXPECT_TRUE(box(1)->text().isEmpty() && box(9)->text().isEmpty());
    EXPECT_TRUE(app.hand.EntryOpen);
    EXPECT_EQ(focus(), box(1));
    EXPECT_TRUE(w->codeUnchanged());
    const QStringList order = test::tabOrder(w.get());
    EXPECT_EQ(order.mid(0, 18),
              (QStringList{"Text1", "Text2", "Text3", "Text4", "Text5", "Text20", "Text6", "Text7", "Text9", "Text10",
                           "Text11", "Text15", "Text12", "Text13", "Text8", "Command1", "Command2", "Command3"}));
    // then the choices, top to bottom, and last the list buttons shown (F4 in their boxes opens
    // them too)
    EXPECT_EQ(order.mid(18), (QStringList{"Option1_0", "Option1_1", "Option1_2", "Option1_3", "Option1_4",
                                          "Option1_5", "Option1_8", "Option1_6", "Option1_9", "Option1_11",
                                          "Option1_7", "Option1_10", "Option1_12", "Picture1", "Picture2", "Picture4"}));
    choose(1);  // a closing kind: its contract closed comes after the code
    EXPECT_EQ(test::tabOrder(w.get()).mid(0, 3), (QStringList{"Text1", "Text14", "Text2"}));
}

TEST_F(OptDataWindow, TotalsAsTheDetailsAreTabbedThrough)
{
    open();
    enter(9, "10");
    enter(10, "0.45");
    enter(11, "20");
    enter(15, "5.50");
    EXPECT_EQ(box(12)->text(), "30.00");
    EXPECT_EQ(box(13)->text(), "3.00");
    EXPECT_EQ(label(18), "10000");
    EXPECT_EQ(label(19), "0.003");
    enter(12, "99");  // a total typed is replaced by the one worked out
    EXPECT_EQ(box(12)->text(), "30.00");

    choose(1);  // "CALL - Sell" clears the entry
    EXPECT_TRUE(box(9)->text().isEmpty());
    enter(9, "10");
    enter(10, "0.45");
    enter(11, "20");
    enter(15, "5.50");
    EXPECT_EQ(box(12)->text(), "-21.00");

    choose(2);  // "CALL - Exercise": the shares come in when the GST box is left
    enter(9, "2");
    enter(10, "4.50");
    enter(11, "20");
    EXPECT_EQ(box(12)->text(), "20.00");
    enter(15, "2");
    EXPECT_EQ(box(12)->text(), "9022.00");
    EXPECT_EQ(label(18), "2000");
    EXPECT_EQ(label(19), "4.511");
    EXPECT_EQ(w->Label(15)->text(), "Total Shares");
    EXPECT_FALSE(box(13)->isVisible());
}

TEST_F(OptDataWindow, NegativeContractsAreQuestioned)
{
    open();
    prompter.answers = {MsgAnswer::Yes};
    enter(9, "-2");
    EXPECT_EQ(prompter.lastMessage()->title, "Units");
    EXPECT_EQ(box(9)->text(), " 2");
    EXPECT_EQ(app.tran.TrUnits, Money::fromInt(2));
    EXPECT_EQ(focus(), box(10));
    EXPECT_TRUE(box(12)->text().isEmpty());  // nothing worked out
    prompter.answers = {MsgAnswer::Yes};
    enter(11, "-30");
    EXPECT_EQ(app.tran.TrCharges, Money::fromInt(30));
}

TEST_F(OptDataWindow, SaveShowsOnlyTheLastMissingEntry)
{
    open();
    enter(6, "N1");
    enter(9, "3");
    save();
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.lastMessage()->text, "Strike price must be entered");
    EXPECT_EQ(prompter.lastMessage()->title, "Options Data Entry");
    settle();
    EXPECT_EQ(focus(), box(3));

    prompter.clear();
    enter(3, "12.50");
    save();
    EXPECT_EQ(prompter.messages(), QStringList{"Expiry date must be entered"});
    settle();
    EXPECT_EQ(focus(), box(2));

    prompter.clear();
    enter(2, "30/6/24");
    save();
    EXPECT_EQ(prompter.messages(), QStringList{"CODE must be entered"});
    settle();
    EXPECT_EQ(focus(), box(1));
    EXPECT_FALSE(has(QStringLiteral("DORI3.OPT")));
}

TEST_F(OptDataWindow, ChoosingAKindClearsTheEntryAndSetsItsCaptions)
{
    open();
    enter(1, "abcxyz");
    EXPECT_EQ(box(1)->text(), "ABCXYZ");
    EXPECT_EQ(label(4), "ABC CALL OPTIONS");
    EXPECT_TRUE(w->codeFound());
    enter(2, "31-12-24");
    EXPECT_EQ(box(2)->text(), "31/12/24");
    EXPECT_EQ(app.tran.OpExpiry, "31/12/24");
    enter(20, "2");
    enter(9, "3");
    enter(8, "500");
    choose(1);
    EXPECT_EQ(box(1)->text(), "ABCXYZ");  // the code, its name, the units per contract and the bank stay
    EXPECT_EQ(label(4), "ABC CALL OPTIONS");
    EXPECT_EQ(box(8)->text(), "500");
    EXPECT_EQ(box(20)->text(), "2");
    EXPECT_TRUE(box(2)->text().isEmpty() && box(9)->text().isEmpty() && box(4)->text().isEmpty());
    EXPECT_FALSE(w->codeFound());
    EXPECT_EQ(label(20), "Original Buy Contract No");

    // The captions follow the kind chosen only.
    for (const std::vector<int>& path : {std::vector<int>{6, 5}, {11, 3, 5}, {12, 5}}) {
        for (int i : path)
            choose(i);
        EXPECT_EQ(w->Label(17)->text(), "Ave.Unit Cost");
        EXPECT_EQ(w->Label(15)->text(), "Total Shares");
        EXPECT_TRUE(w->Label(21)->isVisible());
    }
    choose(7);
    EXPECT_EQ(w->Label(15)->text(), "Total Option Units");
    EXPECT_FALSE(box(14)->isVisible());
    choose(12);
    EXPECT_EQ(label(20), "Orig. Write Contract No");
}

TEST_F(OptDataWindow, BankRowFollowsTheBankOption)
{
    app.settings.BankON = false;
    open();
    for (int i : {0, 1, 2, 6, 12}) {
        choose(i);
        EXPECT_FALSE(box(20)->isVisible());
    }
    w.reset();
    app.settings.BankON = true;
    open();
    choose(5);
    EXPECT_TRUE(box(20)->isVisible());
    EXPECT_TRUE(w->Picture4->isVisible());
}

TEST_F(OptDataWindow, CallSaleAgainstAPickedContract)
{
    writeContracts();
    open();
    choose(1);
    // None open for another code.
    box(1)->setText(QStringLiteral("ABCQQQ"));
    w->GetOptBuys();
    EXPECT_EQ(prompter.lastMessage()->text, "NO HOLDINGS for ABCQQQ");
    EXPECT_EQ(prompter.lastMessage()->title, "Option Holdings");
    EXPECT_EQ(w->contractList(), nullptr);

    // Enter in the code box lists the open CB contracts of the code.
    type(1, QStringLiteral("abcxyz"));
    QTest::keyClick(box(1), Qt::Key_Return);
    settle();
    OptBuys* list = w->contractList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->windowTitle(), "CALL - Open Contracts");
    EXPECT_EQ(list->SS6->sheet().maxRow(), 1);
    EXPECT_EQ(list->SS6->sheet().textRC(1, 7).trimmed(), "C1");
    EXPECT_FALSE(list->ocExp->isVisible());
    list->SS6_Click(1, 2);
    EXPECT_EQ(box(14)->text(), "C1");
    EXPECT_EQ(box(2)->text(), "30/6/24");
    EXPECT_EQ(box(3)->text(), "12.50");
    EXPECT_EQ(box(5)->text(), "2");
    EXPECT_EQ(box(8)->text(), "1000");
    EXPECT_EQ(w->origRecNo(), 1);
    EXPECT_TRUE(box(9)->text().isEmpty());  // a sale's count is typed
    list->close();
    reactivate();

    enter(4, "15/3/24");
    enter(6, "S1");
    enter(9, "3");
    enter(10, "50");
    save();
    EXPECT_EQ(shell.savedCount, 1);
    const auto cs = optionOf("CS");
    ASSERT_TRUE(cs);
    EXPECT_EQ(cs->OrigContractNo.trimmed(), "C1");
    EXPECT_EQ(cs->BuyCost, M("180"));
    EXPECT_EQ(optionOf("CB")->OpenContracts, Money::fromInt(2));
    EXPECT_EQ(w->origRecNo(), 0);  // a save forgets the pick
    EXPECT_TRUE(box(14)->text().isEmpty());
    settle();
    EXPECT_EQ(focus(), box(1));
}

TEST_F(OptDataWindow, AContractNumberTypedByHandIsNoPick)
{
    writeContracts();
    open();
    choose(1);
    enter(1, "abcxyz");
    w->GetOptBuys();
    ASSERT_NE(w->contractList(), nullptr);
    w->contractList()->SS6_Click(1, 7);
    ASSERT_EQ(w->origRecNo(), 1);
    w->contractList()->close();
    reactivate();
    enter(14, "C1");  // typed over: the pick no longer counts
    EXPECT_EQ(w->origRecNo(), 0);
    enter(4, "15/3/24");
    enter(6, "S1");
    enter(9, "3");
    const QByteArray before = bytesOf(QStringLiteral("DORI3.OPT"));
    save();
    EXPECT_TRUE(prompter.lastMessage()->text.startsWith("The original contract C1 is not an open CB contract"));
    EXPECT_EQ(bytesOf(QStringLiteral("DORI3.OPT")), before);
    settle();
    EXPECT_EQ(w->focusWidget(), box(14));
}

TEST_F(OptDataWindow, CallExerciseFromADoubleClickedContract)
{
    writeContracts();
    open();
    choose(2);
    enter(1, "abcxyz");
    w->GetOptBuys();
    OptBuys* list = w->contractList();
    ASSERT_NE(list, nullptr);
    list->SS6_DblClick(1, 1);
    settle();
    EXPECT_EQ(w->contractList(), nullptr);
    EXPECT_EQ(focus(), box(4));
    EXPECT_EQ(box(9)->text(), "5");
    EXPECT_EQ(label(18), "5000");
    EXPECT_EQ(box(10)->text(), "12.50");
    EXPECT_EQ(box(12)->text(), "62500.00");
    EXPECT_EQ(box(7)->text(), "CALL Exercised");
    enter(4, "15/3/24");
    save();
    EXPECT_EQ(shell.savedCount, 1);
    ASSERT_TRUE(optionOf("CE"));
    EXPECT_EQ(optionOf("CB")->OpenContracts, Money{});
    ASSERT_EQ(equities().size(), 2u);
    EXPECT_EQ(equities()[1].Details.trimmed(), "CALL exercised (C1)");
    EXPECT_EQ(equities()[1].Units, Money::fromInt(5000));
    EXPECT_EQ(equities()[1].TotalCost, M("62800"));  // 5000 x 12.50 + the calls' premium 300.00
    EXPECT_FLOAT_EQ(equities()[1].AvePrice, 12.56f);
}

// The open contracts took only the mouse: with the keyboard in the list, Enter picked
// nothing, so a contract could not be closed from the keyboard.
TEST_F(OptDataWindow, TheOpenContractsTookOnlyTheMouse)
{
    writeContracts();
    open();
    choose(2);
    type(1, QStringLiteral("abcxyz"));
    QTest::keyClick(box(1), Qt::Key_Return);
    settle();
    OptBuys* list = w->contractList();
    ASSERT_NE(list, nullptr);
    QApplication::setActiveWindow(list);  // as the window manager activates it
    list->SS6->setFocus();
    settle();
    ASSERT_EQ(focus(), list->SS6);
    QTest::keyClick(focus(), Qt::Key_Return);  // as the double click: picked, and the list goes
    settle();
    reactivate();
    EXPECT_EQ(w->contractList(), nullptr);
    EXPECT_EQ(w->origRecNo(), 1);
    EXPECT_EQ(box(14)->text(), "C1");
    EXPECT_EQ(box(9)->text(), "5");
    EXPECT_EQ(focus(), box(4));
}

TEST_F(OptDataWindow, PutExerciseWaitsForItsShareSale)
{
    writeContracts();
    open();
    choose(5);
    enter(1, "abcxyz");
    w->GetOptBuys();
    ASSERT_NE(w->contractList(), nullptr);
    w->contractList()->SS6_DblClick(1, 1);
    settle();
    enter(4, "15/3/24");
    enter(9, "2");
    enter(11, "20");
    enter(15, "2");
    const QByteArray options = bytesOf(QStringLiteral("DORI3.OPT"));
    const QByteArray shares = bytesOf(QStringLiteral("DORI3.EQY"));

    // The mark-off cancelled: nothing written, the contract still open, the entry kept.
    bool sawBuyList = false;
    w->execDialog = [&](QDialog& d) {
        auto* bl = qobject_cast<BuyList*>(&d);
        sawBuyList = bl != nullptr;
        EXPECT_EQ(app.hand.SubMode, 9999);
        EXPECT_EQ(app.tran.TrCode, "ABC");
        if (bl)
            bl->Command2_Click();
        return d.result();
    };
    save();
    EXPECT_TRUE(sawBuyList);
    EXPECT_EQ(bytesOf(QStringLiteral("DORI3.OPT")), options);
    EXPECT_EQ(bytesOf(QStringLiteral("DORI3.EQY")), shares);
    EXPECT_EQ(app.hand.SubMode, 0);
    EXPECT_FALSE(app.tran.KeepEntry);
    EXPECT_EQ(app.tran.TrCode, "ABCXYZ");
    EXPECT_EQ(box(9)->text(), "2");
    EXPECT_EQ(shell.savedCount, 0);

    // Saved: the sale of 2000 shares and the option side together.
    w->execDialog = [](QDialog& d) {
        if (auto* bl = qobject_cast<BuyList*>(&d)) {
            bl->Command3_Click();  // Auto Mark Off
            bl->Command1_Click();
        }
        return d.result();
    };
    save();
    EXPECT_EQ(shell.savedCount, 1);
    ASSERT_TRUE(optionOf("PE"));
    EXPECT_EQ(optionOf("PB")->OpenContracts, Money::fromInt(3));
    ASSERT_EQ(equities().size(), 2u);
    EXPECT_EQ(equities()[0].Holding, Money::fromInt(3000));
    EXPECT_EQ(equities()[1].TranType.trimmed(), "S");
    EXPECT_EQ(equities()[1].Units, Money::fromInt(2000));
    EXPECT_EQ(equities()[1].TotalCost, M("24858"));  // 2000 x 12.50 - 22.00 - the puts' premium 120.00
    EXPECT_TRUE(box(9)->text().isEmpty());
}

TEST_F(OptDataWindow, OptionExpiredMarksAndSavesOnClosing)
{
    OptRecord wp = opening("WP", "ABCXYZ", "W1", 3, "150.00", -1, "20040301");
    wp.ExpiryDate = QStringLiteral("30/6/04");
    writeOptions({wp, opening("CB", "XYZ", "C9", 1, "1.00")});
    open();
    enter(1, "abcxyz");
    bool listed = false;
    w->execDialog = [&](QDialog& d) {
        auto* list = qobject_cast<OptBuys*>(&d);
        listed = list && list->mode() == OptBuys::Mode::Expiry;
        if (!list)
            return d.result();
        EXPECT_EQ(list->windowTitle(), "ALL - Open Contracts for ABCXYZ");
        EXPECT_EQ(list->SS6->sheet().maxRow(), 1);
        EXPECT_TRUE(list->ocExp->isVisible());
        EXPECT_FALSE(w->Command1->isEnabled());
        EXPECT_FALSE(w->Command3->isEnabled());
        list->ocExp->trigger();
        EXPECT_EQ(list->SS6->sheet().textRC(1, 9), "EXPIRED");
        prompter.answers = {MsgAnswer::Yes};
        list->show();
        list->ocClse->trigger();
        return d.result();
    };
    choose(8);
    EXPECT_TRUE(listed);
    EXPECT_EQ(prompter.lastMessage()->text, "SAVE changes to the records marked EXPIRED ?");
    EXPECT_EQ(prompter.lastMessage()->title, "Expired Options");
    EXPECT_EQ(shell.savedCount, 1);
    const auto wx = optionOf("WX");
    ASSERT_TRUE(wx);
    EXPECT_EQ(wx->ProfitLoss, M("450"));
    EXPECT_EQ(wx->Details.trimmed(), "( 3 WP Expired)");
    EXPECT_EQ(optionOf("WP")->OpenContracts, Money{});
    EXPECT_EQ(optionOf("CB")->OpenContracts, Money::fromInt(1));  // another code
    EXPECT_TRUE(box(9)->isVisible());  // "Expired Contracts"
    EXPECT_FALSE(box(10)->isVisible());
    EXPECT_FALSE(box(20)->isVisible());
    EXPECT_FALSE(w->Command1->isEnabled());

    choose(0);  // any other kind gives SAVE, RESET and the amounts back
    EXPECT_TRUE(w->Command1->isEnabled() && w->Command3->isEnabled());
    EXPECT_TRUE(box(10)->isVisible() && w->Label(21)->isVisible() && box(20)->isVisible());
}

TEST_F(OptDataWindow, MarkingAndUnmarkingStillAsksAndSavesNothing)
{
    writeOptions({opening("WP", "ABCXYZ", "W1", 3, "150.00")});
    const QByteArray before = bytesOf(QStringLiteral("DORI3.OPT"));
    open();
    w->execDialog = [&](QDialog& d) {
        if (auto* list = qobject_cast<OptBuys*>(&d)) {
            EXPECT_EQ(list->windowTitle(), "ALL - Open Contracts");
            list->SS6_DblClick(1, 1);
            list->SS6_DblClick(1, 1);
            prompter.answers = {MsgAnswer::Yes};
            list->show();
            list->close();
        }
        return d.result();
    };
    choose(8);
    EXPECT_EQ(prompter.messages().last(), "No transactions are marked.\r\nNo changes made.");
    EXPECT_EQ(bytesOf(QStringLiteral("DORI3.OPT")), before);
    EXPECT_EQ(shell.savedCount, 0);
}

TEST_F(OptDataWindow, PickListsHandBackIntoTheirBoxes)
{
    open();
    w->Picture1_Click();
    EXPECT_TRUE(shell.opened.contains(Win::ASXList));
    EXPECT_EQ(app.hand.PickTarget.get(), static_cast<CodePickReceiver*>(w.get()));
    box(4)->clear();
    EXPECT_EQ(w->receiveCodePick({CodeListKind::Asx, QStringLiteral("ABCXYZ"), QStringLiteral("ABC CALL OPTIONS"), {}}),
              AfterPick::HideList);
    settle();
    EXPECT_EQ(box(1)->text(), "ABCXYZ");
    EXPECT_EQ(label(4), "ABC CALL OPTIONS");
    EXPECT_EQ(box(4)->text(), "15/3/24");
    EXPECT_EQ(focus(), box(2));

    w->Picture2_Click();
    EXPECT_EQ(app.hand.CallerTag, "OptEntry");
    EXPECT_EQ(w->hinPickTitle(), "Options Data Entry");
    w->receiveHinRow(3);
    EXPECT_EQ(box(5)->text(), "3");
    EXPECT_EQ(app.tran.TrBroker, "3");

    w->Picture4_Click();
    EXPECT_EQ(app.hand.ActForm, Win::OptDataActForm);
    w->receiveBankAccount(2);
    EXPECT_EQ(box(20)->text(), "2");
    EXPECT_EQ(app.tran.TrBankAc, "2");
}

// The list buttons beside the boxes take no focus, so only the mouse could open their lists.
TEST_F(OptDataWindow, TheListButtonsTookOnlyTheMouse)
{
    using vemo::test::pressAtFocus;
    open();
    ASSERT_TRUE(vemo::test::showActive(w.get()));
    ASSERT_EQ(QApplication::focusWidget(), box(1));
    pressAtFocus(Qt::Key_F4);
    EXPECT_TRUE(shell.opened.contains(Win::ASXList));
    EXPECT_EQ(app.hand.PickTarget.get(), static_cast<CodePickReceiver*>(w.get()));
    box(5)->setFocus(Qt::TabFocusReason);
    settle();
    pressAtFocus(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(app.hand.CallerTag, "OptEntry");
    EXPECT_TRUE(shell.opened.contains(Win::BrokerH));
}

TEST_F(OptDataWindow, ACodeNotInTheListIsOfferedForAdding)
{
    open();
    int subMode = 0;
    w->execDialog = [&](QDialog& d) {
        auto* add = qobject_cast<NewASX*>(&d);
        if (!add)
            return d.result();
        subMode = app.hand.SubMode;
        EXPECT_EQ(add->Text1->text(), "QQQXYZ");
        add->Text2->setText(QStringLiteral("Qqq options"));
        add->Command1_Click();
        return d.result();
    };
    box(4)->clear();
    enter(1, "qqqxyz");
    EXPECT_EQ(subMode, 4);
    EXPECT_EQ(app.hand.SubMode, 0);
    EXPECT_EQ(box(1)->text(), "QQQXYZ");
    EXPECT_EQ(box(4)->text(), "15/3/24");
    EXPECT_FALSE(w->codeFound());  // the expiry is not checked for an added code
    settle();
    EXPECT_EQ(focus(), box(2));
    EXPECT_EQ(vemo::testing::readRecords<AsxRecord>(path(QStringLiteral("ASXCodes.lst"))).size(), 2u);
}

// The option entry window, as the share entry window, closed with an entry typed threw it away
// without a word. Asked first, the answer that keeps it the default; untouched, it closes at once.
TEST_F(OptDataWindow, AnEntryTypedWasThrownAwayByAnyCloseWithoutAQuestion)
{
    open();
    EXPECT_TRUE(w->close());  // the date and units per contract it opened with are no entry
    EXPECT_TRUE(prompter.messages().isEmpty());

    open();
    ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("abcxyz\t30/6/24\t12.50\t")));
    prompter.answers = {MsgAnswer::No};  // what Enter, Escape and the close button answer
    ASSERT_TRUE(vemo::test::pressAtFocus(Qt::Key_Escape));
    ASSERT_EQ(prompter.messages(), QStringList{"The entry typed has not been saved.\r\nClose the window and lose it?"});
    EXPECT_EQ(prompter.lastMessage()->title, "Options Data Entry");
    EXPECT_EQ(prompter.lastMessage()->buttons, MsgButtons::YesNoDefaultNo);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(box(3)->text(), "12.50");

    prompter.answers = {MsgAnswer::Yes};
    QTest::mouseClick(w->Command2, Qt::LeftButton);  // CLOSE
    settle();
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(has(QStringLiteral("DORI3.OPT")));
}

// Escape at "SAVE changes to the records marked EXPIRED ?" answered No: the marks were gone
// with the list. It keeps the list and its marks; No alone throws them away.
TEST_F(OptDataWindow, EscapeAtTheExpiryQuestionThrewTheMarksAway)
{
    OptRecord wp = opening("WP", "ABCXYZ", "W1", 3, "150.00", -1, "20040301");
    wp.ExpiryDate = QStringLiteral("30/6/04");
    writeOptions({wp});
    const QByteArray before = dir.read("DORI3.OPT");
    open();
    enter(1, "abcxyz");
    bool keptOpen = false;
    w->execDialog = [&](QDialog& d) {
        auto* list = qobject_cast<OptBuys*>(&d);
        if (!list)
            return d.result();
        list->show();
        list->ocExp->trigger();
        prompter.answers = {MsgAnswer::Cancel};  // what Escape answers
        list->reject();                          // Escape
        keptOpen = list->isVisible() && list->SS6->sheet().textRC(1, 9) == "EXPIRED";
        prompter.answers = {MsgAnswer::No};
        list->reject();
        return d.result();
    };
    choose(8);
    EXPECT_TRUE(keptOpen);
    EXPECT_EQ(prompter.messages().count("SAVE changes to the records marked EXPIRED ?"), 2);
    EXPECT_EQ(dir.read("DORI3.OPT"), before);
}

// Down on the kinds (the arrows choose as they move, a reflex key) or a click on another kind
// emptied the contract typed without a word (RESET). The change asks first: No keeps the
// entry, the kind and the keyboard where it was; a code alone, which RESET keeps, is not asked
// about.
TEST_F(OptDataWindow, AChangeOfKindEmptiedATypedContractWithoutAWord)
{
    using vemo::test::pressAtFocus;
    open();
    ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("abcxyz\t30/6/24\t12.50\t")));  // code, expiry, strike
    w->Option1(0)->setFocus(Qt::TabFocusReason);
    settle();
    prompter.answers = {MsgAnswer::No};  // what Enter, Escape and the close box answer
    ASSERT_TRUE(pressAtFocus(Qt::Key_Down));
    ASSERT_EQ(prompter.messages(),
              QStringList{"The entry typed has not been saved.\r\nChange the transaction type and lose it?"});
    EXPECT_EQ(prompter.lastMessage()->title, "Options Data Entry");
    EXPECT_EQ(prompter.lastMessage()->buttons, MsgButtons::YesNoDefaultNo);
    EXPECT_TRUE(w->Option1(0)->isChecked());
    EXPECT_FALSE(w->Option1(1)->isChecked());
    EXPECT_EQ(label(30), "CB");
    EXPECT_EQ(app.tran.TrType, "CB");
    EXPECT_EQ(box(2)->text(), "30/6/24");
    EXPECT_EQ(box(3)->text(), "12.50");
    EXPECT_EQ(focus(), w->Option1(0));

    // A click from the box being typed in: the keyboard goes back to that box.
    type(9, QStringLiteral("5"));
    prompter.answers = {MsgAnswer::No};
    choose(3);
    EXPECT_EQ(prompter.messages().size(), 2);
    EXPECT_TRUE(w->Option1(0)->isChecked());
    EXPECT_EQ(label(30), "CB");
    EXPECT_EQ(box(9)->text(), "5");
    EXPECT_EQ(focus(), box(9)) << (focus() ? focus()->objectName().toStdString() : "none");

    // Space on a kind's button reached by Shift+Tab: the keyboard stays on that button.
    w->Option1(12)->setFocus(Qt::BacktabFocusReason);
    settle();
    prompter.answers = {MsgAnswer::No};
    ASSERT_TRUE(pressAtFocus(Qt::Key_Space));
    EXPECT_EQ(prompter.messages().size(), 3);
    EXPECT_TRUE(w->Option1(0)->isChecked());
    EXPECT_FALSE(w->Option1(12)->isChecked());
    EXPECT_EQ(label(30), "CB");
    EXPECT_EQ(focus(), w->Option1(12));

    prompter.answers = {MsgAnswer::Yes};
    choose(1);
    EXPECT_EQ(label(30), "CS");
    EXPECT_TRUE(box(3)->text().isEmpty() && box(9)->text().isEmpty());
    EXPECT_EQ(box(1)->text(), "ABCXYZ");  // RESET keeps the code

    // Only the code typed since: nothing a change of kind would lose.
    enter(1, "abcxyz");
    choose(0);
    EXPECT_EQ(prompter.messages().size(), 4);
    EXPECT_EQ(label(30), "CB");
}
