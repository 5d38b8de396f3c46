#pragma once
// The preferences window: start-up options, bank-account options, the capital-gains
// discount, and links to the dividend headings, password, stop-loss, fonts and financial
// year. Every way of closing saves the preferences and gives the menus back.
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace vemo {

struct App;

class PrefWindow : public QWidget {
    Q_OBJECT
public:
    explicit PrefWindow(App& app, QWidget* parent = nullptr);
    ~PrefWindow() override;

    QCheckBox* Check1[3] = {};
    QRadioButton* Option1[2] = {};
    QLineEdit* Text1 = nullptr;   // discount percentage
    QLineEdit* Text2 = nullptr;   // number of bank accounts
    QLabel* Label2 = nullptr;
    QToolButton* Picture1[5] = {};
    QPushButton* Command1 = nullptr;

public slots:
    void Check1_Click(int index);
    void Option1_Click(int index);
    void Text2_LostFocus();
    void Picture1_Click(int index);
    void Command1_Click();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void CaptionOptions();
    void SetBankControls(bool on);
    void SavePrefs();
    void Unload();

    App& app_;
    bool unloaded_ = false;
};

} // namespace vemo
