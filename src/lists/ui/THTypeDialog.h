#pragma once
// THType, "Trans History": the period of the date-order history list and of the two option
// history lists. All transactions, or a start and a finish typed d/m/yy; OK hands the period
// over in the report context and opens the list that TranListKey names (the option list for
// "OptCodeSeq" and "OptDateSeq", else the history list). Shown modeless; it holds the main
// menus until the list takes them over or it is cancelled.
#include "widgets/PeriodDialog.h"

class QCheckBox;

namespace vemo {

class THType : public PeriodDialog {
    Q_OBJECT
public:
    explicit THType(App& app, QWidget* parent = nullptr);

    void Check1_Click();
    void Command1_Click() override;
    void Command2_Click() override;

    QCheckBox* Check1 = nullptr;

private:
    void applyMode();
    void refuse(QWidget* focus);
};

} // namespace vemo
