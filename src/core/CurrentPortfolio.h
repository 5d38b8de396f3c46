#pragma once
// The current portfolio that every window reads; set by SELECT in the portfolio list.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace vemo {

// One extended dividend box of the current portfolio: its heading and whether its
// amount counts in the dividend total (1) or not (0).
struct ExtDivHead {
    QString heading = QStringLiteral("unnamed");
    int flag = 1;
};

struct CurrentPortfolio {
    QString PFNum;        // " 7" as SELECT writes it; readers trim
    QString PFName;       // blank: no portfolio selected
    bool PFSelected = false;  // the portfolio list window is loaded
    // Data-file names without folder, except HINFile, which is a full path.
    QString EqyFile, DivFile, OptFile, DepFile, ProFile, PFAdjFile, HINFile;
    std::int16_t StopLossPct = 0;
    int ExtDivOn = 0;
    // Boxes 1 to 6 are entries 0 to 5; entry 6 is not set by the selection.
    std::array<ExtDivHead, 7> ExtDivHeads{};

    int number() const { return PFNum.trimmed().toInt(); }
    // A portfolio has been selected: number, name and the two main files are known.
    bool isSelected() const
    {
        return number() >= 1 && number() <= 99 && !PFName.trimmed().isEmpty()
            && !EqyFile.trimmed().isEmpty() && !DivFile.trimmed().isEmpty();
    }
};

} // namespace vemo
