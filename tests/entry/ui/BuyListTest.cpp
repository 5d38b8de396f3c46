// The mark-off window driven as a user drives it: how it opens, Auto Mark Off and Reset, marks
// typed into the grid and their messages, the keyboard, SAVE and Cancel.
#include "entry/ui/BuyListDialog.h"
#include "core/WindowNames.h"
#include "widgets/SheetView.h"
#include "support/EntryFixture.h"
#include "support/GridTyping.h"
#include "support/Keyboard.h"
#include "support/ShownWindow.h"
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QMessageBox>

using namespace vemo;

class BuyListWindow : public EntryFixture {
protected:
    std::unique_ptr<BuyList> w;

    BuyListWindow()
    {
        app.settings.SysPath = dir.path() + QStringLiteral("/");
        // Parcels of 100, 200 and 300 units, oldest first.
        writeParcels({100, 200, 300});
        app.tran.TrCode = QStringLiteral("ABC");
        app.tran.TrPrice = 2.00;
    }
    void writeParcels(std::initializer_list<int> held)
    {
        std::vector<EqyRecord> recs;
        int month = 1;
        for (int u : held) {
            EqyRecord r = buy(QStringLiteral("ABC"), QStringLiteral("2023%1").arg(month++, 2, 10, QLatin1Char('0')) + "10", u);
            r.SeqNo = 1;
            r.UnitPrice = 1.0f;
            r.AvePrice = 1.0f;
            r.TotalCost = Money::fromInt(u);
            recs.push_back(r);
        }
        vemo::testing::writeRecords(path(QStringLiteral("DORI3.EQY")), recs);
    }
    SaleRequest sale(int units) const { return {Money::fromInt(units), QStringLiteral("20240701"), 0}; }

    void open(int units)
    {
        w = std::make_unique<BuyList>(app, sale(units));
        ASSERT_FALSE(w->refused());
        ASSERT_TRUE(vemo::test::showActive(w.get()));
    }
    static void settle() { vemo::test::settle(); }
    QString cell(int row, int col) const { return w->SS1->sheet().textRC(row, col); }
    QStringList marks() const { return {cell(1, 4), cell(2, 4), cell(3, 4), cell(4, 4)}; }
    // Types a mark into a row as the user does: the cell, F2, the figure, Enter.
    void typeMark(int row, const QString& text)
    {
        w->SS1->setFocus();
        w->SS1->setActiveCell(row, 4);
        QTest::keyClick(w->SS1, Qt::Key_F2);
        vemo::test::typeIntoEditor(w->SS1, text);
        settle();
    }
};

TEST_F(BuyListWindow, OpensWithNothingMarkedAndOffersAutoMarkOff)
{
    open(250);
    EXPECT_EQ(w->windowTitle(), "Current Holdings for ABC");
    EXPECT_EQ(w->Label1->text(), "Current Holdings for ABC");
    EXPECT_TRUE(w->Label2->text().startsWith("The list details ABC transactions available to be sold\r\n"));
    EXPECT_EQ(w->Label4->text(), " 250");
    EXPECT_EQ(w->Label5->text(), " 250");
    const Sheet& s = w->SS1->sheet();
    EXPECT_EQ(s.colText(1), "Date");
    EXPECT_EQ(s.colText(4), "Mark Off");
    EXPECT_TRUE(s.colHidden(5));
    EXPECT_TRUE(s.colHidden(6));
    EXPECT_EQ(cell(1, 1), "10/1/23");
    EXPECT_EQ(cell(2, 2), "200");
    EXPECT_EQ(cell(3, 3), "1.00");
    EXPECT_EQ(cell(4, 1), "Totals:");
    EXPECT_EQ(cell(4, 2), "600");
    EXPECT_EQ(marks(), (QStringList{"", "", "", ""}));
    EXPECT_FALSE(w->Command1->isEnabled());
    // The keyboard is on the highlighted "Mark Off" cell of row 1, not on a button.
    EXPECT_EQ(QApplication::focusWidget(), w->SS1);
    EXPECT_EQ(w->SS1->currentIndex().row() + 1, 1);
    EXPECT_EQ(w->SS1->currentIndex().column() + 1, 4);
    EXPECT_EQ(vemo::test::tabOrder(w.get(), w->SS1), (QStringList{"SS1", "Command3", "Command4", "Command2"}));
    QTest::keyClick(w->SS1, Qt::Key_Tab);  // out of the grid, past the disabled SAVE
    EXPECT_EQ(QApplication::focusWidget(), w->Command3);

    // Enter on "Auto Mark Off": 100, 150, 0 from the oldest; SAVE takes the focus.
    QTest::keyClick(w->Command3, Qt::Key_Return);
    settle();
    EXPECT_EQ(marks(), (QStringList{"100", "150", "0", "250"}));
    EXPECT_EQ(w->Label5->text(), "0");
    EXPECT_TRUE(w->Command1->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), w->Command1);

    w->Command4_Click();  // Reset
    EXPECT_EQ(marks(), (QStringList{"0", "0", "0", "0"}));
    EXPECT_EQ(w->Label5->text(), " 250");
    EXPECT_FALSE(w->Command1->isEnabled());
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(BuyListWindow, MarksTypedByHandAreChecked)
{
    open(250);
    typeMark(1, QStringLiteral("150"));  // more than the 100 held
    EXPECT_EQ(prompter.lastMessage()->text, "You are marking off more than available");
    EXPECT_EQ(prompter.lastMessage()->title, "Mark Off");
    EXPECT_EQ(cell(1, 4), "");  // as it was

    typeMark(1, QStringLiteral("100"));
    EXPECT_EQ(cell(1, 4), "100");
    EXPECT_EQ(w->Label5->text(), " 150");
    EXPECT_FALSE(w->Command1->isEnabled());

    prompter.clear();
    typeMark(2, QStringLiteral("200"));  // 300 in all
    EXPECT_EQ(prompter.lastMessage()->text, "You are marking off more than you are selling.");
    EXPECT_EQ(prompter.lastMessage()->title, "Mark Off");
    EXPECT_EQ(cell(2, 4), "");
    EXPECT_EQ(cell(4, 4), "300");  // the totals cell keeps the refused figure
    EXPECT_EQ(QApplication::focusWidget(), w->SS1);  // back in the grid after the message

    typeMark(2, QStringLiteral("abc"));
    EXPECT_EQ(prompter.lastMessage()->text, " Data must be numeric ");
    EXPECT_EQ(cell(2, 4), "");

    typeMark(2, QStringLiteral("150"));
    EXPECT_EQ(cell(4, 4), "250");
    EXPECT_EQ(w->Label5->text(), "0");
    ASSERT_TRUE(w->Command1->isEnabled());
    // The Enter of the mark that completes the sale saved it at once: it goes to SAVE instead.
    EXPECT_TRUE(w->isVisible());
    EXPECT_NE(w->outcome(), SaleOutcome::Saved);
    EXPECT_EQ(QApplication::focusWidget(), w->Command1);

    // The totals row is not edited.
    w->SS1->setActiveCell(4, 4);
    QTest::keyClick(w->SS1, Qt::Key_F2);
    EXPECT_FALSE(w->SS1->isEditing());

    QTest::mouseClick(w->Command1, Qt::LeftButton);
    settle();
    EXPECT_EQ(w->outcome(), SaleOutcome::Saved);
    EXPECT_EQ(w->result(), QDialog::Accepted);
    const auto recs = equities();
    ASSERT_EQ(recs.size(), 5u);  // three parcels and two sales
    EXPECT_EQ(recs[0].Holding, Money{});
    EXPECT_EQ(recs[2].Holding, M("50"));
    EXPECT_EQ(recs[4].Holding, M("300"));
}

TEST_F(BuyListWindow, AllSoldOpensMarkedWithTheKeyboardInTheGridAndEscapeCancels)
{
    open(600);
    EXPECT_EQ(marks(), (QStringList{"100", "200", "300", "600"}));
    EXPECT_EQ(w->Label5->text(), "0");
    // The highlight and the keyboard are on row 1's mark; Enter there, with the marks shown
    // making up the sale, hands the keyboard to SAVE without saving.
    EXPECT_EQ(QApplication::focusWidget(), w->SS1);
    ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("\n")));
    EXPECT_EQ(QApplication::focusWidget(), w->Command1);
    EXPECT_NE(w->outcome(), SaleOutcome::Saved);
    const auto before = equities();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(w->outcome(), SaleOutcome::Cancelled);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(equities().size(), before.size());
}

TEST_F(BuyListWindow, ParcelChangedWhileOpenIsListedAgain)
{
    open(100);  // exactly the first parcel: marked at once
    EXPECT_EQ(marks(), (QStringList{"100", "", "", "100"}));
    writeParcels({50, 200, 300});  // the first parcel now holds less than its mark
    w->Command1_Click();
    ASSERT_NE(prompter.lastMessage(), nullptr);
    EXPECT_EQ(prompter.lastMessage()->title, "Transaction Update");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(cell(1, 2), "50");                                // listed again
    EXPECT_EQ(marks(), (QStringList{"", "", "", ""}));          // nothing marked now
    EXPECT_EQ(equities().at(0).Holding, M("50"));               // nothing written
    EXPECT_EQ(equities().size(), 3u);
}

TEST_F(BuyListWindow, RefusedSaleIsNeverShownAndCancelClearsKeepEntry)
{
    int shown = 0;
    const auto exec = [&](QDialog& d) {
        ++shown;
        static_cast<BuyList&>(d).Command2_Click();
        return d.result();
    };
    EXPECT_EQ(MarkOffSale(app, sale(700), nullptr, exec), SaleOutcome::Refused);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(prompter.lastMessage()->text, "You are selling more units than you have.\r\nThere are only  600 units available");
    EXPECT_EQ(prompter.lastMessage()->title, "Sell Transaction");
    EXPECT_EQ(prompter.shown.front().kind, PromptRecord::Beep);
    EXPECT_FALSE(app.tran.KeepEntry);

    EXPECT_EQ(MarkOffSale(app, sale(250), nullptr, exec), SaleOutcome::Cancelled);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(shell.adopted.contains(Win::BuyList));
    EXPECT_FALSE(app.tran.KeepEntry);
    EXPECT_EQ(equities().size(), 3u);
}

// The keyboard as the window opens: typing starts a mark in the highlighted cell, Enter goes
// down the column, and "Auto Mark Off" is reached by Alt+A, a mark being typed checked first.
TEST_F(BuyListWindow, TypingAsTheWindowOpensMarksTheHighlightedRows)
{
    open(250);
    ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("60\n")));
    EXPECT_EQ(marks(), (QStringList{"60", "", "", "60"}));
    EXPECT_EQ(w->Label5->text(), " 190");
    EXPECT_EQ(w->SS1->currentIndex().row() + 1, 2);  // Enter went on down the column

    // The button's key presses it after a moment, as a click shows.
    const auto altA = [] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
        QTest::qWait(250);
        vemo::test::settle();
    };
    // 900 half typed into row 2 (200 held), then Alt+A: the figure is refused with its message
    // and nothing else happens; the marks shown stay.
    ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("900")));
    ASSERT_TRUE(w->SS1->isEditing());
    altA();
    ASSERT_NE(prompter.lastMessage(), nullptr);
    EXPECT_EQ(prompter.lastMessage()->text, "You are marking off more than available");
    EXPECT_EQ(marks(), (QStringList{"60", "", "", "60"}));
    EXPECT_EQ(QApplication::focusWidget(), w->SS1);

    altA();  // oldest first
    EXPECT_EQ(marks(), (QStringList{"100", "150", "0", "250"}));
    EXPECT_EQ(QApplication::focusWidget(), w->Command1);
}

// A mark refused at the end of its edit, told in the real box (which takes the keyboard from
// the cell's editor) and answered with Enter: the cell is as it was, the keyboard back in the
// grid, and no editor is closed twice.
TEST_F(BuyListWindow, ARefusedMarkToldForRealLeavesNoEditorBehind)
{
    open(250);
    vemo::test::RealBoxes real(app, w.get());
    EXPECT_EQ(vemo::test::typeAnswered(w->SS1, 1, 4, "150", {QMessageBox::Ok}),
              QStringList{"You are marking off more than available"});
    EXPECT_FALSE(w->SS1->isEditing());
    EXPECT_EQ(cell(1, 4), "");
    EXPECT_EQ(QApplication::focusWidget(), w->SS1);
    EXPECT_EQ(vemo::test::typeAnswered(w->SS1, 1, 4, "abc", {QMessageBox::Ok}), QStringList{" Data must be numeric "});
    EXPECT_EQ(cell(1, 4), "");
    EXPECT_EQ(vemo::test::typeAnswered(w->SS1, 1, 4, "100", {}), QStringList{});
    EXPECT_EQ(cell(1, 4), "100");
    EXPECT_EQ(w->Label5->text(), " 150");
}
