#include "utilities/ui/PFBakWindow.h"
#include "utilities/BackupCopy.h"
#include "portfolio/LostFiles.h"
#include "core/App.h"
#include "core/ShellServices.h"
#include "core/WindowNames.h"
#include "widgets/ChildWindow.h"
#include "widgets/PathLabel.h"
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vemo {

namespace {

// A path shown whole, however long its folders' names, within the window's width.
QLabel* pathBox(QWidget* parent, const char* name)
{
    auto* l = new PathLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFrameShape(QFrame::Box);
    return l;
}

} // namespace

PFBak::PFBak(App& app, QWidget* parent) : QDialog(parent), app_(app)
{
    setObjectName(Win::PFBak);
    from_ = app_.hand.CallerTag;
    to_ = app_.hand.CopyToPath;

    auto* sourceHeading = new QLabel(QStringLiteral("Source"), this);
    sourceHeading->setObjectName(QStringLiteral("Label4"));
    Label1 = pathBox(this, "Label1");
    auto* destHeading = new QLabel(QStringLiteral("Destination"), this);
    destHeading->setObjectName(QStringLiteral("Label5"));
    Label2 = pathBox(this, "Label2");
    File1 = new QListWidget(this);
    File1->setObjectName(QStringLiteral("File1"));
    // A copy set aside is named with what it holds and whose entries those are: the whole line
    // wraps within the list rather than running off its edge.
    File1->setWordWrap(true);
    File1->setResizeMode(QListView::Adjust);
    File1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Command2 = new QPushButton(QStringLiteral("Backup Selected File"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command3 = new QPushButton(QStringLiteral("Backup all files"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command1 = new QPushButton(QStringLiteral("Close"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    for (QPushButton* b : {Command1, Command2, Command3})
        b->setAutoDefault(false);

    auto* lay = new QGridLayout(this);
    lay->addWidget(sourceHeading, 0, 0);
    lay->addWidget(Label1, 1, 0);
    lay->addWidget(destHeading, 2, 0);
    lay->addWidget(Label2, 3, 0);
    lay->addWidget(File1, 0, 1, 5, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    lay->addLayout(buttons, 4, 0);
    lay->setColumnStretch(0, 1);
    lay->setColumnStretch(1, 1);
    setSizeGripEnabled(false);

    connect(File1, &QListWidget::currentRowChanged, this, [this](int) { File1_Click(); });
    connect(Command1, &QPushButton::clicked, this, &PFBak::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &PFBak::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &PFBak::Command3_Click);

    FileError err;
    const QStringList names = ListCopyFiles(from_, &err);
    if (err.number == FileErr::PathNotFound || err.number == FileErr::PathFileAccess || err.number == FileErr::FileNotFound)
        app_.prompter->message(QStringLiteral("Path not found"), QString());
    else if (err)
        app_.prompter->message(CopyFailureText(err), CopyFilesTitle);
    fillList(names);
    if (File1->count() > 0)
        File1->setCurrentRow(0);
    // A restore window that lists what copies set aside stays, to bring each back; only one with
    // nothing at all to list gives way to the folder locations.
    if (File1->count() == 0 && restoring())
        NothingToRestore = true;
    if (NothingToRestore)
        app_.prompter->message(NothingToRestoreText(app_.settings.PFBakPath), QStringLiteral("Restore Files"));
}

void PFBak::setDirection(const QString& verb, const QString& heading, unsigned background)
{
    Command2->setText(verb + QStringLiteral(" Selected File"));
    Command3->setText(verb + QStringLiteral(" all files"));
    setWindowTitle(heading + QStringLiteral(" Portfolio Data Files"));
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor::fromRgb(background));
    setPalette(p);
    setAutoFillBackground(true);
}

void PFBak::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!NothingToRestore)
        return;
    // A restore with nothing to restore does not stay: the folder locations take its place.
    QTimer::singleShot(0, this, [this] {
        close();
        if (app_.shell)
            app_.shell->openWindow(Win::PFPath);
    });
}

// The source folder's files, and in a restore every file a backup or restore set aside (in the
// backup folder and in the data folder), each to be brought back alone.
void PFBak::fillList(const QStringList& names)
{
    File1->clear();
    File1->addItems(names);
    if (!restoring())
        return;
    // Each copy set aside with what it holds, and the one a loss's entries are in named so.
    const std::vector<files::LostFile> losses = CurrentLosses(app_);
    for (const auto& [folder, where] : {std::pair{from_, QStringLiteral("backup folder")},
                                        std::pair{to_, QStringLiteral("data folder")}})
        for (const SetAsideFile& f : ListSetAsideFiles(folder, where, losses)) {
            auto* item = new QListWidgetItem(f.shown, File1);
            item->setToolTip(f.shown);
            item->setData(AsideFolderRole, f.folder);
            item->setData(AsideNameRole, f.name);
        }
}

// After a copy: what it set aside is listed, the same file still selected.
void PFBak::relist()
{
    FileError err;
    const QStringList names = ListCopyFiles(from_, &err);
    if (err)
        return;
    // The same file, by its folder and name: what a copy set aside says of itself may change.
    const Selected current = selected();
    fillList(names);
    int row = File1->count() > 0 ? 0 : -1;
    for (int i = 0; i < File1->count(); ++i) {
        const QListWidgetItem* item = File1->item(i);
        const QString folder = item->data(AsideFolderRole).toString();
        if ((folder.isEmpty() ? from_ : folder) == current.folder
            && (folder.isEmpty() ? item->text() : item->data(AsideNameRole).toString()) == current.name) {
            row = i;
            break;
        }
    }
    File1->setCurrentRow(row);
}

bool PFBak::restoring() const
{
    return from_.trimmed() == app_.settings.PFBakPath.trimmed() && from_.trimmed() != app_.settings.DataPath.trimmed();
}

PFBak::Selected PFBak::selected() const
{
    const QListWidgetItem* item = File1->currentItem();
    if (!item)
        return {from_, {}};
    if (const QString folder = item->data(AsideFolderRole).toString(); !folder.isEmpty())
        return {folder, item->data(AsideNameRole).toString()};
    return {from_, item->text()};
}

void PFBak::File1_Click()
{
    const Selected s = selected();
    Label1->setText(s.name.isEmpty() ? QString() : s.folder + s.name);
    Label2->setText(s.name.isEmpty() ? QString() : to_ + s.name);
    fitPaths();
}

// A path longer than those the window opened with (a file set aside, in a folder of its own)
// takes more lines: the window grows to show every line, its buttons kept whole.
void PFBak::fitPaths()
{
    if (!isVisible() || !layout())
        return;
    layout()->activate();
    if (const int more = layout()->totalHeightForWidth(width()) - height(); more > 0) {
        QWidget* frame = windowFrame(this);
        frame->resize(frame->width(), frame->height() + more);
    }
}

void PFBak::Command1_Click()
{
    close();
}

void PFBak::Command2_Click()
{
    const Selected s = selected();
    if (BackupFolderThere(app_, to_) && CopySelectedFile(app_, s.folder, to_, s.name)) {
        NoteBackupHeld(app_, to_);
        relist();
    }
    takeBackFocus(Command2);
}

// The completion message (or the progress box) leaves the main window active; the user goes
// on here.
void PFBak::takeBackFocus(QPushButton* pressed)
{
    if (!isVisible())
        return;
    ActivateWindowFrame(this);
    pressed->setFocus(Qt::OtherFocusReason);
}

void PFBak::Command3_Click()
{
    const bool restore = restoring();
    setWindowTitle(restore ? QStringLiteral(" Now RESTORING Portfolio Data Files")
                           : QStringLiteral(" Now COPYING Portfolio Data Files"));
    for (QPushButton* b : {Command1, Command2, Command3})
        b->setEnabled(false);
    Label1->setText(from_);
    Label2->setText(to_);
    fitPaths();

    QStringList names;
    for (int i = 0; i < File1->count(); ++i)
        if (File1->item(i)->data(AsideFolderRole).toString().isEmpty())
            names << File1->item(i)->text();
    if (BackupFolderThere(app_, to_)) {
        const CopyAllResult r = CopyBackupFiles(app_, from_, to_, names);
        if (!r.copied.isEmpty())
            NoteBackupHeld(app_, to_);
        if (r.asked)
            relist();
    }

    for (QPushButton* b : {Command1, Command2, Command3})
        b->setEnabled(true);
    setWindowTitle(restore ? QStringLiteral("RESTORE Portfolio Data Files") : QStringLiteral(" BACKUP Portfolio Data Files"));
    File1_Click();
    takeBackFocus(Command3);
}

} // namespace vemo
