// The folder list of the file dialogs, shown with a folder chosen before it is shown.
#include "widgets/FolderTree.h"
#include "support/TempDir.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <gtest/gtest.h>

TEST(FolderTree, AFolderSetBeforeTheListIsShownIsInView)
{
    TestFolder dir;
    const QString deep = dir.path() + QStringLiteral("/a/b/c");
    ASSERT_TRUE(QDir().mkpath(deep));

    vemo::FolderTree tree;
    tree.resize(260, 200);
    ASSERT_TRUE(tree.setFolder(deep));
    tree.show();
    // The model lists and sorts the folders above it as it can: a settled listing must show it.
    auto inView = [&] {
        return tree.viewport()->rect().contains(tree.visualRect(tree.currentIndex()).center());
    };
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 1000 || (!inView() && t.elapsed() < 5000))
        QApplication::processEvents(QEventLoop::AllEvents, 50);

    EXPECT_EQ(tree.folder(), QDir(deep).absolutePath() + QStringLiteral("/"));
    EXPECT_TRUE(inView()) << "row at " << tree.visualRect(tree.currentIndex()).y();
}
