#pragma once
// An application object wired to a scripted prompter and a fake shell, with a data folder of
// its own and every window and procedure the menus use registered, so that menu and report
// commands can be run without a main window.
#include "support/TempDir.h"
#include "core/WindowNames.h"
#include "core/App.h"
#include "shell/MenuCommands.h"
#include "shell/MenuTree.h"
#include "support/FakeShell.h"
#include "widgets/WindowRegistry.h"
#include "support/ScriptedPrompter.h"
#include <QDir>

namespace vemo::test {

class FakeHost : public MenuHost {
public:
    bool printerAnswer = true;
    int printerCalls = 0;
    QList<int> helpTopics;
    int exits = 0;
    bool printerSetup() override { ++printerCalls; return printerAnswer; }
    void showHelp(int topic) override { helpTopics << topic; }
    void exitProgram() override { ++exits; }
};

struct MenuFixture {
    TestFolder folder;
    App app;
    ScriptedPrompter prompter;
    FakeShell shell;
    WindowRegistry registry;
    FakeHost host;
    QStringList procedureLog;

    MenuFixture()
    {
        app.prompter = &prompter;
        app.shell = &shell;
        QDir(folder.path()).mkpath(QStringLiteral("pfdata"));
        QDir(folder.path()).mkpath(QStringLiteral("pfbak"));
        app.settings.SysPath = folder.path() + QStringLiteral("/vemowin/");
        QDir(folder.path()).mkpath(QStringLiteral("vemowin"));
        app.settings.DataPath = folder.path() + QStringLiteral("/pfdata/");
        app.settings.PFBakPath = folder.path() + QStringLiteral("/pfbak/");
        app.print.Font1Name = QStringLiteral("Arial");
        app.print.Font1Size = QStringLiteral("10");
        app.print.Font2Name = QStringLiteral("Arial");
        app.print.Font2Size = QStringLiteral("9");
        registerEverything();
    }

    // Registers every window and procedure the menu tree names.
    void registerEverything()
    {
        for (const MenuItemDef* item : allMenuCommands())
            for (const QString& need : item->needs) {
                if (need.startsWith(QLatin1String("Sort")) || need == Win::CheckPortfolioFiles
                    || need == Win::ClearEndOfYear || need == Win::BuildMsFileList)
                    registry.registerProcedure(need, [this, need](App&) { procedureLog << need; });
                else
                    registry.registerWindow(need, [](App&, QWidget*) -> QWidget* { return nullptr; });
            }
        registry.registerWindow(Win::PFSel, [](App&, QWidget*) -> QWidget* { return nullptr; });
        registry.registerWindow(Win::PFonts, [](App&, QWidget*) -> QWidget* { return nullptr; });
    }

    // Portfolio 7 selected, with the file names SELECT sets.
    void selectPortfolio(const QString& name = QStringLiteral("Growth"))
    {
        app.pf.PFNum = QStringLiteral(" 7");
        app.pf.PFName = name;
        app.pf.EqyFile = QStringLiteral("DORI7.EQY");
        app.pf.DivFile = QStringLiteral("DORI7.DIV");
        app.pf.OptFile = QStringLiteral("DORI7.OPT");
        app.pf.DepFile = QStringLiteral("DORI7.DEP");
        app.pf.ProFile = QStringLiteral("DORI7.PRO");
    }

    void writeData(const QString& name, const QByteArray& bytes)
    {
        folder.write(QStringLiteral("pfdata/") + name, bytes);
    }
    QString dataFile(const QString& name) const { return folder.file(QStringLiteral("pfdata/") + name); }
};

} // namespace vemo::test
