// Placement of child windows inside the main window, and the main window's stored size.
#include "support/TempDir.h"
#include "core/WindowNames.h"
#include "core/App.h"
#include "shell/ChildPlacement.h"
#include "shell/MainWindow.h"
#include "widgets/WindowRegistry.h"
#include "support/ScriptedPrompter.h"
#include "core/SettingsStore.h"
#include "support/StoredSettings.h"
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>
#include <memory>
#include <QLabel>
#include <QCoreApplication>

using namespace vemo;

namespace {

TEST(ChildPlacementSize, RestoredSizeFallsBackBelow3000)
{
    struct Case {
        const char* h;
        const char* w;
        int height;
        int width;
    };
    // Height and width are judged apart: "2999" falls back to 6645 while its partner "12000" is
    // kept. Text counts by its leading number, so "8000x" gives 8000, and "abc", an empty text and
    // "-5" give the default. Reading back has no upper limit, as 99999 shows.
    const Case cases[] = {
        {"2999", "12000", 6645, 12000}, {"3000", "3000", 3000, 3000}, {"abc", "", 6645, 9045},
        {"6645", "9045", 6645, 9045},   {"8000x", "-5", 8000, 9045},  {"99999", "99999", 99999, 99999},
    };
    for (const auto& c : cases) {
        const MainSize s = RestoredMainSize(QString::fromLatin1(c.h), QString::fromLatin1(c.w));
        EXPECT_EQ(s.height, c.height) << c.h;
        EXPECT_EQ(s.width, c.width) << c.w;
    }
}

TEST(ChildPlacementSize, StoredSizeDependsOnTheScreen)
{
    struct Case {
        int h, w;
        bool scaled;
        int height, width;
    };
    // An unscaled screen also has an upper limit: 7100 and 9045 are stored as they are, 7101 and
    // 9046 go back to 6645 and 9045. A scaled screen drops that limit but keeps the lower one of
    // 3000.
    const Case cases[] = {
        {2999, 2999, false, 6645, 9045}, {3000, 3000, false, 3000, 3000},
        {7100, 9045, false, 7100, 9045}, {7101, 9046, false, 6645, 9045},
        {7101, 9046, true, 7101, 9046},  {2999, 12000, true, 6645, 12000},
    };
    for (const auto& c : cases) {
        const MainSize s = SizeToStore(c.h, c.w, c.scaled);
        EXPECT_EQ(s.height, c.height) << c.h << " scaled " << c.scaled;
        EXPECT_EQ(s.width, c.width) << c.w << " scaled " << c.scaled;
    }
}

// A child window without layouts, so that the fitting of its grids shows.
QWidget* plainWindow(const QString& name, const QStringList& grids, int gridTop = 30)
{
    auto* w = new QWidget;
    w->setObjectName(name);
    w->resize(200, 150);
    for (const QString& g : grids) {
        auto* c = new QWidget(w);
        c->setObjectName(g);
        // A left of 5 and a size of 50 by 50 differ from what a fit gives, so a grid that was
        // moved or resized can be told from one left alone.
        c->setGeometry(5, gridTop, 50, 50);
    }
    return w;
}

struct ChildPlacementTest : ::testing::Test {
    TestFolder folder;
    App app;
    ScriptedPrompter prompter;
    WindowRegistry registry;
    std::unique_ptr<Main> main;

    ChildPlacementTest()
    {
        // These settings outlive a test, so a size stored by an earlier one must not reach this
        // main window.
        DeleteSetting(QStringLiteral("AAHeight"));
        DeleteSetting(QStringLiteral("AAWidth"));
        app.prompter = &prompter;
        // The sizes expected in the settings, such as 7500 by 10500, are above what SizeToStore
        // keeps for an unscaled screen.
        app.settings.ScreenScaled = true;
        registry.registerWindow(Win::DataList, [](App&, QWidget*) {
            return plainWindow(Win::DataList, {"SS1", "SS2"});
        });
        registry.registerWindow(Win::PFData, [](App&, QWidget*) { return plainWindow(Win::PFData, {}); });
        registry.registerWindow(Win::COStatus, [](App&, QWidget*) {
            return plainWindow(Win::COStatus, {"SS1", "Graph1"});
        });
        registry.registerWindow(Win::Status, [](App&, QWidget*) {
            // Two graphs share one name, so hiding only the first one found would fail the period
            // report's test.
            QWidget* w = plainWindow(Win::Status, {"SS1", "Graph1", "Graph1"});
            auto* a = new QAction(QStringLiteral("&Show Report"), w);
            a->setObjectName("psGraph");
            return w;
        });
        registry.registerWindow(Win::DataLstX, [](App&, QWidget*) {
            return plainWindow(Win::DataLstX, {"SS1", "SS1"});
        });
        registry.registerWindow(Win::PFSel, [](App&, QWidget*) { return plainWindow(Win::PFSel, {}); });
        main = std::make_unique<Main>(app, registry);
        main->show();
        main->MDIForm_Activate();
        main->resize(800, 600);
        QCoreApplication::processEvents();
    }
    ~ChildPlacementTest() override
    {
        // The main window goes before the settings are deleted, so nothing it might store while
        // closing is left behind.
        main.reset();
        DeleteSetting(QStringLiteral("AAHeight"));
        DeleteSetting(QStringLiteral("AAWidth"));
    }
    QWidget* frame(const QString& name) const
    {
        QWidget* w = main->loadedWindow(name);
        // The parent is the frame around the child window; placement sizes the frame, not the
        // widget inside it.
        return w ? w->parentWidget() : nullptr;
    }
    QSize childSize() const
    {
        return {twipsToPixels(app.hand.ChildWidth), twipsToPixels(app.hand.ChildHeight)};
    }
};

TEST_F(ChildPlacementTest, ChildSizeFollowsTheMainWindowWithNothingOpen)
{
    main->resize(700, 500);
    main->fitChildForms();
    // The child area: the window less its menu bar and status panel.
    const QRect area = main->mdiArea()->contentsRect();
    EXPECT_EQ(area.width(), 700);
    EXPECT_LT(area.height(), 500 - main->SSPanel1()->height());
    EXPECT_EQ(app.hand.ChildHeight, area.height() * 15);
    EXPECT_EQ(app.hand.ChildWidth, area.width() * 15);
    // The whole window is stored, not the child area: 500 * 15 = 7500 and 700 * 15 = 10500.
    EXPECT_EQ(GetSetting("AAHeight"), QStringLiteral("7500"));
    EXPECT_EQ(GetSetting("AAWidth"), QStringLiteral("10500"));
}

TEST_F(ChildPlacementTest, TheActiveListGetsTheChildSizeAndItsGridsAreFitted)
{
    QWidget* w = main->openWindow(Win::DataList);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(frame(Win::DataList), nullptr);
    app.hand.ActForm = Win::DataList;
    main->fitChildForms();
    EXPECT_EQ(frame(Win::DataList)->size(), childSize());
    QWidget* ss1 = w->findChild<QWidget*>("SS1");
    QWidget* ss2 = w->findChild<QWidget*>("SS2");
    // A fitted grid keeps its top of 30 and gives up that much height, so it ends at the window's
    // bottom edge.
    EXPECT_EQ(ss1->geometry(), QRect(0, 30, w->width(), w->height() - 30));
    EXPECT_EQ(ss2->x(), 5);  // its left is not changed
    EXPECT_EQ(ss2->size(), QSize(w->width(), w->height() - 30));
}

TEST_F(ChildPlacementTest, EntryWindowKeepsItsOwnSize)
{
    main->openWindow(Win::PFData);
    app.hand.ActForm = Win::PFData;
    // The entry window's 8160 by 5835 twips are 544 by 389 pixels, larger than this main window,
    // so a frame that followed the child area would show.
    main->resize(400, 300);
    main->fitChildForms();
    EXPECT_EQ(frame(Win::PFData)->size(), QSize(twipsToPixels(8160), twipsToPixels(5835)));
}

TEST_F(ChildPlacementTest, PeriodReportShowsItsGridAgain)
{
    QWidget* w = main->openWindow(Win::Status);
    const auto graphs = w->findChildren<QWidget*>("Graph1");
    ASSERT_EQ(graphs.size(), 2);
    for (QWidget* g : graphs)
        g->show();
    app.hand.ActForm = Win::Status;
    main->fitChildForms();
    EXPECT_EQ(w->findChild<QAction*>("psGraph")->text(), QStringLiteral("&Show Graph"));
    for (QWidget* g : graphs)
        EXPECT_TRUE(g->isHidden());
    EXPECT_EQ(frame(Win::Status)->size(), childSize());
}

TEST_F(ChildPlacementTest, PositionReportGraphIsFittedExceptForUnrealisedGains)
{
    QWidget* w = main->openWindow(Win::COStatus);
    app.hand.ActForm = Win::COStatus;
    QWidget* graph = w->findChild<QWidget*>("Graph1");
    // With this key the graph must stay at its starting place; the second fit, with another key,
    // shows that the key alone made the difference.
    app.report.RepKey = QStringLiteral("HowMuch");
    main->fitChildForms();
    EXPECT_EQ(graph->geometry(), QRect(5, 30, 50, 50));
    app.report.RepKey = QStringLiteral("Value");
    main->fitChildForms();
    EXPECT_EQ(graph->geometry(), QRect(0, 30, w->width(), w->height() - 30));
}

TEST_F(ChildPlacementTest, NamesAreMatchedExactly)
{
    QWidget* w = main->openWindow(Win::DataLstX);
    const QSize before = frame(Win::DataLstX)->size();
    app.hand.ActForm = Win::DataLstX;  // the list names itself Win::DatalstXActForm
    main->resize(640, 480);
    main->fitChildForms();
    EXPECT_EQ(frame(Win::DataLstX)->size(), before);
    // The main window's size is stored even when no child matched: 640 * 15 = 9600.
    EXPECT_EQ(GetSetting("AAWidth"), QStringLiteral("9600"));

    app.hand.ActForm = Win::DatalstXActForm;
    main->fitChildForms();
    EXPECT_EQ(frame(Win::DataLstX)->size(), childSize());
    const auto grids = w->findChildren<QWidget*>("SS1");
    EXPECT_EQ(grids[0]->geometry(), QRect(0, 30, w->width(), w->height() - 30));
    // Of two grids with the same name only the first is moved to the left edge; the second takes
    // the width but keeps its left of 5.
    EXPECT_EQ(grids[1]->x(), 5);
    EXPECT_EQ(grids[1]->width(), w->width());
}

TEST_F(ChildPlacementTest, SelectedPortfolioListIsPlacedTopLeftWithTheChildHeight)
{
    main->openWindow(Win::PFSel);
    frame(Win::PFSel)->setGeometry(40, 40, 300, 100);
    // The same call is made with the flag off and then on, so the move can only come from the
    // flag. The width of 300 survives; only the position and height change.
    app.pf.PFSelected = false;
    main->fitChildForms();
    EXPECT_EQ(frame(Win::PFSel)->pos(), QPoint(40, 40));
    app.pf.PFSelected = true;
    main->fitChildForms();
    EXPECT_EQ(frame(Win::PFSel)->geometry(), QRect(0, 0, 300, twipsToPixels(app.hand.ChildHeight)));
}

} // namespace
