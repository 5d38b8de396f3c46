#pragma once
// MVUpdat1 ("Market Values Update"): starts a new price list. The user picks a price source
// (and, for the dated ones, the latest or a particular date); Update fills the price list
// window with the codes of the portfolios and their fixed values and hands over to the
// source's reader: the keyboard here, the others once their reader is registered.
#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QGroupBox;

namespace vemo {

struct App;
class MPrice;
class WindowRegistry;

class MVUpdat1 : public QWidget {
    Q_OBJECT
public:
    // `registry` tells which readers are there; without one only the keyboard is offered.
    MVUpdat1(App& app, const WindowRegistry* registry, QWidget* parent = nullptr);

    // The source option of a source number (1, 2, 3, 4, 5, 8); nullptr for any other.
    QRadioButton* sourceOption(int number) const;
    int selectedSource() const;  // 0 when none

    void Command1_Click();  // "Update"
    void Command2_Click();  // "Close"
    void Option7_Click();

    QLabel* Label1 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;
    QRadioButton* Option4 = nullptr;
    QRadioButton* Option5 = nullptr;
    QRadioButton* Option8 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* Option6 = nullptr;
    QRadioButton* Option7 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool hasReader(int number) const;
    void EnableDateOptions();
    void sourceClicked(int number);
    bool checkDate(int number);
    void MarketValues(MPrice* editor, int number);

    App& app_;
    const WindowRegistry* registry_;
    std::array<std::pair<int, QRadioButton*>, 6> options_{};
    bool placed_ = false;
};

// The keyboard source: the guidance beside the price list, the price date asked with
// GetDate, the caption and the first price cell. The update dialog is closed first and the
// status panel gets `savedPanel` back.
void ShowKeyboardEntry(App& app, MPrice& editor, QWidget* updateDialog, const QString& savedPanel);

} // namespace vemo
