#pragma once
// What the share and option entry windows build their boxes from and how they handle them:
// a box or label named by its number, the list button beside a box, the colour of a control,
// the focus given once the events of now have run, what an event on a box means, and an
// amount box left (rewritten in its format, its value taken, a value too large refused).
#include "core/Money.h"
#include <QString>
#include <QStringList>
#include <functional>

class QColor;
class QEvent;
class QLabel;
class QLineEdit;
class QObject;
class QToolButton;
class QWidget;

namespace vemo {

struct App;

// "Text<n>", wide enough for `chars` digits, at most `maxLength` characters when above 0;
// `filter` sees its events.
QLineEdit* MakeEntryBox(QWidget* parent, int n, int maxLength, int chars, QObject* filter);
QLabel* MakeEntryLabel(QWidget* parent, int n, const QString& caption);  // "Label<n>"
// A list button: Tab reaches it, and a click on it leaves the box being typed in.
QToolButton* MakeListButton(QWidget* parent, const char* name);
// F4 or Alt+Down in the box presses its list button.
void OpenListByKeys(QLineEdit* box, QToolButton* button);
// A box and its list button side by side in one holder (the button first when `buttonFirst`),
// the box's keys opening the list.
QWidget* BoxWithButton(QWidget* parent, QLineEdit* box, QToolButton* button, bool buttonFirst);

void SetForeColour(QWidget* w, const QColor& c);
// Gives `w` the focus once the events of now have run, its text selected when asked; nothing
// when `w` or `context` has gone by then.
void FocusLater(QObject* context, QWidget* w, bool selectAll = false);

// Runs the entry window's handler of a box left, when the focus moves to another control of
// `window` (not to a message box, a pick-list or nowhere), or of Return or Enter without a
// modifier in the box; true when the event is used up (the key).
bool HandleBoxEvent(const QWidget* window, const QObject* box, const QEvent* e, const std::function<void()>& left,
                    const std::function<void()>& enter);

// An amount box left: rewritten in `pattern` (units: digits only when whole), its value read
// back into `field`; a value beyond the money range is refused where it is typed ("The number
// is too large", the box keeps the focus with its text selected) and false is returned.
bool TakeMoney(App& app, QLineEdit* box, const QString& pattern, Money& field);
bool TakeUnits(App& app, QLineEdit* box, Money& field);
bool TakePrice(App& app, QLineEdit* box, const QString& pattern, double& field);
// The refusal alone; false.
bool RefuseNumber(App& app, QLineEdit* box);

// What would throw a typed entry away, as the question's second line names it.
inline const QString CloseWindowAndLoseIt = QStringLiteral("Close the window and lose it?");
inline const QString ChangeSectionAndLoseIt = QStringLiteral("Change the section and lose it?");
inline const QString ChangeTypeAndLoseIt = QStringLiteral("Change the transaction type and lose it?");
inline const QString EmptyFormAndLoseIt = QStringLiteral("Empty the form and lose it?");
// "Change the transaction type and lose its details?", or the list of what goes ("its details,
// Brokerage and Stamp Duty").
QString ChangeTypeAndLose(const QStringList& what);

// A window about to throw an entry typed and not saved away (a close, a change of section or
// type): true when the user lets it go. The answer that keeps the entry (and the window as
// it is) is the default, and Escape's.
bool MayDropTypedEntry(App& app, const QString& title, const QString& doing = CloseWindowAndLoseIt);

// The question of a negative amount; true on Yes.
bool AskSign(App& app, const QString& text, const QString& title);
// Its message for the boxes of the equities section.
QString EquitiesSignText();

} // namespace vemo
