// The readings of a folder that the tests count: every way of listing one is counted, and the
// program lists folders only through the file layer's one routine, so that a command that lists
// a folder again for each file it asks about is caught whatever way the loop lists it.
#include "core/FileIO.h"
#include "support/FolderReadings.h"
#include "support/TempDir.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <dirent.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

using namespace vemo;
using vemo::testing::FolderReadings;

// A loop that listed its folder again for each file by QDir passed every test that counted the
// folder's readings: the count saw only the file layer's own listings. The count is taken at the
// C library, so that each way of listing a folder counts once.
TEST(FolderListings, EveryWayOfListingAFolderIsCounted)
{
    TestFolder t;
    t.write("a.dat", "a");
    t.write("B.DAT", "b");
    QDir(t.path()).mkdir("sub");
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"files::listFolder", [&] { (void)files::listFolder(t.path()); }},
        {"a name in another case", [&] { (void)files::resolve(t.file("b.dat")); }},
        {"QDir::entryList", [&] { (void)QDir(t.path()).entryList(); }},
        {"QDir::entryInfoList", [&] { (void)QDir(t.path()).entryInfoList(QDir::Files); }},
        {"QDir::isEmpty", [&] { (void)QDir(t.path()).isEmpty(); }},
        {"QDir::count", [&] { (void)QDir(t.path()).count(); }},
        {"QDirIterator", [&] {
             for (QDirIterator it(t.path()); it.hasNext();)
                 it.next();
         }},
        {"std::filesystem", [&] {
             for (const auto& entry : std::filesystem::directory_iterator(t.path().toStdString()))
                 (void)entry;
         }},
        {"opendir", [&] {
             if (DIR* d = ::opendir(QFile::encodeName(t.path()).constData()))
                 ::closedir(d);
         }},
        {"scandir", [&] {
             dirent** list = nullptr;
             const int n = ::scandir(QFile::encodeName(t.path()).constData(), &list, nullptr, nullptr);
             for (int i = 0; i < n; ++i)
                 free(list[i]);
             free(list);
         }},
    };
    for (const auto& [how, list] : ways) {
        FolderReadings readings;
        list();
        EXPECT_EQ(readings.of(t.path()), 1) << how;
        EXPECT_EQ(readings.of(t.path() + "/./"), 1) << how;  // any path to it, written any way
        EXPECT_EQ(readings.count(), 1) << how;
    }
    FolderReadings readings;
    EXPECT_EQ(readings.count(), 0);  // a new count starts from none
}

namespace {

// The program's sources, each with its comments taken out.
QMap<QString, QString> programSources()
{
    QMap<QString, QString> out;
    const QString src = QDir::cleanPath(QStringLiteral(VEMO_TEST_DATA) + "/../../src");
    static const QRegularExpression lineComment(QStringLiteral("//[^\n]*"));
    static const QRegularExpression blockComment(QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption);
    for (QDirIterator it(src, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        QString text = QString::fromUtf8(f.readAll());
        text.remove(blockComment).remove(lineComment);
        out[QDir(src).relativeFilePath(path)] = text;
    }
    return out;
}

} // namespace

// Beside the count, which sees only the paths the tests take, the sources themselves: a listing
// made by any other means than the file layer's routine (files::listFolder, and the look-ups and
// indexes of the layer that read a folder through it) is refused here, wherever it stands. Only
// the folder tree and the file chooser a user browses list by Qt's own models.
TEST(FolderListings, TheProgramListsFoldersOnlyThroughTheFileLayersRoutine)
{
    const QString anyListing = QStringLiteral(
        "\\bentryList\\s*\\(|\\bentryInfoList\\s*\\(|\\bQDirIterator\\b|\\bQDirListing\\b|\\bopendir\\s*\\(|"
        "\\bfdopendir\\s*\\(|\\breaddir\\s*\\(|\\bscandir\\s*\\(|\\bgetdents|\\bdirectory_iterator\\b|\\bglob\\s*\\(|"
        "\\bn?ftw\\s*\\(|\\bremoveRecursively\\b|\\.isEmpty\\s*\\(\\s*QDir::|QDir\\s*\\([^()]*\\)\\s*\\.\\s*(isEmpty|count)\\s*\\(|"
        "\\bQFileSystemModel\\b|\\bQFileSystemWatcher\\b|\\bQFileDialog\\b");
    const QRegularExpression listing(anyListing);
    // Where a listing may stand, and what it may be.
    const QMap<QString, QRegularExpression> allowed{
        {"core/FileIO.cpp", QRegularExpression("^(opendir|readdir)")},            // the routine itself
        {"widgets/FolderTree.cpp", QRegularExpression("^QFileSystemModel$")},    // the folders a user browses
        {"widgets/FolderTree.h", QRegularExpression("^QFileSystemModel$")},
        {"widgets/QtPrompter.cpp", QRegularExpression("^QFileDialog$")},         // the file chooser
    };
    const QMap<QString, QString> sources = programSources();
    ASSERT_GT(sources.size(), 100) << "the program's sources were not found";
    ASSERT_TRUE(sources.value("core/FileIO.cpp").contains(listing)) << "the guard no longer sees the routine's own listing";
    QStringList found;
    for (auto it = sources.cbegin(); it != sources.cend(); ++it)
        for (auto m = listing.globalMatch(it.value()); m.hasNext();) {
            const QString what = m.next().captured(0).trimmed();
            if (!allowed.contains(it.key()) || !allowed.value(it.key()).match(what).hasMatch())
                found << it.key() + ": " + what;
        }
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
}
