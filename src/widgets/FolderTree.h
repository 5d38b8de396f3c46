#pragma once
// The folder list of the file dialogs: the folders of the file system as a tree of one
// column without headings; the folder it stands on is the dialog's folder.
#include <QString>
#include <QTreeView>

class QFileSystemModel;

namespace vemo {

class FolderTree : public QTreeView {
    Q_OBJECT
public:
    explicit FolderTree(QWidget* parent = nullptr);

    // Shows `folder` (with or without a closing "/"); false, and the tree stays where it
    // was, when it is not a folder.
    bool setFolder(const QString& folder);
    // The folder shown, ending in "/"; empty before one was shown.
    QString folder() const { return folder_; }

signals:
    // The user or the code moved to another folder (ending in "/").
    void folderChanged(const QString& folder);

protected:
    void showEvent(QShowEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Scrolls to the current folder once the events under way are handled.
    void keepCurrentInView();

    QFileSystemModel* dirs_;
    QString folder_;
    bool follow_ = false;  // the folder set is kept in view while the list settles
};

} // namespace vemo
