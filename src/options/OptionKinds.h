#pragma once
// The kinds of option transaction: the thirteen choices of the option entry window with
// their codes, what each kind does to the window's captions, which contract a closing kind
// closes, and the bank posting of each kind.
#include <QString>
#include <vector>

namespace vemo {

inline const QString OptionsEntryTitle = QStringLiteral("Options Data Entry");

// One choice button of the option entry window.
struct OptionChoice {
    int index;        // Option1(index)
    QString caption;  // the button's text
    QString toolTip;
    QString code;     // "CB" ... "oX"
};
// The choices in the order the window shows them, top to bottom.
const std::vector<OptionChoice>& OptionChoices();
const OptionChoice& OptionChoiceOf(int index);  // index 0..12
constexpr int ExpiredChoice = 8;                 // "Option Expired", code "oX"

// A kind code as the handlers branch on it: trimmed, upper case ("oX" becomes "OX").
QString NormKind(const QString& kind);
// The caption of the choice that enters a kind ("CALL - Buy" for "CB"); the code itself when
// no choice has it.
QString OptionKindName(const QString& kind);

bool IsOpeningKind(const QString& kind);   // CB, PB, WC, WP
bool IsSaleKind(const QString& kind);      // CS, PS, BC, BP: sold or bought back
bool IsExerciseKind(const QString& kind);  // CE, PE, EC, EP
bool IsClosingKind(const QString& kind);   // a sale, buy-back or exercise
bool IsWrittenClose(const QString& kind);  // BC, BP, EC, EP: closes a written contract
// CE and EP buy the shares (written here); PE and EC sell them (through the mark-off).
bool BuysShares(const QString& kind);
bool SellsShares(const QString& kind);
// The opening kind a closing kind closes ("CB", "PB", "WC", "WP"); empty for any other.
QString ClosedKind(const QString& kind);

// The captions the window shows for a kind; an empty caption hides its label and box.
struct OptionCaptions {
    QString label9;    // the contracts box
    QString label10;   // the price box
    QString label12;   // the total box
    QString label13;   // the average per contract
    QString label15;   // the total option units
    QString label17;   // the average per option unit
    QString label20;   // the contract closed; empty: the row is hidden
    bool amounts = true;  // commission, GST, units per contract, contract number and bank row
};
OptionCaptions CaptionsOf(const QString& kindCode);

// The caption of the open contracts window listing the contracts a kind closes.
QString OpenContractsCaption(const QString& kind);

// The bank posting of an option entry: the word of its particulars and whether the total is
// money out. None for the exercises and the expiry codes.
struct OptionPostingSide {
    bool posts = false;
    QString word;      // " Bought ", " Sold ", " Written "
    bool debit = false;
};
OptionPostingSide PostingSideOf(const QString& kind);

} // namespace vemo
