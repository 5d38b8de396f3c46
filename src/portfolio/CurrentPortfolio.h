#pragma once
// The current portfolio that every window reads; set by SELECT in the portfolio list.
#include <QString>
#include <QStringList>

namespace vemo {

struct CurrentPortfolio {
    QString PFNum;        // " 7" as SELECT writes it; readers trim
    QString PFName;
    bool PFSelected = false;  // the portfolio list window is loaded
    QString EqyFile, DivFile, OptFile, DepFile, ProFile, PFAdjFile, HINFile;
    double StopLossPct = 0;
    bool ExtDivOn = false;
    QStringList ExtDivHeads;

    int number() const { return PFNum.trimmed().toInt(); }
    bool isSelected() const { return number() >= 1 && number() <= 99; }
};

} // namespace vemo
