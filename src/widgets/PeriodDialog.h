#pragma once
// What the period dialogs share (the report period chooser FinYear and the date-range
// dialogs of its kind): a start and a finish box typed d/m/yy with their labels, OK and
// Cancel, Enter in the start box moving on as Tab does, in the finish box or on a control
// that does not use it pressing OK, and on a focused button pressing it,
// the close box and Escape acting as Cancel, and the reading of the typed period into the report context. Each dialog adds its
// own mode controls, captions, refusals and the window its OK opens.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vemo {

struct App;

class PeriodDialog : public QDialog {
    Q_OBJECT
public:
    explicit PeriodDialog(App& app, QWidget* parent = nullptr);

    virtual void Command1_Click() = 0;  // OK
    // Cancel: the dialog closes and opens nothing; the main window gives its menus back.
    virtual void Command2_Click();

    QLabel* Label2 = nullptr;     // the start box's label
    QLineEdit* Text1 = nullptr;   // start date
    QLabel* Label3 = nullptr;     // the finish box's label
    QLineEdit* Text2 = nullptr;   // finish date
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

protected:
    // Shows or hides the two labels and boxes; the boxes keep their text.
    void showDates(bool shown);

    enum class PeriodRead { Ok, StartEmpty, FinishEmpty, Invalid };
    // DateFrom and DateTo take the two boxes' texts, trimmed; when both are real dates (read
    // day first) they are rewritten dd/mm/yyyy and RangeFrom, RangeTo become yyyymmdd.
    PeriodRead readPeriod();
    // readPeriod with the dialog's refusals: a wrong entry is told in the caption (an empty
    // start and a text that is no date with a beep) and the box to correct takes the focus
    // (the start box, or `invalidFocus` for a text that is no date). True when taken.
    struct PeriodRefusals {
        QString startEmpty, finishEmpty, invalid;
        QWidget* invalidFocus = nullptr;
    };
    bool takePeriod(const PeriodRefusals& refusals);

    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override;  // Escape or the close box: as Cancel

    App& app_;
};

} // namespace vemo
