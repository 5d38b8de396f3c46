#include "widgets/FolderTree.h"
#include <QEvent>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTimer>

namespace vemo {

namespace {
QString withSlash(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}
} // namespace

FolderTree::FolderTree(QWidget* parent) : QTreeView(parent), dirs_(new QFileSystemModel(this))
{
    dirs_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    dirs_->setRootPath(QDir::rootPath());
    setModel(dirs_);
    for (int c = 1; c < dirs_->columnCount(); ++c)
        hideColumn(c);
    header()->hide();
    // The folders above the current one are listed, in batches, and sorted after it was
    // shown, which moves its row: it is brought back into view until the user moves the list.
    connect(dirs_, &QFileSystemModel::directoryLoaded, this, [this] { keepCurrentInView(); });
    connect(dirs_, &QAbstractItemModel::rowsInserted, this, [this] { keepCurrentInView(); });
    connect(dirs_, &QAbstractItemModel::layoutChanged, this, [this] { keepCurrentInView(); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& ix) {
        if (!ix.isValid())
            return;
        const QString f = withSlash(dirs_->filePath(ix));
        if (f == folder_)
            return;
        folder_ = f;
        emit folderChanged(folder_);
    });
}

void FolderTree::keepCurrentInView()
{
    if (!follow_)
        return;
    QTimer::singleShot(0, this, [this] {
        if (follow_ && currentIndex().isValid())
            scrollTo(currentIndex(), QAbstractItemView::PositionAtCenter);
    });
}

void FolderTree::showEvent(QShowEvent* event)
{
    QTreeView::showEvent(event);
    keepCurrentInView();
}

bool FolderTree::viewportEvent(QEvent* event)
{
    // Once the user clicks or scrolls, the list stays where the user puts it.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::Wheel)
        follow_ = false;
    return QTreeView::viewportEvent(event);
}

void FolderTree::keyPressEvent(QKeyEvent* event)
{
    follow_ = false;
    QTreeView::keyPressEvent(event);
}

bool FolderTree::setFolder(const QString& folder)
{
    QString path = folder;
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return false;
    const QString abs = QDir(path).absolutePath();
    const QModelIndex ix = dirs_->index(abs);
    if (!ix.isValid())
        return false;
    // The folders above it open, so that the folder is seen; the model lists them as it can.
    for (QModelIndex p = ix.parent(); p.isValid(); p = p.parent())
        expand(p);
    setCurrentIndex(ix);
    follow_ = true;
    scrollTo(ix, QAbstractItemView::PositionAtCenter);
    if (folder_ != withSlash(abs)) {
        folder_ = withSlash(abs);
        emit folderChanged(folder_);
    }
    return true;
}

} // namespace vemo
