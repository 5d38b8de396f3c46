#include "widgets/MenuKeys.h"
#include "widgets/ChildWindow.h"
#include "support/Keyboard.h"
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShortcut>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <utility>
#include <vector>
#include <gtest/gtest.h>

using namespace vemo;

namespace {
// A window whose bar has two menus of one letter (Transactions, Tools), a menu of its own
// letter (File), and two commands of one letter (Save, Show); the keyboard in a box.
struct BarWindow {
    QWidget w;
    QMenuBar* bar = new QMenuBar(&w);
    QLineEdit* box = new QLineEdit(&w);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    QMenu* transactions = bar->addMenu(QStringLiteral("&Transactions"));
    QMenu* tools = bar->addMenu(QStringLiteral("&Tools"));
    QAction* save = bar->addAction(QStringLiteral("&Save"));
    QAction* show = bar->addAction(QStringLiteral("&Show Account"));
    QStringList ran;
    explicit BarWindow(bool cycle = true)
    {
        file->addAction(QStringLiteral("E&xit"));
        for (QAction* a : {transactions->addAction(QStringLiteral("&Transaction Lists")),
                           tools->addAction(QStringLiteral("&Combine")), save, show})
            QObject::connect(a, &QAction::triggered, [this, a] { ran << a->text(); });
        auto* lay = new QVBoxLayout(&w);
        lay->setMenuBar(bar);
        lay->addWidget(box);
        if (cycle)
            CycleSharedMenuKeys(bar);
        CycleSharedMenuKeys(bar);  // twice: once is kept
        w.show();
        QApplication::setActiveWindow(&w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        box->setFocus();
    }
    ~BarWindow()
    {
        while (QWidget* p = QApplication::activePopupWidget())
            p->close();
    }
    // Alt and a letter where the keyboard is (an open menu has it).
    static void alt(Qt::Key letter)
    {
        QWidget* at = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::focusWidget();
        ASSERT_NE(at, nullptr);
        QTest::keyClick(at, letter, Qt::AltModifier);
        QCoreApplication::processEvents();
    }
    static void key(Qt::Key k)
    {
        QWidget* at = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::focusWidget();
        ASSERT_NE(at, nullptr);
        QTest::keyClick(at, k);
        QCoreApplication::processEvents();
    }
    static QMenu* openMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }
    static void typed(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) { vemo::test::pressAsDelivered(k, mods); }
};

using Keys = std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>;
constexpr Qt::KeyboardModifiers Alt = Qt::AltModifier;
constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
} // namespace

// Alt+T opened Transactions, and Alt+T again never reached Tools.
TEST(MenuKeys, AltAndASharedLetterAgainMovesOnToTheNextMenu)
{
    BarWindow b;
    BarWindow::alt(Qt::Key_T);
    EXPECT_EQ(BarWindow::openMenu(), b.transactions);
    BarWindow::alt(Qt::Key_T);
    EXPECT_EQ(BarWindow::openMenu(), b.tools);
    BarWindow::alt(Qt::Key_T);  // after the last, the first again
    EXPECT_EQ(BarWindow::openMenu(), b.transactions);
    EXPECT_TRUE(b.ran.isEmpty());  // Transactions' own T was not run on the way
    EXPECT_EQ(b.transactions->title(), "&Transactions");  // captions as they were
    EXPECT_EQ(b.tools->title(), "&Tools");

    // In a real display the Alt of the second Alt+T closes the open menu first.
    QTest::keyClick(BarWindow::openMenu(), Qt::Key_Alt);
    QCoreApplication::processEvents();
    BarWindow::alt(Qt::Key_T);
    EXPECT_EQ(BarWindow::openMenu(), b.tools);
    BarWindow::key(Qt::Key_Escape);
    BarWindow::key(Qt::Key_Escape);
    ASSERT_EQ(BarWindow::openMenu(), nullptr);
    BarWindow::key(Qt::Key_Escape);
    // A fresh Alt+T, the menus closed, begins again at the first, whatever came before.
    BarWindow::alt(Qt::Key_T);
    EXPECT_EQ(BarWindow::openMenu(), b.transactions);
    BarWindow::key(Qt::Key_Escape);
    BarWindow::key(Qt::Key_Escape);

    BarWindow::alt(Qt::Key_F);  // a letter of one menu: as before
    EXPECT_EQ(BarWindow::openMenu(), b.file);
}

// Two commands of one letter: the letter highlights the first, again the next; Enter runs the
// one highlighted, Esc none, and the keyboard goes back to the box.
TEST(MenuKeys, ASharedLetterOfCommandsHighlightsThemInTurnAndEnterRunsOne)
{
    BarWindow b;
    BarWindow::alt(Qt::Key_S);
    EXPECT_EQ(b.bar->activeAction(), b.save);
    EXPECT_TRUE(b.ran.isEmpty());
    BarWindow::alt(Qt::Key_S);
    EXPECT_EQ(b.bar->activeAction(), b.show);
    EXPECT_TRUE(b.ran.isEmpty());
    BarWindow::key(Qt::Key_Return);
    EXPECT_EQ(b.ran, QStringList{"&Show Account"});
    EXPECT_EQ(QApplication::focusWidget(), b.box);

    BarWindow::alt(Qt::Key_S);
    EXPECT_EQ(b.bar->activeAction(), b.save);
    BarWindow::key(Qt::Key_Escape);
    EXPECT_EQ(b.ran.size(), 1);
    EXPECT_EQ(b.bar->activeAction(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), b.box);

    // From a highlighted command the shared letter of menus opens the first of them.
    BarWindow::alt(Qt::Key_S);
    BarWindow::alt(Qt::Key_T);
    EXPECT_EQ(BarWindow::openMenu(), b.transactions);
}

// A menu's letter pressed twice while its menu was disabled (Alt+F, Alt+F), then Esc, left the
// keyboard on the bar with nothing highlighted: Tab, typing, Esc and the window's own keys did
// nothing until a click (Qt's bar took itself for where the keyboard came from). Whatever keys
// go to the bar, its menus enabled or not, it holds the keyboard only while it shows an item
// highlighted, and then the keyboard is back in the box, where typing goes.
TEST(MenuKeys, NoKeysOnTheBarLeaveTheKeyboardWhereNothingWorks)
{
    KeyboardBackAfterEveryWindow(qApp);  // as the program has it
    const struct {
        const char* name;
        bool menusOn;
        Keys keys;
    } cases[] = {
        {"a disabled menu's letter twice, Esc", false, {{Qt::Key_F, Alt}, {Qt::Key_F, Alt}, {Qt::Key_Escape, None}}},
        {"a letter two disabled menus share, twice, Esc", false, {{Qt::Key_T, Alt}, {Qt::Key_T, Alt}, {Qt::Key_Escape, None}}},
        {"a disabled menu's letter twice, Tab", false, {{Qt::Key_F, Alt}, {Qt::Key_F, Alt}, {Qt::Key_Tab, None}}},
        {"Alt, a disabled menu's letter, Esc", false, {{Qt::Key_Alt, Alt}, {Qt::Key_F, Alt}, {Qt::Key_Escape, None}}},
        {"Alt, arrows, Esc", false, {{Qt::Key_Alt, Alt}, {Qt::Key_Right, None}, {Qt::Key_Left, None}, {Qt::Key_Down, None}, {Qt::Key_Escape, None}}},
        {"Alt twice", false, {{Qt::Key_Alt, Alt}, {Qt::Key_Alt, Alt}}},
        {"F10", false, {{Qt::Key_F10, None}}},
        {"a menu's letter twice, Esc twice", true, {{Qt::Key_F, Alt}, {Qt::Key_F, Alt}, {Qt::Key_Escape, None}, {Qt::Key_Escape, None}}},
        {"Alt, a menu's letter, Esc twice", true, {{Qt::Key_Alt, Alt}, {Qt::Key_F, Alt}, {Qt::Key_Escape, None}, {Qt::Key_Escape, None}}},
        {"Alt, a shared letter, Esc twice", true, {{Qt::Key_Alt, Alt}, {Qt::Key_T, Alt}, {Qt::Key_Escape, None}, {Qt::Key_Escape, None}}},
        {"Alt, Down, Right, Esc twice", true, {{Qt::Key_Alt, Alt}, {Qt::Key_Down, None}, {Qt::Key_Right, None}, {Qt::Key_Escape, None}, {Qt::Key_Escape, None}}},
        {"Alt, Esc", true, {{Qt::Key_Alt, Alt}, {Qt::Key_Escape, None}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BarWindow b;
        for (QAction* a : b.bar->actions())
            a->setEnabled(c.menusOn);
        for (const auto& [key, mods] : c.keys) {
            BarWindow::typed(key, mods);
            // Wherever the keyboard is on the bar, the bar shows it.
            if (auto* bar = qobject_cast<QMenuBar*>(QApplication::focusWidget()); bar && !BarWindow::openMenu())
                EXPECT_NE(bar->activeAction(), nullptr) << "after " << QKeySequence(key | mods).toString().toStdString();
        }
        EXPECT_EQ(BarWindow::openMenu(), nullptr);
        EXPECT_EQ(b.bar->activeAction(), nullptr);
        ASSERT_EQ(QApplication::focusWidget(), b.box)
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
        BarWindow::typed(Qt::Key_X);
        EXPECT_EQ(b.box->text(), "x");
        EXPECT_TRUE(b.ran.isEmpty());
    }
}

// After Alt alone, or the letter of a disabled menu, the keyboard was on the bar with nothing
// drawn to show it (the desktop's style draws an item only while its menu is open).
TEST(MenuKeys, TheItemTheBarHoldsTheKeyboardOnIsDrawnHighlighted)
{
    BarWindow b;
    QAction* file = b.file->menuAction();
    const QRect at = b.bar->actionGeometry(file);
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "enabled" : "disabled");
        file->setEnabled(on);
        const QImage plain = b.bar->grab(at).toImage();
        BarWindow::typed(Qt::Key_Alt, Alt);
        ASSERT_EQ(QApplication::focusWidget(), b.bar);
        ASSERT_EQ(b.bar->activeAction(), file);
        EXPECT_NE(b.bar->grab(at).toImage(), plain);
        BarWindow::typed(Qt::Key_Escape);
        ASSERT_EQ(QApplication::focusWidget(), b.box);
        EXPECT_EQ(b.bar->grab(at).toImage(), plain);
    }
}

// One Alt and a letter of a disabled main menu (the portfolio list up) left the bar holding the
// keyboard, its item highlighted, and the list's own Alt+S (SELECT) did nothing until Esc: a child
// window's keys are matched only while the keyboard is inside it. Whatever brought the keyboard
// to the bar, the window's own keys leave it and do what they do with the keyboard in the window
// (a box's own Ctrl+A and Ctrl+X among them), the keyboard back where it was.
TEST(MenuKeys, TheWindowsOwnKeysWorkWhileTheBarHoldsAnItem)
{
    KeyboardBackAfterEveryWindow(qApp);
    const struct {
        const char* name;
        bool menusOn;
        Keys keys;
    } leads[] = {
        {"no key on the bar", true, {}},  // first: what the window's keys do
        {"a disabled menu's letter", false, {{Qt::Key_F, Alt}}},
        {"a letter two disabled menus share", false, {{Qt::Key_T, Alt}}},
        {"Alt alone, menus disabled", false, {{Qt::Key_Alt, Alt}}},
        {"Alt, Right, menus disabled", false, {{Qt::Key_Alt, Alt}, {Qt::Key_Right, None}}},
        {"F10, menus disabled", false, {{Qt::Key_F10, None}}},
        {"a menu's letter (its menu open: only an Alt letter leaves it)", true, {{Qt::Key_F, Alt}}},
        {"a menu's letter, Esc", true, {{Qt::Key_F, Alt}, {Qt::Key_Escape, None}}},
        {"Alt alone", true, {{Qt::Key_Alt, Alt}}},
    };
    const std::pair<Qt::Key, Qt::KeyboardModifiers> windowKeys[] = {
        {Qt::Key_S, Alt}, {Qt::Key_R, Qt::ControlModifier}, {Qt::Key_F3, None},
        {Qt::Key_X, Qt::ControlModifier}, {Qt::Key_A, Qt::ControlModifier}};
    std::vector<std::pair<int, QString>> expected;  // what each key did, the keyboard in the window
    for (const auto& lead : leads)
        for (size_t i = 0; i < std::size(windowKeys); ++i) {
            const auto [key, mods] = windowKeys[i];
            const bool menuOpen = lead.menusOn && lead.keys.size() == 1 && lead.keys[0].first == Qt::Key_F;
            if (menuOpen && mods != Alt)
                continue;  // an open menu takes the keys, as the user sees
            SCOPED_TRACE(std::string(lead.name) + ", then " + QKeySequence(key | mods).toString().toStdString());
            QMainWindow main;
            QMenu* file = main.menuBar()->addMenu(QStringLiteral("&File"));
            file->addAction(QStringLiteral("E&xit"));
            main.menuBar()->addMenu(QStringLiteral("&Transactions"))->addAction(QStringLiteral("&Lists"));
            main.menuBar()->addMenu(QStringLiteral("&Tools"))->addAction(QStringLiteral("&Combine"));
            CycleSharedMenuKeys(main.menuBar());
            for (QAction* a : main.menuBar()->actions())
                a->setEnabled(lead.menusOn);
            auto* area = new QMdiArea(&main);
            main.setCentralWidget(area);
            auto* list = new QWidget;
            auto* box = new QLineEdit(QStringLiteral("BHP"), list);
            auto* select = new QPushButton(QStringLiteral("&SELECT"), list);
            select->move(0, 40);
            int ran = 0;
            QObject::connect(select, &QPushButton::clicked, [&ran] { ++ran; });
            for (const QKeySequence k : {QKeySequence(Qt::CTRL | Qt::Key_R), QKeySequence(Qt::Key_F3),
                                         QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::CTRL | Qt::Key_A)})
                QObject::connect(new QShortcut(k, list), &QShortcut::activated, [&ran] { ++ran; });
            area->addSubWindow(list)->show();
            main.resize(500, 400);
            main.show();
            QApplication::setActiveWindow(&main);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
            box->setFocus();
            for (const auto& [k, m] : lead.keys)
                BarWindow::typed(k, m);
            BarWindow::typed(key, mods);
            QTest::qWait(250);  // a button's key presses it after a moment
            const std::pair<int, QString> did{ran, box->text() + "|" + box->selectedText()};
            if (expected.size() <= i) {
                expected.push_back(did);
                // Ctrl+X is the box's own, claimed by it with nothing selected to cut.
                EXPECT_TRUE(ran == 1 || box->hasSelectedText() || key == Qt::Key_X) << "the key does nothing";
            }
            EXPECT_EQ(did, expected[i]) << "did " << did.second.toStdString() << " (" << did.first << " run)";
            EXPECT_EQ(BarWindow::openMenu(), nullptr);
            EXPECT_EQ(main.menuBar()->activeAction(), nullptr);
            EXPECT_EQ(QApplication::focusWidget(), box);
            while (QWidget* p = QApplication::activePopupWidget())
                p->close();
        }
    delete qApp->findChild<QObject*>(QStringLiteral("vemo_keyboardBackAfterWindows"), Qt::FindDirectChildrenOnly);
}
