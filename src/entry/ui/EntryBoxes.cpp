/*
 * Shared building blocks for the entry windows: they create the numbered boxes and labels, pair a
 * box with its list button, and turn raw box events into "left" and "Enter" calls. When a box is
 * left, the window's handler calls one of the Take functions, which rewrites the text, stores the
 * value and reports overflow. A refused value brings the focus back through FocusLater. Nothing is
 * kept between calls; results go into the box and the caller's field.
 */
#include "entry/ui/EntryBoxes.h"
#include "entry/EntryAmounts.h"
#include "core/App.h"
#include "core/Numbers.h"
#include "widgets/ListKeys.h"
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

namespace vemo {

QLineEdit* MakeEntryBox(QWidget* parent, int n, int maxLength, int chars, QObject* filter)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QStringLiteral("Text%1").arg(n));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    // The width is that of `chars` zeros plus 12 pixels: with a digit 8 pixels wide, 11 characters
    // give 100.
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('0')) * chars + 12);
    if (filter)
        e->installEventFilter(filter);
    return e;
}

QLabel* MakeEntryLabel(QWidget* parent, int n, const QString& caption)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QStringLiteral("Label%1").arg(n));
    return l;
}

QToolButton* MakeListButton(QWidget* parent, const char* name)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setArrowType(Qt::DownArrow);
    // Tab reaches it as every button; a click leaves the keyboard in the box being typed in.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

void OpenListByKeys(QLineEdit* box, QToolButton* button)
{
    // click() would also fire on a hidden button, hence the check. The lambda holds a bare
    // pointer, so the button must live as long as the box takes keys.
    OpenListOnKeys(box, [button] {
        if (button->isEnabled() && !button->isHidden())
            button->click();
    });
}

QWidget* BoxWithButton(QWidget* parent, QLineEdit* box, QToolButton* button, bool buttonFirst)
{
    OpenListByKeys(box, button);
    auto* holder = new QWidget(parent);
    auto* h = new QHBoxLayout(holder);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    box->setParent(holder);
    button->setParent(holder);
    h->addWidget(buttonFirst ? static_cast<QWidget*>(button) : box);
    h->addWidget(buttonFirst ? static_cast<QWidget*>(box) : button);
    h->addStretch();
    return holder;
}

void SetForeColour(QWidget* w, const QColor& c)
{
    // Labels, buttons and line edits draw their text from different palette roles, so all three
    // are set.
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::ButtonText, c);
    p.setColor(QPalette::Text, c);
    w->setPalette(p);
}

void FocusLater(QObject* context, QWidget* w, bool selectAll)
{
    QPointer<QWidget> target(w);
    // The zero timer fires after the current click or key has been handled, so the focus that
    // event moves does not undo this one.
    QTimer::singleShot(0, context, [target, selectAll] {
        if (!target)
            return;
        target->setFocus(Qt::OtherFocusReason);
        if (auto* e = qobject_cast<QLineEdit*>(target.data()); e && selectAll)
            e->selectAll();
    });
}

bool HandleBoxEvent(const QWidget* window, const QObject* box, const QEvent* e, const std::function<void()>& left,
                    const std::function<void()>& enter)
{
    if (e->type() == QEvent::FocusOut) {
        // By the time FocusOut arrives, focusWidget() already names the control that gains the
        // focus, or is null when there is none in this application.
        QWidget* next = QApplication::focusWidget();
        if (next && next != box && window->isAncestorOf(next))
            left();
        return false;
    }
    if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<const QKeyEvent*>(e);
        // Enter on the number pad carries KeypadModifier, which is masked out; Shift+Enter or
        // Ctrl+Enter is not taken.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            enter();
            return true;
        }
    }
    return false;
}

bool RefuseNumber(App& app, QLineEdit* box)
{
    if (app.prompter)
        ShowNumberTooLarge(*app.prompter);
    FocusLater(box, box, true);
    return false;
}

bool TakeMoney(App& app, QLineEdit* box, const QString& pattern, Money& field)
{
    // Text and field are written before overflow is looked at, so the field changes even when
    // false is returned.
    const BoxMoney v = LeaveMoneyBox(box->text(), pattern);
    box->setText(v.text);
    field = v.value;
    return v.overflow ? RefuseNumber(app, box) : true;
}

bool TakeUnits(App& app, QLineEdit* box, Money& field)
{
    const BoxMoney v = LeaveUnitsBox(box->text());
    box->setText(v.text);
    field = v.value;
    return v.overflow ? RefuseNumber(app, box) : true;
}

bool TakePrice(App& app, QLineEdit* box, const QString& pattern, double& field)
{
    const BoxNumber v = LeavePriceBox(box->text(), pattern);
    box->setText(v.text);
    field = v.value;
    return v.overflow ? RefuseNumber(app, box) : true;
}

bool MayDropTypedEntry(App& app, const QString& title, const QString& doing)
{
    // Without a prompter the entry may go, whereas AskSign then answers No and the amount keeps
    // its sign.
    return !app.prompter
        || app.prompter->askToDiscard(QStringLiteral("The entry typed has not been saved.") + NL + doing, title);
}

QString ChangeTypeAndLose(const QStringList& what)
{
    // With three items, i = 1 adds ", " and i = 2, the last, adds " and "; value(0) yields an
    // empty string for an empty list instead of failing.
    QString list = what.value(0);
    for (qsizetype i = 1; i < what.size(); ++i)
        list += (i + 1 == what.size() ? QStringLiteral(" and ") : QStringLiteral(", ")) + what[i];
    return QStringLiteral("Change the transaction type and lose %1?").arg(list);
}

bool AskSign(App& app, const QString& text, const QString& title)
{
    return app.prompter && app.prompter->askYesNo(text, title);
}

QString EquitiesSignText()
{
    return QStringLiteral("All entries in the EQUITIES section of the system should be entered as a positive "
                          "figure. The system handles the rest.Do you wish to change the data ?");
}

} // namespace vemo
