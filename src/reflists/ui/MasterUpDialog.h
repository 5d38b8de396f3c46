#pragma once
// "Update Ex Master List": fills the names and classes of the security code list's grid from
// the master list, either only the missing ones or all of them.
#include <QDialog>

class QProgressBar;
class QPushButton;
class QRadioButton;

namespace vemo {

struct App;
class Sheet;

class MasterUp : public QDialog {
    Q_OBJECT
public:
    MasterUp(App& app, Sheet& grid, QWidget* parent = nullptr);

    void Command1_Click();  // Proceed
    void Command2_Click();  // Cancel

    QRadioButton* Option1[2];
    QProgressBar* ProgressBar1;
    QPushButton* Command1;
    QPushButton* Command2;

private:
    void UpdateFromMasterList(bool missingOnly);
    void problem(const QString& detail);

    App& app_;
    Sheet& grid_;
};

// Shown after an update, where a current master list can be had.
inline const QString MasterListPage = QStringLiteral("the Vemo web page");

} // namespace vemo
