#include "widgets/MenuKeys.h"
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QVBoxLayout>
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
};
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
