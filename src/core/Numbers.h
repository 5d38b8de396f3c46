#pragma once
// Quantities and numeric entries.
#include "core/Money.h"
#include "core/Prompter.h"
#include <QString>

namespace vemo {

// The display text of a quantity: positive whole quantities show only their digits
// ("1500"), every other value "#####0.####" ("2.5", "0.", "-3.").
QString FormatUnits(Money units);
QString FormatUnits(double units);
QString FormatUnits(const QString& text);  // the leading number of the text
// The units of a totals row: as FormatUnits, without the bare decimal point that leaves on
// 0 and on a whole negative ("0", "-3" in place of "0.", "-3.").
QString FormatUnitsTotal(Money units);

// A stored single as the decimal number it was written from (1.288f is 1.288, not
// 1.2879999...), so that money taken from it is not off by the float's error.
double SingleValue(float v);

// True when the text is empty, blank or a number; otherwise beeps, shows " Data must be
// numeric " titled " Data Input " and returns false. Blanks are those of IsNumberBlank, so
// what passes here is what Val and ValMoney read. A number beyond the money range (it would be
// read as 0) is refused with ShowNumberTooLarge.
bool IsValidNumber(Prompter& prompter, const QString& text);
// Beeps and shows "The number is too large" titled " Data Input ".
void ShowNumberTooLarge(Prompter& prompter);

} // namespace vemo
