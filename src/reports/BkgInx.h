#pragma once
// The figures the unrealised gains report asks for before its first build: the index number
// at which every parcel is notionally sold, the brokerage deducted from the assumed sale, the
// discount percentage and whether losses are shown. FindIndex proposes them (the index the
// valuation's date calls for, the last answers kept in the settings store); BkgInxAnswer
// checks what was typed.
#include "core/Money.h"
#include "core/FileIO.h"
#include <QString>

namespace vemo {

// The answers in force for a report.
struct GainsChoice {
    float IndexNo = 0;
    float BrokeragePct = 1;
    Money TaxDednPct = Money::fromInt(50);
    bool WithLosses = false;
};

// What the dialog shows when it opens.
struct BkgInxProposal {
    // Where the proposed index number comes from.
    enum class Source {
        None,        // no usable number: the box is blank and indexed figures go blank, named
        OnFile,      // the price date's quarter in Indexnos.dat
        FixedByLaw,  // a valuation after 30 September 1999: the September 1999 quarter's
        Latest,      // no price date: the latest quarter of Indexnos.dat
    };
    Source source = Source::None;
    QString quarter;        // d/m/yy of the quarter the number is (or would be) of; blank when none
    float IndexNo = 0;
    QString indexText;      // shortest form: "123.4"; blank when none
    QString brokerageText;  // the saved "Brokerage" in its shortest form, "1" when none
    QString deductionText;  // TaxDednPct, "50" when 0 or less
    bool losses = false;    // the saved "Losses" is exactly "True"
    // What could not be read, to be told as the proposals are shown: the index list (then no
    // number is proposed from it), the settings store (then the usual brokerage and losses).
    FileError indexUnread, settingsUnread;
    QString indexLabel() const;
    static QString brokerageLabel();
    static QString deductionLabel();
    // A number typed for a valuation after the freeze that is not the law's: asked about first.
    bool asksAbout(float typed) const;
    QString frozenQuestion(float typed) const;
};

// Reads the proposals: for a price date (`priceDateYmd`) after 30 September 1999 the
// September 1999 quarter's 123.4, fixed by law, whatever the list holds; for an earlier one
// the index of its quarter in Indexnos.dat in `sysPath`; without a price date the latest
// quarter the list holds, wherever it stands. A list that cannot give the number (missing, damaged, or lacking the quarter)
// proposes none (nothing is created). The brokerage, deduction and losses come from the
// settings store.
BkgInxProposal FindIndex(const QString& sysPath, Money taxDednPct, const QString& priceDateYmd = {});

// The brokerage typed: a decimal, or a decimal (none: 0) before the first "%" whatever follows
// it; blank is 1, any other text 1.
float BrokerageFromText(const QString& text);

enum class BkgInxResult {
    Ok,
    BadIndex,      // "Invalid Index Number " (text, or not a usable index number): nothing taken
    BadDeduction,  // beep, focus on the deduction: the index and brokerage stay taken
};

// The OK button's checks, in order; `choice` takes what passed. A blank index box is no index
// number (IndexNo 0): the report then leaves its indexed figures blank and names why.
BkgInxResult BkgInxAnswer(const QString& indexText, const QString& brokerageText,
                          const QString& deductionText, bool losses, GainsChoice& choice);

// Every closing keeps "Losses" and "Brokerage" in the settings store.
void SaveBkgInxSettings(const GainsChoice& choice);

} // namespace vemo
