#include "shell/ShellWindows.h"
#include "core/App.h"
#include "print/ui/JUVPageDialog.h"
#include "shell/PFPathWindow.h"
#include "print/ui/PFontsDialog.h"
#include "shell/PrefWindow.h"
#include "print/ui/RFormatDialog.h"
#include "widgets/WindowRegistry.h"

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
