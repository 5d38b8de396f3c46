#pragma once
// Saving a list or report grid as a spreadsheet (.xlsx) or as comma-separated text (.csv):
// the save-as dialog SaveExl and the routine every saving window calls.
#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vemo {

struct App;
class FolderTree;
class Sheet;

enum class SheetFormat { Spreadsheet, Csv };

// The file name's extension follows the format chosen.
QString SaveExtension(SheetFormat format);  // ".xlsx" or ".csv"

// What the dialog returns on "Save File": the file's full path and its format.
struct SaveChoice {
    QString path;
    QString folder;  // the folder of `path`, ending in "/"
    SheetFormat format = SheetFormat::Spreadsheet;
};

class SaveExl : public QDialog {
    Q_OBJECT
public:
    explicit SaveExl(App& app, QWidget* parent = nullptr);

    // Shows `folder` in the folder list; a folder that cannot be shown is ignored and the
    // list keeps its own starting folder.
    void setFolder(const QString& folder);
    QString folder() const;  // the folder list's path, ending in "/"
    bool answered() const { return answered_; }  // "Save File" accepted or cancelled
    // The file chosen with "Save File"; nothing after Cancel, Escape or the close box.
    std::optional<SaveChoice> choice() const { return choice_; }
    SheetFormat format() const;

    void Option1_Click(int index);
    // "Save File": checks the name; a file that exists is asked about, and No leaves the
    // dialog open for another name.
    void Command1_Click();
    void Command2_Click();  // "Cancel"

    QLabel* Label1[2] {};
    QLineEdit* Text1 = nullptr;
    FolderTree* Dir1 = nullptr;
    QRadioButton* Option1[2] {};
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;  // Escape or the close box: as Cancel

private:
    App& app_;
    bool answered_ = false;
    std::optional<SaveChoice> choice_;
};

// Runs the modal dialog; tests drive it instead of exec().
using SaveExlRunner = std::function<void(SaveExl&)>;

// Runs the dialog modally (or lets `run` drive it) in the folder last used, proposing
// `defaultName` (without extension); the choice made, or nothing when cancelled. A folder
// other than the last one becomes the last one (XLPath, kept in vemo.ini).
std::optional<SaveChoice> AskSaveAsSpreadsheet(App& app, const QString& defaultName,
                                               QWidget* parent, const SaveExlRunner& run = {});

// Saves the grid of `window` under the proposed name `defaultName` (without extension).
// A name beginning with "Divs" saves the window's second grid: the SheetView named "SS2", or,
// on the window whose ActForm is "DatalstX", the second of its two grids named "SS1" (the
// one whose "index" property is 1). Column headings are written when the window's first grid
// shows them. Returns true when a file was written ("SAVED" shown); a write failure is
// reported with the file-error message.
bool SaveGridAsSpreadsheet(App& app, QWidget* window, const QString& defaultName,
                           const SaveExlRunner& run = {});
// The same for a grid the caller hands over.
bool SaveGridAsSpreadsheet(App& app, const Sheet& grid, bool headingLine,
                           const QString& defaultName, QWidget* parent,
                           const SaveExlRunner& run = {});

} // namespace vemo
