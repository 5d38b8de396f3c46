#pragma once
// The figures the unrealised gains report asks for before its first build: the index number
// at which every parcel is notionally sold, the brokerage deducted from the assumed sale, the
// discount percentage and whether losses are shown. FindIndex proposes them (the latest
// quarter of Indexnos.dat, the last answers kept in the settings store); BkgInxAnswer checks
// what was typed.
#include "core/Money.h"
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
    QString quarter;        // d/m/yy of the last record of Indexnos.dat; blank when none
    float IndexNo = 0;
    QString indexText;      // shortest form: "123.4"
    QString brokerageText;  // the saved "Brokerage" in its shortest form, "1" when none
    QString deductionText;  // TaxDednPct, "50" when 0 or less
    bool losses = false;    // the saved "Losses" is exactly "True"
    QString indexLabel() const;
    static QString brokerageLabel();
    static QString deductionLabel();
};

// Reads the proposals: from Indexnos.dat in `sysPath` the record of the price date's
// (`priceDateYmd`) quarter, or for a price date after 30 September 1999 the September 1999
// quarter's, where indexation stops, or without a price date the last record (a missing, partial or unreadable file, or a quarter
// the list lacks, proposes 0 and a blank quarter; nothing is created) and the settings store.
BkgInxProposal FindIndex(const QString& sysPath, Money taxDednPct, const QString& priceDateYmd = {});

// The brokerage typed: a decimal, or a decimal (none: 0) before the first "%" whatever follows
// it; blank is 1, any other text 1.
float BrokerageFromText(const QString& text);

enum class BkgInxResult {
    Ok,
    BadIndex,      // "Invalid Index Number " (not a usable index number): nothing taken
    BadDeduction,  // beep, focus on the deduction: the index and brokerage stay taken
};

// The OK button's checks, in order; `choice` takes what passed.
BkgInxResult BkgInxAnswer(const QString& indexText, const QString& brokerageText,
                          const QString& deductionText, bool losses, GainsChoice& choice);

// Every closing keeps "Losses" and "Brokerage" in the settings store.
void SaveBkgInxSettings(const GainsChoice& choice);

} // namespace vemo
