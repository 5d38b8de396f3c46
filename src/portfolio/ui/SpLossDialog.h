#pragma once
// Set Stop Loss/Gain Indicator: the stop percentage of the selected portfolio.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vemo {

struct App;

class SpLoss : public QDialog {
    Q_OBJECT
public:
    // `stored`: the entry box's first text (StopLossText).
    SpLoss(App& app, const QString& stored, QWidget* parent = nullptr);

    void Command1_Click();  // SAVE
    void Command2_Click();  // CLOSE

private:
    App& app_;
    QLineEdit* Text1;
    QLabel* Label1;
    QPushButton* Command1;
    QPushButton* Command2;
};

} // namespace vemo
