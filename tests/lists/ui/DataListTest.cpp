// The transaction list window offscreen: its menus by the kind of list, typing into its
// grids, the save question, the switch between the grids, the pick-lists, the hidden index
// columns, the print command, all driven with the scripted prompter.
#include "lists/ui/DataListWindow.h"
#include "lists/ui/ListWindows.h"
#include "lists/ui/PTranDialog.h"
#include "print/PrintDevice.h"
#include "print/ui/PrintVemoDialog.h"
#include "core/SettingsStore.h"
#include "core/WindowNames.h"
#include "widgets/ChildWindow.h"
#include "widgets/SheetView.h"
#include "widgets/WindowRegistry.h"
#include "support/GridTyping.h"
#include "support/IoFaults.h"
#include "support/Keyboard.h"
#include "support/PdfWords.h"
#include "support/ShownWindow.h"
#include "support/TransListFixture.h"
#include "support/StoredSettings.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QMessageBox>
#include "widgets/RecalcDialog.h"

using namespace vemo;
using namespace vemo::testing;
using vemo::test::settle;
using vemo::test::type;

namespace {

class DataListWindow : public TransListFixture {
protected:
    QStringList jobFiles;

    DataListWindow()
    {
        DeleteSetting(QStringLiteral("DataList"));
        app.report.AllTrans = true;
        app.report.ByCode = false;
        app.settings.Zoom = 100;
        EqyRecord sale = trade("A", "20040115", "S", 400, 2.50, 20, 2, 978.00);
        sale.BuyDate = QStringLiteral("20030801");
        writeTrades({trade("A", "20030801", "B", 1000, 2.00, 29.95, 2.99, 2032.94, 1000), sale,
                     trade("B", "20030901", "B", 500, 4.00, 30, 3, 2033.00, 500)});
        writeDivs({dividend("A", "20040301", 70, 30), dividend("B", "20040301", 11, 0)});
    }
    ~DataListWindow() override { DeleteSetting(QStringLiteral("DataList")); }

    std::unique_ptr<DataList> make()
    {
        auto w = std::make_unique<DataList>(app);
        w->askRecalc = [this] { return recalcAnswer; };
        w->newPrintJob = [this] {
            jobFiles << path(QStringLiteral("job%1.pdf").arg(jobFiles.size() + 1));
            return PrintDevice::pdf(jobFiles.last());
        };
        w->resize(900, 500);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        settle();
        return w;
    }
    static bool visibleAction(const DataList& w, const char* name)
    {
        const QAction* a = w.action(QString::fromLatin1(name));
        return a && a->isVisible() && a->isEnabled();
    }
};

} // namespace

TEST_F(DataListWindow, OnlyTheFullListIsEditedAndSaved)
{
    {
        auto w = make();
        EXPECT_EQ(w->title(), QString("TRADING TRANSACTIONS"));
        EXPECT_TRUE(visibleAction(*w, "dlSave"));
        EXPECT_TRUE(visibleAction(*w, "dlEdit"));
        EXPECT_TRUE(w->trading()->isEditable());
        EXPECT_TRUE(w->dividends()->isEditable());
        EXPECT_TRUE(w->trading()->isVisible());
        EXPECT_FALSE(w->dividends()->isVisible());
        EXPECT_EQ(w->trading()->sheet().textRC(1, TradeCol::CPI), QString("CPI "));
        EXPECT_EQ(w->dividends()->sheet().textRC(1, DivCol::Ext1), QString("Ext1"));
        EXPECT_EQ(w->trading()->currentIndex().row(), 1);
        EXPECT_EQ(w->trading()->currentIndex().column(), TradeCol::Holding - 1);
        EXPECT_EQ(app.report.RepKey, QString("Trans"));
        EXPECT_EQ(app.pf.PFAdjFile, QString("DORI3.ADJ"));
        EXPECT_EQ(app.print.RepOrient, 2);
        EXPECT_TRUE(app.print.ListsOpen);
        EXPECT_TRUE(w->close());
    }
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_FALSE(app.print.ListsOpen);

    for (const ListScope& scope : {ListScope{false, "20030101", "20041231", false, {}}, ListScope{true, {}, {}, true, "A"}}) {
        app.report.AllTrans = scope.AllTrans;
        app.report.RangeFrom = scope.RangeFrom;
        app.report.RangeTo = scope.RangeTo;
        app.report.ByCode = scope.ByCode;
        app.hand.CodeSought = scope.CodeSought;
        auto w = make();
        EXPECT_FALSE(w->action("dlSave")->isVisible());
        EXPECT_FALSE(w->action("dlEdit")->isVisible());
        EXPECT_FALSE(w->trading()->isEditable());
        EXPECT_FALSE(w->dividends()->isEditable());
        w->SS1_DblClick(2, TradeCol::Code);  // no pick-list either
        EXPECT_TRUE(shell.opened.isEmpty());
        EXPECT_TRUE(w->close());
        EXPECT_FALSE(app.report.ByCode);
    }
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(DataListWindow, TypingRunsTheChecksAndTheRecalculation)
{
    auto w = make();
    SheetView* g = w->trading();
    g->setActiveCell(2, TradeCol::Type);
    g->edit(g->currentIndex());
    vemo::test::typeIntoEditor(g, "s");
    settle();
    ASSERT_EQ(prompter.messages(), QStringList{TypeChangeMessage});
    EXPECT_TRUE(g->isEditing());  // the editor stays for a better answer
    QTest::keyClick(vemo::test::cellEditor(g), Qt::Key_Escape);
    settle();
    EXPECT_EQ(g->sheet().textRC(2, TradeCol::Type), QString("B"));

    recalcAnswer = 2;  // TOTAL COST: 500 x 2.00 + 29.95 + 2.99 = 1032.94
    type(g, 2, TradeCol::Units, "500");
    EXPECT_EQ(g->sheet().textRC(2, TradeCol::Total), QString("1032.94"));
    EXPECT_TRUE(w->lists()->changed());
    // Total rows and the Item and average columns take no edit.
    for (auto [row, col] : {std::pair{4, int(TradeCol::Total)}, std::pair{2, int(TradeCol::Item)},
                            std::pair{2, int(TradeCol::Ave)}}) {
        g->setActiveCell(row, col);
        g->edit(g->currentIndex());
        EXPECT_FALSE(g->isEditing()) << row << col;
    }
    prompter.answers = {MsgAnswer::No};
    EXPECT_TRUE(w->close());
}

// Save (Ctrl+S) pressed in a cell still being typed: the memo typed is in the file saved, and
// a memo takes no more than the record keeps of it.
TEST_F(DataListWindow, SavePressedInACellBeingTypedSavesWhatIsTyped)
{
    auto w = make();
    ASSERT_TRUE(vemo::test::showActive(w.get()));
    SheetView* g = w->trading();
    g->setFocus();
    g->setActiveCell(2, TradeCol::Memo);
    for (const QChar c : QStringLiteral("Bought on the advice of the broker, in part"))
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    ASSERT_TRUE(g->isEditing());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    settle();
    EXPECT_FALSE(g->isEditing());
    EXPECT_FALSE(w->lists()->changed());
    EXPECT_EQ(readRecords<EqyRecord>(path(QStringLiteral("DORI3.EQY")))[0].Details.trimmed(),
              "Bought on the advice of the br");
    EXPECT_TRUE(w->close());
}

TEST_F(DataListWindow, ClosingAsksOnlyAfterAChangeAndAFailedSaveKeepsTheWindow)
{
    const QByteArray eqy = dir.read("DORI3.EQY");
    {
        auto w = make();
        type(w->trading(), 2, TradeCol::Holding, "5");
        prompter.answers = {MsgAnswer::No};
        EXPECT_TRUE(w->close());
        ASSERT_EQ(prompter.messages(), QStringList{"File has changed. SAVE Changes?"});
        EXPECT_EQ(prompter.lastMessage()->title, QString("Transaction List"));
        EXPECT_EQ(prompter.lastMessage()->buttons, MsgButtons::YesNoEscapeKeeps);
    }
    EXPECT_EQ(dir.read("DORI3.EQY"), eqy);

    auto w = make();
    type(w->trading(), 2, TradeCol::Holding, "5");
    prompter.clear();
    prompter.answers = {MsgAnswer::Yes};
    {
        IoSteps fail(1);
        EXPECT_FALSE(w->close());
    }
    EXPECT_EQ(prompter.lastMessage()->title, QString("Error"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->lists()->changed());
    EXPECT_EQ(dir.read("DORI3.EQY"), eqy);
    prompter.answers = {MsgAnswer::Yes};
    EXPECT_TRUE(w->close());
    EXPECT_EQ(readRecords<EqyRecord>(eqyPath())[0].Holding, money(5));
    EXPECT_EQ(shell.savedCount, 1);
}

// The list closing, or its Show Adjustments pressed again, took down the adjustments list
// even when that list's own question was answered to keep its unsaved deletions (Escape).
TEST_F(DataListWindow, AnAdjustmentsListKeptOpenWithItsDeletionsWasTakenDown)
{
    struct KeptList : QWidget {
        void closeEvent(QCloseEvent* e) override { e->ignore(); }  // its deletions kept
    } adjustments;
    shell.windows[Win::AdjList] = &adjustments;
    auto w = make();
    w->dlShowAdjs_Click();  // shown
    ASSERT_TRUE(shell.loaded.contains(Win::AdjList));
    w->dlShowAdjs_Click();  // hidden again: it keeps its deletions, and stays
    EXPECT_TRUE(shell.loaded.contains(Win::AdjList));
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(shell.loaded.contains(Win::AdjList));
    EXPECT_TRUE(shell.unloaded.isEmpty());
}

TEST_F(DataListWindow, SwitchingWithChangesAsksFirst)
{
    auto w = make();
    type(w->trading(), 2, TradeCol::Holding, "7");
    prompter.answers = {MsgAnswer::Yes};  // saves and stays
    w->dlShowDivs_Click();
    EXPECT_EQ(w->title(), QString("TRADING TRANSACTIONS"));
    EXPECT_EQ(shell.savedCount, 1);
    EXPECT_FALSE(w->lists()->changed());

    type(w->trading(), 2, TradeCol::Holding, "8");
    prompter.answers = {MsgAnswer::No};  // switches, and the change waits for the close
    w->dlShowDivs_Click();
    EXPECT_EQ(w->title(), QString("DIVIDEND TRANSACTIONS"));
    EXPECT_EQ(w->shownList(), QString("Dividends"));
    EXPECT_EQ(w->action("dlShowDivs")->text(), QString("&SHOW TRADING"));
    EXPECT_FALSE(w->action("dlHideCols")->isVisible());
    EXPECT_TRUE(w->dividends()->isVisible());
    EXPECT_FALSE(w->trading()->isVisible());
    EXPECT_EQ(app.hand.ActForm, Win::DataList);
    EXPECT_TRUE(w->lists()->changed());
    w->dlHideCols_Click();  // nothing in the dividend view
    EXPECT_FALSE(w->hideIndexCols());

    prompter.clear();
    prompter.answers = {MsgAnswer::Yes};
    EXPECT_TRUE(w->close());
    EXPECT_EQ(prompter.messages(), QStringList{"File has changed. SAVE Changes?"});
    EXPECT_EQ(readRecords<EqyRecord>(eqyPath())[0].Holding, money(8));
}

TEST_F(DataListWindow, PickListsWriteOnlyIntoTheCellDoubleClicked)
{
    AsxRecord a, b;
    a.Code = QStringLiteral("A");
    b.Code = QStringLiteral("B");
    writeRecords(path(QStringLiteral("ASXCodes.lst")), std::vector<AsxRecord>{a, b});
    auto w = make();
    const Sheet& s = w->trading()->sheet();

    w->SS1_DblClick(4, TradeCol::Code);  // A's total: no pick-list
    EXPECT_TRUE(shell.opened.isEmpty());
    w->SS1_DblClick(5, TradeCol::Code);  // B's trade
    EXPECT_EQ(shell.opened, QStringList{"ASXList (modal)"});
    EXPECT_EQ(app.hand.CodeListRow, 2);
    EXPECT_EQ(app.report.RepKey, QString("ASXList"));
    EXPECT_FALSE(app.hand.FromEntry);
    EXPECT_EQ(app.hand.ModeCode, 0);
    EXPECT_EQ(w->receiveCodePick(CodePick{CodeListKind::Asx, "a", "", "000"}), AfterPick::CloseList);
    EXPECT_EQ(s.textRC(5, TradeCol::Code), QString("A"));
    EXPECT_EQ(w->lists()->tradeAt(5)->Code, "A     ");

    // The holder-number list is modeless: its pick lands in the row double-clicked, wherever
    // the cursor went since.
    w->SS1_DblClick(2, TradeCol::Bkr);
    EXPECT_EQ(shell.opened.last(), Win::BrokerH);
    EXPECT_EQ(app.hand.CallerTag, QString("TransList"));
    ASSERT_EQ(app.hand.HinTarget.get(), static_cast<HinPickReceiver*>(w.get()));
    EXPECT_EQ(w->hinPickTitle(), QString("Transaction List"));
    w->trading()->setActiveCell(3, TradeCol::Bkr);
    app.hand.HinTarget.get()->receiveHinRow(3);
    EXPECT_EQ(s.textRC(2, TradeCol::Bkr), QString("3"));
    EXPECT_EQ(s.textRC(3, TradeCol::Bkr), QString(""));
    EXPECT_EQ(w->lists()->tradeAt(2)->Broker, "3     ");

    writeRecords(path(QStringLiteral("ASXCodes.lst")), std::vector<AsxRecord>{});
    shell.opened.clear();
    w->SS2_DblClick(2, DivCol::Code);
    EXPECT_TRUE(shell.opened.isEmpty());
    EXPECT_EQ(prompter.messages().last(), QString("ASX List empty"));
    EXPECT_EQ(prompter.lastMessage()->title, QString("ASX List"));
    prompter.answers = {MsgAnswer::No};
    EXPECT_TRUE(w->close());
}

// A double click on a Code or Bkr cell opened its list; the keyboard could not.
TEST_F(DataListWindow, ThePickListsTookOnlyADoubleClick)
{
    using vemo::test::pressAtFocus;
    AsxRecord a;
    a.Code = QStringLiteral("A");
    writeRecords(path(QStringLiteral("ASXCodes.lst")), std::vector<AsxRecord>{a});
    auto w = make();
    ASSERT_TRUE(vemo::test::showActive(w.get()));
    SheetView* g = w->trading();
    ASSERT_EQ(QApplication::focusWidget(), g);
    auto column = [](SheetView* grid) { return grid->currentIndex().column() + 1; };
    pressAtFocus(Qt::Key_Home);
    pressAtFocus(Qt::Key_Right);
    pressAtFocus(Qt::Key_Down);
    pressAtFocus(Qt::Key_Down);
    ASSERT_EQ(column(g), TradeCol::Code);
    pressAtFocus(Qt::Key_Return);  // A's total: no list, the move down as before
    EXPECT_TRUE(shell.opened.isEmpty());
    ASSERT_EQ(g->currentIndex().row() + 1, 5);
    pressAtFocus(Qt::Key_Return);  // B's trade
    ASSERT_EQ(shell.opened, QStringList{"ASXList (modal)"});
    EXPECT_EQ(g->currentIndex().row() + 1, 5);

    for (int i = 0; i < TradeCol::Count && column(g) < TradeCol::Bkr; ++i)
        pressAtFocus(Qt::Key_Right);
    pressAtFocus(Qt::Key_Return);
    ASSERT_EQ(shell.opened.size(), 2);
    EXPECT_EQ(shell.opened.last(), Win::BrokerH);
    EXPECT_EQ(app.hand.HinTarget.get(), static_cast<HinPickReceiver*>(w.get()));

    w->dlShowDivs_Click();
    SheetView* d = w->dividends();
    ASSERT_EQ(QApplication::focusWidget(), d);
    d->setActiveCell(2, DivCol::Code);
    pressAtFocus(Qt::Key_Return);
    EXPECT_EQ(shell.opened.last(), "ASXList (modal)");
    EXPECT_EQ(shell.opened.size(), 3);
    pressAtFocus(Qt::Key_Right);
    pressAtFocus(Qt::Key_Return);  // a Date: the move down
    EXPECT_EQ(shell.opened.size(), 3);
    EXPECT_EQ(d->currentIndex().row() + 1, 3);
    prompter.answers = {MsgAnswer::No};
    EXPECT_TRUE(w->close());
}

TEST_F(DataListWindow, HiddenIndexColumnsAreRemembered)
{
    SaveSetting(QStringLiteral("DataList"), QStringLiteral("True"));
    auto w = make();
    EXPECT_TRUE(w->hideIndexCols());
    EXPECT_TRUE(w->action("dlHideCols")->isChecked());
    EXPECT_EQ(app.print.RepOrient, 1);
    const Sheet& s = w->trading()->sheet();
    EXPECT_TRUE(s.colHidden(TradeCol::CPI));
    EXPECT_FALSE(s.colHidden(TradeCol::BuyDate));
    w->dlHideCols_Click();
    EXPECT_EQ(GetSetting(QStringLiteral("DataList")), QString("False"));
    EXPECT_EQ(app.print.RepOrient, 2);
    for (int c = TradeCol::CPI; c <= TradeCol::Gain; ++c)
        EXPECT_FALSE(s.colHidden(c)) << c;
    w->dlHideCols_Click();
    for (int c = TradeCol::CPI; c <= TradeCol::Gain; ++c)
        EXPECT_TRUE(s.colHidden(c)) << c;
    EXPECT_FALSE(s.colHidden(TradeCol::Tn));
    EXPECT_TRUE(s.colHidden(TradeCol::Inst));
}

TEST_F(DataListWindow, WithoutPrinterFontTwoTheWindowStaysEmpty)
{
    app.print.Font2Name.clear();
    auto w = make();
    EXPECT_EQ(prompter.messages(), QStringList{"Fonts have not been selected"});
    EXPECT_EQ(prompter.lastMessage()->title, QString("Fonts"));
    EXPECT_EQ(shell.opened, QStringList{Win::PFonts});
    EXPECT_EQ(app.hand.ModeCode, 9);
    EXPECT_EQ(w->lists(), nullptr);
    EXPECT_EQ(w->trading()->sheet().maxRow(), 0);
    w->dlRefresh_Click();
    w->dlPrint_Click();
    EXPECT_TRUE(w->close());
    EXPECT_EQ(prompter.messages().size(), 1);
}

TEST_F(DataListWindow, PrintSelectedRowsOrTheSectionsTicked)
{
    auto w = make();
    w->dlShowDivs_Click();
    SheetView* g = w->dividends();
    g->setActiveCell(4, DivCol::Details);
    g->selectionModel()->select(QItemSelection(g->model()->index(3, 0), g->model()->index(4, 16)),
                                QItemSelectionModel::Select);
    vemo::test::onNextDialog<PrintVemoDialog>([](PrintVemoDialog& d) {
        d.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    w->dlPrint_Click();
    ASSERT_EQ(jobFiles.size(), 2);
    EXPECT_FALSE(QFile::exists(jobFiles[0]));  // no trading section
    PdfDoc d = readPdfWords(jobFiles[1]);
    ASSERT_TRUE(d.error.isEmpty()) << d.error.toStdString();
    ASSERT_EQ(d.pages.size(), 1u);
    EXPECT_EQ(d.pages[0].count("RECEIVED"), 1);
    EXPECT_EQ(d.pages[0].count("11.00"), 4);
    EXPECT_EQ(d.pages[0].count("100.00"), 0);

    // No selection: the sections ticked, here the trading alone.
    jobFiles.clear();
    g->setActiveCell(2, DivCol::Details);
    w->runPTran = [](PTran& p) {
        EXPECT_EQ(p.windowTitle(), QString("Print Transactions"));
        EXPECT_TRUE(p.Check1->isChecked());
        EXPECT_TRUE(p.Check2->isChecked());
        EXPECT_FALSE(p.Check3->isChecked());
        p.Check2->setChecked(false);
        p.Command1_Click();
    };
    vemo::test::onNextDialog<PrintVemoDialog>([](PrintVemoDialog& d) {
        d.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    w->dlPrint_Click();
    ASSERT_EQ(jobFiles.size(), 1);
    d = readPdfWords(jobFiles[0]);
    ASSERT_EQ(d.pages.size(), 1u);
    EXPECT_EQ(d.pages[0].count("TRADING"), 1);

    // The print dialog cancelled: nothing printed, and the menus stay with the list.
    jobFiles.clear();
    shell.menusEnabled = false;
    w->runPTran = [](PTran& p) { p.Command1_Click(); };
    vemo::test::onNextDialog<PrintVemoDialog>([](PrintVemoDialog& d) {
        d.findChild<QPushButton*>(QStringLiteral("Command2"))->click();
    });
    w->dlPrint_Click();
    EXPECT_TRUE(jobFiles.isEmpty());
    EXPECT_FALSE(shell.menusEnabled);
    // The options closed by their frame: nothing at all.
    w->runPTran = [](PTran& p) { p.reject(); };
    w->dlPrint_Click();
    EXPECT_TRUE(jobFiles.isEmpty());
}

// The size question as the window asks it, told what each section prints in on the printer's
// page: the listing's print and Print Adjustments each ask once, and the print after the answer
// asks nothing (it asked again at every print, both answers printing alike).
TEST_F(DataListWindow, TheSizeQuestionIsAskedOncePerChoice)
{
    auto w = make();
    const auto print = [&](bool adjustments) {
        w->runPTran = [](PTran& p) { p.Command1_Click(); };
        vemo::test::onNextDialog<PrintVemoDialog>([](PrintVemoDialog& d) {
            d.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        });
        prompter.clear();
        if (adjustments)
            w->mnuPntAdj_Click();
        else
            w->dlPrint_Click();
        QStringList questions;  // the notes of small type aside
        for (const PromptRecord& p : prompter.shown)
            if (p.title == QLatin1String("Font 2"))
                questions << p.text;
        return questions;
    };
    const QString asked = QStringLiteral("You have selected a Font size of %1. This report is best printed with a Font "
                                         "size of 9\r\n");
    for (const bool adjustments : {false, true})
        for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
            SCOPED_TRACE(adjustments ? "Print Adjustments" : "Print");
            app.print.Font2Size = QStringLiteral("14");
            app.print.Font2SizeKept.clear();
            prompter.answers = {answer};
            const QStringList first = print(adjustments);
            ASSERT_EQ(first.size(), 1) << first.join('|').toStdString();
            EXPECT_TRUE(first[0].startsWith(asked.arg(14))) << first[0].toStdString();
            EXPECT_EQ(app.print.Font2Size, answer == MsgAnswer::Yes ? QString("9") : QString("14"));
            EXPECT_TRUE(print(adjustments).isEmpty());
        }
}

TEST_F(DataListWindow, PrintOptionsLeaveOutTheAdjustmentsAfterAHistoryList)
{
    app.hand.TranListKey = QStringLiteral("ByBroker");
    PTran p(app);
    EXPECT_FALSE(p.Check3->isEnabled());
    p.Check3->setChecked(true);
    p.Command1_Click();
    ASSERT_TRUE(p.sections().has_value());
    EXPECT_FALSE(p.sections()->adjustments);
    app.hand.TranListKey = QStringLiteral("OptCodeSeq");
    PTran q(app);
    EXPECT_TRUE(q.Check3->isEnabled());
    EXPECT_EQ(q.Label1->text(), QString("Select Catagories to Print"));
}

TEST_F(DataListWindow, RegisteredWithTheirTraits)
{
    WindowRegistry registry;
    registerListWindows(registry);
    const WindowTraits list = registry.traits(Win::DataList);
    EXPECT_EQ(list.help, TransListHelp);
    EXPECT_EQ(list.menus, WindowTraits::Menus::Blocked);
    EXPECT_TRUE(list.actForm);
    for (const QString& name : {Win::TLType, Win::TranCode, Win::DataList})
        EXPECT_TRUE(registry.hasWindow(name)) << name.toStdString();
}

// A key typed over a cell that takes none (a period's list, a code's totals row) moved the
// highlight to some row beginning with it, without a sign. It is heard and told; the
// highlight stays.
TEST_F(DataListWindow, AKeyTypedWhereNoCellTakesItWentNowhereWithoutASign)
{
    const struct {
        const char* name;
        bool allTrans;
        int row;  // 0: the cell the window opens on
        QString told;
    } cases[] = {
        {"period", false, 0, "This window shows only part of the file, so it cannot be changed."},
        {"totals", true, 4, "Only transactions can be changed"},  // A's two trades, then its Total:
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.clear();
        app.report.AllTrans = c.allTrans;
        app.report.RangeFrom = c.allTrans ? QString() : QStringLiteral("20030101");
        app.report.RangeTo = c.allTrans ? QString() : QStringLiteral("20041231");
        auto w = make();
        ASSERT_TRUE(vemo::test::showActive(w.get()));
        if (c.row)
            w->trading()->setActiveCell(c.row, TradeCol::Holding);
        vemo::test::expectTypingTold(w->trading(), prompter, c.told, QStringLiteral("Transaction List"));
        EXPECT_TRUE(w->close());
    }
}

// The Recalculation question, asked once the cell's editor has closed, as its real window
// answered from the keyboard (Tab to TOTAL COST, Enter), and the type's refusal shown as the
// real box: the total follows, the refused cell stays open with the keyboard in it, and no
// editor is closed twice.
TEST_F(DataListWindow, TheRecalculationAskedForRealMeetsNoEditorStillClosing)
{
    KeyboardBackAfterEveryWindow(qApp);  // as the program has it
    auto w = make();
    w->askRecalc = nullptr;  // the real question
    ASSERT_TRUE(vemo::test::showActive(w.get()));
    vemo::test::RealBoxes real(app, w.get());
    SheetView* g = w->trading();
    EXPECT_EQ(vemo::test::typeAnswered(g, 2, TradeCol::Type, "s", {QMessageBox::Ok}), QStringList{TypeChangeMessage});
    vemo::test::expectRefusedCellOpen(g, "s");
    bool asked = false;
    vemo::test::onNextDialog<Recalc>([&asked](Recalc&) {
        asked = true;
        vemo::test::pressAtFocus(Qt::Key_Tab);
        vemo::test::pressAtFocus(Qt::Key_Return);
    });
    EXPECT_EQ(vemo::test::typeAnswered(g, 2, TradeCol::Units, "500", {}), QStringList{});
    EXPECT_TRUE(asked);
    EXPECT_EQ(g->sheet().textRC(2, TradeCol::Total), QString("1032.94"));  // 500 x 2.00 + 29.95 + 2.99
    EXPECT_FALSE(g->isEditing());
    EXPECT_TRUE(w->lists()->changed());
    w->lists()->setChanged(false);
}
