#include "adjust/ui/AdjListWindow.h"
#include "adjust/Adjustments.h"
#include "reflists/ui/GridRows.h"
#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/LeftOutRows.h"
#include "core/LinksAwayQuestion.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"
#include "widgets/ChildWindow.h"
#include <QCloseEvent>
#include <QFontDatabase>
#include <QListWidget>
#include <QMenuBar>
#include <QVBoxLayout>

namespace vemo {

namespace {
const QString NoAdjustments = QStringLiteral("There are no adjustments for this portfolio");
} // namespace

AdjList::AdjList(App& app, QWidget* parent) : QWidget(parent), app_(app)
{
    setObjectName(Win::AdjList);
    setWindowTitle(app_.pf.PFName.trimmed() + QStringLiteral(" - Equity Adjustments"));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"), fixed.family()});
    List1->setFont(fixed);
    setFocusProxy(List1);

    bar_ = new QMenuBar(this);
    QMenu* file = bar_->addMenu(QStringLiteral("&File"));
    file->menuAction()->setObjectName(QStringLiteral("alFl"));
    AddListCommand(bar_, file, this, "alsv", QStringLiteral("&Save"), [this] { alsv_Click(); });
    file->addSeparator();
    AddListCommand(bar_, file, this, "mnDel", QStringLiteral("&Delete Rows/s"), [this] { mnDel_Click(); });
    file->addSeparator();
    AddListCommand(bar_, file, this, "alCl", QStringLiteral("&Close"), [this] { alCl_Click(); });

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(7, 0, 7, 7);
    lay->setMenuBar(bar_);
    lay->addWidget(List1, 1);

    path_ = dataFile(app_.settings.DataPath, AdjustmentLogName(app_.pf));
    QStringList lines;
    FileError unread;
    {
        BusyPointer busy(app_.shell);
        if ((unread = ReadAdjustmentLog(path_, lines))) {
            loaded_ = false;
            ShowFileError(*app_.prompter, unread);
        }
    }
    if (unread || (lines.isEmpty() && !NoDataIsTrue(app_.prompter, path_, QStringLiteral("Adjustment List")))) {
        // A trail that was not read (behind a link that cannot reach it, a failing disk) is not
        // known, never one of none, and is not saved over.
        loaded_ = false;
        placeholder_ = true;
        List1->addItem(DataNotReadText(QStringLiteral("Adjustment"), path_).trimmed());
    } else if (lines.isEmpty()) {
        placeholder_ = true;
        List1->addItem(NoAdjustments);
    } else {
        List1->addItems(lines);
    }
    changed_ = false;
    resize(620, 400);
}

void AdjList::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!placed_)
        placed_ = CentreInChildArea(this);
}

QAction* AdjList::action(const QString& name) const { return bar_->findChild<QAction*>(name); }

bool AdjList::alsv_Click()
{
    if (!loaded_) {
        app_.prompter->message(QStringLiteral("The adjustments list could not be read, so it is not saved over."),
                               QStringLiteral("Adjustment List"));
        return false;
    }
    QStringList lines;
    // The line shown for a trail without adjustments is not one of its lines.
    if (!placeholder_)
        for (int i = 0; i < List1->count(); ++i)
            lines << List1->item(i)->text();
    FileError e;
    {
        BusyPointer busy(app_.shell);
        e = SaveAdjustmentLog(path_, lines);
    }
    if (e) {
        ShowFileError(*app_.prompter, e);
        return false;
    }
    changed_ = false;
    return true;
}

void AdjList::mnDel_Click()
{
    for (int i = List1->count() - 1; i >= 0; --i) {
        if (!List1->item(i)->isSelected())
            continue;
        delete List1->takeItem(i);
        changed_ = true;
    }
}

void AdjList::alCl_Click() { closeWindow(this); }

void AdjList::closeEvent(QCloseEvent* e)
{
    if (changed_) {
        const SaveAnswer a = app_.prompter->askSaveOnClose(QStringLiteral("Adjustments List has changes. Save Changes?"),
                                                           QStringLiteral("Adjustment List"));
        if (a == SaveAnswer::Keep || (a == SaveAnswer::Save && !alsv_Click())) {
            e->ignore();  // the deletions stay for another try
            return;
        }
        changed_ = false;
    }
    e->accept();
}

} // namespace vemo
