#pragma once
// The hand-back of the bank accounts list. A window that opens the list to pick an account
// (the share and option entry windows, into their bank account box) leaves a receiver in
// HandOver::BankTarget; the list takes it when it opens and hands a picked account to that
// receiver only, and only while its window still exists.
#include "core/PickTarget.h"

namespace vemo {

class BankPickReceiver {
public:
    virtual ~BankPickReceiver() = default;
    // The account number picked (1..Banks).
    virtual void receiveBankAccount(int account) = 0;
};

// A receiver held by a guarded pointer to its window.
using BankPickTarget = PickTarget<BankPickReceiver>;

} // namespace vemo
