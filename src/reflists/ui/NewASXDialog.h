#pragma once
// "Code Not Found - Add New Code to List": an entry window opens it for a code its list lacks;
// SAVE appends the code with its name (and class) to the list and sorts the list again. The
// dialog returns Accepted when a save was completed (by SAVE, or by Yes to the question asked
// on closing); the caller then takes PickCode, PickName and PickClassName into its controls.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vemo {

struct App;

class NewASX : public QDialog {
    Q_OBJECT
public:
    NewASX(App& app, QWidget* parent = nullptr);

    // What the caller does before showing the dialog: the kind of code (SubMode 1, 2 or 4) and
    // the code typed; for a share code also the caption and the name and class proposed
    // from the master list.
    void prepare(int subMode, const QString& code);

    bool changed() const { return changed_; }

    void Command1_Click();  // SAVE
    void Command2_Click();  // Cancel
    void Combo1_DropDown();

    QLabel* Label1;
    QLineEdit* Text1;
    QLabel* Label2;
    QLineEdit* Text2;
    QLabel* Label3;
    QComboBox* Combo1;
    QPushButton* Command1;
    QPushButton* Command2;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool SaveNCode();

    App& app_;
    int subMode_ = 0;
    bool changed_ = false;
    bool saved_ = false;
};

} // namespace vemo
