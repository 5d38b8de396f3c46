#pragma once
// Backup and restore of the data files: the source folder's files listed (in a restore, the
// files copies set aside after them), the selected one or all of them copied to the destination
// folder. The menu command sets the direction.
#include "core/WindowSetup.h"
#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace vemo {

struct App;

class PFBak : public QDialog, public CopyWindowSetup {
    Q_OBJECT
public:
    // Lists CallerTag, the source folder; CopyToPath is the destination.
    explicit PFBak(App& app, QWidget* parent = nullptr);

    void setDirection(const QString& verb, const QString& heading, unsigned background) override;

    void File1_Click();
    void Command1_Click();  // Close
    void Command2_Click();  // copy the selected file
    void Command3_Click();  // copy all files
    bool nothingToRestore() const { return NothingToRestore; }

    QLabel* Label1;  // source
    QLabel* Label2;  // destination
    QListWidget* File1;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;

protected:
    void showEvent(QShowEvent* e) override;

private:
    // The file the list's selection names: in the source folder, or in a folder it was set aside in.
    struct Selected {
        QString folder, name;
    };
    static constexpr int AsideFolderRole = Qt::UserRole;
    static constexpr int AsideNameRole = Qt::UserRole + 1;
    Selected selected() const;
    void fillList(const QStringList& names);
    void relist();
    bool restoring() const;
    void takeBackFocus(QPushButton* pressed);
    void fitPaths();

    App& app_;
    QString from_, to_;
    bool NothingToRestore = false;
};

} // namespace vemo
