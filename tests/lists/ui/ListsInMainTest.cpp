// The transaction lists inside the real main window: the menu commands that open the
// choosers, the list they open, and what the list holds and gives back while it is open.
#include "lists/ui/DataListWindow.h"
#include "lists/ui/HistoryListWindow.h"
#include "lists/ui/ListWindows.h"
#include "lists/ui/THTypeDialog.h"
#include "lists/ui/TLTypeDialog.h"
#include "lists/ui/TranCodeWindow.h"
#include "shell/MainWindow.h"
#include "shell/MenuCommands.h"
#include "shell/ShellWindows.h"
#include "core/SettingsStore.h"
#include "core/WindowNames.h"
#include "widgets/ChildWindow.h"
#include "widgets/QtPrompter.h"
#include "widgets/SheetView.h"
#include "widgets/WindowRegistry.h"
#include "support/GridTyping.h"
#include "support/Keyboard.h"
#include "support/RecordFixtures.h"
#include "support/SettingsEnv.h"
#include "support/TransListFixture.h"
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QListWidget>
#include <QRadioButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTimer>
#include <QTest>
#include <functional>
#include <memory>

using namespace vemo;
using namespace vemo::testing;
using vemo::test::settle;

namespace {

struct ListsInMain : ::testing::Test {
    SettingsEnv env;
    WindowRegistry registry;
    std::unique_ptr<Main> main;
    QString data;

    ListsInMain()
    {
        DeleteSetting(QStringLiteral("DataList"));
        const QString root = env.dir.path() + "/home/vemowin/";
        env.settleFolders(root);
        App& app = env.app;
        app.settings.SysPath = root;
        app.settings.DataPath = data = root + "pfdata/";
        app.settings.WinDir = env.winDir();
        app.print.Font1Name = app.print.Font2Name = "DejaVu Sans";
        app.print.Font1Size = app.print.Font2Size = "9";
        app.pf.PFNum = " 3";
        app.pf.PFName = "Growth Fund";
        app.pf.EqyFile = "DORI3.EQY";
        app.pf.DivFile = "DORI3.DIV";
        app.shell = nullptr;  // the main window serves the windows
        registerShellWindows(registry);
        registerListWindows(registry);
        writeRecords(data + "DORI3.EQY", std::vector<EqyRecord>{trade("BHP", "20040101", "B", 100, 1, 0, 0, 100, 100)});
        writeRecords(data + "DORI3.DIV", std::vector<DivRecord>{dividend("BHP", "20040301", 5, 0)});
    }
    ~ListsInMain() override
    {
        main.reset();
        DeleteSetting(QStringLiteral("DataList"));
    }
    void start()
    {
        main = std::make_unique<Main>(env.app, registry);
        main->show();
        main->MDIForm_Activate();
        settle();
    }
    template <class T>
    T* loaded(const QString& name) const
    {
        return main->isWindowLoaded(name) ? qobject_cast<T*>(main->loadWindow(name)) : nullptr;
    }
};

} // namespace

TEST_F(ListsInMain, TransactionListsOpenTheListWhichHoldsTheMenusUntilItCloses)
{
    start();
    MenuCommands commands(env.app, registry, *main);
    for (const char* item : {"mnuTransList", "mnuTransCode"})
        EXPECT_TRUE(commands.isAvailable(item)) << item;
    commands.run("mnuTransList");
    settle();
    auto* chooser = loaded<TLType>(Win::TLType);
    ASSERT_NE(chooser, nullptr);
    EXPECT_FALSE(chooser->Option1[1]->isEnabled());  // options, deposits and property lists wait
    EXPECT_FALSE(chooser->Option1[2]->isEnabled());
    EXPECT_FALSE(chooser->Option1[3]->isEnabled());
    chooser->Command1_Click();
    settle();
    EXPECT_FALSE(main->isWindowLoaded(Win::TLType));
    auto* list = loaded<DataList>(Win::DataList);
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(main->mainMenusEnabled());
    EXPECT_EQ(env.app.hand.ActForm, Win::DataList);
    EXPECT_EQ(env.app.hand.HelpID, QString("390"));
    EXPECT_TRUE(main->mdiArea()->viewport()->rect().contains(list->parentWidget()->geometry()));
    EXPECT_EQ(list->trading()->sheet().textRC(2, TradeCol::Code), QString("BHP"));
    EXPECT_FALSE(list->action("dlShowAdjs")->isEnabled());  // the adjustments window is not there

    // Another list cannot be asked for while this one is open.
    commands.run("mnuTransList");
    settle();
    EXPECT_FALSE(main->isWindowLoaded(Win::TLType));

    closeWindow(list);
    settle();
    EXPECT_FALSE(main->isWindowLoaded(Win::DataList));
    EXPECT_TRUE(main->mainMenusEnabled());
    EXPECT_EQ(env.app.hand.ActForm, QString());
    EXPECT_EQ(env.app.hand.HelpID, QString("99"));
    EXPECT_TRUE(env.prompter.messages().isEmpty());
}

TEST_F(ListsInMain, ByCodeOpensTheCodeChooserAndItsOneCodeList)
{
    start();
    MenuCommands commands(env.app, registry, *main);
    commands.run("mnuTransCode");
    settle();
    auto* chooser = loaded<TranCode>(Win::TranCode);
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->parentWidget()->pos(), QPoint(0, 0));
    ASSERT_EQ(chooser->List1->count(), 1);
    chooser->Command1_Click();
    settle();
    auto* list = loaded<DataList>(Win::DataList);
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->action("dlSave")->isVisible());
    EXPECT_EQ(list->lists()->scope().CodeSought, QString("BHP"));
    closeWindow(list);
    settle();
    EXPECT_TRUE(main->isWindowLoaded(Win::TranCode));
    chooser->Command2_Click();
    settle();
    EXPECT_FALSE(main->isWindowLoaded(Win::TranCode));
    EXPECT_FALSE(env.app.report.ByCode);
}

TEST_F(ListsInMain, HistoryCommandsOpenTheHistoryListWhichHoldsTheMenusUntilEscape)
{
    start();
    MenuCommands commands(env.app, registry, *main);
    for (const auto& [item, heading] : {std::pair{"mnuTransHist", "TRADING TRANSACTIONS - Code/Date order"},
                                        std::pair{"mnuTransBrok", "TRADING TRANSACTIONS - by Broker"}}) {
        ASSERT_TRUE(commands.isAvailable(item)) << item;
        commands.run(item);
        settle();
        auto* list = loaded<DataLstX>(Win::DataLstX);
        ASSERT_NE(list, nullptr) << item;
        EXPECT_EQ(list->heading(), QString(heading));
        EXPECT_FALSE(main->mainMenusEnabled());
        EXPECT_EQ(env.app.hand.ActForm, Win::DatalstXActForm);
        EXPECT_EQ(env.app.hand.HelpID, QString("390"));
        EXPECT_EQ(list->parentWidget()->pos(), QPoint(0, 0));
        EXPECT_EQ(QApplication::focusWidget(), list->trading());
        // The trade, its subtotal and the totals, the broker's heading row above them.
        const Sheet& t = list->trading()->sheet();
        EXPECT_EQ(t.textRC(t.maxRow() - 2, 2), QString("BHP   "));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        settle();
        EXPECT_FALSE(main->isWindowLoaded(Win::DataLstX));
        EXPECT_TRUE(main->mainMenusEnabled());
        EXPECT_EQ(env.app.hand.ActForm, QString());
        EXPECT_EQ(env.app.hand.HelpID, QString("99"));
        EXPECT_FALSE(env.app.print.ListsOpen);
    }
    EXPECT_TRUE(env.prompter.messages().isEmpty());
}

TEST_F(ListsInMain, InDateOrderAsksForThePeriodThenTheListHoldsTheMenus)
{
    start();
    MenuCommands commands(env.app, registry, *main);
    ASSERT_TRUE(commands.isAvailable("mnuTransDate"));

    // Cancel: no list, and the menus come back.
    commands.run("mnuTransDate");
    settle();
    auto* period = loaded<THType>(Win::THType);
    ASSERT_NE(period, nullptr);
    EXPECT_FALSE(main->mainMenusEnabled());
    period->Command2->click();
    settle();
    EXPECT_FALSE(main->isWindowLoaded(Win::THType));
    EXPECT_FALSE(main->isWindowLoaded(Win::DataLstX));
    EXPECT_TRUE(main->mainMenusEnabled());

    // A period: the list opens limited to it and keeps the menus when the dialog goes.
    commands.run("mnuTransDate");
    settle();
    period = loaded<THType>(Win::THType);
    ASSERT_NE(period, nullptr);
    period->Check1->click();
    period->Text1->setText("1/7/03");
    period->Text2->setText("30/6/04");
    period->Command1->click();
    settle();
    EXPECT_FALSE(main->isWindowLoaded(Win::THType));
    auto* list = loaded<DataLstX>(Win::DataLstX);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->heading(), QString("TRADING TRANSACTIONS - Date sequence"));
    EXPECT_EQ(env.app.report.RangeFrom, QString("20030701"));
    EXPECT_EQ(env.app.report.RangeTo, QString("20040630"));
    EXPECT_FALSE(main->mainMenusEnabled());
    // The BHP trade of 1/1/04 falls in the period.
    EXPECT_TRUE(list->trading()->sheet().textRC(2, 2).startsWith("BHP"));
    list->dlExit_Click();
    settle();
    EXPECT_TRUE(main->mainMenusEnabled());
    EXPECT_TRUE(env.prompter.messages().isEmpty());
}

// The program's close box with a cell typed in the transaction list, then Escape at "File has
// changed. SAVE Changes?": Escape answered No, the program ended and the typed units were gone.
// Escape keeps the program, the list and what was typed; No alone lets it all go.
TEST_F(ListsInMain, EscapeAtTheSaveQuestionOfTheProgramsCloseEndedItWithTheTypedCell)
{
    start();
    MenuCommands commands(env.app, registry, *main);
    commands.run("mnuTransList");
    settle();
    loaded<TLType>(Win::TLType)->Command1_Click();
    settle();
    auto* list = loaded<DataList>(Win::DataList);
    ASSERT_NE(list, nullptr);
    const QByteArray before = env.dir.read("home/vemowin/pfdata/DORI3.EQY");
    ASSERT_TRUE(vemo::test::showActive(main.get()));
    SheetView* g = list->trading();
    g->setFocus();
    g->setActiveCell(2, TradeCol::Holding);
    ASSERT_TRUE(vemo::test::typeAtFocus(QStringLiteral("75")));  // the cell still open
    ASSERT_TRUE(g->isEditing());
    int ended = 0;
    QObject::connect(main.get(), &Main::programEnded, [&ended] { ++ended; });

    env.prompter.answers = {MsgAnswer::Cancel};  // what Escape answers
    EXPECT_FALSE(main->close());
    settle();
    ASSERT_EQ(env.prompter.messages(), QStringList{"File has changed. SAVE Changes?"});
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(main->isVisible());
    ASSERT_EQ(loaded<DataList>(Win::DataList), list);
    EXPECT_EQ(g->sheet().textRC(2, TradeCol::Holding).trimmed(), "75");
    EXPECT_EQ(env.dir.read("home/vemowin/pfdata/DORI3.EQY"), before);

    env.prompter.answers = {MsgAnswer::No};
    EXPECT_TRUE(main->close());
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(env.dir.read("home/vemowin/pfdata/DORI3.EQY"), before);
}

// A message the list shows while it opens (no trading data; its equity file behind a link into a
// folder away, told as left out and never as holding no data, and marked in the list, whose
// totals are not read; no dividends of the code chosen), answered with Enter in the real box as
// a user does: the list has the keyboard at its current cell, and the arrows move it.
TEST_F(ListsInMain, AMessageWhileTheListOpensLeavesTheKeyboardAtItsCurrentCell)
{
    const QString eqy = data + "DORI3.EQY";
    const struct Case {
        const char* what;
        std::function<void()> make;
        const char* command;
        QStringList told;
    } cases[] = {
        {"no trades", [&] { writeRecords(eqy, std::vector<EqyRecord>{}); }, "mnuTransList",
         {"No trading data for Growth Fund"}},
        {"trades behind a link into a folder away",
         [&] {
             QFile::remove(eqy);
             ASSERT_TRUE(QFile::link(env.dir.path() + "/away/DORI3.EQY", eqy));
         },
         // Told as left out only: "No trading data" first told the user the file was empty.
         "mnuTransList", {"Left out"}},
        {"no dividends of the code",
         [&] {
             QFile::remove(eqy);
             writeRecords(eqy, std::vector<EqyRecord>{trade("BHP", "20040101", "B", 100, 1, 0, 0, 100, 100)});
             writeRecords(data + "DORI3.DIV", std::vector<DivRecord>{dividend("NAB", "20040301", 5, 0)});
         },
         "mnuTransCode", {"No Dividend data in file for BHP"}},
    };
    start();
    ASSERT_TRUE(vemo::test::showActive(main.get()));
    QtPrompter real(main.get());
    env.app.prompter = &real;
    QStringList told;
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, [&told] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            told << box->text();
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    answer.start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        told.clear();
        MenuCommands(env.app, registry, *main).run(c.command);
        settle();
        ASSERT_TRUE(vemo::test::pressAtFocus(Qt::Key_Return));  // OK on the chooser
        QTest::qWait(50);
        settle();
        auto* list = loaded<DataList>(Win::DataList);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(told.size(), c.told.size()) << told.join("\n---\n").toStdString();
        for (qsizetype i = 0; i < told.size(); ++i)
            EXPECT_TRUE(told[i].startsWith(c.told[i])) << told[i].toStdString();
        SheetView* g = list->trading();
        if (QString(c.what).contains("away")) {
            // The list marked what it left out, its totals not known, and it saves nothing over it.
            const Sheet& s = g->sheet();
            EXPECT_EQ(s.textRC(2, TradeCol::Date), "TOTALS");
            EXPECT_EQ(s.textRC(2, TradeCol::Total), "not read");
            EXPECT_TRUE(s.hasNoteRows());
            EXPECT_FALSE(list->findChild<QAction*>("dlSave")->isEnabled());
        }
        EXPECT_EQ(static_cast<QWidget*>(main->mdiArea()->activeSubWindow()), list->parentWidget());
        ASSERT_EQ(QApplication::focusWidget(), g);
        const QModelIndex cell = g->currentIndex();
        ASSERT_TRUE(cell.isValid());
        ASSERT_TRUE(vemo::test::pressAtFocus(Qt::Key_Right));
        EXPECT_EQ(g->currentIndex().row(), cell.row());
        EXPECT_EQ(g->currentIndex().column(), cell.column() + 1);
        closeWindow(list);
        settle();
        ASSERT_FALSE(main->isWindowLoaded(Win::DataList));
    }
}

// Opening the history list with the dividends away told the file left out twice: once from the
// menu's check, titled "Transactions", and once from the window itself. Each command, with
// either file away, tells it once, by the window that reads it, under that window's title; with
// both away nothing opens and one message names both.
TEST_F(ListsInMain, AFileAwayIsToldOnceForEachCommand)
{
    const struct Case {
        const char* command;
        QString opens;  // after the chooser, if any, has its OK
        QString title;
    } cases[] = {
        {"mnuTransHist", Win::DataLstX, "TRADING TRANSACTIONS - Code/Date order"},
        {"mnuTransBrok", Win::DataLstX, "TRADING TRANSACTIONS - by Broker"},
        {"mnuTransDate", Win::DataLstX, "TRADING TRANSACTIONS - Date sequence"},
        {"mnuTransList", Win::DataList, "Transaction List"},
        {"mnuTransCode", Win::TranCode, "View Transactions for Selected Code"},
    };
    const QString sync = env.dir.path() + "/Sync/vemo";
    start();
    for (const char* away : {"DORI3.DIV", "DORI3.EQY", "both"})
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1, %2 away").arg(QLatin1String(c.command), QLatin1String(away)).toStdString());
            QStringList links;
            for (const char* file : {"DORI3.EQY", "DORI3.DIV"})
                if (QLatin1String(away) == QLatin1String("both") || QLatin1String(away) == QLatin1String(file)) {
                    links << data + file;
                    QFile::remove(links.last());
                    ASSERT_TRUE(QFile::link(sync + "/" + file, links.last()));
                }
            env.prompter.clear();
            MenuCommands(env.app, registry, *main).run(c.command);
            settle();
            if (auto* chooser = loaded<THType>(Win::THType))
                chooser->Command1->click();
            else if (auto* chooser = loaded<TLType>(Win::TLType))
                chooser->Command1_Click();
            settle();
            QWidget* opened = main->isWindowLoaded(c.opens) ? main->loadWindow(c.opens) : nullptr;
            ASSERT_EQ(env.prompter.shown.size(), 1) << env.prompter.messages().join("\n---\n").toStdString();
            const auto& told = env.prompter.shown[0];
            EXPECT_TRUE(told.text.startsWith("Left out, as")) << told.text.toStdString();
            for (const QString& link : links)
                EXPECT_TRUE(told.detail.contains(QDir::toNativeSeparators(link))) << told.detail.toStdString();
            EXPECT_TRUE(told.detail.contains(QDir::toNativeSeparators(sync)));
            if (links.size() == 2) {
                EXPECT_EQ(opened, nullptr);
                EXPECT_EQ(told.title, "Transactions");
            } else {
                ASSERT_NE(opened, nullptr);
                EXPECT_EQ(told.title, c.title);
                closeWindow(opened);
                settle();
            }
            for (const QString& chooser : {Win::TLType, Win::THType})  // left open where nothing was found
                if (main->isWindowLoaded(chooser))
                    closeWindow(main->loadWindow(chooser));
            settle();
            EXPECT_TRUE(main->mainMenusEnabled());
            for (const QString& link : links)
                QFile::remove(link);
            writeRecords(data + "DORI3.EQY", std::vector<EqyRecord>{trade("BHP", "20040101", "B", 100, 1, 0, 0, 100, 100)});
            writeRecords(data + "DORI3.DIV", std::vector<DivRecord>{dividend("BHP", "20040301", 5, 0)});
        }
}
