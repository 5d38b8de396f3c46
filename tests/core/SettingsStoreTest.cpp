#include "core/SettingsStore.h"
#include "support/FileSizeLimit.h"
#include "support/IoFaults.h"
#include "support/ReadCuts.h"
#include "support/StoredSettings.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <unistd.h>
#include <gtest/gtest.h>

using namespace vemo;

TEST(SettingsStore, ReadWriteDeleteUnderTheProgramsNames)
{
    DeleteSetting(RegApp, RegSection);
    EXPECT_EQ(GetSetting("AAHeight", "6645"), "6645");
    SaveSetting("AAHeight", "7000");
    SaveSetting("BankList", "1200,3000,800");  // commas stay one text
    SaveSetting("0.1", "Arial,10,True,False,False,False,0");
    SaveSetting("Market Values", "3");
    EXPECT_EQ(GetSetting("AAHeight", "6645"), "7000");
    EXPECT_EQ(GetSetting("BankList", "0"), "1200,3000,800");
    EXPECT_EQ(GetSetting("0.1"), "Arial,10,True,False,False,False,0");
    EXPECT_EQ(GetSetting("Market Values"), "3");
    EXPECT_EQ(GetSetting(RegApp, "Other Section", "AAHeight", "none"), "none");
    EXPECT_EQ(GetAllSettings(RegApp, RegSection).size(), 4);

    DeleteSetting("AAHeight");
    EXPECT_EQ(GetSetting("AAHeight", "6645"), "6645");
    DeleteSetting(RegApp, RegSection);
    EXPECT_TRUE(GetAllSettings(RegApp, RegSection).isEmpty());
}

TEST(SettingsStore, FollowsTheConfigFolderOfTheMoment)
{
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    QTemporaryDir a, b;
    qputenv("XDG_CONFIG_HOME", a.path().toLocal8Bit());
    SaveSetting("Ver7", "True");
    qputenv("XDG_CONFIG_HOME", b.path().toLocal8Bit());
    EXPECT_EQ(GetSetting("Ver7", "False"), "False");
    qputenv("XDG_CONFIG_HOME", a.path().toLocal8Bit());
    EXPECT_EQ(GetSetting("Ver7", "False"), "True");
    qputenv("XDG_CONFIG_HOME", old);
}

namespace {

// The settings store in a folder of its own for one test.
struct OwnStore {
    QTemporaryDir dir;
    QByteArray old = qgetenv("XDG_CONFIG_HOME");
    OwnStore() { qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit()); }
    ~OwnStore() { qputenv("XDG_CONFIG_HOME", old); }
    QString folder() const { return dir.path() + "/" + RegApp; }
    QByteArray bytes() const
    {
        QFile f(folder() + "/" + RegApp + ".conf");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList files() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden); }
};

// Report styles and layouts, as a store holds them after some use.
void fill()
{
    for (int style = 0; style < 4; ++style)
        for (int e = 0; e < 8; ++e)
            ASSERT_FALSE(SaveSetting(QStringLiteral("%1.%2").arg(style).arg(e), "Arial,10,True,False,False,False,0"));
    ASSERT_FALSE(SaveSetting("OPTR7", "1,2,True,1440,1200,900"));
}

// Every key of the program's section as "key=value", sorted, with "AAHeight" last.
std::string entries()
{
    QStringList all;
    QString last;
    for (const auto& [k, v] : GetAllSettings(RegApp, RegSection))
        (k == "AAHeight" ? last : all.emplaceBack()) = k + "=" + v;
    all.sort();
    if (!last.isEmpty())
        all << last;
    return all.join("|").toStdString();
}

} // namespace

TEST(SettingsStore, ASaveOnANearlyFullDiskKeepsEveryKeyAndIsReported)
{
    // QSettings renamed its cut file over the store: every key was gone, and nothing said so.
    OwnStore store;
    fill();
    const QByteArray before = store.bytes();
    ASSERT_GT(before.size(), 1024);
    FileError e;
    {
        FileSizeLimit limit(rlim_t(before.size() / 2));
        e = SaveSetting("AAHeight", "7000");
    }
    EXPECT_EQ(e.number, FileErr::DiskFull);
    EXPECT_EQ(store.bytes(), before);
    EXPECT_EQ(GetSetting("3.7"), "Arial,10,True,False,False,False,0");
    EXPECT_EQ(GetSetting("AAHeight", "none"), "none");
    EXPECT_EQ(store.files(), QStringList{RegApp + ".conf"});
}

TEST(SettingsStore, EachFailedStepOfASaveKeepsTheOldStoreOrTheWholeNewOne)
{
    OwnStore store;
    fill();
    const QByteArray before = store.bytes();
    const std::string newAll = entries() + "|AAHeight=7000";
    auto check = [&](const FileError& e, const std::string& what) {
        if (store.bytes() == before)
            EXPECT_TRUE(e) << what;  // kept, and said so
        else
            EXPECT_EQ(entries(), newAll) << what;
        EXPECT_EQ(store.files(), QStringList{RegApp + ".conf"}) << what;
        ASSERT_FALSE(DeleteSetting("AAHeight"));
        ASSERT_EQ(store.bytes(), before);
    };

    int count = 0;
    {
        IoSteps all;
        ASSERT_FALSE(SaveSetting("AAHeight", "7000"));
        count = int(all.steps.size());
        EXPECT_EQ(all.steps.last(), "sync folder");
    }
    ASSERT_FALSE(DeleteSetting("AAHeight"));
    for (int n = 1; n <= count; ++n) {
        FileError e;
        std::string what;
        {
            IoSteps fail(n);
            e = SaveSetting("AAHeight", "7000");
            what = IoSteps::name(n);
        }
        EXPECT_EQ(e.number, FileErr::DiskFull) << what;
        check(e, what);
    }
    // QSettings' own writes of the new store, cut at sizes up to beyond the whole file.
    int failed = 0, saved = 0;
    for (rlim_t cap = 0; cap < rlim_t(before.size()) + 4096; cap = cap * 2 + 64) {
        FileError e;
        {
            FileSizeLimit limit(cap);
            e = SaveSetting("AAHeight", "7000");
        }
        EXPECT_TRUE(!e || e.number == FileErr::DiskFull) << cap;
        ++(e ? failed : saved);
        check(e, "limit " + std::to_string(cap));
    }
    EXPECT_GT(failed, 3);
    EXPECT_GT(saved, 0);
}

// Qt took a read of the store that failed part-way for the whole store, in silence, and kept it
// for as long as the file kept its size and time: a value after the failure read as missing,
// and the next change, once the disk read again, wrote the part back as the store. A read now
// names the store with the system's reason, a change is refused, and no part is ever kept.
TEST(SettingsStore, AStoreWhoseReadFailsPartWayIsNamedAndNeverWrittenFromPartOfIt)
{
    OwnStore store;
    fill();
    const QByteArray before = store.bytes();
    const QString file = store.folder() + "/" + RegApp + ".conf";
    FileError read, saved, all;
    QString value;
    qsizetype listed = 0;
    {
        const vemo::testing::ReadCut cut((RegApp + ".conf").toLocal8Bit().constData(), before.size() / 2);
        value = GetSetting("OPTR7", "none", &read);
        listed = GetAllSettings(RegApp, RegSection, &all).size();
        saved = SaveSetting("AAHeight", "7000");
    }
    EXPECT_EQ(value, "none");
    EXPECT_EQ(read.number, FileErr::DeviceIO);
    EXPECT_EQ(read.path, file);
    EXPECT_EQ(read.reason, QString::fromLocal8Bit(std::strerror(EIO)));
    EXPECT_EQ(listed, 0);
    EXPECT_TRUE(all);
    EXPECT_EQ(saved.number, FileErr::DeviceIO);
    EXPECT_EQ(store.bytes(), before);
    // Read whole again: nothing of the part was kept.
    ASSERT_FALSE(SaveSetting("AAHeight", "7000"));
    EXPECT_EQ(GetSetting("OPTR7"), "1,2,True,1440,1200,900");
    EXPECT_EQ(GetSetting("3.7"), "Arial,10,True,False,False,False,0");
    EXPECT_EQ(GetAllSettings(RegApp, RegSection).size(), 34);
}

// The store kept as a link into a dotfiles folder became a plain file at the first change (the
// main window resized), and the dotfiles copy kept its old keys. A change writes the file the
// link names and keeps the link; failed at any step it leaves both as they were, with nothing
// beside either.
TEST(SettingsStore, AStoreKeptAsALinkStaysALinkAndTheFileItNamesTakesTheChange)
{
    OwnStore store;
    QTemporaryDir dots;
    fill();
    const QString conf = store.folder() + "/" + RegApp + ".conf";
    ASSERT_TRUE(QFile::rename(conf, dots.path() + "/vemo.conf"));
    // A relative link, through a link to the dotfiles folder beside the store's folder.
    ASSERT_TRUE(QFile::link(dots.path(), store.dir.path() + "/dots-link"));
    ASSERT_EQ(::symlink("../dots-link/vemo.conf", QFile::encodeName(conf).constData()), 0);
    auto linkText = [&] {
        char text[256];
        const ssize_t n = ::readlink(QFile::encodeName(conf).constData(), text, sizeof text);
        return QByteArray(text, std::max<ssize_t>(n, 0));
    };
    auto dotsFiles = [&] { return QDir(dots.path()).entryList(QDir::Files | QDir::Hidden); };
    const QByteArray before = store.bytes();
    ASSERT_FALSE(before.isEmpty());
    ASSERT_FALSE(SaveSetting("AAHeight", "7000"));
    EXPECT_EQ(linkText(), "../dots-link/vemo.conf");
    EXPECT_EQ(GetSetting("AAHeight"), "7000");
    EXPECT_TRUE(store.bytes().contains("AAHeight=7000"));
    EXPECT_EQ(dotsFiles(), QStringList{"vemo.conf"});
    EXPECT_EQ(store.files(), QStringList{RegApp + ".conf"});
    ASSERT_FALSE(DeleteSetting("AAHeight"));
    ASSERT_EQ(store.bytes(), before);

    int count = 0;
    {
        IoSteps all;
        ASSERT_FALSE(SaveSetting("AAHeight", "7000"));
        count = int(all.steps.size());
    }
    ASSERT_FALSE(DeleteSetting("AAHeight"));
    for (int n = 1; n <= count; ++n) {
        FileError e;
        std::string what;
        {
            IoSteps fail(n);
            e = SaveSetting("AAHeight", "7000");
            what = IoSteps::name(n);
        }
        EXPECT_EQ(linkText(), "../dots-link/vemo.conf") << what;
        EXPECT_TRUE(store.bytes() == before ? bool(e) : store.bytes().contains("AAHeight=7000")) << what;
        EXPECT_EQ(dotsFiles(), QStringList{"vemo.conf"}) << what;
        EXPECT_EQ(store.files(), QStringList{RegApp + ".conf"}) << what;
        ASSERT_FALSE(DeleteSetting("AAHeight"));
    }
}

TEST(SettingsStore, DeletingASectionRemovesItsKeysOnly)
{
    OwnStore store;
    ASSERT_FALSE(SaveSetting(RegApp, "Other", "k", "1"));
    ASSERT_FALSE(SaveSetting(RegApp, "Other Two", "k", "2"));
    ASSERT_FALSE(SaveSetting("k", "3"));
    ASSERT_FALSE(DeleteSetting(RegApp, "Other"));
    EXPECT_EQ(GetSetting(RegApp, "Other", "k", "gone"), "gone");
    EXPECT_EQ(GetSetting(RegApp, "Other Two", "k"), "2");
    EXPECT_EQ(GetSetting("k"), "3");
}

// The last bank account posted to, kept by one window test, was found by the next when the
// whole test executable ran in one process. Each test has settings and folders of its own:
// whichever of these two runs second finds nothing the first stored (run together, in either
// order: --gtest_filter='SettingsStore.EachTestStartsWith*' --gtest_shuffle).
TEST(SettingsStore, EachTestStartsWithNoSettingsOfItsOwnA)
{
    EXPECT_EQ(GetSetting("LastBankAccount", "none"), "none");
    EXPECT_EQ(qgetenv("VEMO_WINDIR"), qgetenv("XDG_CONFIG_HOME") + "/vemo");
    EXPECT_FALSE(QFile::exists(QString::fromLocal8Bit(qgetenv("VEMO_WINDIR")) + "/vemo.ini"));
    SaveSetting("LastBankAccount", "3");
    QFile ini(QString::fromLocal8Bit(qgetenv("VEMO_WINDIR")) + "/vemo.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Banks]\nBankON=True\n");
}

TEST(SettingsStore, EachTestStartsWithNoSettingsOfItsOwnB)
{
    EXPECT_EQ(GetSetting("LastBankAccount", "none"), "none");
    EXPECT_FALSE(QFile::exists(QString::fromLocal8Bit(qgetenv("VEMO_WINDIR")) + "/vemo.ini"));
    SaveSetting("LastBankAccount", "5");
}
