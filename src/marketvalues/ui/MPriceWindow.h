#pragma once
// The price list window MPrice: one price list in the grid SS1 (code, price), opened from a
// file or filled by the market-value update, edited, sorted, printed and saved as a list
// file. The list's price date is held here as a date; the file name is made from it, or is
// the file the list was opened from.
#include "widgets/SheetView.h"
#include <QDate>
#include <QWidget>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QMenuBar;

namespace vemo {

struct App;

class MPrice : public QWidget {
    Q_OBJECT
public:
    // With ModeCode 64 the window is loaded by the update and opens no file (SubMode 999 marks
    // it changed); otherwise it asks for a list with the open dialog first.
    explicit MPrice(App& app, QWidget* parent = nullptr);

    SheetView* grid() const { return SS1; }
    Sheet& sheet() { return SS1->sheet(); }
    QAction* action(const QString& name) const;
    bool gridChanged() const { return gridChanged_; }
    std::optional<QDate> priceDate() const { return priceDate_; }
    QString listPath() const { return listPath_; }  // empty until opened or saved

    // A price source sets the date of the prices it wrote; the caption shows it as ddMMMyy.
    void setPriceDate(const QDate& date);
    // Shows the grid again after a price source filled it.
    void refreshGrid();

    // The menu commands, run by code as by the user.
    // The open dialog, then the list chosen shown; false when none was chosen or it could
    // not be read (the grid stays as it was).
    bool OpnMVFile();
    bool SaveMV();  // true when the list is written (or there was nothing to write)
    void mvPrint_Click();
    void mvCMPrices_Click();
    void mvadd_Click();
    void DelMV();
    void SortPriceList();
    void mvDisp_Click();
    void SS1_RClick(int row, int col);

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildMenus();
    bool MValSave(const QString& path);
    std::optional<QStringList> replacedPrices(const QString& path, const std::vector<std::pair<QString, QString>>& lines);
    bool isListShown(const QString& path) const;
    bool showList(const QString& path);  // false when the list could not be read
    void setColumnWidths();
    void selectCell(int row, int col);
    void moveToPrice(int step);
    SheetView::EditCheck SS1_EndEdit(int row, int col, QString& text);

    App& app_;
    SheetView* SS1;
    QMenuBar* bar_ = nullptr;
    bool gridChanged_ = false;
    std::optional<QDate> priceDate_;
    QString listPath_;
    bool placed_ = false;
};

} // namespace vemo
