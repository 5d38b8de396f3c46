#pragma once
// Builders for bank-file tests: one posting of a ledger, one slot of the accounts list.
#include "reflists/BankLedger.h"

namespace vemo::testing {

inline BankTxRecord posting(const char* date, const char* text, double debit, double credit)
{
    BankTxRecord r;
    r.TranDate = QString::fromLatin1(date);
    r.Particulars = QString::fromLatin1(text);
    r.Debit = Money::fromDoubleOrZero(debit);
    r.Credit = Money::fromDoubleOrZero(credit);
    return r;
}

inline BankListRecord slot(const char* no, const char* name, const char* type)
{
    BankListRecord r;
    r.AccountNo = QString::fromLatin1(no);
    r.AccountName = QString::fromLatin1(name);
    r.AccountType = QString::fromLatin1(type);
    return r;
}

} // namespace vemo::testing
