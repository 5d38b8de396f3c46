#include "ShellWindows.h"
#include "App.h"
#include "JUVPageDialog.h"
#include "PFPathWindow.h"
#include "PFontsDialog.h"
#include "PrefWindow.h"
#include "RFormatDialog.h"
#include "WindowRegistry.h"

namespace vemo {

void registerShellWindows(WindowRegistry& registry)
{
    registry.registerWindow(QStringLiteral("PFPath"), [](App& app, QWidget* parent) -> QWidget* {
        return new PFPathWindow(app, parent);
    });
    registry.registerWindow(QStringLiteral("JUVPage"), [](App& app, QWidget* parent) -> QWidget* {
        return new JUVPageDialog(app, parent);
    });
    registry.registerWindow(QStringLiteral("PFonts"), [](App& app, QWidget* parent) -> QWidget* {
        return new PFontsDialog(app, parent);
    });
    registry.registerWindow(QStringLiteral("Pref"), [](App& app, QWidget* parent) -> QWidget* {
        return new PrefWindow(app, parent);
    });
    registry.registerWindow(QStringLiteral("RFormat"), [](App& app, QWidget* parent) -> QWidget* {
        return new RFormatDialog(app, app.repStyle, parent);
    });
}

} // namespace vemo
