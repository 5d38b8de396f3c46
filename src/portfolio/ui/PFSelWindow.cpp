#include "portfolio/ui/PFSelWindow.h"
#include "portfolio/VersionCheck.h"
#include "portfolio/Records.h"
#include "core/App.h"
#include "print/PrinterFonts.h"
#include "core/ShellServices.h"
#include "widgets/ListKeys.h"
#include "widgets/SheetView.h"
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include "core/WindowNames.h"
#include "widgets/ChildWindow.h"
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vemo {

PFSel::PFSel(App& app, QWidget* parent) : QWidget(parent), app_(app), list_(app)
{
    setObjectName(Win::PFSel);
    setWindowTitle(QStringLiteral("Portfolio List"));

    SS4 = new SheetView(this);
    SS4->setObjectName(QStringLiteral("SS4"));
    SS4->setToolTip(QStringLiteral("Portfolio number and names list. Coloured indicates files exist."));
    SS4->setHeadingSelection(false);
    SS4->setEditable(true);
    SS4->setSelectionMode(QAbstractItemView::SingleSelection);
    // A name is typed over as in every list, or edited with F2; a double click selects.
    SS4->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    SS4->setEnterMovesDown(false);  // a renamed portfolio stays the one highlighted
    // Only the names take typing: Tab goes on to the buttons (also from a name being typed),
    // the arrows move in the grid.
    SS4->setTabKeyNavigation(false);
    SS4->setColMaxLength(2, decltype(PFHeadRecord::PortName)::Width);
    // Enter in the grid presses SELECT, as everywhere else in the window; a name is edited
    // with Edit or F2 (the Enter that ends the edit is no SELECT).
    ActOnEnter(SS4, [this](const QModelIndex&) {
        Command1->click();
        return true;
    });

    Label2 = new QLabel(QStringLiteral("Current Selection : "), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));

    // Each button has an access key of its own; while the list is the active window the main
    // window leaves its own menus' letters to the list (Alt+C is Close, not Capital Gains).
    Command1 = new QPushButton(QStringLiteral("&SELECT"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral("Select the highlighted portfolio"));
    Command1->setDefault(true);
    Command1->installEventFilter(this);
    Command2 = new QPushButton(QStringLiteral("Con&vert All Ver 4 files"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    const char* captions[3] = {"S&ave", "&Edit", "&Close"};
    const char* tips[3] = {"Saves the portfolio list", "Allows editing of portfolio name", "Closes portfolio list"};
    for (int i = 0; i < 3; ++i) {
        Command6[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        Command6[i]->setObjectName(QStringLiteral("Command6_%1").arg(i));
        Command6[i]->setToolTip(QString::fromLatin1(tips[i]));
        connect(Command6[i], &QPushButton::clicked, this, [this, i] { Command6_Click(i); });
    }
    connect(Command1, &QPushButton::clicked, this, &PFSel::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &PFSel::Command2_Click);

    auto* current = new QHBoxLayout;
    current->addWidget(Label2);
    current->addWidget(Label1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    for (auto* b : Command6)
        buttons->addWidget(b);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(SS4, 1);
    lay->addLayout(current);
    lay->addLayout(buttons);
    lay->addWidget(Command2);
    setTabOrder(SS4, Command1);
    setTabOrder(Command1, Command6[0]);
    setTabOrder(Command6[0], Command6[1]);
    setTabOrder(Command6[1], Command6[2]);
    setTabOrder(Command6[2], Command2);

    connect(SS4, &SheetView::cellClicked, this, &PFSel::SS4_Click);
    connect(SS4, &SheetView::cellDoubleClicked, this, &PFSel::SS4_DblClick);
    connect(SS4, &SheetView::selChange, this, &PFSel::SS4_SelChange);
    connect(SS4, &SheetView::cellEdited, this, &PFSel::SS4_EndEdit);

    // Loading the list.
    if (app_.shell)
        app_.shell->setBusy(true);
    Command2->setVisible(app_.settings.ConvertQuiet);
    list_.load();
    list_.fillSheet(SS4->sheet(), PrinterFont1ForGrid(app_));
    SS4->refresh();
    showHighlight(list_.highlighted() > 20);
    if (app_.shell)
        app_.shell->setBusy(false);
    resize(420, 560);  // the main window gives it the child height when it shows
}

void PFSel::showHighlight(bool scroll)
{
    syncing_ = true;
    SS4->setActiveCell(list_.highlighted(), 2, scroll);
    syncing_ = false;
    Label1->setText(list_.label1());
}

void PFSel::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The keyboard is on the highlighted name: what is typed names the portfolio there, and
    // Enter (outside an edit) selects it, as SELECT does.
    SS4->setFocus(Qt::OtherFocusReason);
    QTimer::singleShot(0, SS4, [g = SS4] {
        if (!g->isEditing())
            g->setFocus(Qt::OtherFocusReason);
    });
    if (!widthsSet_) {
        widthsSet_ = true;
        // Top left of the child area with the child height (the list is loaded, so the
        // main window places it so).
        if (app_.shell)
            app_.shell->fitChildForms();
        const int w = SS4->viewport()->width() + SS4->verticalHeader()->width();
        SS4->sheet().setColWidth(1, SS4->pixelsToWidth(int(w * 0.15 + 0.5)));
        SS4->sheet().setColWidth(2, SS4->pixelsToWidth(int(w * 0.80 + 0.5)));
        SS4->refresh();
        showHighlight(list_.highlighted() > 20);
        // However short the window, the preselected row is among the rows shown (once the
        // grid has its final size).
        QTimer::singleShot(0, SS4, [grid = SS4] { grid->scrollTo(grid->currentIndex()); });
    }
}

void PFSel::SS4_Click(int row, int col)
{
    if (row == 0) {  // the heading row: stay on a data row
        showHighlight(false);
        return;
    }
    if (col == 0 || col == 1) {
        list_.highlight(row);
        showHighlight(false);
        return;
    }
    list_.highlight(row);
    Label1->setText(list_.label1());
}

void PFSel::SS4_SelChange()
{
    if (syncing_)
        return;
    const QModelIndex cur = SS4->currentIndex();
    if (!cur.isValid())
        return;
    const int row = cur.row() + 1;
    list_.highlight(row);
    if (cur.column() + 1 == 1)
        showHighlight(false);
    else
        Label1->setText(list_.label1());
}

void PFSel::SS4_DblClick(int row, int col)
{
    Q_UNUSED(col);
    if (row == 0) {
        showHighlight(false);
        return;
    }
    list_.highlight(row);
    showHighlight(false);
    Command1_Click();
}

void PFSel::SS4_EndEdit(int row, int col)
{
    if (col != 2)
        return;
    list_.nameEdited(row, SS4->sheet().textRC(row, 2));
    Sheet& s = SS4->sheet();
    s.setText(row, 2, list_.name(row));
    list_.styleNumberCell(s, row);
    SS4->refresh();
    showHighlight(false);
    Command6[0]->setEnabled(true);
}

bool PFSel::eventFilter(QObject* o, QEvent* e)
{
    // Up and Down on SELECT move the highlight in the grid, which takes the keyboard.
    if (o == Command1 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            SS4->setFocus(Qt::OtherFocusReason);
            QCoreApplication::sendEvent(SS4, e);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void PFSel::Command1_Click()
{
    if (!list_.select())
        return;
    Command6[0]->setEnabled(true);
    windowFrame(this)->hide();
}

void PFSel::Command2_Click()
{
    const QString saved = Label1->text();
    const bool done = ChkVer4(app_, [this](const QString& t) {
        Label1->setText(t);
        Label1->repaint();
    });
    if (done) {
        Command2->hide();
        Label1->setText(saved.trimmed());
    }
}

void PFSel::Command6_Click(int index)
{
    switch (index) {
    case 0:
        list_.save();
        break;
    case 1:
        if (SS4->currentIndex().isValid() && SS4->currentIndex().column() + 1 > 1) {
            SS4->setFocus();
            SS4->edit(SS4->currentIndex());
        }
        break;
    case 2:
        list_.closed();
        closingByButton_ = true;
        closeWindow(this);
        break;
    }
}

void PFSel::closeEvent(QCloseEvent* e)
{
    if (!closingByButton_ && !list_.queryClose()) {
        e->ignore();
        return;
    }
    e->accept();
}

} // namespace vemo
