#pragma once
// Keyboard checks of windows: the order Tab visits the controls in.
#include <QStringList>
#include <QWidget>

namespace vemo::test {

// The object names of the controls Tab visits inside `window`, each once, beginning with
// `from` (by default the control that has the window's focus).
inline QStringList tabOrder(QWidget* window, QWidget* from = nullptr)
{
    QStringList out;
    QWidget* start = from ? from : window->focusWidget();
    if (!start)
        return out;
    QWidget* w = start;
    for (int guard = 0; w && guard < 1000; ++guard) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window) && w->isEnabled()
            && window->isAncestorOf(w) && !w->focusProxy())
            out << w->objectName();
        w = w->nextInFocusChain();
        if (w == start)
            break;
    }
    return out;
}

} // namespace vemo::test
