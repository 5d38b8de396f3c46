#include "reports/ui/StatDtDialog.h"
#include "core/App.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"
#include "widgets/CenterFormWidget.h"
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemo {

StatDt::StatDt(App& app, QWidget* parent)
    : PeriodDialog(app, parent), purpose_(DateRangePurposeOf(app)), captions_(DateRangeCaptionsOf(purpose_))
{
    setObjectName(Win::StatDt);
    setWindowTitle(QStringLiteral("Status Report - By Date Range"));

    Label1 = new QLabel(QStringLiteral("Click check box to select either All Transactions or transactions "
                                       "within a range of dates "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Check1 = new QCheckBox(QStringLiteral("All Transactions"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Label4 = new QLabel(QStringLiteral("Enter dates as d/m/yy   eg 30/6/96"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label2->setText(QStringLiteral("Start"));
    Label3->setText(QStringLiteral("Finish"));
    Shape2 = new QFrame(this);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setFrameShape(QFrame::Box);

    auto* dates = new QGridLayout(Shape2);
    dates->addWidget(Label2, 0, 0);
    dates->addWidget(Text1, 0, 1);
    dates->addWidget(Label3, 1, 0);
    dates->addWidget(Text2, 1, 1);
    dates->addWidget(Label4, 2, 0, 1, 2);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Label1);
    lay->addWidget(Check1);
    lay->addWidget(Shape2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    lay->addLayout(buttons);
    setTabOrder(Check1, Text1);
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Command1);
    setTabOrder(Command1, Command2);

    // The dialog keeps the room of its date boxes while they are hidden.
    const int dateWidth = Text1->fontMetrics().horizontalAdvance(QStringLiteral("30/06/2004")) + 16;
    Text1->setMinimumWidth(dateWidth);
    Text2->setMinimumWidth(dateWidth);
    Label1->setMinimumWidth(3 * dateWidth);
    Shape2->setMinimumHeight(Shape2->sizeHint().height());
    {
        QSizePolicy p = Shape2->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        Shape2->setSizePolicy(p);
    }
    adjustSize();
    setMinimumSize(size());

    // Form_Load: all transactions; the clearance of bank accounts asks for its finish date
    // at once, there being no "All Transactions" for it.
    connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
    Check1->setChecked(!purpose_.finishOnly());
    Check1->setVisible(!purpose_.finishOnly());
    app_.report.AllTrans = true;
    setWindowTitle(captions_.all);
    applyMode();
    CenterForm(this);
}

void StatDt::Check1_Click()
{
    applyMode();
}

void StatDt::applyMode()
{
    const bool all = Check1->isChecked();
    app_.report.AllTrans = all;
    Check1->setText(all ? QStringLiteral("All Transactions") : QStringLiteral("By Date Range"));
    showDates(!all);
    Label4->setVisible(!all);
    // The frame goes with the dates it holds (it stood empty over all transactions).
    Shape2->setVisible(!all);
    if (purpose_.finishOnly()) {
        Label2->hide();
        Text1->hide();
    }
    const QString caption = all ? captions_.all : captions_.range;
    if (!caption.isEmpty())
        setWindowTitle(caption);
    if (!all)
        (purpose_.finishOnly() ? Text2 : Text1)->setFocus();
}

void StatDt::Command1_Click()
{
    ReportContext& rc = app_.report;
    if (!rc.AllTrans) {
        if (purpose_.finishOnly())
            Text1->setText(BankClearanceStart);
        if (!takePeriod({QStringLiteral("Date range invalid"), QStringLiteral("Date invalid"),
                         QStringLiteral("Invalid dates"), purpose_.finishOnly() ? Text2 : nullptr}))
            return;
    }
    rc.ByCode = false;
    // The report window takes the menus over before the dialog goes; the clearance holds
    // them itself.
    const QString window = DateRangeWindowOf(purpose_);
    if (!window.isEmpty() && app_.shell) {
        app_.shell->disableMainMenusFor(window);
        app_.shell->openWindow(window);
    }
    accept();
}

void StatDt::Command2_Click()
{
    if (purpose_.isClearance())
        app_.hand.ModeCode = ClearanceRangeCancelled;
    else if (app_.shell)
        app_.shell->enableMainMenus();
    PeriodDialog::Command2_Click();
}

} // namespace vemo
