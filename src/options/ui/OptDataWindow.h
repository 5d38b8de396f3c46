#pragma once
// OptData ("PUT & CALL OPTIONS - TRANSACTION ENTRY"): one put or call option transaction at a
// time. Thirteen choices of kind on the left; the option series and the transaction details
// in two groups; SAVE, CLOSE and RESET below. Each box stores what it holds in the entry
// buffer; SAVE checks and writes the entry. The window receives the picks of the code list,
// the broker list, the bank accounts list and the open contracts.
#include "options/ui/OptBuysWindow.h"
#include "core/BankPick.h"
#include "core/CodePick.h"
#include "core/HinPick.h"
#include "core/Money.h"
#include <QPointer>
#include <QWidget>
#include <array>
#include <bitset>
#include <functional>

class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace vemo {

struct App;
struct OptionSaveResult;

class OptData : public QWidget,
                public CodePickReceiver,
                public BankPickReceiver,
                public HinPickReceiver,
                public ContractPickReceiver {
    Q_OBJECT
public:
    explicit OptData(App& app, QWidget* parent = nullptr);
    ~OptData() override;

    // The boxes Text1..Text15 and Text20, the labels by their number.
    QLineEdit* Text(int n) const { return text_.at(size_t(n)); }
    QLabel* Label(int n) const { return label_.at(size_t(n)); }
    QRadioButton* Option1(int index) const { return option_.at(size_t(index)); }

    QToolButton* Picture1;  // code list
    QToolButton* Picture2;  // broker list
    QToolButton* Picture3;  // open contracts
    QToolButton* Picture4;  // bank accounts list
    QPushButton* Command1;  // SAVE
    QPushButton* Command2;  // CLOSE
    QPushButton* Command3;  // RESET

    int kindIndex() const { return KindIndex; }
    QString kindCode() const { return KindCode; }
    bool codeUnchanged() const { return CodeUnchanged; }
    bool codeFound() const { return CodeFound; }
    qint64 origRecNo() const { return OrigRecNo; }
    OptBuys* contractList() const { return pickList_; }
    // An entry typed (or picked into a box) since the last SAVE or RESET that a close would
    // throw away.
    bool holdsTypedEntry() const;

    // The buttons and handlers, run by code as by the user.
    void Option1_Click(int index);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Picture1_Click();
    void Picture2_Click();
    void Picture4_Click();
    void GetOptBuys();  // Picture3
    // The handlers of a box being left and of Enter in it.
    void lostFocus(int box);
    void enterPressed(int box);

    // Runs the modal dialogs the window opens (the add-a-code dialog, the sale mark-off and the
    // expiry list); tests answer them here.
    std::function<int(QDialog&)> execDialog;

    AfterPick receiveCodePick(const CodePick& pick) override;
    bool pickHidesList() const override { return true; }
    bool pickListOffersPrint() const override { return false; }
    void receiveBankAccount(int account) override;
    void receiveHinRow(int row) override;
    QString hinPickTitle() const override;
    void receiveContract(qint64 recNo, const QString& contractNo) override;
    void contractPickDone() override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildControls();
    void ChangeOptCol();
    void SetOptionCaptions();
    void CheckBank();
    void BankOFF();
    void sendTab();
    void focusLater(QWidget* w, bool selectAll = false);
    int runDialog(const QString& name, QDialog& dlg);

    void Text1_LostFocus();
    void dateCheck(int box);
    void amountLeft(int box);
    void unitsPerContractLeft();
    bool recompute(int box);
    bool refuseNumber(int box);
    bool askSign(const QString& text, const QString& title);

    void afterSave(const OptionSaveResult& r);
    void exerciseSale(const OptionSaveResult& r);
    void finish(bool modalNotice);
    void endOfSave(QWidget* focus);
    void runExpiry();
    // RESET would empty a box the user typed into (or picked into) and not saved.
    bool resetLosesTypedWork() const;
    bool isKindButton(const QObject* w) const;

    App& app_;
    std::array<QLineEdit*, 21> text_{};
    std::array<QLabel*, 42> label_{};
    std::array<QRadioButton*, 13> option_{};
    std::array<QLabel*, 13> codeLabel_{};
    std::array<QGroupBox*, 3> frames_{};
    QPointer<OptBuys> pickList_;

    int KindIndex = 0;
    QString KindCode;
    QString ResetKind;
    bool CodeUnchanged = false;
    bool CodeFound = false;
    bool Loading = false;
    qint64 OrigRecNo = 0;  // the contract picked for a closing entry
    bool firstShow_ = true;
    bool saving_ = false;
    bool closing_ = false;
    bool typed_ = false;  // see holdsTypedEntry
    std::bitset<21> typedBoxes_;  // the boxes typed or picked into since the last SAVE or RESET
    QMetaObject::Connection focusWatch_;
    QPointer<QWidget> beforeKind_;  // where the keyboard was before it reached a kind's button
    bool clicking_ = false;         // a kind's button pressed with the mouse, not yet released
};

} // namespace vemo
