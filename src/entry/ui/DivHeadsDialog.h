#pragma once
// "Extended Dividend Headings": the headings of the six extended dividend amounts of the
// current portfolio and whether each is added to the dividend total.
#include "core/FileIO.h"
#include <QDialog>
#include <array>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vemo {

struct App;

class DivHeads : public QDialog {
    Q_OBJECT
public:
    explicit DivHeads(App& app, QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label8;
    std::array<QLineEdit*, 6> Text1{};
    std::array<QCheckBox*, 6> Check1{};
    QPushButton* Command1;  // SAVE
    QPushButton* Command2;  // Close

    bool changed() const { return DivHeadsChanged; }

    // SAVE; false when nothing was saved (a heading with a comma, a failed write).
    bool Command1_Click();
    void Command2_Click();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    App& app_;
    // Where the portfolio's JUV.ini is lost: the mark the window shows, and the copy whose
    // headings it shows in place of the "unnamed" read since (empty where none can be read).
    std::optional<files::LinkAway> lost_;
    QString copy_;
    bool readBefore_ = false;  // some headings were read before the loss
    bool DivHeadsChanged = false;
    bool shownOnce_ = false;
};

} // namespace vemo
