#include "widgets/ListKeys.h"
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <gtest/gtest.h>

using namespace vemo;

namespace {

// Counts the key presses that get past the filters installed after it.
class KeysPassed : public QObject {
public:
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress)
            ++presses;
        return false;
    }
};

// Enter pressed once, then held down until it repeats three times.
void holdEnter(QWidget* w)
{
    for (const bool repeat : {false, true, true, true}) {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), repeat);
        QApplication::sendEvent(w, &e);
    }
}

} // namespace

// Enter held down on the portfolio list pressed SELECT again with every repeat, and in
// Combine's lists added and took out the same portfolio over and over.
TEST(ListKeys, AHeldDownEnterActedOnEveryRepeat)
{
    for (const bool taken : {true, false}) {
        SCOPED_TRACE(taken ? "taken" : "the list's own");
        QListWidget list;
        list.addItems({QStringLiteral("01 Growth"), QStringLiteral("02 Income")});
        list.setCurrentRow(0);
        KeysPassed passed;
        list.installEventFilter(&passed);
        int acts = 0;
        ActOnEnter(&list, [&acts, taken](const QModelIndex&) {
            ++acts;
            return taken;
        });
        holdEnter(&list);
        EXPECT_EQ(acts, 1);
        // The repeats go where the first press went: an Enter the list keeps (a grid's move
        // down) still repeats there.
        EXPECT_EQ(passed.presses, taken ? 0 : 4);
    }

    // A box that is no list: a graph clicked once; an entry box that moves on with each repeat.
    for (const HeldEnter held : {HeldEnter::ActsOnce, HeldEnter::Repeats}) {
        QWidget box;
        int acts = 0;
        OnEnter(&box, [&acts] { ++acts; }, held);
        holdEnter(&box);
        EXPECT_EQ(acts, held == HeldEnter::ActsOnce ? 1 : 4);
    }
}
