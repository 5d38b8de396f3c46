#pragma once
// The program started as its main starts it (the settings read, the losses found told, the main
// window shown and the portfolio list opened), the logo's timer run at once, and the current
// folder put back: a start of a test's own, taken again as often as the test starts the program.
#include "core/App.h"
#include "core/WindowNames.h"
#include "portfolio/LostFiles.h"
#include "shell/LogoWindow.h"
#include "shell/MainWindow.h"
#include "shell/SingleInstance.h"
#include "widgets/WindowRegistry.h"
#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace vemo::testing {

inline void startProgram(App& app, WindowRegistry& registry, std::unique_ptr<Main>& main,
                         std::optional<SingleInstance>& single, const QString& folderBefore)
{
    main.reset();
    single.reset();
    single.emplace();
    app.shell = nullptr;
    EXPECT_TRUE(RunStartup(app, *single, {}, [&](bool) {
        const StartLook look(app);
        main = std::make_unique<Main>(app, registry);
        main->show();
        main->openWindow(Win::PFSel);
    }));
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* logo = qobject_cast<LogoWindow*>(w); logo && logo->isVisible())
            logo->Timer2_Timer();
    QDir::setCurrent(folderBefore);
}

} // namespace vemo::testing
