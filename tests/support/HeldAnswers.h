#pragma once
// A message box holds back the answers neither Enter nor Escape gives for a moment after it shows
// (keys typed ahead must not give them): a user presses one once it can be pressed.
#include <QAbstractButton>
#include <QPointer>
#include <QTest>

namespace vemo::test {

// Waits until `b` can be pressed (or is gone); false when it was still held back after seconds.
inline bool answerable(QAbstractButton* b)
{
    const QPointer<QAbstractButton> button(b);
    return QTest::qWaitFor([&button] { return !button || button->isEnabled(); }, 5000);
}

} // namespace vemo::test
