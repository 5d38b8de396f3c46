#pragma once
// Saving a list or report grid as a spreadsheet (.xlsx) or as comma-separated text (.csv):
// the save-as dialog SaveExl and the routine every saving window calls.
#include <QDialog>
#include <functional>

class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeView;

namespace vemo {

struct App;
class Sheet;

// ModeCode values the dialog hands back.
namespace SaveMode {
constexpr int Spreadsheet = 80;
constexpr int Csv = 85;
constexpr int Cancelled = 0;
}
inline const QString FileRetNoGood = QStringLiteral("NOGOOD");

// The file name's extension follows the format chosen.
QString SaveExtension(int modeCode);  // ".xlsx" or ".csv"

class SaveExl : public QDialog {
    Q_OBJECT
public:
    explicit SaveExl(App& app, QWidget* parent = nullptr);

    // Shows `folder` in the folder list; a folder that cannot be shown is ignored and the
    // list keeps its own starting folder.
    void setFolder(const QString& folder);
    QString folder() const;  // the folder list's path, ending in "/"
    bool answered() const { return answered_; }  // "Save File" accepted or cancelled

    void Option1_Click(int index);
    void Command1_Click();  // "Save File"
    void Command2_Click();  // "Cancel"

    QLabel* Label1[2] {};
    QLineEdit* Text1 = nullptr;
    QTreeView* Dir1 = nullptr;
    QRadioButton* Option1[2] {};
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;  // Escape or the close box: as Cancel

private:
    App& app_;
    QFileSystemModel* dirs_ = nullptr;
    QString folder_;  // the folder chosen, ending in "/"
    bool answered_ = false;
};

// Runs the modal dialog; tests drive it instead of exec().
using SaveExlRunner = std::function<void(SaveExl&)>;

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
