#pragma once
// The hand-backs of the holder-number list and the S.R.N list. A window that opens one of
// them to pick (the entry windows' broker and S.R.N boxes, the transaction lists' broker cell)
// leaves a receiver in HandOver; the list takes it when it opens and hands a pick to that
// receiver only, and only while its window still exists. A list opened without one is an
// editor and hands nothing back.
#include "core/PickTarget.h"
#include <QString>

namespace vemo {

class HinPickReceiver {
public:
    virtual ~HinPickReceiver() = default;
    // The holder-number row chosen (1..6), written where the receiver keeps its broker.
    virtual void receiveHinRow(int row) = 0;
    // The title of the question asked before a row the receiver holds is changed.
    virtual QString hinPickTitle() const = 0;
};
using HinPickTarget = PickTarget<HinPickReceiver>;

class SrnPickReceiver {
public:
    virtual ~SrnPickReceiver() = default;
    virtual void receiveSrn(const QString& srn) = 0;
    // The security code whose number is sought (trimmed, upper case).
    virtual QString srnCodeSought() const = 0;
};
using SrnPickTarget = PickTarget<SrnPickReceiver>;

// The broker code chosen in the brokers list or typed in the broker details, for a row of
// the holder-number list.
class BrokerCodeReceiver {
public:
    virtual ~BrokerCodeReceiver() = default;
    virtual void receiveBrokerCode(int rowIndex, const QString& code) = 0;
};
using BrokerCodeTarget = PickTarget<BrokerCodeReceiver>;

} // namespace vemo
