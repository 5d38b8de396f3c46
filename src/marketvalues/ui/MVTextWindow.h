#pragma once
// MVText ("Update Market Values from Miscellaneous TEXT Data"): the user picks a text file of
// prices, Select works out its layout and shows a sample line, the user says which field
// holds the code and which the price and gives the price date and a divisor; UPDATE hands
// all of it to the market-value update and presses its Update. The choices are kept in
// section MVText of vemo.ini for next time.
#include "marketvalues/TextPriceFiles.h"
#include <QWidget>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vemo {

struct App;
class FolderTree;
class SheetView;

namespace TextBox {
constexpr int Code = 0, Price = 1, Date = 2, Factor = 3;
}

class MVText : public QWidget {
    Q_OBJECT
public:
    explicit MVText(App& app, QWidget* parent = nullptr);

    QString currentFolder() const { return currentFolder_; }
    void setFolder(const QString& folder);
    void File1_Click(int row);
    void File1_DblClick(int row);
    void Combo1_Click();
    void Command1_Click();  // "Select "
    void Command2_Click();  // "Cancel"
    void Command4_Click();  // "UPDATE"
    void Text1_LostFocus(int index);

    FolderTree* Dir1 = nullptr;
    QListWidget* File1 = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* Combo1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QLabel* Label4 = nullptr;
    SheetView* SS1 = nullptr;
    std::array<QLabel*, 4> Label3{};
    std::array<QLineEdit*, 4> Text1{};
    QPushButton* Command4 = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void Dir1_Change(const QString& folder);
    void listFiles();
    void hideChoice();
    void showBoxes(bool columns);
    void ChkJDFile();
    void showSample(const TextProbe& probe);
    void refuse(const QString& message, const QString& title);

    App& app_;
    bool savedFolderFound_ = false;
    QString currentFolder_;
    QString savedCode_, savedPrice_, savedFactor_;
    QString savedTextPath_;  // the folder of the file used last, as vemo.ini held it at the open
    // The file Select accepted, with what it found; UPDATE reads only that file.
    QString acceptedPath_;
    QString layout_;
    int fieldCount_ = 0;
    bool placed_ = false;
};

} // namespace vemo
