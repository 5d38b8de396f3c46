#pragma once
// The financial-year window: the first month of the year, with the current and the last
// year it gives. Every way of closing stores the choice.
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace vemo {

struct App;

class DefFYDialog : public QDialog {
    Q_OBJECT
public:
    explicit DefFYDialog(App& app, QWidget* parent = nullptr);

    QComboBox* Combo1 = nullptr;
    QLabel* Label1 = nullptr;  // current year
    QLabel* Label2 = nullptr;  // last year
    QPushButton* Command1 = nullptr;

public slots:
    void Combo1_Click(int index);
    void Command1_Click();

protected:
    void done(int r) override;

private:
    App& app_;
    bool saved_ = false;
};

} // namespace vemo
