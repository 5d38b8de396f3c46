#pragma once
// Typing into a window's grid and running its menu commands, as a user does.
#include "widgets/SheetView.h"
#include "support/ScriptedPrompter.h"
#include "support/ShownWindow.h"
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <functional>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace vemo::test {

inline QLineEdit* cellEditor(SheetView* g) { return g->viewport()->findChild<QLineEdit*>(); }

// A key typed on the grid's current cell, which takes no typing: it is heard (a beep) and told
// (`told`, the one message, titled `title` when one is given), the highlight staying where it
// was and no cell opened. The prompter holds nothing before.
inline void expectTypingTold(SheetView* g, const ScriptedPrompter& prompter, const QString& told,
                             const QString& title = {}, const QString& key = QStringLiteral("7"))
{
    g->setFocus();
    const QModelIndex at = g->currentIndex();
    QTest::keyClicks(g, key);
    settle();
    ASSERT_EQ(prompter.shown.size(), 2);
    EXPECT_EQ(prompter.shown[0].kind, PromptRecord::Beep);
    EXPECT_EQ(prompter.shown[1].text, told);
    if (!title.isEmpty())
        EXPECT_EQ(prompter.shown[1].title, title);
    EXPECT_EQ(g->currentIndex(), at);
    EXPECT_FALSE(g->isEditing());
}

// Types into the open editor and presses Enter; the closed editor is gone afterwards.
inline void typeIntoEditor(SheetView* g, const QString& text)
{
    QLineEdit* e = cellEditor(g);
    ASSERT_NE(e, nullptr);
    e->setText(text);
    QTest::keyClick(e, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Types `text` into a cell as the user does: the edit ends with Enter.
inline void type(vemo::SheetView* g, int row, int col, const QString& text)
{
    g->setActiveCell(row, col);
    g->edit(g->currentIndex());
    typeIntoEditor(g, text);
    settle();
}

// Runs `answer` on the next modal dialog of class T once it is shown and active. A window
// change still on its way is let through first (on a loaded machine one took the keyboard
// from the dialog at the first key typed, and the rest went to no box), so that the keys the
// answer types reach the dialog as a user's would.
template <class T>
void onNextDialog(std::function<void(T&)> answer, int tries = 50)
{
    QTimer::singleShot(tries == 50 ? 0 : 20, [answer, tries] {
        if (QPointer<T> d = qobject_cast<T*>(QApplication::activeModalWidget())) {
            settle();
            if (!d)
                return;
            QApplication::setActiveWindow(d);
            QTest::qWaitForWindowActive(d);
            answer(*d);
        } else if (tries > 0) {
            onNextDialog<T>(answer, tries - 1);
        }
    });
}

inline void triggerAction(QWidget& w, const char* action)
{
    QAction* a = w.findChild<QAction*>(QString::fromLatin1(action));
    ASSERT_NE(a, nullptr) << action;
    a->trigger();
}

} // namespace vemo::test
