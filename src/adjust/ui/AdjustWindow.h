#pragma once
// Adjust ("Equity Adjustments"): a bonus issue, share split, call or capital return applied
// to marked parcels of one security of the current portfolio. The holdings of the code are
// listed in SS1; the user marks the parcels (or "Select All"), checks their NEW units and
// clicks "Make Adjustments". The main menus stay blocked while it is open.
#include "adjust/Adjustments.h"
#include "core/CodePick.h"
#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vemo {

struct App;
class SheetView;

class Adjust : public QWidget, public CodePickReceiver {
    Q_OBJECT
public:
    explicit Adjust(App& app, QWidget* parent = nullptr);
    ~Adjust() override;

    // The handlers, run by code as by the user.
    void Option1_Click(int index);
    void Text5_LostFocus();
    void Text5_DblClick();
    void Text4_LostFocus();
    void Text1_LostFocus();
    // Leaving the right side of the ratio hands the keyboard to the holdings, unless Shift+Tab
    // left it (`back`): the keyboard then goes back to the controls before it.
    void Text2_LostFocus(bool back = false);
    void SS1_Click(int row, int col);
    void Command1_Click();  // "Make Adjustments"
    void Command2_Click();  // "Close"
    void Command3_Click();  // "Select All"
    void Command4_Click();  // "Show Adjustments List"
    void Command5_Click();  // "Refresh"
    void UpdateSelectionTotals();
    void LoadHoldingsForCode();

    AfterPick receiveCodePick(const CodePick& pick) override;
    bool pickListOffersTools() const override { return false; }

    SheetView* SS1 = nullptr;
    QLineEdit* Text1 = nullptr;  // ratio: new shares
    QLineEdit* Text2 = nullptr;  // ratio: shares held
    QLineEdit* Text3 = nullptr;  // amount
    QLineEdit* Text4 = nullptr;  // date of issue
    QLineEdit* Text5 = nullptr;  // code
    std::array<QRadioButton*, 5> Option1{};  // indices 0, 2, 3, 4
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label13 = nullptr;
    QLabel* Label14 = nullptr;
    QLabel* Label15 = nullptr;
    QLabel* Label16 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;

    const QString& adjCode() const { return AdjCode; }
    int kindIndex() const { return KindIndex; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void buildControls();
    void formatGrid();
    bool refuse(const QString& text, QWidget* focus, const QString& title = QStringLiteral("Adjustment"));
    bool isMarked(int row) const;
    void setNew(int row, const std::optional<Money>& units);
    std::vector<MarkedHolding> CollectMarkedRows() const;
    QString logPath() const;

    App& app_;
    QString AdjCode;
    QString AdjDate;
    QString AdjKind;
    int KindIndex = AdjKinds::BonusIssue;
    Money RatioNew, RatioHeld, AdjAmount;
    Money UnitsSelected, CostSelected;
    QString AdjFile;
    HoldingsListing listing_;
    bool placed_ = false;
};

} // namespace vemo
