#pragma once
// The sections and transaction types of the share entry window: the tabs, their type codes,
// help numbers and section letters, and the tests on a type code that the checks, writers
// and layouts share.
#include <QString>
#include <vector>

namespace vemo {

// The type index of each tab.
namespace EntryType {
constexpr int Buy = 0;
constexpr int Sell = 1;
constexpr int Dividend = 2;
constexpr int DepositWithdrawal = 3;
constexpr int InterestExpenses = 4;
constexpr int Purchase = 5;
constexpr int Disposal = 6;
constexpr int Expenses = 7;
constexpr int Rent = 8;
constexpr int DividendReinvest = 9;
constexpr int Instalment = 10;
}

struct EntrySectionDef {
    QString key;        // "KeyEQ", "KeyFD", "KeyPR"
    QString caption;    // what its tab shows
    QChar letter;       // "E", "D", "P"
};

struct EntryTypeDef {
    int index;          // EntryTypeIndex
    QString caption;    // tab caption
    QString key;        // tab key
    QString code;       // type code; empty for the instalment (its number is chosen)
    int help;
};

// The three sections in tab order, and the type tabs of each in tab order.
const std::vector<EntrySectionDef>& EntrySections();
const std::vector<EntryTypeDef>& EntryTypeTabs(int section);
// The definition of a type index 0..10.
const EntryTypeDef& EntryTypeOf(int index);
// The section (0..2) a type index belongs to.
int EntrySectionOf(int index);

// A type code as the handlers branch on it: trimmed, upper case.
QString NormType(const QString& trType);
// The name the entry window shows for a type code: its tab's caption ("Buy", "Dividend
// Reinvestment" for a "D" that reinvests), an instalment by its number ("2nd instalment").
QString EntryTypeName(const QString& trType, bool divReinvest);
bool IsInstalmentType(const QString& t);       // "1".."9"
bool IsLaterInstalmentType(const QString& t);  // "2".."9"
// A share trade: "B", "S" and the instalments.
bool IsShareTradeType(const QString& t);
// Codes of these types come from the security code list; every other type uses the
// miscellaneous codes list.
bool UsesSecurityCodeList(const QString& t);

} // namespace vemo
