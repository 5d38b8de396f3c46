/*
 * Reads a start and a finish date from two boxes into the report context of the App, and steers
 * the dialog by Enter. takePeriod() calls readPeriod() and answers each failure with a caption and
 * the focus on a control; neither closes the dialog. Clicks go to Command1_Click() and
 * Command2_Click(), and eventFilter() turns Enter into those clicks or into a step to the next
 * box.
 */
#include "widgets/PeriodDialog.h"
#include "core/App.h"
#include "core/Dates.h"
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vemo {

PeriodDialog::PeriodDialog(App& app, QWidget* parent) : QDialog(parent), app_(app)
{
    auto name = [](QWidget* w, const char* n) {
        w->setObjectName(QString::fromLatin1(n));
        return w;
    };
    Label2 = static_cast<QLabel*>(name(new QLabel(this), "Label2"));
    Text1 = static_cast<QLineEdit*>(name(new QLineEdit(this), "Text1"));
    Label3 = static_cast<QLabel*>(name(new QLabel(this), "Label3"));
    Text2 = static_cast<QLineEdit*>(name(new QLineEdit(this), "Text2"));
    Command1 = static_cast<QPushButton*>(name(new QPushButton(QStringLiteral("OK"), this), "Command1"));
    Command2 = static_cast<QPushButton*>(name(new QPushButton(QStringLiteral("Cancel"), this), "Command2"));
    Label2->setBuddy(Text1);
    Label3->setBuddy(Text2);
    // A focused button does not become the default this way, so Enter on Command2 would press
    // Command1 if eventFilter() did not take it first.
    Command1->setAutoDefault(false);
    Command2->setAutoDefault(false);
    // Enter where no control uses it (the mode check box, the preset options) is OK.
    Command1->setDefault(true);
    for (QWidget* w : {static_cast<QWidget*>(Text1), static_cast<QWidget*>(Text2),
                       static_cast<QWidget*>(Command1), static_cast<QWidget*>(Command2)})
        w->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void PeriodDialog::Command2_Click()
{
    // The base class is named on purpose: a plain reject() would come back here through the
    // override without end.
    QDialog::reject();
}

// Esc and the window's close button arrive here, and so take the same way as Cancel.
void PeriodDialog::reject()
{
    Command2_Click();
}

void PeriodDialog::showDates(bool shown)
{
    for (QWidget* w : {static_cast<QWidget*>(Label2), static_cast<QWidget*>(Text1),
                       static_cast<QWidget*>(Label3), static_cast<QWidget*>(Text2)})
        w->setVisible(shown);
}

// The trimmed texts are stored before they are checked, so after a failure DateFrom and DateTo
// hold what was typed while RangeFrom and RangeTo keep their earlier values. The four belong
// together only after Ok. With both boxes empty the answer is StartEmpty.
PeriodDialog::PeriodRead PeriodDialog::readPeriod()
{
    ReportContext& rc = app_.report;
    rc.DateFrom = Text1->text().trimmed();
    rc.DateTo = Text2->text().trimmed();
    if (rc.DateFrom.isEmpty())
        return PeriodRead::StartEmpty;
    if (rc.DateTo.isEmpty())
        return PeriodRead::FinishEmpty;
    const std::optional<TypedPeriod> p = ReadTypedPeriod(rc.DateFrom, rc.DateTo);
    if (!p)
        return PeriodRead::Invalid;
    rc.DateFrom = p->DateFrom;
    rc.DateTo = p->DateTo;
    rc.RangeFrom = p->RangeFrom;
    rc.RangeTo = p->RangeTo;
    return PeriodRead::Ok;
}

// On success the window title stays as it is, even if an earlier refusal changed it.
bool PeriodDialog::takePeriod(const PeriodRefusals& refusals)
{
    auto refuse = [this](const QString& caption, bool beep, QWidget* focus) {
        setWindowTitle(caption);
        if (beep && app_.prompter)
            app_.prompter->beep();
        focus->setFocus();
        return false;
    };
    switch (readPeriod()) {
    case PeriodRead::StartEmpty:
        return refuse(refusals.startEmpty, true, Text1);
    case PeriodRead::FinishEmpty:
        return refuse(refusals.finishEmpty, false, Text2);
    case PeriodRead::Invalid:
        return refuse(refusals.invalid, true, refusals.invalidFocus ? refusals.invalidFocus : Text1);
    case PeriodRead::Ok:
        break;
    }
    return true;
}

bool PeriodDialog::eventFilter(QObject* o, QEvent* e)
{
    if ((o == Text1 || o == Text2) && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The start moves on to the finish; Enter in the finish is OK.
            if (o == Text1)
                focusNextChild();
            else
                Command1->click();
            // Passed on, the key would reach the dialog, which clicks its default button: Enter in
            // Text1 would then be OK at once.
            return true;
        }
    }
    // Enter on a focused button presses it (the buttons are no dialog defaults).
    if ((o == Command1 || o == Command2) && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            static_cast<QPushButton*>(o)->click();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace vemo
