/*
 * Builds the window that copies the current portfolio into a slot picked from a list of free ones.
 * The constructor fills the list, and from then on both the moving highlight and a click write the
 * chosen row's text into Label4. Command1_Click hands that label text to DuplicatePortfolio, so
 * the label, not the list's current row, carries the choice.
 */
#include "portfolio/ui/PFCopyWindow.h"
#include "portfolio/Duplicate.h"
#include "core/App.h"
#include "core/WindowNames.h"
#include "widgets/ChildWindow.h"
#include "widgets/ListKeys.h"
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace vemo {

PFCopy::PFCopy(App& app, QWidget* parent) : QWidget(parent), app_(app)
{
    setObjectName(Win::PFCopy);
    setWindowTitle(QStringLiteral("Create Duplicate Portfolio"));

    Label1 = new QLabel(DuplicateInstructions(), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    auto* cap1 = new QLabel(QStringLiteral("Current Portfolio :"), this);
    Label3 = new QLabel(app_.pf.PFName, this);
    Label3->setObjectName(QStringLiteral("Label3"));
    auto* cap2 = new QLabel(QStringLiteral("Empty Portfolios :"), this);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    auto* cap3 = new QLabel(QStringLiteral("Empty Portfolio Selected"), this);
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Command1 = new QPushButton(QStringLiteral("Duplicate"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("Close"), this);
    Command2->setObjectName(QStringLiteral("Command2"));

    auto* lay = new QGridLayout(this);
    lay->addWidget(Label1, 0, 0, 1, 2);
    lay->addWidget(cap1, 1, 0);
    lay->addWidget(Label3, 1, 1);
    lay->addWidget(cap2, 2, 0);
    lay->addWidget(List1, 3, 0, 1, 2);
    lay->addWidget(cap3, 4, 0);
    lay->addWidget(Label4, 4, 1);
    lay->addWidget(Command1, 5, 0);
    lay->addWidget(Command2, 5, 1);

    // Read once, while the window is built: a slot taken or freed later does not show here. With
    // none free, the NoFreePortfolios text stands as the single row.
    QStringList free = FreePortfolioSlots(app_.settings.DataPath);
    if (free.isEmpty())
        free << NoFreePortfolios;
    List1->addItems(free);

    // The slot where the highlight stands is the one chosen; the keyboard stays in the list to
    // move it (Enter there presses Duplicate, the default button). A click goes on to Duplicate.
    ChooseAtHighlight(List1, [this](int row) { Label4->setText(List1->item(row)->text().trimmed()); });
    connect(List1, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) { List1_Click(List1->row(it)); });
    connect(Command1, &QPushButton::clicked, this, &PFCopy::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &PFCopy::Command2_Click);
}

void PFCopy::List1_Click(int index)
{
    // Callers may pass any index; outside the list item() returns null, and the next line would
    // dereference it.
    if (index < 0 || index >= List1->count())
        return;
    Label4->setText(List1->item(index)->text().trimmed());
    Command1->setFocus();
}

void PFCopy::Command1_Click()
{
    // The window closes only after a copy that succeeded; otherwise it stays open with the choice
    // still in Label4, ready for another try.
    if (DuplicatePortfolio(app_, Label4->text()))
        Command2_Click();
}

void PFCopy::Command2_Click()
{
    closeWindow(this);
}

} // namespace vemo
