#include "widgets/FolderTree.h"
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>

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
    // The folders above the current one are listed later and move its row: it is kept in view.
    connect(dirs_, &QFileSystemModel::directoryLoaded, this, [this](const QString& path) {
        if (currentIndex().isValid() && folder_.startsWith(withSlash(path)))
            scrollTo(currentIndex(), QAbstractItemView::PositionAtCenter);
    });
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
    scrollTo(ix, QAbstractItemView::PositionAtCenter);
    if (folder_ != withSlash(abs)) {
        folder_ = withSlash(abs);
        emit folderChanged(folder_);
    }
    return true;
}

} // namespace vemo
