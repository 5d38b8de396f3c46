// The market-value windows inside the real main window: the menu commands that open them,
// the update by keyboard from the codes of the portfolios to a dated list, the charting
// sources that wait for their programs, the chooser as a report asks it, and how each window
// fits and closes at the default main window size.
#include "marketvalues/ui/GetDateDialog.h"
#include "marketvalues/ui/MPriceWindow.h"
#include "marketvalues/ui/MVMsgWindow.h"
#include "marketvalues/ui/MVSelDialog.h"
#include "marketvalues/ui/MVUpdat1Window.h"
#include "marketvalues/ui/MarketValueWindows.h"
#include "marketvalues/ui/OpenVemoDialog.h"
#include "marketvalues/ui/StaticMVWindow.h"
#include "marketvalues/PriceLists.h"
#include "marketvalues/PriceUpdate.h"
#include "portfolio/Records.h"
#include "shell/MainWindow.h"
#include "shell/MenuCommands.h"
#include "shell/ShellWindows.h"
#include "core/Ini.h"
#include "core/SettingsStore.h"
#include "core/WindowNames.h"
#include "widgets/ChildWindow.h"
#include "widgets/WindowRegistry.h"
#include "support/Keyboard.h"
#include "support/RecordFixtures.h"
#include "support/SettingsEnv.h"
#include "marketvalues/ui/MarketValueFixture.h"
#include "marketvalues/ui/InMainFixture.h"
#include "support/StoredSettings.h"
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

using namespace vemo;
using namespace vemo::testing;
using vemo::test::InMain;


TEST_F(InMain, TheMenuCommandsAreThereOnceTheWindowsAre)
{
    start();
    MenuCommands commands(app(), registry, *main);
    for (const char* item : {"mnuNewMV", "mnTMV", "mnRMV", "mnSMV"})
        EXPECT_TRUE(commands.isAvailable(item)) << item;
    EXPECT_TRUE(commands.isAvailable("mnSMML"));  // the MetaStock list comes with its reader
}

TEST_F(InMain, KeyboardPricesForEveryPortfolioBecomeADatedList)
{
    portfolios();
    env.prompter.clear();
    QFile fixed(root + "pfdata/StaticMV.dat");
    ASSERT_TRUE(fixed.open(QIODevice::WriteOnly));
    fixed.write("nab,30.5\r\nTLS,0\r\n");
    fixed.close();
    start();

    MVUpdat1* u = openUpdate();
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->windowTitle(), "Market Values Update");
    EXPECT_EQ(u->selectedSource(), 2);
    EXPECT_FALSE(main->mainMenusEnabled());
    EXPECT_EQ(app().hand.HelpID, "400");
    // The charting sources wait for their programs; the others have their readers.
    for (int n : {3, 5})
        EXPECT_FALSE(u->sourceOption(n)->isEnabled()) << n;
    for (int n : {1, 4, 8})
        EXPECT_TRUE(u->sourceOption(n)->isEnabled()) << n;
    EXPECT_FALSE(u->Frame1->isVisible());
    EXPECT_FALSE(u->Text1->isVisible());

    env.prompter.answers = {MsgAnswer::No};  // all portfolios
    QString preset;
    vemo::test::onNextDialog<GetDate>([&](GetDate& d) {
        preset = d.Text1->text();
        d.Text1->setText("4/1/2004");
        d.Command1->click();
    });
    u->Command1->click();
    settle();

    ASSERT_GE(env.prompter.shown.size(), 1);
    EXPECT_EQ(env.prompter.shown[0].text,
              "Update market values for ONLY for the Current Portfolio?\r\n\r\nSelect NO to update All Portfolios");
    EXPECT_EQ(env.prompter.shown[0].title, "Current Portfolio Only");
    EXPECT_EQ(preset, "5/1/04");  // the day before today
    EXPECT_EQ(GetSetting(MarketValuesKey), "2");
    EXPECT_FALSE(main->isWindowLoaded(Win::MVUpdat1));

    auto* list = loaded<MPrice>(Win::MPrice);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), "Market Prices 04Jan04");
    EXPECT_EQ(app().hand.ActForm, "MPrice");
    const Sheet& s = list->grid()->sheet();
    QStringList rows;
    for (int r = 1; r <= s.maxRow(); ++r)
        rows << s.textRC(r, 1) + "|" + s.textRC(r, 2) + "|" + s.textRC(r, 3);
    // The held codes, by code and kind; the fixed value of NAB, none for TLS (0).
    EXPECT_EQ(rows, QStringList({"BHP||E", "NAB|30.50|E", "TLS||E"}));
    EXPECT_EQ(list->grid()->currentIndex().row(), 0);
    EXPECT_EQ(list->grid()->currentIndex().column(), 1);
    auto* msg = loaded<MVMsg>(Win::MVMsg);
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->Label1->text(), KeyboardGuidance);
    EXPECT_EQ(msg->parentWidget()->x(), list->parentWidget()->width());
    EXPECT_TRUE(childArea().contains(msg->parentWidget()->geometry()));
    EXPECT_GT(msg->Label1->height(), msg->Label1->heightForWidth(msg->Label1->width()) - 1);  // the whole text shows
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), list->parentWidget());

    vemo::test::type(list->grid(), 1, 2, "41.5");
    closeWindow(list);
    settle();
    QFile saved(root + "pfvals/04Jan04.mv");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), "BHP,41.50\r\nNAB,30.50\r\nTLS,\r\n");
    EXPECT_FALSE(main->isWindowLoaded(Win::MVMsg));
    EXPECT_TRUE(main->mainMenusEnabled());
    EXPECT_EQ(app().hand.ActForm, "");
    EXPECT_EQ(app().hand.HelpID, "99");
}

TEST_F(InMain, TheCurrentPortfolioAloneNeedsOne)
{
    portfolios();
    start();
    MVUpdat1* u = openUpdate();
    ASSERT_NE(u, nullptr);
    env.prompter.answers = {MsgAnswer::Yes};
    u->Command1_Click();
    settle();
    ASSERT_NE(env.prompter.lastMessage(), nullptr);
    EXPECT_EQ(env.prompter.lastMessage()->text, "No portfolio selected");
    EXPECT_EQ(env.prompter.lastMessage()->title, "Market Values Update");
    EXPECT_FALSE(main->isWindowLoaded(Win::MVUpdat1));
    EXPECT_FALSE(main->isWindowLoaded(Win::MPrice));
    EXPECT_TRUE(main->mainMenusEnabled());
}

// A keyboard list made for a date whose list exists starts empty and, closed, replaced that
// list with its own, the prices typed before gone, asking only about the codes without a
// price, Yes the default. A save that would leave a code without the price that list holds
// asks first, naming it, No the default; a date left with Escape ends the update.
TEST_F(InMain, AKeyboardListForADayThatHasOneReplacedItUnasked)
{
    portfolios();
    QFile typed(root + "pfvals/05Jan04.mv");
    ASSERT_TRUE(typed.open(QIODevice::WriteOnly));
    typed.write("BHP,48.00\r\nTLS,160.00\r\n");
    typed.close();
    auto content = [this] {
        QFile f(root + "pfvals/05Jan04.mv");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    };
    start();

    // The date box left with Escape keeps the day it proposed, 5/1/04, whose list holds BHP and TLS.
    MVUpdat1* u = openUpdate();
    ASSERT_NE(u, nullptr);
    env.prompter.answers = {MsgAnswer::No};  // all portfolios
    vemo::test::onNextDialog<GetDate>([](GetDate& d) { QTest::keyClick(d.Text1, Qt::Key_Escape); });
    u->Command1->click();
    settle();
    EXPECT_EQ(content(), "BHP,48.00\r\nTLS,160.00\r\n");
    auto* list = loaded<MPrice>(Win::MPrice);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), "Market Prices 05Jan04");
    vemo::test::type(list->grid(), 1, 2, "49");

    const QString asked = "The price list 05Jan04.mv already holds a price for TLS, which this list leaves without one. "
                          "Replace it?";
    env.prompter.clear();
    env.prompter.answers = {MsgAnswer::No, MsgAnswer::No};
    closeWindow(list);
    settle();
    EXPECT_EQ(env.prompter.messages(),
              QStringList({asked, "The price list has not been saved. Close it without saving?"}));
    EXPECT_EQ(env.prompter.shown[0].buttons, MsgButtons::YesNoDefaultNo);
    ASSERT_TRUE(main->isWindowLoaded(Win::MPrice));
    EXPECT_EQ(content(), "BHP,48.00\r\nTLS,160.00\r\n");

    env.prompter.clear();
    closeWindow(list);
    settle();
    EXPECT_EQ(env.prompter.messages(), QStringList({asked, "No price for NAB. Save anyway?"}));
    EXPECT_FALSE(main->isWindowLoaded(Win::MPrice));
    EXPECT_EQ(content(), "BHP,49.00\r\nNAB,\r\nTLS,\r\n");
}

TEST_F(InMain, AChartingSourceWaitsForItsProgramAndAHiddenDateIsTheLatest)
{
    PriceUpdateState seen;
    registry.registerProcedure(Win::UpdatePricesFromFiles, [&](App& a) {
        seen = a.hand.PriceUpdate;
        readerLog << a.hand.PriceUpdate.MVSource;
    });
    portfolios();
    QFile chart(root + "vemochart");
    ASSERT_TRUE(chart.open(QIODevice::WriteOnly));
    chart.close();
    SaveSetting(MarketValuesKey, "3");
    start();
    MVUpdat1* u = openUpdate();
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->selectedSource(), 3);
    EXPECT_TRUE(u->Option3->isEnabled());
    EXPECT_TRUE(u->Option4->isEnabled());
    EXPECT_TRUE(u->Option1->isEnabled());
    EXPECT_FALSE(u->Option5->isEnabled());  // no Tervane folder
    EXPECT_TRUE(u->Option8->isEnabled());
    EXPECT_TRUE(u->Frame1->isVisible());
    EXPECT_FALSE(u->Text1->isVisible());

    u->Option7->click();
    EXPECT_TRUE(u->Text1->isVisible());
    u->Command1_Click();  // the box is empty
    ASSERT_NE(env.prompter.lastMessage(), nullptr);
    EXPECT_EQ(env.prompter.lastMessage()->text, " Date required has not been entered");
    EXPECT_EQ(env.prompter.lastMessage()->title, "Particular Date");
    u->Text1->setText("31/2/04");
    u->Command1_Click();
    EXPECT_EQ(env.prompter.lastMessage()->text, " Use  /   or  -  to separate day/month/year\n eg.  2/10/93");
    EXPECT_EQ(env.prompter.lastMessage()->title, "Incorrect Date Format ");
    EXPECT_TRUE(readerLog.isEmpty());

    // Another source and back: "Particular Date" is still chosen but its box is hidden.
    u->Option4->click();
    u->Option3->click();
    EXPECT_TRUE(u->Option7->isChecked());
    EXPECT_FALSE(u->Text1->isVisible());
    app().hand.PriceUpdate.DateFrom = "19990101";
    u->Command1_Click();
    settle();
    EXPECT_EQ(readerLog, QStringList({"VM3"}));
    EXPECT_FALSE(seen.ParticularDate);
    EXPECT_EQ(seen.DateFrom, "");
    EXPECT_FALSE(seen.HasOptionCodes);
    EXPECT_EQ(GetSetting(MarketValuesKey), "3");
    auto* list = loaded<MPrice>(Win::MPrice);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->grid()->sheet().maxRow(), 4);  // every code of every portfolio, AMP too
    EXPECT_FALSE(app().hand.PriceUpdate.ParticularDate);
}

TEST_F(InMain, AReportAsksTheChooserForAList)
{
    QFile f(root + "pfvals/05Jan04.mv");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("BHP,41.50\r\n");
    f.close();
    start();
    QString prompt;
    vemo::test::onNextDialog<MVSel>([&](MVSel& d) {
        prompt = d.Label1->text();
        d.Command1->click();
    });
    const std::optional<QString> name = ChooseMarketValueList(app(), "Select market value date to use on report");
    EXPECT_EQ(prompt, "Select market value date to use on report");
    ASSERT_TRUE(name.has_value());
    EXPECT_EQ(*name, "05Jan04.mv");
    EXPECT_EQ(LookupMarketValue(app().settings.ValuesPath, "bhp", *name), Money::fromRaw(415000));

    vemo::test::onNextDialog<MVSel>([](MVSel& d) { d.Command2->click(); });
    EXPECT_FALSE(ChooseMarketValueList(app(), "Select market value date at END").has_value());
    EXPECT_EQ(app().hand.ModeCode, 0);
}

TEST_F(InMain, DeleteModeFromTheMenu)
{
    for (const char* name : {"05Jan04.mv", "22Oct99.mv"}) {
        QFile f(root + "pfvals/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    start();
    MenuCommands commands(app(), registry, *main);
    commands.run("mnRMV");
    settle();
    auto* sel = loaded<MVSel>(Win::MVSel);
    ASSERT_NE(sel, nullptr);
    EXPECT_TRUE(sel->deleteMode());
    EXPECT_EQ(sel->Label1->text(), "Select the file that you want to remove then click Delete File.");
    EXPECT_FALSE(sel->Command1->isVisible());
    EXPECT_TRUE(sel->Command3->isVisible());
    EXPECT_TRUE(sel->Command3->isDefault());
    sel->Command3->click();  // the newest, answered Yes
    EXPECT_FALSE(QFile::exists(root + "pfvals/05Jan04.mv"));
    EXPECT_TRUE(sel->isVisible());  // open for further deletes
    sel->Command2->click();
    settle();
    EXPECT_FALSE(main->isWindowLoaded(Win::MVSel));
}

TEST_F(InMain, EachWindowFitsTheDefaultMainWindowAndClosesWithEscape)
{
    start();
    ASSERT_EQ(main->size(), QSize(603, 443));
    const struct {
        QString name;
        int modeCode;
        QStringList tabs;  // the first controls Tab visits
    } cases[] = {
        {Win::MVUpdat1, 4, {"Option2", "Command1", "Command2"}},
        {Win::MPrice, 64, {"SS1"}},
        {Win::StaticMV, 0, {"SS1"}},
        {Win::MVText, 0, {"Dir1", "File1", "Combo1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        app().hand.ModeCode = c.modeCode;
        QWidget* w = main->openWindow(c.name);
        ASSERT_NE(w, nullptr);
        settle();
        QWidget* frame = w->parentWidget();
        ASSERT_TRUE(qobject_cast<QMdiSubWindow*>(frame));
        EXPECT_TRUE(childArea().contains(frame->geometry()))
            << frame->geometry().x() << "," << frame->geometry().y() << " " << frame->width() << "x"
            << frame->height() << " in " << childArea().width() << "x" << childArea().height();
        EXPECT_EQ(frame->pos(), QPoint(0, 0));
        for (auto* b : w->findChildren<QAbstractButton*>())
            if (b->isVisibleTo(w))
                EXPECT_TRUE(childArea().contains(QRect(b->mapTo(main->mdiArea()->viewport(), QPoint(0, 0)), b->size())))
                    << b->objectName().toStdString();
        const QStringList order = vemo::test::tabOrder(w, w->focusWidget());
        ASSERT_GE(order.size(), c.tabs.size());
        EXPECT_EQ(order.mid(0, c.tabs.size()), c.tabs);
        QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Escape);
        settle();
        if (main->isWindowLoaded(c.name)) {  // a grid takes its first Escape itself
            QTest::keyClick(w, Qt::Key_Escape);
            settle();
        }
        EXPECT_FALSE(main->isWindowLoaded(c.name));
        EXPECT_TRUE(main->mainMenusEnabled());
    }
    // The price list is as tall as the child area and half as wide.
    app().hand.ModeCode = 64;
    QWidget* list = main->openWindow(Win::MPrice);
    settle();
    EXPECT_EQ(list->parentWidget()->height(), childArea().height());
    EXPECT_NEAR(list->parentWidget()->width(), childArea().width() / 2, 2);
    main->unloadWindow(Win::MPrice);
}
