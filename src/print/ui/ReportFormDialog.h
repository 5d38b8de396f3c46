#pragma once
// "Select Report Format": the style, printer orientation and grid lines of the report on
// screen. Modal; it has no buttons and is closed with the window's close box, which stores
// the choice in the report's layout (its widths are kept).
#include <QDialog>

class QComboBox;
class QGroupBox;
class QRadioButton;

namespace vemo {

struct App;
struct ReportStyleState;

class ReportFormDialog : public QDialog {
    Q_OBJECT
public:
    // Edits look.RepStyle, look.RepGridLines and app.print.RepOrient in place, for the
    // report key app.report.RepKey.
    ReportFormDialog(App& app, ReportStyleState& look, QWidget* parent = nullptr);

    QComboBox* Combo1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QRadioButton* Option1[2] = {};  // "Portrait", "Landscape"
    QRadioButton* Option2[2] = {};  // grid lines on the screen, or none

    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Combo1_Click();
    void Option1_Click();
    void Option2_Click();
    void Form_Unload();

    App& app_;
    ReportStyleState& look_;
    bool unloaded_ = false;
};

} // namespace vemo
