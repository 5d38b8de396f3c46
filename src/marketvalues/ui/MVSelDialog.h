#pragma once
// MVSel ("Market Prices Selection"): the price lists of the market-values folder by price
// date. Shown modally it hands the chosen list's file name back in FileRet (ModeCode 0), or
// ModeCode 9 when closed; opened with ModeCode 66 it deletes lists.
#include "marketvalues/PriceLists.h"
#include <QDialog>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace vemo {

struct App;

class MVSel : public QDialog {
    Q_OBJECT
public:
    explicit MVSel(App& app, QWidget* parent = nullptr);

    bool deleteMode() const { return deleteMode_; }
    const std::vector<MarketValueListEntry>& lists() const { return lists_; }

    void Command1_Click();  // "Select"
    void Command2_Click();  // "Close"
    void Command3_Click();  // "Delete File"
    void List2_DblClick();

    QLabel* Label1 = nullptr;
    QListWidget* List2 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;  // Escape or the frame: as Close
    void done(int r) override;

private:
    void ShowMV();
    const MarketValueListEntry* selectedEntry() const;

    App& app_;
    std::vector<MarketValueListEntry> lists_;  // in the order List2 shows them
    bool deleteMode_ = false;
    bool checked_ = false;
};

} // namespace vemo
