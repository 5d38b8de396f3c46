#include "widgets/ChildWindow.h"
#include "widgets/AppFilters.h"
#include "core/App.h"
#include "core/ShellServices.h"
#include "core/Twips.h"
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <memory>

namespace vemo {

namespace {

bool canTakeFocus(QWidget* window, QWidget* w)
{
    return window->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window)
        && w->isEnabled();
}

QPushButton* defaultButton(QWidget* window)
{
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->isDefault() && b->isVisibleTo(window) && b->isEnabled())
            return b;
    return nullptr;
}

const QString WindowKeysName = QStringLiteral("vemo_windowKeys");
const QString EnterLookName = QStringLiteral("vemo_enterLook");
const QString FocusedEnterName = QStringLiteral("vemo_focusedButtonEnter");

// Shows the button Enter presses in a window as its default button: the button that has the
// keyboard, else the window's own default. A dialog does so itself for a button that is a
// default of its own (autoDefault); one that is not is pressed by Enter (FocusedButtonsTakeEnter)
// and shown here.
class EnterLook : public QObject {
public:
    explicit EnterLook(QWidget* window) : QObject(window), window_(window) { setObjectName(EnterLookName); }

    static EnterLook* of(QWidget* window)
    {
        auto* look = window->findChild<EnterLook*>(EnterLookName, Qt::FindDirectChildrenOnly);
        return look ? look : new EnterLook(window);
    }

    // The keyboard went to `now` (in the window, or elsewhere).
    void follow(QWidget* now)
    {
        auto* b = qobject_cast<QPushButton*>(now);
        const bool lend = b && window_->isAncestorOf(b) && b->isEnabled() && !b->isDefault()
            && !(b->autoDefault() && qobject_cast<QDialog*>(window_));
        if (b && b == lent_)
            return;
        if (now && !window_->isAncestorOf(now) && now != window_)
            return;  // another window: this one keeps what it shows for its return
        giveBack();
        if (!lend)
            return;
        design_ = defaultButton(window_);
        if (design_)
            design_->setDefault(false);
        b->setDefault(true);
        lent_ = b;
    }

private:
    void giveBack()
    {
        if (!lent_)
            return;
        lent_->setDefault(false);
        lent_ = nullptr;
        if (design_)
            design_->setDefault(true);
        design_ = nullptr;
    }

    QWidget* window_;
    QPointer<QPushButton> design_, lent_;
};

// The window that holds `w` where Enter presses the button that has the keyboard: one given
// the keys of a dialog (installWindowKeys), or a dialog once FocusedButtonsTakeEnter is on.
QWidget* enterWindowOf(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (p->findChild<QObject*>(WindowKeysName, Qt::FindDirectChildrenOnly))
            return p;
        if (p->isWindow())
            return qobject_cast<QDialog*>(p) && qApp->findChild<QObject*>(FocusedEnterName, Qt::FindDirectChildrenOnly)
                ? p
                : nullptr;
    }
    return nullptr;
}

// Follows the keyboard from window to window for EnterLook (once for the program).
void followEnterButtons()
{
    static const QString name = QStringLiteral("vemo_enterButtons");
    if (!qApp || qApp->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* follower = new QObject(qApp);
    follower->setObjectName(name);
    QObject::connect(qApp, &QApplication::focusChanged, follower, [](QWidget* old, QWidget* now) {
        QWidget* from = old ? enterWindowOf(old) : nullptr;
        QWidget* to = now ? enterWindowOf(now) : nullptr;
        if (from && from != to)
            EnterLook::of(from)->follow(now);
        if (to)
            EnterLook::of(to)->follow(now);
    });
}

// Sees the keys the window's controls leave unused: those reach the window itself.
class WindowKeys : public QObject {
public:
    explicit WindowKeys(QWidget* window) : QObject(window), window_(window) { setObjectName(WindowKeysName); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != window_ || e->type() != QEvent::KeyPress)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        const auto mods = k->modifiers() & ~Qt::KeypadModifier;
        if ((k->key() == Qt::Key_Escape && mods == Qt::NoModifier)
            || (k->key() == Qt::Key_F4 && mods == Qt::ControlModifier)) {
            closeWindow(window_);
            return true;
        }
        const bool enter = (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            && mods == Qt::NoModifier;
        if (!enter)
            return false;
        auto* focused = qobject_cast<QPushButton*>(window_->focusWidget());
        QPushButton* b = focused && canTakeFocus(window_, focused) ? focused : defaultButton(window_);
        if (!b)
            return false;
        b->click();
        return true;
    }

private:
    QPointer<QWidget> window_;
};

} // namespace

QWidget* windowFrame(QWidget* window)
{
    if (!window)
        return nullptr;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()); sub && sub->widget() == window)
        return sub;
    return window;
}

namespace {
// The frame of a window inside the child area; nullptr for a window shown on its own.
QWidget* childFrame(QWidget* window)
{
    QWidget* frame = windowFrame(window);
    return frame == window || !frame->parentWidget() ? nullptr : frame;
}
} // namespace

bool PlaceAtChildAreaCorner(QWidget* window)
{
    QWidget* frame = childFrame(window);
    if (!frame)
        return false;
    frame->move(0, 0);
    return true;
}

bool CentreInChildArea(QWidget* window, bool fit)
{
    QWidget* frame = childFrame(window);
    if (!frame)
        return false;
    const QSize area = frame->parentWidget()->size();
    if (fit)
        frame->resize(frame->size().boundedTo(area));
    frame->move(std::max(0, (area.width() - frame->width()) / 2), std::max(0, (area.height() - frame->height()) / 2));
    return true;
}

namespace {

// The window of its own the program last asked the window system to give the keyboard, till it
// has it: a box that comes up before then stands over it, and gives the keyboard back to it.
QPointer<QWidget>& keyboardAskedFor()
{
    static QPointer<QWidget> window;
    return window;
}

} // namespace

void ActivateWindowFrame(QWidget* window)
{
    QWidget* frame = windowFrame(window);
    if (!frame)
        return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame); sub && sub->mdiArea()) {
        sub->mdiArea()->setActiveSubWindow(sub);
        return;
    }
    frame->raise();
    AskKeyboardFor(frame);
}

void AskKeyboardFor(QWidget* window)
{
    window->activateWindow();
    if (!window->isWindow() || QApplication::activeWindow() == window)
        return;
    keyboardAskedFor() = window;
    // A window manager may take the request before it has put back the focus a box it just
    // closed held, and leave the keyboard in the window under this one: asked again once that has
    // settled, unless the user went elsewhere.
    for (const int ms : {100, 400})
        QTimer::singleShot(ms, window, [window] {
            const QWidget* active = QApplication::activeWindow();
            if (active != window && window->isVisible() && !QApplication::activeModalWidget()
                && (!active || (window->parentWidget() && window->parentWidget()->window() == active)))
                window->activateWindow();
        });
}

bool closeWindow(QWidget* window)
{
    QWidget* frame = windowFrame(window);
    return frame ? frame->close() : true;
}

namespace {

// The program's main window, when it is shown.
QWidget* shownMainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && w->isVisible())
            return w;
    return nullptr;
}

// The window that last had the keyboard and can still take it, but for `besides` and the
// windows inside it (nullptr without the watcher of KeyboardBackAfterEveryWindow).
QWidget* lastWorkableWindow(const QWidget* besides);

// The windows shown on their own now, but for tooltips and menus.
QList<QPointer<QWidget>> shownWindows()
{
    QList<QPointer<QWidget>> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !(w->windowType() == Qt::ToolTip || w->windowType() == Qt::Popup))
            out << w;
    return out;
}

} // namespace

void KeyboardBackWhenClosed(QWidget* window)
{
    if (!window)
        return;
    // The window the user was in before it, else the window it was opened over, as things
    // stand now: the first shown one above its frame.
    QPointer<QWidget> under = lastWorkableWindow(windowFrame(window));
    for (QWidget* p = windowFrame(window)->parentWidget(); p && !under; p = p->window()->parentWidget())
        if (p->window()->isVisible())
            under = p->window();
    // Posted to the program, for the window may be gone by then.
    QTimer::singleShot(0, qApp, [closing = QPointer<QWidget>(windowFrame(window)), under, before = shownWindows()] {
        if (closing && closing->isVisible())
            return;  // it stayed open after all
        // A window opened in its place keeps the keyboard, whether or not it is counted active yet.
        for (const QPointer<QWidget>& w : shownWindows())
            if (w != closing && !before.contains(w))
                return;
        QWidget* to = QApplication::activeModalWidget();
        if (!to)
            to = under && under->isVisible() ? under.data() : shownMainWindow();
        QWidget* active = QApplication::activeWindow();
        if (!to || (active && active->isVisible() && active != to))
            return;  // another window has it
        // Asked for even where the program counts it active already: its own count may not
        // have heard yet that the window manager put the keyboard nowhere.
        to->activateWindow();
    });
}

bool closeWindowAfterTelling(QWidget* window)
{
    KeyboardBackWhenClosed(window);
    return closeWindow(window);
}

void closeWindowLaterAfterTelling(QWidget* window)
{
    if (window)
        QMetaObject::invokeMethod(window, [window] { closeWindowAfterTelling(window); }, Qt::QueuedConnection);
}

bool unloadUnlessKept(ShellServices* shell, const QString& name)
{
    if (!shell)
        return true;
    if (shell->isWindowLoaded(name))
        if (QWidget* w = shell->loadWindow(name); w && !closeWindow(w))
            return false;
    shell->unloadWindow(name);
    return true;
}

void closeWindowLater(QWidget* window)
{
    if (window)
        QMetaObject::invokeMethod(window, [window] { closeWindow(window); }, Qt::QueuedConnection);
}

void focusFirstControl(QWidget* window)
{
    if (!window)
        return;
    if (QWidget* f = window->focusWidget(); f && (f == window || window->isAncestorOf(f)))
        return;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if (canTakeFocus(window, w)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
}

void installWindowKeys(QWidget* window)
{
    if (!window)
        return;
    window->installEventFilter(new WindowKeys(window));
    followEnterButtons();
}

namespace {

// Enter on a dialog's button that has the focus but is no default of its own: the button is
// pressed, not the dialog's default one.
class FocusedButtonEnter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) || (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* b = qobject_cast<QPushButton*>(o);
        if (!b || b->autoDefault() || b->isDefault() || !qobject_cast<QDialog*>(b->window())
            || !canTakeFocus(b->window(), b))
            return false;
        b->click();
        return true;
    }
};

} // namespace

void FocusedButtonsTakeEnter(QCoreApplication* app)
{
    if (!app || app->findChild<QObject*>(FocusedEnterName, Qt::FindDirectChildrenOnly))
        return;
    auto* filter = new FocusedButtonEnter(app);
    filter->setObjectName(FocusedEnterName);
    app->installEventFilter(filter);
    followEnterButtons();  // the button it presses shown as the default
}

namespace {

// Qt draws the focus of a control only once the keyboard has moved it (Tab, a shortcut), never
// when the program moves it for a key (Enter going on to the next box, a check putting the
// keyboard back): after a mouse click the focus went on from box to box unseen. A move made
// while the keyboard is in use is shown as Tab's is.
class FocusMovedByKeys : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
            keyboard_ = true;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            keyboard_ = false;
            break;
        case QEvent::FocusIn: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
            auto* w = qobject_cast<QWidget*>(o);
            if (keyboard_ && w
                && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::OtherFocusReason))
                w->window()->setAttribute(Qt::WA_KeyboardFocusChange);
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    bool keyboard_ = false;  // the last press was a key's, not a mouse button's
};

} // namespace

namespace {

const QString KeyboardWatcherName = QStringLiteral("vemo_keyboardBackAfterWindows");

// Not a menu or a tip, whose going Qt settles itself.
bool ownWindow(const QWidget* w)
{
    switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::Desktop: return false;
    default: return true;
    }
}

// A window the user can work in: shown, enabled, one of the program's own.
bool workable(const QWidget* w)
{
    return w && w->isWindow() && w->isVisible() && w->isEnabled() && ownWindow(w);
}

// The child window of a main window's area that holds `w` (its frame), or nullptr.
QMdiSubWindow* childFrameHolding(QWidget* w)
{
    for (QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(p))
            return sub;
    return nullptr;
}

// `gone` (a control or a child window) is hidden or disabled inside a shown window: the
// keyboard, when that window's focus is in it, goes to the next control of the same child
// window, else to the child window on top of the area, else nowhere in that window (its menus
// and keys still work). A child window that is hidden is no longer the area's active one, so
// that the keyboard is not given back to it when the main window is activated again.
void KeyboardOutOf(QWidget* gone)
{
    QWidget* top = gone->window();
    if (!top || top == gone || !top->isVisible())
        return;  // a window being built settles its focus as it is shown
    const auto usable = [top, gone](QWidget* w) {
        return w != gone && !gone->isAncestorOf(w) && w->isVisibleTo(top) && w->isEnabled();
    };
    QMdiSubWindow* frame = childFrameHolding(gone);
    QWidget* f = top->focusWidget();
    const bool holds = f && (f == gone || gone->isAncestorOf(f));
    if (holds && frame && usable(frame))
        for (QWidget* w = f->nextInFocusChain(); w && w != f; w = w->nextInFocusChain())
            if (frame->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && usable(w) && !w->focusProxy()) {
                w->setFocus(Qt::OtherFocusReason);
                return;
            }
    QMdiArea* area = frame ? frame->mdiArea() : nullptr;
    const bool wasActive = area && area->activeSubWindow() && !usable(area->activeSubWindow());
    if (!holds && !wasActive)
        return;
    if (area) {
        QMdiSubWindow* next = nullptr;
        for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::StackingOrder))
            if (usable(sub))
                next = sub;  // the last one shown is on top
        area->setActiveSubWindow(next);
        if (next)
            return;
    }
    if (holds && top->focusWidget() == f)
        f->clearFocus();
}

// A key that would reach a control hidden or disabled inside a shown window: the keyboard was
// left there (the window hid the control while it was not the active one, or gave a hidden
// control the focus). The key changes nothing there.
bool strayKey(QObject* o, const QEvent* e)
{
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
        break;
    default:
        return false;
    }
    if (!o->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(o);
    return !w->isWindow() && w->window()->isVisible() && (!w->isVisible() || !w->isEnabled());
}

// A menu bar that holds the keyboard with no item highlighted and no menu open: no key of its
// window works there, and nothing shows where the keyboard is. Qt's bar, given a letter of its
// own while it already held the keyboard (a disabled menu's Alt+F twice, Alt then Alt+F), took
// itself for the place the keyboard came from, and Esc left the keyboard there.
bool barHoldsNothing(const QMenuBar* bar)
{
    return bar->hasFocus() && !bar->activeAction() && !QApplication::activePopupWidget();
}

// The keyboard leaves `bar` for the control of its window that last had it (in the active child
// window, where the window has child windows), else for the active child window's own control,
// else for no control (the window's menus and keys still work). The control it went to, or nullptr.
QWidget* KeyboardOffBar(QMenuBar* bar, const QList<QPointer<QWidget>>& lastControls)
{
    QWidget* top = bar->window();
    auto* area = top->findChild<QMdiArea*>();
    QMdiSubWindow* child = area ? area->activeSubWindow() : nullptr;
    if (child && !(child->isVisible() && child->isEnabled()))
        child = nullptr;
    const auto takes = [&](QWidget* w) {
        return w && !qobject_cast<QMenuBar*>(w) && w->window() == top && w->isVisible() && w->isEnabled()
            && (!area || !area->isAncestorOf(w) || (child && (child == w || child->isAncestorOf(w))));
    };
    QWidget* to = nullptr;
    for (const QPointer<QWidget>& c : lastControls)
        if (takes(c)) {
            to = c;
            break;
        }
    if (!to && child) {
        QWidget* inner = child->widget() ? child->widget() : child;
        if (takes(inner->focusWidget()))
            to = inner->focusWidget();
        for (QWidget* w = inner->nextInFocusChain(); !to && w && w != inner; w = w->nextInFocusChain())
            if (canTakeFocus(inner, w) && takes(w))
                to = w;
    }
    if (to)
        to->setFocus(Qt::MenuBarFocusReason);
    else
        bar->clearFocus();
    return to;
}

// A menu bar holding the keyboard on an item, no menu open (a disabled menu's letter, Esc from an
// open menu, Alt alone): a key it has no use for is the window's own. Child windows' keys
// (Alt letters, Ctrl+X, function keys) are matched only while the keyboard is inside them: with
// it on the bar, the portfolio list's Alt+S did nothing, the bar still highlighted, until Esc.
// The bar keeps the arrows, Enter, Esc, Tab, plain letters and its own items' Alt letters.
bool keyForTheWindow(const QMenuBar* bar, const QKeyEvent* k)
{
    if (!bar->hasFocus() || !bar->activeAction() || QApplication::activePopupWidget())
        return false;
    switch (k->key()) {
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Meta:
    case Qt::Key_unknown:
        return false;
    default:
        break;
    }
    const auto mods = k->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (mods == Qt::NoModifier)
        return k->key() >= Qt::Key_F1 && k->key() <= Qt::Key_F35;
    if (mods == Qt::AltModifier)
        for (const QAction* a : bar->actions())
            if (a->isVisible() && !a->isSeparator()
                && QKeySequence::mnemonic(a->text()) == QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(k->key()))))
                return false;
    return true;
}

// Alt and a letter that nothing of the window answers (no menu, button or label of that letter)
// reached a box as the letter itself: a main menu's Alt+T in a dialog typed "t" into the name
// being typed, unseen, or chose the first item of a drop-down beginning with it. It is no typing.
bool altLetterTyped(const QObject* o, const QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return false;
    const auto* k = static_cast<const QKeyEvent*>(e);
    const auto mods = k->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (mods != Qt::AltModifier || k->text().isEmpty() || !k->text().at(0).isPrint())
        return false;
    return qobject_cast<const QLineEdit*>(o) || qobject_cast<const QAbstractSpinBox*>(o)
        || qobject_cast<const QComboBox*>(o) || qobject_cast<const QTextEdit*>(o) || qobject_cast<const QPlainTextEdit*>(o);
}

// Sees every window of its own (a dialog, a question, a pick-list, a notice, a progress box) go,
// every control or child window hidden or disabled, and the windows the keyboard is given to.
class KeyboardBackAfterWindows : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o->isWidgetType() && barEvent(o, e))
            return true;
        if (altLetterTyped(o, e)) {
            QApplication::beep();
            return true;
        }
        if (strayKey(o, e)) {
            auto* w = static_cast<QWidget*>(o);
            KeyboardOutOf(w);
            // The key's widget may stand for a hidden one it is inside of: the keyboard leaves that.
            for (QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
                if (!p->isVisibleTo(p->window()) || !p->isEnabled())
                    KeyboardOutOf(p);
            return true;
        }
        switch (e->type()) {
        case QEvent::Hide:
            if (o->isWidgetType() && !e->spontaneous()) {
                auto* w = static_cast<QWidget*>(o);
                // Whether the window held the keyboard is not asked as it goes: a box shown and
                // hidden within one piece of work (a progress box) is handed the keyboard by the
                // window system only after it has gone, and then leaves it nowhere.
                // KeyboardBackWhenClosed leaves it to any other window that has it by then.
                if (w->isWindow() && !w->isVisible() && ownWindow(w))
                    KeyboardBackWhenClosed(w);
                else if (!w->isWindow())
                    // Looked at once the work in hand is done: a control hidden only for a moment
                    // while its window lays itself out (a message box adds its details button as it
                    // shows, and lays its buttons out again) keeps the keyboard it was given, so that
                    // a question's default button stays the one Enter answers.
                    QMetaObject::invokeMethod(w, [gone = QPointer<QWidget>(w)] {
                        if (gone && !gone->isVisible())
                            KeyboardOutOf(gone);
                    }, Qt::QueuedConnection);
            }
            break;
        case QEvent::FocusIn:
            if (o->isWidgetType())
                noteControl(static_cast<QWidget*>(o));
            // The program gave the focus to a control hidden by then (a focus asked for as a
            // window opened, which a key hid at once): it goes on, once the focus has settled.
            if (o->isWidgetType())
                if (auto* w = static_cast<QWidget*>(o); !w->isWindow() && !w->isVisible() && w->window()->isVisible())
                    QMetaObject::invokeMethod(w, [w] {
                        if (w->window()->focusWidget() == w && !w->isVisible())
                            KeyboardOutOf(w);
                    }, Qt::QueuedConnection);
            break;
        case QEvent::EnabledChange:
            if (o->isWidgetType())
                if (auto* w = static_cast<QWidget*>(o); !w->isWindow() && !w->isEnabled())
                    KeyboardOutOf(w);
            break;
        case QEvent::WindowActivate:
            if (o->isWidgetType() && keyboardAskedFor() == o)
                keyboardAskedFor().clear();
            if (o->isWidgetType())
                if (auto* w = static_cast<QWidget*>(o); w->isWindow() && ownWindow(w)) {
                    recent_.removeAll(w);
                    recent_.removeAll(nullptr);
                    recent_.prepend(w);
                    if (recent_.size() > 16)
                        recent_.removeLast();
                }
            break;
        default:
            break;
        }
        return false;
    }

    // The window that last had the keyboard and can still take it, but for `besides` and the
    // windows inside it.
    QWidget* lastWorkable(const QWidget* besides = nullptr) const
    {
        for (const QPointer<QWidget>& w : recent_)
            if (workable(w) && (!besides || (w != besides && !besides->isAncestorOf(w))))
                return w;
        return nullptr;
    }

private:
    // Keys and focus on a menu bar: a bar left holding the keyboard with nothing highlighted
    // gives it back before the next key is matched to a shortcut or a control (so that the key
    // goes where the user sees the keyboard), at the latest as the key that left it so is let go.
    bool barEvent(QObject* o, QEvent* e)
    {
        const QEvent::Type t = e->type();
        if (t != QEvent::ShortcutOverride && t != QEvent::KeyPress && t != QEvent::KeyRelease && t != QEvent::Shortcut
            && t != QEvent::FocusIn)
            return false;
        auto* bar = qobject_cast<QMenuBar*>(o);
        if (!bar)
            return false;
        if (t == QEvent::ShortcutOverride && keyForTheWindow(bar, static_cast<QKeyEvent*>(e))) {
            // The bar is left as Esc leaves it, the keyboard back where it was, before the key is
            // matched: it then reaches the window the user is in.
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(bar, &esc);
            if (bar->hasFocus() && !QApplication::activePopupWidget()) {
                bar->setActiveAction(nullptr);
                KeyboardOffBar(bar, controls_);
            }
            // The control the keyboard is back in claims the key first, as it would have (a
            // box's Ctrl+X cuts): then the key is its own, else a shortcut's.
            QWidget* to = QApplication::focusWidget();
            if (to && to != bar) {
                const auto* k = static_cast<QKeyEvent*>(e);
                QKeyEvent claim(QEvent::ShortcutOverride, k->key(), k->modifiers(), k->text(), k->isAutoRepeat(), k->count());
                claim.ignore();
                QCoreApplication::sendEvent(to, &claim);
                if (claim.isAccepted()) {
                    e->accept();
                    return true;
                }
            }
            return false;
        }
        if (t != QEvent::Shortcut && t != QEvent::FocusIn && barHoldsNothing(bar)) {
            QWidget* to = KeyboardOffBar(bar, controls_);
            if (t == QEvent::ShortcutOverride)
                return false;  // the key is matched and delivered where the keyboard is now
            if (t == QEvent::KeyPress && to) {
                const auto* k = static_cast<QKeyEvent*>(e);
                QKeyEvent again(k->type(), k->key(), k->modifiers(), k->text(), k->isAutoRepeat(), k->count());
                QCoreApplication::sendEvent(to, &again);
            }
            return true;
        }
        // The bar's own handling of the event may leave it so.
        QMetaObject::invokeMethod(this, [this, bar = QPointer<QMenuBar>(bar)] {
            if (bar && barHoldsNothing(bar))
                KeyboardOffBar(bar, controls_);
        }, Qt::QueuedConnection);
        return false;
    }

    // A control given the keyboard, the place a menu bar gives it back to.
    void noteControl(QWidget* w)
    {
        if (qobject_cast<QMenuBar*>(w) || w->window()->windowType() == Qt::Popup)
            return;
        controls_.removeAll(w);
        controls_.removeAll(nullptr);
        controls_.prepend(w);
        if (controls_.size() > 16)
            controls_.removeLast();
    }

    QList<QPointer<QWidget>> recent_;  // the windows the keyboard was given to, the last first
    QList<QPointer<QWidget>> controls_;  // the controls the keyboard was given to, the last first
};

QWidget* lastWorkableWindow(const QWidget* besides)
{
    const auto* watcher =
        qApp ? qApp->findChild<KeyboardBackAfterWindows*>(KeyboardWatcherName, Qt::FindDirectChildrenOnly) : nullptr;
    return watcher ? watcher->lastWorkable(besides) : nullptr;
}

} // namespace

void KeyboardBackAfterEveryWindow(QCoreApplication* app)
{
    InstallAppFilterOnce<KeyboardBackAfterWindows>(app, KeyboardWatcherName);
}

QWidget* WindowTheUserIsIn()
{
    QWidget* active = QApplication::activeWindow();
    // A window just opened over the one that has the keyboard, which the window system has not
    // given it yet (a box that came up as it opened took it first): the user is in that one.
    if (QWidget* asked = keyboardAskedFor(); asked && asked != active && workable(asked)
        && (!active || (asked->parentWidget() && asked->parentWidget()->window() == active)))
        return asked;
    if (workable(active))
        return active;
    if (QWidget* modal = QApplication::activeModalWidget(); workable(modal))
        return modal;
    return lastWorkableWindow(nullptr);
}

void ShowFocusMovedByKeys(QCoreApplication* app)
{
    InstallAppFilterOnce<FocusMovedByKeys>(app, QStringLiteral("vemo_focusMovedByKeys"));
}

namespace {

// Once the opening of `window` has run to its end (the main window makes the window it opened
// the active one after showing it, and the window that opened it may close in the same
// event): `place` on its frame, the frame made the active window, then `then`.
void whenOpened(QWidget* window, std::function<void(QMdiSubWindow*)> place, std::function<void()> then)
{
    QPointer<QWidget> w = window;
    QMetaObject::invokeMethod(window, [w, place = std::move(place), then = std::move(then)] {
        if (!w)
            return;
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        place(sub);
        if (sub && sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
        if (then)
            then();
    }, Qt::QueuedConnection);
}

} // namespace

void PlaceAtTopLeftWhenOpened(QWidget* window, ShellServices* shell, std::function<void()> then)
{
    whenOpened(window, [shell](QMdiSubWindow* sub) {
        if (sub)
            sub->move(0, 0);
        if (shell)
            shell->fitChildForms();
    }, std::move(then));
}

void PlaceAtTopWhenOpened(QWidget* window, const App& app, double leftTwips, double widthTwips)
{
    whenOpened(window, [&app, leftTwips, widthTwips](QMdiSubWindow* sub) {
        if (!sub)
            return;
        const int left = twipsToPixels(leftTwips);
        int width = widthTwips > 0 ? twipsToPixels(widthTwips) : sub->width();
        // Never past the right edge of the area where it has the room.
        if (QWidget* area = sub->parentWidget(); area && area->width() - left >= sub->minimumWidth())
            width = std::min(width, area->width() - left);
        const int height = app.hand.ChildHeight > 0 ? twipsToPixels(app.hand.ChildHeight) : sub->height();
        sub->setGeometry(left, 0, width, height);
    }, {});
}

void WatchActivation(QWidget* window, std::function<void(bool active)> changed)
{
    auto* sub = window ? qobject_cast<QMdiSubWindow*>(window->parentWidget()) : nullptr;
    if (!sub || !sub->mdiArea())
        return;
    auto active = std::make_shared<bool>(sub->mdiArea()->activeSubWindow() == sub);
    QObject::connect(sub->mdiArea(), &QMdiArea::subWindowActivated, window,
                     [sub, active, changed = std::move(changed)](QMdiSubWindow* now) {
                         if (!now || (now == sub) == *active)
                             return;
                         *active = now == sub;
                         changed(*active);
                     });
}

} // namespace vemo
