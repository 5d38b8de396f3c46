// Test entry point: every test executable runs headless, and each test with home, config and
// Windows folders of its own in a temporary folder, so that no test touches the real user's
// settings or finds those an earlier test of the same run stored.
#ifdef VEMO_TEST_WIDGETS
#include <QApplication>
#else
#include <QGuiApplication>
#endif
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <memory>
#include <utility>

namespace {

// The home, config and Windows folders of the user: the settings store and vemo.ini are found
// through them.
void useFolders(const QString& h)
{
    QDir(h).mkpath("config/vemo");
    qputenv("HOME", h.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (h + "/config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (h + "/data").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (h + "/cache").toLocal8Bit());
    qputenv("VEMO_WINDIR", (h + "/config/vemo").toLocal8Bit());
}

// Each test has folders of its own, so that no setting an earlier test stored in the same
// process (the whole executable run at once, in any order) is found by the next.
class FoldersOfEachTest : public ::testing::EmptyTestEventListener {
public:
    explicit FoldersOfEachTest(QString process) : process_(std::move(process)) {}

private:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        dir_ = std::make_unique<QTemporaryDir>();
        if (dir_->isValid())
            useFolders(dir_->path());
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        useFolders(process_);
        dir_.reset();
    }

    QString process_;
    std::unique_ptr<QTemporaryDir> dir_;
};

#ifdef VEMO_TEST_WIDGETS
// A grid that closes or commits a cell editor it no longer holds (a window's end-of-edit work
// meeting an editor still on its way out) shows it only in Qt's warning, and may crash on
// another machine: the warning fails the test that meets it.
QtMessageHandler qtHandler = nullptr;

void failOnGridMisuse(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (text.contains(QLatin1String("an editor that does not belong to this view")))
        ADD_FAILURE() << "Qt: " << text.toStdString();
    if (qtHandler)
        qtHandler(type, context, text);
}
#endif

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Tests make and remove many small files: on a RAM disk that costs nothing, where a disk
    // mounted with "discard" waits for the device at every removal.
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    if (qEnvironmentVariableIsEmpty("TMPDIR") && shm.isDir() && shm.isWritable())
        qputenv("TMPDIR", "/dev/shm");
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    const QString h = home.path();
    useFolders(h);
    QDir(h).mkpath("runtime");
    qputenv("XDG_RUNTIME_DIR", (h + "/runtime").toLocal8Bit());
    QFile::setPermissions(h + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QStandardPaths::setTestModeEnabled(true);

#ifdef VEMO_TEST_WIDGETS
    QApplication app(argc, argv);
    qtHandler = qInstallMessageHandler(failOnGridMisuse);
#else
    QGuiApplication app(argc, argv);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FoldersOfEachTest(h));
    int failed = RUN_ALL_TESTS();
#if defined(__SANITIZE_ADDRESS__)
    // The end below skips the exit handlers, the sanitizer's leak check among them: it runs
    // here, and memory lost by the case fails it.
    if (!GTEST_FLAG_GET(list_tests) && __lsan_do_recoverable_leak_check() != 0)
        failed = 1;
#endif
    // Every test case runs in a process of its own, so the start and the end are paid for
    // each case: end without taking Qt down (its font database would load the font
    // configuration only to free it). A coverage build must write its counters before this.
    home.remove();
    std::fflush(nullptr);
    std::_Exit(failed);
}
