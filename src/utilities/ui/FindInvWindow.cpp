#include "utilities/ui/FindInvWindow.h"
#include "utilities/PortfolioSearch.h"
#include "portfolio/Sorts.h"
#include "print/ui/F1SizeDialog.h"
#include "print/ui/PrintServicesDialog.h"
#include "print/ui/Printer.h"
#include "reflists/ui/GridRows.h"
#include "core/App.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"
#include "widgets/ChildWindow.h"
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemo {

FindInv::FindInv(App& app, QWidget* parent) : QWidget(parent), app_(app)
{
    setObjectName(Win::FindInv);
    setWindowTitle(SearchTitle);

    auto* label = new QLabel(QStringLiteral("Code to find in portfolios"), this);
    label->setObjectName(QStringLiteral("Label1"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    label->setBuddy(Text1);
    Command1 = new QPushButton(QStringLiteral("Find"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(1, 100);
    ProgressBar1->hide();
    SS1 = new SheetView(this);
    SS1->setObjectName(QStringLiteral("SS1"));
    SS1->setEditable(false);
    SS1->setTabKeyNavigation(false);  // Tab goes back to the code box; the arrows move in the grid

    bar_ = new QMenuBar(this);
    QMenu* file = bar_->addMenu(QStringLiteral("&File"));
    file->menuAction()->setObjectName(QStringLiteral("csFile"));
    AddListCommand(bar_, file, this, "csPage", QStringLiteral("Pa&ge setup"), [this] { csPage_Click(); },
                   QKeySequence(Qt::Key_F12));
    AddListCommand(bar_, file, this, "csPrinter", QStringLiteral("Print Setup"), [this] { csPrinter_Click(); },
                   QKeySequence(Qt::CTRL | Qt::Key_P));
    AddListCommand(bar_, file, this, "csPnt", QStringLiteral("&Print Report"), [this] { csPnt_Click(); },
                   QKeySequence(Qt::CTRL | Qt::Key_F12));
    file->addSeparator();
    AddListCommand(bar_, file, this, "csExit", QStringLiteral("C&lose"), [this] { csExit_Click(); },
                   QKeySequence(Qt::CTRL | Qt::Key_X));
    AddListCommand(bar_, nullptr, this, "csDisp", QStringLiteral("&Display"), [this] { csDisp_Click(); });

    auto* top = new QHBoxLayout;
    top->addWidget(label);
    top->addWidget(Text1);
    top->addWidget(Command1);
    top->addWidget(ProgressBar1, 1);
    auto* lay = new QVBoxLayout(this);
    lay->setMenuBar(bar_);
    lay->addLayout(top);
    lay->addWidget(SS1, 1);

    setUpGrid();

    Text1->installEventFilter(this);
    SS1->viewport()->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, &FindInv::Command1_Click);
}

QAction* FindInv::action(const QString& name) const
{
    return bar_->findChild<QAction*>(name);
}

void FindInv::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (placed_)
        return;
    placed_ = true;
    PlaceAtTopWhenOpened(this, app_, 0, app_.hand.ChildWidth);
    Text1->setFocus();
}


void FindInv::setUpGrid()
{
    Sheet& s = SS1->sheet();
    SetUpSearchSheet(s, SS1->pixelsToWidth(SS1->viewport()->width()));
    s.setZoom(app_.settings.Zoom);
    // A column is never narrower than its heading.
    const QFontMetrics fm = SS1->horizontalHeader()->fontMetrics();
    for (int c = 1; c <= s.maxCol(); ++c) {
        const int needed = fm.horizontalAdvance(s.colText(c)) + 2 * fm.averageCharWidth();
        if (SS1->widthToPixels(s.colWidth(c)) < needed)
            s.setColWidth(c, SS1->pixelsToWidth(needed));
    }
    SS1->refresh();
}

bool FindInv::eventFilter(QObject* o, QEvent* e)
{
    // Until the first search the columns share the grid's width as the window is placed.
    if (o == SS1->viewport() && e->type() == QEvent::Resize && SearchCode.isEmpty())
        setUpGrid();
    // Ctrl+X is the window's Close; the code box would take it as Cut (Shift+Del still cuts).
    if (o == Text1 && e->type() == QEvent::ShortcutOverride) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_X && (k->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
            e->ignore();
            return true;
        }
    }
    if (o == Text1 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            takeCode();
            if (!SearchCode.isEmpty())
                Command1->click();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void FindInv::takeCode()
{
    SearchCode = UpperCode(Text1->text().trimmed());
    Text1->setText(SearchCode);
}

void FindInv::Command1_Click()
{
    takeCode();
    if (SearchCode.isEmpty())
        return;
    SearchPortfolios();
    Text1->setFocus();
}

void FindInv::SearchPortfolios()
{
    ProgressBar1->setValue(1);
    ProgressBar1->show();
    RunSearch(app_, SearchCode, SS1->sheet(), [this](int n) { ProgressBar1->setValue(n); });
    ProgressBar1->hide();
    SS1->refresh();
    if (!Text1->text().trimmed().isEmpty())
        Text1->selectAll();
    SS1->setActiveCell(1, 1);
}

void FindInv::csPnt_Click()
{
    PrintState& ps = app_.print;
    if (ps.NoPrinter)
        return;
    SelectPrinterFonts(app_, this, false);
    if (!ps.PrnCancel) {
        // Each copy is a document of its own; a failed copy does not stop the next.
        const int copies = copiesToPrint(ps);
        for (int c = 0; c < copies; ++c)
            if (auto dev = openPrintDevice(ps))
                PrintSearchResults(app_, *dev, SS1->sheet(), SearchCode);
    }
    if (app_.shell)
        app_.shell->enableMainMenus();
}

void FindInv::csPrinter_Click() { ShowPrinterSetup(app_, this); }

void FindInv::csPage_Click()
{
    if (app_.shell)
        app_.shell->openWindow(Win::JUVPage);
}

void FindInv::csDisp_Click()
{
    if (ShowDisplayScale(app_, this))
        ApplyZoom(*SS1, app_.settings.Zoom);
}

void FindInv::csExit_Click()
{
    app_.report.RepKey.clear();
    closeWindow(this);
}

} // namespace vemo
