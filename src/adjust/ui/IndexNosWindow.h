#pragma once
// IndexNos ("C.P.I. Index Numbers"): the consumer-price-index table in a grid of quarter ends
// and index numbers, edited, sorted, printed and saved; closing it after a change offers to
// save and then to add the index numbers to the transactions (IndexUp).
#include "widgets/SheetView.h"
#include <QWidget>

class QAction;
class QMenuBar;

namespace vemo {

struct App;

class IndexNos : public QWidget {
    Q_OBJECT
public:
    explicit IndexNos(App& app, QWidget* parent = nullptr);
    ~IndexNos() override;

    SheetView* grid() const { return SS1; }
    QAction* action(const QString& name) const;
    bool changed() const { return changed_; }

    // The menu commands, run by code as by the user.
    bool mnSave_Click();
    void mnPrint_Click();
    void mnExit_Click();
    void mnAdd_Click();
    void mnDel_Click();
    void imSort_Click();
    void mnDisp_Click();

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void ListIndexNos();
    void formatRows();
    SheetView::EditCheck SS1_EndEdit(int row, int col, QString& text);
    SheetView::EditCheck typedAgainOrAbandoned(const QString& message, const QString& title);
    // Ends a cell edit in progress as leaving the cell does: false when it was refused or
    // abandoned, and the command then does not run.
    bool takeOpenEdit();

    App& app_;
    SheetView* SS1;
    QMenuBar* bar_ = nullptr;
    bool changed_ = false;
    bool loaded_ = true;   // false when the file could not be read whole: never saved over
    bool placed_ = false;
};

} // namespace vemo
