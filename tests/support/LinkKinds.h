#pragma once
// Links of each kind in the places of a data folder's files: to another file of the folder, to
// a file outside it, to nothing outside it, and to a folder outside it; and the program's
// folders as the settings name them, which decide what a save through a link may write.
#include "core/FileIO.h"
#include "support/TempDir.h"
#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

// In `data`, `names` (four) become links to `local` in `data`, to "options.txt" of `outside`, to
// "none.txt" (not there) of `outside` and to "folder" (holding "inside") of `outside`; `outside`
// gets the file and the folder.
inline void linkEachKind(const TestFolder& data, const TestFolder& outside, const QString& local, const QStringList& names)
{
    outside.write("options.txt", "not the program's");
    QDir(outside.path()).mkpath("folder/inside");
    const QString named[] = {data.file(local), outside.file("options.txt"), outside.file("none.txt"), outside.file("folder")};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(QFile::link(named[i], data.file(names.value(i)))) << names.value(i).toStdString();
}

// `name` of `data` moved into `copies` (a backup's copy) and kept in `data` as a link to it: a
// link a save is to replace by name, the copy left as it is. What the copy holds.
inline QByteArray linkIntoCopy(const TestFolder& data, const TestFolder& copies, const QString& name)
{
    copies.write(name, data.read(name));
    EXPECT_TRUE(QFile::remove(data.file(name)));
    EXPECT_TRUE(QFile::link(copies.file(name), data.file(name)));
    return copies.read(name);
}

// The program's folders (files::setProgramFolders) while it lives, as a start with those settings
// leaves them; no link replaced is left to be told before or after it.
struct ProgramFoldersSet {
    explicit ProgramFoldersSet(const QStringList& folders)
    {
        vemo::files::setProgramFolders(folders);
        (void)vemo::files::takeLinksReplaced();
    }
    ~ProgramFoldersSet()
    {
        vemo::files::setProgramFolders({});
        (void)vemo::files::takeLinksReplaced();
    }
    ProgramFoldersSet(const ProgramFoldersSet&) = delete;
    ProgramFoldersSet& operator=(const ProgramFoldersSet&) = delete;
};
