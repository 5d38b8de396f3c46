#pragma once
// Typing into a window's grid and running its menu commands, as a user does.
#include "widgets/SheetView.h"
#include <gtest/gtest.h>
#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

namespace vemo::test {

inline QLineEdit* cellEditor(SheetView* g) { return g->viewport()->findChild<QLineEdit*>(); }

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

inline void triggerAction(QWidget& w, const char* action)
{
    QAction* a = w.findChild<QAction*>(QString::fromLatin1(action));
    ASSERT_NE(a, nullptr) << action;
    a->trigger();
}

} // namespace vemo::test
