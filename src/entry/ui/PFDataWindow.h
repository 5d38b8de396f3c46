#pragma once
// "VEMO Portfolio Transaction Data Entry": share trades, instalments, dividends, deposits and
// property entered one at a time. Three section tabs, each with its type tabs; one set of
// labels and boxes laid out per type. Each box stores what it holds in the entry buffer when
// it is left; SAVE writes the entry. The window is the receiver of the code list and the
// bank accounts list when it opens them as pick-lists.
#include "core/BankPick.h"
#include "core/CodePick.h"
#include "core/HinPick.h"
#include "core/Money.h"
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDialog;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class QToolButton;

namespace vemo {

struct App;
struct SaveResult;

class PFData : public QWidget,
               public CodePickReceiver,
               public BankPickReceiver,
               public HinPickReceiver,
               public SrnPickReceiver {
    Q_OBJECT
public:
    explicit PFData(App& app, QWidget* parent = nullptr);
    ~PFData() override;

    // The boxes Text1..Text23 and labels Label1..Label45 by their number.
    QLineEdit* Text(int n) const { return text_.at(size_t(n)); }
    QLabel* Label(int n) const { return label_.at(size_t(n)); }

    QTabBar* TabStrip1;
    std::array<QTabBar*, 3> TabStrip2{};
    QToolButton* Picture1;  // code list
    QToolButton* Picture2;  // broker list
    QToolButton* Picture3;  // bank accounts list
    QToolButton* Picture4;  // S.R.N list
    QCheckBox* Check1;
    QComboBox* Combo1;
    // Under the extended amounts of a dividend: that the headings and the switch shown are not
    // the ones the portfolio's lost JUV.ini held, as the reports and lists mark them.
    QLabel* HeadingsNotRead;
    QPushButton* Command1;  // SAVE
    QPushButton* Command2;  // CLOSE
    QPushButton* Command3;  // Reset Form

    int entryTypeIndex() const { return EntryTypeIndex; }
    QChar entrySection() const { return EntrySection; }
    bool instPicked() const { return InstPicked; }
    bool skipCodeCheck() const { return SkipCodeCheck; }

    // Chooses a section (0..2) or a type tab of the visible strip, as a click does.
    void chooseSection(int section);
    void chooseType(int tab);
    // The next (`by` 1) or the previous (-1) type tab, over the three sections and round,
    // as Ctrl+Tab (Ctrl+PgDn) and Ctrl+Shift+Tab (Ctrl+PgUp) move.
    void stepType(int by);
    // The instalment tab reached by the keys, its number not yet asked for (the layout still
    // that of the type before it).
    bool instalmentWaiting() const { return instalmentWaiting_; }
    // An entry typed (or picked into a box) since the last SAVE or "Reset Form" that a close
    // would throw away.
    bool holdsTypedEntry() const;

    // The buttons and handlers, run by code as by the user.
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Picture1_Click();
    void Picture2_Click();
    void Picture3_Click();
    void Picture4_Click();
    void Check1_Click();
    // The handlers of a box being left (the code check for box 1) and of Enter in it.
    void lostFocus(int box);
    void enterPressed(int box);
    void ClearEquityEntry();

    // Runs the modal dialogs the window opens (the add-a-code dialog, the instalment number
    // and the instalment list); tests answer them here.
    std::function<int(QDialog&)> execDialog;

    AfterPick receiveCodePick(const CodePick& pick) override;
    bool pickHidesList() const override { return true; }
    bool pickListOffersPrint() const override { return false; }
    bool pickListOffersTools() const override { return false; }
    void receiveBankAccount(int account) override;
    // The holder-number row picked goes into the broker box, the S.R.N picked into its box.
    void receiveHinRow(int row) override;
    QString hinPickTitle() const override;
    void receiveSrn(const QString& srn) override;
    QString srnCodeSought() const override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildControls();
    // The keyboard goes to the code box after the change, or stays on the strip that
    // changed by its arrows.
    void TabStrip1_Click(bool toCodeBox = true);
    // `asked`: the change was let go by mayLayOut already.
    void TabStrip2_Click(int strip, bool toCodeBox = true, bool asked = false);
    void showSection(int section);
    void typeTabChanged(int strip);
    void chooseWaitingInstalment();
    // The layout of type `index` would throw typed work away (a section's Reset Form, the
    // details the layout writes over): asked first; false keeps the entry and its type.
    bool mayLayOut(int index);
    void takeKeptBoxes(int previous);
    // The strips back on the type of the layout shown.
    void showChosenType();
    void instalmentListCancelled();
    bool stripKey(QEvent* e);
    void SetEntryLayout();
    void placeControls();
    void fitToLayout();
    void CheckBank();
    void BankOFF();
    void LoadExpenseList();
    void showExtendedState();
    void takeCategory();
    void sendTab();
    void focusLater(QWidget* w, bool selectAll = false);
    bool numericEnter(int box);

    // Leaving the boxes.
    void Text1_LostFocus();
    void Text4_GotFocus();
    void Text4_LostFocus();
    void Text5_LostFocus();
    void Text6_LostFocus();
    void Text7_LostFocus();
    void extendedLostFocus(int box);
    void Text17_LostFocus();
    void Text18_LostFocus();
    void Text19_LostFocus();
    void Text21_LostFocus();
    void chargeLostFocus(int box);
    void Text15_LostFocus();
    void Text2_KeyPress();

    // Helpers of the amount boxes.
    bool takeMoney(int box, const QString& pattern, Money& field);
    bool takeUnits(int box, Money& field);
    bool takePrice(int box, double& field);
    bool refuseNumber(int box);
    bool askSign(const QString& text, const QString& title);
    void recalTCost(int box);
    void totalDividend();
    QString equitySignText() const;

    void FindFirstInst();
    void takeOverInstalment(qint64 recNo);
    void FindSRN(const QString& code);
    void afterSave(bool saved, bool instalment);
    void handOverSale(const SaveResult& r);
    void saveFinished();
    bool boxesTaken();
    int runDialog(const QString& name, QDialog& dlg);

    App& app_;
    std::array<QLineEdit*, 24> text_{};
    std::array<QLabel*, 46> label_{};
    QGridLayout* grid_ = nullptr;
    std::vector<QWidget*> holders_;  // a box with its list button

    int EntryTypeIndex = 0;
    QChar EntrySection = QLatin1Char('E');
    QChar ResetSection;  // null until the first reset
    bool FirstActivation = true;
    bool SkipCodeCheck = true;
    bool InstPicked = false;
    bool SrnFromList = false;
    int help_ = 310;
    bool switching_ = false;  // tabs changed by code
    bool tabClicked_ = false;  // the tab change under way is a click's
    bool instalmentWaiting_ = false;
    bool typed_ = false;       // see holdsTypedEntry
    bool detailsTyped_ = false;  // the details box holds what the user typed, not the layout's text
    bool saving_ = false;
    bool closing_ = false;
};

} // namespace vemo
