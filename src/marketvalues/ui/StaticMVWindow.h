#pragma once
// StaticMV ("Static Market Values List"): the fixed values list StaticMV.dat in a grid of
// codes and amounts, edited, sorted, printed and saved.
#include "widgets/SheetView.h"
#include <QStringList>
#include <QWidget>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;

namespace vemo {

struct App;

class StaticMV : public QWidget {
    Q_OBJECT
public:
    explicit StaticMV(App& app, QWidget* parent = nullptr);

    SheetView* grid() const { return SS1; }
    QAction* action(const QString& name) const;
    bool changed() const { return changed_; }
    // False when the file could not be read: the list is shown but never saved over it.
    bool canSave() const { return loaded_; }

    // The menu commands, run by code as by the user.
    bool SaveList();
    void smvPrint_Click();
    void smvAdd_Click();
    void DelSMV();
    void smvSort_Click();
    // The right click: whole rows selected, only "Delete Row" offered. Returns the menu
    // shown (tests look at it, then close it).
    QMenu* SS1_RClick(int row, const QPoint& globalPos);

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildMenus();
    void formatRows();
    SheetView::EditCheck SS1_EndEdit(int row, int col, QString& text);

    App& app_;
    QLabel* Label1 = nullptr;
    SheetView* SS1;
    QMenuBar* bar_ = nullptr;
    QMenu* edit_ = nullptr;
    bool changed_ = false;
    bool loaded_ = true;
    QStringList unshown_;  // lines of the file the grid cannot show, kept as they are by a save
    bool placed_ = false;
};

} // namespace vemo
