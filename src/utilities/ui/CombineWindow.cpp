#include "utilities/ui/CombineWindow.h"
#include "utilities/Combine.h"
#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/WindowNames.h"
#include "widgets/ChildWindow.h"
#include "widgets/ListKeys.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace vemo {

namespace {

const QString CollectText = QStringLiteral("Click each portfolio that you wish to combine from the PORTFOLIO LIST.\n"
                                           "When complete click the 'COMBINE TO' button.\n\n"
                                           "To Remove an item from the COMBINE LIST, click that item");

QLabel* boxLabel(QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setFrameShape(QFrame::Box);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, Qt::white);
    l->setPalette(p);
    // Hidden until the destination is chosen, without the row changing its shape.
    QSizePolicy keep = l->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    l->setSizePolicy(keep);
    l->hide();
    return l;
}

// A list area with its heading and column headings, framed.
QGroupBox* listArea(QWidget* parent, const QString& heading, QListWidget* list)
{
    auto* box = new QGroupBox(parent);
    auto* lay = new QGridLayout(box);
    lay->addWidget(new QLabel(heading, box), 0, 0, 1, 2);
    lay->addWidget(new QLabel(QStringLiteral("Portfolio Number"), box), 1, 0);
    lay->addWidget(new QLabel(QStringLiteral("Portfolio Name"), box), 1, 1);
    lay->addWidget(list, 2, 0, 1, 2);
    return box;
}

} // namespace

combine::combine(App& app, QWidget* parent) : QWidget(parent), app_(app)
{
    setObjectName(Win::Combine);
    setWindowTitle(CombineTitle);

    auto* heading = new QLabel(QStringLiteral("Combine Equity, Dividend, Option, Deposits and Property for viewing"), this);
    heading->setObjectName(QStringLiteral("Label8"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFrameShape(QFrame::Box);
    Label1->setWordWrap(true);
    // Room for the longest instructions, so that the lists stay put as the step changes.
    Label1->setMinimumHeight(4 * Label1->fontMetrics().lineSpacing() + 2 * Label1->frameWidth());
    QPalette red = Label1->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label1->setPalette(red);

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List2 = new QListWidget(this);
    List2->setObjectName(QStringLiteral("List2"));
    List2->setToolTip(QStringLiteral("Portfolios to combine"));
    Command3 = new QPushButton(QStringLiteral("COMBINE TO"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setToolTip(QStringLiteral("Allows selection of  portfolio combined portfolio"));
    Label7 = boxLabel(this);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setMinimumWidth(Label7->fontMetrics().horizontalAdvance(QStringLiteral("000")));
    Label7->setAlignment(Qt::AlignCenter);
    Label6 = boxLabel(this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Command1 = new QPushButton(QStringLiteral("Combine as selected"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral("Combines selected portfolios"));
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command4 = new QPushButton(QStringLiteral("Reset"), this);
    Command4->setObjectName(QStringLiteral("Command4"));

    auto* dest = new QHBoxLayout;
    dest->addWidget(Command3);
    dest->addWidget(Label7);
    dest->addWidget(Label6, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    buttons->addWidget(Command4);

    auto* lay = new QGridLayout(this);
    lay->addWidget(heading, 0, 0, 1, 2);
    lay->addWidget(Label1, 1, 0, 1, 2);
    lay->addWidget(listArea(this, QStringLiteral("PORTFOLIO LIST"), List1), 2, 0);
    lay->addWidget(listArea(this, QStringLiteral("COMBINE LIST"), List2), 2, 1);
    lay->addLayout(dest, 3, 0, 1, 2);
    lay->addLayout(buttons, 4, 0, 1, 2);
    lay->setRowStretch(2, 1);

    connect(List1, &QListWidget::itemClicked, this, &combine::List1_Click);
    connect(List2, &QListWidget::itemClicked, this, &combine::List2_Click);
    // Enter on an entry does what a click does; the arrows only move the highlight, since a
    // click here adds or takes out.
    ActOnEnter(List1, [this](const QModelIndex& at) {
        List1_Click(List1->item(at.row()));
        return true;
    });
    ActOnEnter(List2, [this](const QModelIndex& at) {
        List2_Click(List2->item(at.row()));
        return true;
    });
    connect(Command1, &QPushButton::clicked, this, &combine::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &combine::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &combine::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &combine::Command4_Click);

    app_.hand.ModeCode = 0;
    load();
}

void combine::load()
{
    List1->clear();
    List2->clear();
    dest_ = 0;
    choosing_ = false;
    Label6->clear();
    Label7->clear();
    Label6->hide();
    Label7->hide();
    Label1->setText(CollectText);
    FileError err;
    List1->addItems(CombinePortfolioEntries(app_.settings.DataPath, &err));
    if (err)
        ShowFileError(*app_.prompter, err);
    updateButtons();
}

void combine::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!placed_) {
        placed_ = true;
        PlaceAtChildAreaCorner(this);
        // Back in front, the window collects again, so a portfolio left out can still be added.
        WatchActivation(this, [this](bool active) {
            if (active)
                Form_Activate();
        });
    }
}

void combine::Form_Activate()
{
    Label1->setText(CollectText);
    choosing_ = false;
    app_.hand.ModeCode = 0;
}

void combine::updateButtons()
{
    Command3->setEnabled(List2->count() >= 2);
    Command1->setEnabled(List2->count() >= 2 && dest_ > 0);
}

void combine::List1_Click(QListWidgetItem* item)
{
    if (!item)
        return;
    const QString entry = item->text();
    const int n = CombineEntryNumber(entry);
    if (n == 0)
        return;
    bool already = false;
    for (int i = 0; i < List2->count(); ++i)
        already = already || List2->item(i)->text().trimmed() == entry.trimmed();

    if (choosing_) {
        if (already) {
            app_.prompter->message(CombineDestinationRefused, CombineTitle);
            return;
        }
        dest_ = n;
        Label6->setText(CombineEntryName(entry));
        Label7->setText(entry.left(2));
        Label1->setText(QStringLiteral("\nClick  Combine as Selected    to combine portfolios \n"
                                       "or to change destination click another Portfolio"));
        updateButtons();
        return;
    }
    if (n == dest_) {
        // The destination stays out of the portfolios it receives.
        app_.prompter->message(CombineDestinationRefused, CombineTitle);
        return;
    }
    if (already) {
        app_.prompter->beep();
        return;
    }
    List2->addItem(entry);
    updateButtons();
}

void combine::List2_Click(QListWidgetItem* item)
{
    if (!item)
        return;
    delete List2->takeItem(List2->row(item));
    updateButtons();
}

void combine::Command3_Click()
{
    Label6->show();
    Label7->show();
    Label1->setText(QStringLiteral("\nClick the destination portfolio from the PORTFOLIO LIST\n"
                                   "that will be the Combined Portfolio.\n"));
    choosing_ = true;
}

void combine::Command1_Click()
{
    std::vector<int> sources;
    for (int i = 0; i < List2->count(); ++i)
        sources.push_back(CombineEntryNumber(List2->item(i)->text()));
    if (CombineAsSelected(app_, sources, dest_))
        closeWindow(this);
}

void combine::Command2_Click()
{
    app_.hand.ModeCode = 0;
    closeWindow(this);
}

void combine::Command4_Click()
{
    load();
}

} // namespace vemo
