// The program: one copy per user, the settings loader with the login, the splash window,
// then the main window with the portfolio list.
#include "portfolio/LostFiles.h"
#include "core/WindowNames.h"
#include "core/App.h"
#include "portfolio/PendingCodeChanges.h"
#include "shell/LogoWindow.h"
#include "shell/MainWindow.h"
#include "shell/ProgramWindows.h"
#include "shell/SettingsLoader.h"
#include "shell/SingleInstance.h"
#include "shell/StartRecovery.h"
#include "widgets/WindowRegistry.h"
#include "widgets/QtPrompter.h"
#include "widgets/CenterFormWidget.h"
#include "widgets/ChildWindow.h"
#include <QApplication>
#include <memory>
#include <optional>

int main(int argc, char** argv)
{
    vemo::IgnoreFileSizeSignal();
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vemo Investor Software"));
    vemo::FitDialogCaptions(&qapp);
    vemo::FocusedButtonsTakeEnter(&qapp);
    vemo::ShowFocusMovedByKeys(&qapp);
    vemo::KeyboardBackAfterEveryWindow(&qapp);

    vemo::App app;
    vemo::QtPrompter prompter;
    app.prompter = &prompter;
    // No read of a portfolio file that still owes a code change finds it before it is made.
    vemo::PendingCodeChangeGuard owedChanges(app);
    // A data file lost outside the program is told once, whatever meets it.
    vemo::LossRules losses(app);

    vemo::ProgramWindows windows;
    vemo::WindowRegistry& registry = windows.registry;

    std::unique_ptr<vemo::Main> mainWindow;
    auto startMain = [&](bool withPortfolioList) {
        // A file lost outside the program is told before the main window and its portfolio list
        // come, whose keys its notice would otherwise take, and before a report that reads every
        // portfolio takes it for one without data.
        std::optional<vemo::StartLook> look;
        if (withPortfolioList)
            look.emplace(app);
        mainWindow = std::make_unique<vemo::Main>(app, registry);
        prompter.setParent(mainWindow.get());
        QObject::connect(mainWindow.get(), &vemo::Main::programEnded, &qapp, &QCoreApplication::quit,
                         Qt::QueuedConnection);
        mainWindow->show();
        if (withPortfolioList)
            mainWindow->openWindow(vemo::Win::PFSel);
    };

    vemo::SingleInstance single;
    if (!vemo::RunStartup(app, single, vemo::CommandLineOf(QCoreApplication::arguments()), startMain))
        return 0;
    const int rc = qapp.exec();
    mainWindow.reset();
    app.prompter = nullptr;
    return rc;
}
