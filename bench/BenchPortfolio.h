#pragma once
// A benchmark's portfolio 1 in a temporary folder that is its data, price-list and program
// folder, with the App wired to a scripted prompter and a fake shell, over all transactions.
#include "core/App.h"
#include "support/FakeShell.h"
#include "support/ScriptedPrompter.h"
#include "support/SelectedPortfolio.h"
#include <QTemporaryDir>

namespace vemo {

struct BenchPortfolio {
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    FakeShell shell;
    App app;
    const QString data = dir.path() + QStringLiteral("/");  // ends with the separator

    BenchPortfolio()
    {
        app.settings.DataPath = app.settings.ValuesPath = app.settings.SysPath = data;
        vemo::testing::selectPortfolio(app, 1, QStringLiteral("Bench"));
        app.prompter = &prompter;
        app.shell = &shell;
        app.report.AllTrans = true;
    }
};

} // namespace vemo
