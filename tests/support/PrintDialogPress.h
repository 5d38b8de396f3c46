#pragma once
// Answering the print dialog that a Print command is about to show.
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace vemo::test {

// Presses Print (Command1) on the modal dialog that opens next, once the event loop runs.
inline void pressPrintOnNextDialog()
{
    QTimer::singleShot(0, [] {
        if (QWidget* d = QApplication::activeModalWidget())
            if (auto* b = d->findChild<QPushButton*>("Command1"))
                b->click();
    });
}

} // namespace vemo::test
