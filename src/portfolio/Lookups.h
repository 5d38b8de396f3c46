#pragma once
// Look-ups for the report builders and the indexation: a security's name, a price from a
// dated price list, and the instalments that belong to one buy parcel.
#include "portfolio/Records.h"
#include "core/Money.h"
#include <QString>
#include <vector>

namespace vemo {

// The name (trimmed) of `code` in the security code list ASXCodes.lst of `dataPath`;
// codes compare exactly, letter case included. "" when the code is not listed or the list
// cannot be read. A missing list is created empty.
QString GetAsxCodeName(const QString& dataPath, const QString& code);

// The price of `code` in the price list `fileName` (a plain file name in `valuesPath`):
// the first pair whose code matches without regard to case and blanks, its price read as
// a leading number (an empty price gives 0). 0 when the code is not listed or the file
// cannot be read.
double LookupMarketValue(const QString& valuesPath, const QString& code, const QString& fileName);

// Adds the instalments "2".."9" of the parcel `records[parcelRecNo - 1]` (a "B" or "1"
// record, numbered from 1 as in the file) to cost, charges and GST. The scan runs from the
// next record while the code equals `code` (the file is sorted by code). An instalment paid
// on other units than those still held is shared out over the holding; one paid on exactly
// the holding is added in full, its charges and GST with it.
void SumCodeParcels(const QString& code, const std::vector<EqyRecord>& records, qint64 parcelRecNo,
                    Money& cost, Money& charges, Money& gst);

} // namespace vemo
