#pragma once
// The code list window: the security code list or the miscellaneous codes list in one grid,
// edited, tidied and saved; opened by a transaction window with a receiver, it is also the
// pick-list that hands the chosen code back.
#include "core/CodePick.h"
#include "widgets/SheetView.h"
#include <QWidget>

class QAction;
class QMenuBar;

namespace vemo {

struct App;
class SheetView;

class ASXList : public QWidget {
    Q_OBJECT
public:
    // The list comes from RepKey as it stands now ("Miscodes": the miscellaneous list, any
    // other key the security code list); the window keeps it until it closes. A receiver
    // waiting in PickTarget is taken over.
    ASXList(App& app, QWidget* parent = nullptr);
    ~ASXList() override;

    CodeListKind kind() const { return kind_; }
    SheetView* grid() const { return SS1; }
    bool changed() const { return changed_; }
    // False when the list could not be read in full: it is shown but never saved.
    bool canSave() const { return loaded_; }
    // A receiver that is still there.
    bool isPicking() const { return receiver_.get() != nullptr; }
    QAction* action(const QString& name) const;

    // The menu commands, run by code as by the user.
    void axSave_Click();
    void axPrint_Click();
    void axClose_Click();
    void axAdd_Click();
    void axDel_Click();
    void axMaster_Click();
    void axConvert_Click();
    void axRemoveCodes_Click();
    void axAddMissing_Click();
    void SS1_DblClick(int row, int col);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildMenus();
    void ListCodes();
    bool loadCodes();
    void positionOnLastPick();
    void showSoughtRow();
    void takeReceiver();
    bool ASXCloseDown();
    bool save();
    // The question of a list closing with unsaved edits, answered: false when the list stays
    // open (Escape, or a save that failed).
    bool settleChanges();
    void setChanged();
    void SS1_Click(int row, int col);
    SheetView::EditCheck SS1_EndEdit(int row, int col, QString& text);
    void placeInChildArea();

    App& app_;
    CodeListKind kind_;
    CodePickTarget receiver_;
    SheetView* SS1;
    QMenuBar* bar_ = nullptr;
    bool changed_ = false;
    bool loaded_ = true;
    bool layoutFound_ = false;
    bool frameHooked_ = false;
};

} // namespace vemo
