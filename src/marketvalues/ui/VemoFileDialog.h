#pragma once
// What the open and save dialogs of price lists share: a folder list that starts in the
// market-values folder, a file name box, the first button that checks and closes, and
// Cancel. The chosen path goes back in FileRet, "NOGOOD" when cancelled; a dialog closed by
// its frame or with Escape counts as cancelled.
#include <QDialog>
#include <optional>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vemo {

struct App;
class FolderTree;

class VemoFileDialog : public QDialog {
    Q_OBJECT
public:
    // The full path chosen with the first button; nothing after Cancel.
    std::optional<QString> chosen() const { return chosen_; }
    QString dialogFolder() const;  // the folder shown, ending in "/"
    void setFolder(const QString& folder);

    virtual void Command1_Click() = 0;
    void Command2_Click();  // "Cancel"

    FolderTree* Dir1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

protected:
    VemoFileDialog(App& app, const QString& caption, const QString& command, QWidget* parent);
    // Lays the dialog out: `fields` on the left, the two buttons in a column on the right;
    // Tab ends with the buttons.
    void layOut(QGridLayout* fields, QWidget* lastField);
    // The path of the name typed (trimmed) in the folder shown.
    QString typedPath() const;
    // Closes with `path` chosen.
    void choose(const QString& path);
    // A refused name: FileRet "NOGOOD", the dialog stays.
    void refuse(const QString& message = {}, const QString& title = {});
    void reject() override;  // Escape or the frame: as Cancel

    App& app_;
    QLabel* folderLabel_ = nullptr;
    QLabel* nameLabel_ = nullptr;

private:
    std::optional<QString> chosen_;
    bool answered_ = false;
};

} // namespace vemo
