// The industry classes and report groups, holder numbers, brokers and S.R.N windows,
// offscreen, driven through their grids, boxes and menus with the scripted prompter.
#include "reflists/ui/BrokerWindows.h"
#include "reflists/ui/IndClassWindows.h"
#include "reflists/ui/SRNOWindow.h"
#include "reflists/SrnList.h"
#include "core/SettingsStore.h"
#include "core/WindowNames.h"
#include "print/PrintDevice.h"
#include "widgets/ChildWindow.h"
#include "widgets/SheetView.h"
#include "support/GridTyping.h"
#include "support/Keyboard.h"
#include "support/PortfolioFixture.h"
#include "support/PrintDialogPress.h"
#include "support/StoredSettings.h"
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace vemo;

namespace {

// A stand-in for the entry window's broker and S.R.N boxes.
class EntryBoxes : public QObject, public HinPickReceiver, public SrnPickReceiver {
public:
    QStringList rows, srns;
    QString code;
    void receiveHinRow(int row) override { rows << QString::number(row); }
    QString hinPickTitle() const override { return QStringLiteral("Portfolio Data Entry"); }
    void receiveSrn(const QString& srn) override { srns << srn; }
    QString srnCodeSought() const override { return code; }
};

class RefListWindows : public PortfolioFixture {
protected:
    RefListWindows()
    {
        selectState(7, "Growth");
        app.settings.SysPath = dir.path() + QStringLiteral("/");
        app.pf.HINFile = path("HIN7.dat");
    }
    static void show(QWidget& w)
    {
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    }
    static QLineEdit* editor(SheetView* g) { return vemo::test::cellEditor(g); }
    // BHP's and NAB's holder numbers, for the pick from an entry window.
    void writeTwoSrns()
    {
        std::vector<SrnRecord> recs(2);
        recs[0].Code = "BHP";
        recs[0].SrnNo = "I0001";
        recs[1].Code = "NAB";
        recs[1].SrnNo = "I0002";
        vemo::testing::writeRecords(path("DORI7.SRN"), recs);
    }
    static void type(SheetView* g, int row, int col, const QString& text)
    {
        g->setFocus();
        g->setActiveCell(row, col);
        g->edit(g->currentIndex());
        vemo::test::typeIntoEditor(g, text);
    }
    static void cancelEdit(SheetView* g)
    {
        if (QLineEdit* e = editor(g))
            QTest::keyClick(e, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void trigger(QWidget& w, const char* action)
    {
        vemo::test::triggerAction(w, action);
        QCoreApplication::processEvents();
    }
    QByteArray read(const QString& name) const { return dir.read(name); }
};

} // namespace

TEST_F(RefListWindows, ClassesFormatCheckAndSort)
{
    IndClassJUV w(app);
    show(w);
    SheetView* g = w.grid();
    type(g, 1, 1, "60");
    EXPECT_EQ(g->sheet().textRC(1, 1), "060");

    type(g, 1, 1, "abc");
    ASSERT_NE(prompter.lastMessage(), nullptr);
    EXPECT_EQ(prompter.lastMessage()->text, "Id must be numeric");
    EXPECT_EQ(prompter.lastMessage()->title, "Industry Class");
    EXPECT_NE(editor(g), nullptr);  // the edit stays open
    cancelEdit(g);
    EXPECT_EQ(g->sheet().textRC(1, 1), "060");

    type(g, 1, 2, "Oil, Gas");
    EXPECT_EQ(prompter.lastMessage()->text, "Commas cannot be used");
    cancelEdit(g);

    trigger(w, "icAddRow");
    type(g, 2, 1, "100");
    trigger(w, "icAddRow");
    trigger(w, "icAddRow");
    type(g, 4, 1, "7");
    trigger(w, "icSrtIC");
    QStringList ids;
    for (int r = 1; r <= g->sheet().maxRow(); ++r)
        ids << g->sheet().textRC(r, 1);
    EXPECT_EQ(ids, QStringList({"", "007", "060", "100"}));
    EXPECT_EQ(g->sheet().fontRC(3, 1).colour, QColor(192, 0, 0).rgb());  // ends in 0: red
    EXPECT_EQ(g->sheet().fontRC(2, 1).colour, QColor(Qt::black).rgb());

    w.close();
    EXPECT_EQ(read("IndClass.dat"), "007,\r\n060,\r\n100,\r\n");
}

TEST_F(RefListWindows, GroupsSaveCheckDuplicatesAndTakeRightClickedClasses)
{
    dir.write("IndClass.dat", "060,Mining\r\n061,Gold\r\n070,Energy\r\n");
    ReportGPS groups(app);
    IndClassJUV classes(app);
    show(groups);
    show(classes);
    SheetView* g = groups.grid();
    type(g, 1, 1, "Mining");
    type(g, 1, 2, "060");
    // Right-click goes to the group row chosen there.
    groups.SS2_Click(1, 1);
    classes.SS1_RClick(2);  // 061 does not end in 0: heard and told
    ASSERT_GE(prompter.shown.size(), 2);
    EXPECT_EQ(prompter.shown[prompter.shown.size() - 2].kind, PromptRecord::Beep);
    EXPECT_EQ(prompter.lastMessage()->text, "Only a main class, one ending in 0, can be put in a report group.");
    classes.SS1_RClick(3);
    EXPECT_EQ(g->sheet().textRC(1, 3), "070");
    classes.SS1_RClick(1);
    EXPECT_EQ(prompter.lastMessage()->text, "060 is already contained in list");

    // A member typed again elsewhere is refused and the edit emptied.
    groups.rgAddRow_Click();
    type(g, 2, 1, "Energy");
    type(g, 2, 2, "60");
    EXPECT_EQ(prompter.lastMessage()->text, "060 is already contained in list");
    QCoreApplication::processEvents();
    ASSERT_NE(editor(g), nullptr);
    EXPECT_EQ(editor(g)->text(), "");
    cancelEdit(g);

    // A duplicate at close (pasted in by code) keeps the window and the file.
    dir.write("RepGroup.dat", "Old,010\r\n");
    g->sheet().setText(2, 2, "060");
    EXPECT_FALSE(groups.close());
    EXPECT_EQ(prompter.lastMessage()->text, "060 has been entered more than once");
    EXPECT_EQ(prompter.lastMessage()->title, "Report Groups");
    EXPECT_EQ(read("RepGroup.dat"), "Old,010\r\n");

    g->sheet().setText(2, 2, "");
    EXPECT_TRUE(groups.close());
    EXPECT_EQ(read("RepGroup.dat"), "Mining,060,070\r\nEnergy\r\n");
}

// A click on a group chose the row that takes the classes handed over, and a click on a
// member found its class in the other window; the keyboard's highlight did neither.
TEST_F(RefListWindows, TheGroupsTookOnlyTheMouse)
{
    using vemo::test::pressAtFocus;
    dir.write("IndClass.dat", "060,Mining\r\n061,Gold\r\n070,Energy\r\n080,Banks\r\n");
    dir.write("RepGroup.dat", "Resources,060,070\r\nMoney\r\n");
    ReportGPS groups(app);
    IndClassJUV classes(app);
    show(classes);
    ASSERT_TRUE(vemo::test::showActive(&groups));
    SheetView* g = groups.grid();
    ASSERT_EQ(QApplication::focusWidget(), g);
    EXPECT_EQ(groups.groupRow(), 1);  // the row the highlight opens on
    pressAtFocus(Qt::Key_Right);
    pressAtFocus(Qt::Key_Right);  // 070
    EXPECT_EQ(classes.grid()->sheet().activeRow(), 3);
    pressAtFocus(Qt::Key_Down);  // Money's row
    EXPECT_EQ(groups.groupRow(), 2);
    EXPECT_EQ(app.hand.CurRow, 2);
    classes.SS1_RClick(4);
    EXPECT_EQ(g->sheet().textRC(2, 2), "080");
    EXPECT_EQ(g->sheet().textRC(1, 4), "");
    EXPECT_TRUE(groups.close());
    EXPECT_EQ(read("RepGroup.dat"), "Resources,060,070\r\nMoney,080\r\n");
}

TEST_F(RefListWindows, HinRowsKeepTheirNumbersAndAPickAsksFirst)
{
    {
        BrokerH w(app);
        EXPECT_EQ(prompter.lastMessage()->text, "There are no H.I.N. entries for this portfolio");
        EXPECT_EQ(prompter.lastMessage()->title, "H.I.N / Broker");
        show(w);
        w.Text1(0)->setText("X001");
        w.Text2(0)->setText("AB12");
        w.Text1(2)->setText("X003");
        w.Command1_Click();
    }
    EXPECT_EQ(read("HIN7.dat"), "X001,AB12\r\n,\r\nX003,\r\n");
    EXPECT_EQ(shell.savedCount, 1);

    EntryBoxes box;
    app.hand.BrokerHINText = "2";
    app.hand.HinTarget = HinPickTarget::of(&box);
    prompter.clear();
    BrokerH w(app);
    EXPECT_TRUE(prompter.shown.isEmpty());  // rows 1 to 3 are there
    show(w);
    EXPECT_EQ(w.Text1(2)->text(), "X003");
    EXPECT_EQ(w.currentRow(), 1);  // the caller's row
    w.Text1(4)->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.currentRow(), 4);
    prompter.answers = {MsgAnswer::Yes};
    w.Command1_Click();
    EXPECT_EQ(prompter.lastMessage()->text, "You are changing the HIN selection from 2 to 5\r\nIs this correct ?");
    EXPECT_EQ(prompter.lastMessage()->title, "Portfolio Data Entry");
    EXPECT_EQ(box.rows, QStringList({"5"}));
}

TEST_F(RefListWindows, BrokersListSavesWithBackupAndDetailsLookUp)
{
    dir.write("brokers.dat", "");
    {
        Broker3 w(app);
        show(w);
        SheetView* g = w.grid();
        EXPECT_EQ(g->sheet().textRC(1, 1), "NO BROKERS ON FILE");
        w.blAdd_Click();
        type(g, 2, 1, "ab12");
        type(g, 2, 2, "J Smith");
        type(g, 2, 3, "0299990000");
        type(g, 2, 4, "Smith, Jones");
        EXPECT_EQ(prompter.lastMessage()->text, "Commas cannot be used");
        cancelEdit(g);
        w.blSave_Click();
    }
    EXPECT_EQ(read("brokers.dat"), "J Smith,0299990000,,,,AB12\r\n");
    EXPECT_TRUE(QFile::exists(path("brokers.bak")));

    app.hand.BrokerCode = "ZZ";
    Broker1 d(app);
    EXPECT_EQ(prompter.lastMessage()->text, "No details for this broker");
    EXPECT_EQ(d.box(7)->text(), "ZZ");
    show(d);
    // Enter moves on box by box, and from the code box to Save/Close; a comma is refused.
    d.box(2)->setFocus();
    QTest::keyClick(d.box(2), Qt::Key_Comma);
    EXPECT_EQ(d.box(2)->text(), "");
    ASSERT_GE(prompter.shown.size(), 2);
    EXPECT_EQ(prompter.shown[prompter.shown.size() - 2].kind, PromptRecord::Beep);
    EXPECT_EQ(prompter.lastMessage()->text, "Commas cannot be used");  // told as well as heard
    QTest::keyClick(d.box(2), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), d.box(3));
    QTest::keyClick(d.box(7), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), d.findChild<QPushButton*>("Command1"));
    d.box(7)->setText("");
    d.Command1_Click();
    EXPECT_EQ(prompter.lastMessage()->text, "BROKER P.I.N or Code must be entered");
    EXPECT_TRUE(d.isVisible());  // kept open, nothing lost
    EXPECT_EQ(QApplication::focusWidget(), d.box(7));
}

TEST_F(RefListWindows, BrokersListPicksOnlyForTheHinListThatOpenedIt)
{
    dir.write("brokers.dat", "J Smith,0299990000,,,,AB12\r\n");
    app.hand.ModeCode = 2;  // left by someone else: not a picker
    Broker3 editor(app);
    EXPECT_FALSE(editor.isPicker());

    BrokerH hin(app);
    app.hand.BrokerTarget = BrokerCodeTarget::of(&hin);
    app.hand.BrokerRow = 3;
    Broker3 picker(app);
    show(picker);
    picker.SS1_DblClick(1, 2);
    QCoreApplication::processEvents();  // handed back as the list closes
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(hin.Text2(3)->text(), "AB12");
    EXPECT_TRUE(hin.changed());
}

// Picking a broker for the holder numbers with the brokers list changed, Escape at "Brokers
// List has changed Save Changes ?" kept the list open, yet the code had been handed back. It
// goes back only as the list really closes.
TEST_F(RefListWindows, KeepAtTheBrokersSaveQuestionStillHandedTheCodeBack)
{
    dir.write("brokers.dat", "J Smith,0299990000,,,,AB12\r\n");
    BrokerH hin(app);
    app.hand.BrokerTarget = BrokerCodeTarget::of(&hin);
    app.hand.BrokerRow = 3;
    Broker3 picker(app);
    show(picker);
    picker.blAdd_Click();  // a change
    prompter.clear();
    prompter.answers = {MsgAnswer::Cancel};  // what Escape answers
    picker.SS1_DblClick(1, 2);
    QCoreApplication::processEvents();
    ASSERT_EQ(prompter.messages(), QStringList{"Brokers List has changed\r\nSave Changes ?"});
    EXPECT_TRUE(picker.isVisible());
    EXPECT_EQ(hin.Text2(3)->text(), "");

    prompter.answers = {MsgAnswer::No};
    picker.SS1_DblClick(1, 2);
    QCoreApplication::processEvents();
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(hin.Text2(3)->text(), "AB12");
}

// Picking for the holder numbers, a double click handed a broker back; Enter did not.
TEST_F(RefListWindows, TheBrokerPickTookOnlyADoubleClick)
{
    using vemo::test::pressAtFocus;
    dir.write("brokers.dat", "J Smith,0299990000,,,,AB12\r\nNo code,0288880000,,,,\r\nK Jones,0277770000,,,,CD34\r\n");
    BrokerH hin(app);
    app.hand.BrokerTarget = BrokerCodeTarget::of(&hin);
    app.hand.BrokerRow = 3;
    Broker3 picker(app);
    ASSERT_TRUE(vemo::test::showActive(&picker));
    SheetView* g = picker.grid();
    ASSERT_EQ(QApplication::focusWidget(), g);
    g->setActiveCell(2, 1);
    pressAtFocus(Qt::Key_Return);  // a broker without a code: the move down as before
    EXPECT_EQ(hin.Text2(3)->text(), "");
    EXPECT_EQ(g->sheet().activeRow(), 3);
    EXPECT_TRUE(picker.isVisible());
    pressAtFocus(Qt::Key_Return);
    EXPECT_EQ(hin.Text2(3)->text(), "CD34");
    EXPECT_FALSE(picker.isVisible());
}

TEST_F(RefListWindows, SrnSortSaveAndCloseQuestion)
{
    {
        SRNO w(app);
        show(w);
        SheetView* g = w.grid();
        w.mnAdd_Click();
        w.mnAdd_Click();
        type(g, 2, 1, "zzz");
        type(g, 2, 2, "1");
        type(g, 3, 1, "AAA");
        type(g, 3, 2, "2");
        EXPECT_EQ(g->sheet().textRC(2, 1), "ZZZ");
        w.imSort_Click();
        w.mnSave_Click();
        EXPECT_FALSE(w.changed());
    }
    const QByteArray bytes = read("DORI7.SRN");
    ASSERT_EQ(bytes.size(), 96);
    EXPECT_EQ(bytes.left(6), "AAA   ");

    SRNO w(app);
    show(w);
    type(w.grid(), 1, 2, "9");
    prompter.answers = {MsgAnswer::No};
    EXPECT_TRUE(w.close());
    EXPECT_EQ(prompter.lastMessage()->text, "File has changed. SAVE Changes?");
    EXPECT_EQ(prompter.lastMessage()->title, "S.R.N List");
    EXPECT_EQ(read("DORI7.SRN"), bytes);
}

TEST_F(RefListWindows, SrnPickerHandsBackOnlyTheCodeSought)
{
    writeTwoSrns();
    EntryBoxes box;
    box.code = "NAB";
    {
        app.hand.SrnTarget = SrnPickTarget::of(&box);
        SRNO w(app);
        show(w);
        EXPECT_EQ(w.grid()->sheet().activeRow(), 2);
        w.grid()->setActiveCell(1, 2);  // another code's row
        EXPECT_TRUE(w.close());
        EXPECT_TRUE(box.srns.isEmpty());
    }
    {
        app.hand.SrnTarget = SrnPickTarget::of(&box);
        SRNO w(app);
        show(w);
        EXPECT_TRUE(w.close());
        EXPECT_EQ(box.srns, QStringList({"I0002"}));
    }
    {
        app.hand.SrnTarget = SrnPickTarget::of(&box);
        SRNO w(app);
        show(w);
        w.SS1_DblClick(1, 1);  // a double-click picks any row
        EXPECT_EQ(box.srns.last(), "I0001");
    }
}

// Picking for the entry window, a double click handed any row's S.R.N back; Enter did not.
TEST_F(RefListWindows, TheSrnPickTookOnlyADoubleClick)
{
    using vemo::test::pressAtFocus;
    writeTwoSrns();
    EntryBoxes box;
    box.code = "NAB";
    app.hand.SrnTarget = SrnPickTarget::of(&box);
    SRNO w(app);
    ASSERT_TRUE(vemo::test::showActive(&w));
    ASSERT_EQ(QApplication::focusWidget(), w.grid());
    EXPECT_EQ(w.grid()->sheet().activeRow(), 2);
    pressAtFocus(Qt::Key_Up);
    pressAtFocus(Qt::Key_Return);
    EXPECT_EQ(box.srns, QStringList({"I0001"}));
    EXPECT_FALSE(w.isVisible());
}

namespace {

// The main window's child area, 800 by 400 pixels (12,000 by 6,000 twips), and the windows
// opened in it in order, each made the active one as the main window does.
class InChildArea : public RefListWindows {
protected:
    QMdiArea area;
    InChildArea()
    {
        area.resize(800, 400);
        area.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&area));
        app.hand.ChildWidth = 12000;
        app.hand.ChildHeight = 6000;
        for (const char* key : {"IndClass", "ReportGPS", "Brokers"})
            DeleteSetting(QString::fromLatin1(key));
    }
    QMdiSubWindow* open(QWidget* w)
    {
        QMdiSubWindow* sub = area.addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        area.setActiveSubWindow(sub);
        return sub;
    }
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

TEST_F(InChildArea, ListWindowsStoreTheirLayouts)
{
    struct Case {
        const char* key;
        std::function<QWidget*(App&)> make;
        std::function<SheetView*(QWidget*)> grid;
        bool storesWindowWidth;
    };
    const Case cases[] = {
        {"IndClass", [](App& a) { return new IndClassJUV(a); },
         [](QWidget* w) { return static_cast<IndClassJUV*>(w)->grid(); }, true},
        {"ReportGPS", [](App& a) { return new ReportGPS(a); },
         [](QWidget* w) { return static_cast<ReportGPS*>(w)->grid(); }, true},
        {"Brokers", [](App& a) { return new Broker3(a); },
         [](QWidget* w) { return static_cast<Broker3*>(w)->grid(); }, false},
    };
    dir.write("brokers.dat", "J Smith,0299990000,,,,AB12\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        QMdiSubWindow* sub = open(c.make(app));
        settle();
        SheetView* g = c.grid(sub->widget());
        g->horizontalHeader()->resizeSection(0, 77);  // as a user drags it
        g->horizontalHeader()->resizeSection(1, 133);
        const int w1 = g->sheet().colWidth(1), w2 = g->sheet().colWidth(2);
        const int cols = g->sheet().maxCol();  // the grid goes with its window
        sub->resize(300, sub->height());
        EXPECT_TRUE(sub->close());
        settle();

        const QStringList stored = GetSetting(QString::fromLatin1(c.key)).split(QLatin1Char(','));
        const int first = c.storesWindowWidth ? 1 : 3;  // after the width, or style, orientation, grid lines
        ASSERT_EQ(stored.size(), first + cols);
        if (c.storesWindowWidth)
            EXPECT_EQ(stored[0], "4500");  // 300 pixels of 15 twips
        EXPECT_EQ(stored[first], QString::number(w1));
        EXPECT_EQ(stored[first + 1], QString::number(w2));

        sub = open(c.make(app));
        settle();
        g = c.grid(sub->widget());
        EXPECT_EQ(g->sheet().colWidth(1), w1);
        EXPECT_EQ(g->sheet().colWidth(2), w2);
        if (c.storesWindowWidth)
            EXPECT_EQ(sub->width(), 300);
        sub->close();
        settle();
    }
}

TEST_F(InChildArea, ClassesAtTheLeftHalfAndGroupsBesideThem)
{
    // As the menu command opens them: the groups first, the classes in front at the end.
    QPointer<QMdiSubWindow> groups = open(new ReportGPS(app));
    QPointer<QMdiSubWindow> classes = open(new IndClassJUV(app));
    settle();
    EXPECT_EQ(classes->geometry(), QRect(0, 0, 400, 400));
    EXPECT_EQ(groups->geometry(), QRect(400, 0, 400, 400));
    EXPECT_EQ(area.activeSubWindow(), classes);
    classes->close();
    settle();
    EXPECT_TRUE(groups.isNull());  // closing one closes both

    // A stored width more than half the child area opens the classes at half of it.
    SaveSetting(QStringLiteral("IndClass"), QStringLiteral("9000,2048,4352"));
    SaveSetting(QStringLiteral("ReportGPS"), QStringLiteral("3000"));
    groups = open(new ReportGPS(app));
    classes = open(new IndClassJUV(app));
    settle();
    EXPECT_EQ(classes->width(), 400);
    EXPECT_EQ(groups->geometry(), QRect(400, 0, 200, 400));
    EXPECT_EQ(static_cast<IndClassJUV*>(classes->widget())->grid()->sheet().colWidth(1), 2048);
}

TEST_F(InChildArea, ListsShowThePrinterFonts)
{
    app.print.Font1Name = "Liberation Sans";
    app.print.Font1Size = "10";
    app.print.Font2Name = "Liberation Serif";
    app.print.Font2Size = "8";
    dir.write("IndClass.dat", "060,Mining\r\n");
    dir.write("brokers.dat", "J Smith,0299990000,,,,AB12\r\n");
    IndClassJUV classes(app);
    const QAbstractItemModel* m = classes.grid()->model();
    const QFont heading = m->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>();
    EXPECT_EQ(heading.family(), "Liberation Sans");  // font 1's face at font 2's size, navy
    EXPECT_EQ(heading.pointSizeF(), 8);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 128));
    classes.icAddRow_Click();
    const SheetFont added = classes.grid()->sheet().fontRC(3, 2);
    EXPECT_EQ(added.name, "Liberation Sans");
    EXPECT_EQ(added.size, 10);
    EXPECT_EQ(classes.grid()->sheet().fontRC(1, 2).name, classes.grid()->sheet().defaultFont().name);  // read rows as they were

    Broker3 brokers(app);
    brokers.blAdd_Click();
    for (int row : {1, 2}) {
        EXPECT_EQ(brokers.grid()->sheet().fontRC(row, 1).name, "Liberation Serif");
        EXPECT_EQ(brokers.grid()->sheet().fontRC(row, 1).size, 8);
    }
    SRNO srn(app);
    EXPECT_EQ(srn.grid()->sheet().fontRC(1, 1).name, "Liberation Serif");
}

TEST_F(InChildArea, BrokerDetailsSaveAndCloseWhenAnotherWindowBecomesActive)
{
    dir.write("brokers.dat", "J Smith,0299990000,,,,AB12\r\n");
    QMdiSubWindow* hin = open(new BrokerH(app));
    app.hand.BrokerCode = "AB12";
    QPointer<QMdiSubWindow> details = open(new Broker1(app));
    settle();
    auto* d = static_cast<Broker1*>(details->widget());
    d->box(3)->setText("0288887777");
    area.setActiveSubWindow(hin);
    settle();
    EXPECT_EQ(read("brokers.dat"), "J Smith,0288887777,,,,AB12\r\n");
    EXPECT_TRUE(details.isNull() || !details->isVisible());

    // Without a code nothing is saved and the details stay, the cursor in the code box.
    app.hand.BrokerCode = "ZZ";
    QPointer<QMdiSubWindow> again = open(new Broker1(app));
    settle();
    d = static_cast<Broker1*>(again->widget());
    d->box(2)->setText("A Jones");
    d->box(7)->setText("");
    area.setActiveSubWindow(hin);
    settle();
    EXPECT_EQ(prompter.lastMessage()->text, "BROKER P.I.N or Code must be entered");
    ASSERT_FALSE(again.isNull());
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(d->box(2)->text(), "A Jones");
    EXPECT_EQ(read("brokers.dat"), "J Smith,0288887777,,,,AB12\r\n");
}


// A printer that cannot be opened ends the print of each list with the message, never in
// silence.
TEST_F(RefListWindows, ListPrintsSayWhenThePrinterCannotBeOpened)
{
    app.print.Font1Name = "Liberation Sans";
    app.print.Font2Name = "Liberation Sans";
    app.print.OpenDevice = [] { return std::unique_ptr<PrintDevice>(); };
    dir.write("brokers.dat", "");
    {
        Broker3 w(app);
        show(w);
        vemo::test::pressPrintOnNextDialog();
        w.blPrint_Click();
        ASSERT_TRUE(prompter.lastMessage());
        EXPECT_EQ(prompter.lastMessage()->text, "Printing cancelled - make sure fonts are selected");
        EXPECT_EQ(prompter.lastMessage()->title, "Print");
    }
    prompter.clear();
    {
        SRNO w(app);
        show(w);
        w.mnPrint_Click();
        ASSERT_TRUE(prompter.lastMessage());
        EXPECT_EQ(prompter.lastMessage()->text, "Printing cancelled - make sure fonts are selected");
    }
}

// Escape at "Save Changes ?" answered No: the brokers or S.R.N typed were gone, and with them
// the window. Escape keeps both, the file as it was; No alone throws the edits away.
TEST_F(RefListWindows, EscapeAtTheSaveQuestionThrewTheTypedCellsAway)
{
    dir.write("brokers.dat", "J Smith,0299990000,,,,AB12\r\n");
    std::vector<SrnRecord> srns(1);
    srns[0].Code = "BHP";
    srns[0].SrnNo = "I0001";
    vemo::testing::writeRecords(path("DORI7.SRN"), srns);
    const QByteArray brokers = dir.read("brokers.dat"), srn = dir.read("DORI7.SRN");
    auto broker = [this] { return std::unique_ptr<QWidget>(new Broker3(app)); };
    auto srnList = [this] { return std::unique_ptr<QWidget>(new SRNO(app)); };
    const struct {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> make;
        QString question;
        QString title;
    } windows[] = {
        {"brokers", broker, "Brokers List has changed\r\nSave Changes ?", "Brokers"},
        {"S.R.N", srnList, "File has changed. SAVE Changes?", "S.R.N List"},
    };
    for (const auto& c : windows) {
        SCOPED_TRACE(c.name);
        prompter.clear();
        std::unique_ptr<QWidget> w = c.make();
        installWindowKeys(w.get());  // as the main window gives them
        ASSERT_TRUE(vemo::test::showActive(w.get()));
        auto* g = w->findChild<SheetView*>();
        g->setActiveCell(1, 2);
        ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("Typed")));  // the cell still open
        prompter.answers = {MsgAnswer::Cancel};  // what Escape answers
        ASSERT_TRUE(vemo::test::pressAtFocus(Qt::Key_F4, Qt::ControlModifier));
        ASSERT_EQ(prompter.messages(), QStringList{c.question});
        EXPECT_EQ(prompter.lastMessage()->title, c.title);
        EXPECT_EQ(prompter.lastMessage()->buttons, MsgButtons::YesNoEscapeKeeps);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(g->sheet().textRC(1, 2).trimmed().toUpper(), "TYPED");
        EXPECT_EQ(dir.read("brokers.dat"), brokers);
        EXPECT_EQ(dir.read("DORI7.SRN"), srn);

        prompter.answers = {MsgAnswer::No};
        EXPECT_TRUE(w->close());
        EXPECT_EQ(dir.read("brokers.dat"), brokers);
        EXPECT_EQ(dir.read("DORI7.SRN"), srn);
    }
}

// The lists' refusals at the end of an edit, shown as the real boxes (which take the keyboard
// from the cell's editor) and answered with Enter: each cell stays open with what was typed and
// has the keyboard again, and no editor is closed twice.
TEST_F(RefListWindows, RefusalsShownForRealKeepTheCellOpenWithTheKeyboard)
{
    dir.write("brokers.dat", "J Smith,0299990000,,,,AB12\r\n");
    dir.write("IndClass.dat", "060,Mining\r\n");
    const struct {
        const char* name;
        std::function<std::unique_ptr<QWidget>(App&)> make;
        int row, col;
        const char* keys;
        const char* told;
    } cases[] = {
        {"classes", [](App& a) { return std::make_unique<IndClassJUV>(a); }, 1, 1, "abc", "Id must be numeric"},
        {"classes, a comma", [](App& a) { return std::make_unique<IndClassJUV>(a); }, 1, 2, "Oil, Gas",
         "Commas cannot be used"},
        {"groups", [](App& a) { return std::make_unique<ReportGPS>(a); }, 1, 2, "6a",
         "Invalid Industry Class - Must be numerals eg 060"},
        {"brokers", [](App& a) { return std::make_unique<Broker3>(a); }, 1, 4, "Smith, Jones", "Commas cannot be used"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> w = c.make(app);
        ASSERT_TRUE(vemo::test::showActive(w.get()));
        vemo::test::RealBoxes real(app, w.get());
        auto* g = w->findChild<SheetView*>();
        ASSERT_NE(g, nullptr);
        const QString keys = QString::fromLatin1(c.keys);
        EXPECT_EQ(vemo::test::typeAnswered(g, c.row, c.col, keys, {QMessageBox::Ok}), QStringList{c.told});
        vemo::test::expectRefusedCellOpen(g, keys);
    }
}
