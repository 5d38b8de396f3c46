#pragma once
// The program as it starts, for window tests of the whole program: its keyboard watchers
// installed, its folders settled under the test's home (vemowin/) and read, both printer
// fonts chosen.
#include "shell/SettingsLoader.h"
#include "support/SettingsEnv.h"
#include "widgets/ChildWindow.h"
#include <QApplication>

namespace vemo::test {

inline void SetUpProgram(SettingsEnv& env)
{
    FocusedButtonsTakeEnter(qApp);
    ShowFocusMovedByKeys(qApp);
    KeyboardBackAfterEveryWindow(qApp);
    env.settleFolders(env.dir.path() + QStringLiteral("/home/vemowin/"));
    ReadFolderPaths(env.app);
    env.app.print.Font1Name = env.app.print.Font2Name = QStringLiteral("DejaVu Sans");
    env.app.print.Font1Size = env.app.print.Font2Size = QStringLiteral("9");
}

} // namespace vemo::test
