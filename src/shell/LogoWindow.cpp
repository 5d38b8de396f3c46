#include "shell/LogoWindow.h"
#include "portfolio/PendingCodeChanges.h"
#include "core/App.h"
#include "core/MainCaption.h"
#include "core/Prompter.h"
#include "core/WindowNames.h"
#include "portfolio/PortfolioRegister.h"
#include "shell/PasswordDialog.h"
#include "shell/SettingsLoader.h"
#include "shell/SingleInstance.h"
#include "shell/StartRecovery.h"
#include "widgets/CenterFormWidget.h"
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>

namespace vemo {

namespace {

void NormalPointer()
{
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

// The start's prompter, noting whether the user was shown anything to answer.
class NotingPrompter : public Prompter {
public:
    explicit NotingPrompter(Prompter& p) : p_(p) {}
    bool asked = false;

    MsgAnswer message(const QString& text, const QString& title, MsgButtons buttons, MsgIcon icon) override
    {
        asked = true;
        return p_.message(text, title, buttons, icon);
    }
    MsgAnswer detailedMessage(const QString& text, const QString& detail, const QString& title, MsgButtons buttons,
                              MsgIcon icon) override
    {
        asked = true;
        return p_.detailedMessage(text, detail, title, buttons, icon);
    }
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) override
    {
        asked = true;
        return p_.input(prompt, title, defaultText);
    }
    QString openFile(const QString& title, const QString& folder, const QString& filter) override
    {
        asked = true;
        return p_.openFile(title, folder, filter);
    }
    QString saveFile(const QString& title, const QString& folder, const QString& filter) override
    {
        asked = true;
        return p_.saveFile(title, folder, filter);
    }
    QString chooseFolder(const QString& title, const QString& folder) override
    {
        asked = true;
        return p_.chooseFolder(title, folder);
    }
    bool askTable(QuestionTable& table, const QString& title) override
    {
        asked = true;
        return p_.askTable(table, title);
    }
    void beep() override { p_.beep(); }

private:
    Prompter& p_;
};

} // namespace

LogoWindow::LogoWindow(App& app, StartMain start, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen), app_(app), start_(std::move(start))
{
    setObjectName(Win::Logo);
    setWindowTitle(ProgramName);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* name = new QLabel(ProgramName, this);
    name->setObjectName(QStringLiteral("Label1"));
    QFont f = name->font();
    f.setPointSize(f.pointSize() * 2);
    f.setBold(true);
    name->setFont(f);
    name->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(48, 48, 48, 48);
    layout->addWidget(name);

    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setSingleShot(true);
    Timer2->setInterval(3000);
    connect(Timer2, &QTimer::timeout, this, &LogoWindow::Timer2_Timer);
    adjustSize();
}

void LogoWindow::Timer2_Timer()
{
    Timer2->stop();
    Timer2->setInterval(0);
    const bool withList = !app_.settings.SysPath.trimmed().isEmpty();
    NormalPointer();
    // The splash goes before the main window comes: a message of the list's loading (a damaged
    // register) stood over the splash, which took the keyboard away with it as it closed.
    hide();
    if (start_)
        start_(withList);
    close();
}

bool RunStartup(App& app, SingleInstance& single, const QString& commandLine, StartMain start)
{
    // The copy is checked as soon as the data folder is known, before the login, and the lock is
    // held from then on.
    files::CommitRecovery recovered;
    auto onlyCopy = [&single, &recovered](App& a) {
        const QString folder = a.settings.DataPath.trimmed();
        const SingleInstance::Lock lock = single.tryLock(folder);
        if (lock == SingleInstance::Lock::Held) {
            // Nothing has read the data yet: an interrupted change is finished or undone at once
            // where that asks nothing. One that cannot be waits, every file and the journal as
            // they are, for the login.
            recovered = RecoverInterruptedChange(a);
            return true;
        }
        NormalPointer();
        if (a.prompter)
            a.prompter->message(lock == SingleInstance::Lock::Running
                                    ? QStringLiteral("You already have this application running.")
                                    : LockFailedText(folder),
                                ProgramName, MsgButtons::Ok);
        return false;
    };
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    auto* logo = new LogoWindow(app, std::move(start));
    CenterForm(logo);
    Prompter* const prompter = app.prompter;
    std::optional<NotingPrompter> noting;
    if (prompter)
        app.prompter = &noting.emplace(*prompter);
    // Only one who passed the login chooses what happens to the data (Set Aside, Finish or Undo,
    // Go On), and still before anything reads it: a change that cannot finish stops the start,
    // a change set aside whose folders are back is offered to be made whole, and links into
    // folders that are away are named.
    auto dataQuestions = [&recovered](App& a) {
        if (!AskAboutDataAtStart(a, recovered))
            return false;
        RemoveRegisterLeftover(a.settings.DataPath.trimmed());
        // A code change an earlier run could not make in a file is made once the file is back,
        // before anything reads it; one still to be made is told.
        MakePendingCodeChanges(a, true);
        return true;
    };
    const bool loaded =
        InitSystem(app, commandLine, [](App& a) { return RunLoginDialog(a); }, onlyCopy, dataQuestions);
    app.prompter = prompter;
    if (!loaded) {
        NormalPointer();
        delete logo;
        return false;
    }
    QCoreApplication::processEvents();
    const QString sys = app.settings.SysPath.trimmed();
    if (!sys.isEmpty())
        QDir::setCurrent(sys);
    if (noting && noting->asked) {
        // The user is at the keyboard, answering: the keys that follow the answer go to the
        // main window's first window at once, not to a splash that holds none for its time.
        logo->Timer2_Timer();
        return true;
    }
    logo->show();
    logo->Timer2->start();
    return true;
}

} // namespace vemo
