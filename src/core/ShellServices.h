#pragma once
// What child windows and procedures ask of the main window: menu blocking, the shared
// progress box and "SAVED" notice, the busy pointer, the status panel and opening other
// windows by name. The main window implements it; tests use FakeShell.
#include "core/ProgressBox.h"
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

class QWidget;

namespace vemo {

// How a window shown modally ended: not shown (none registered), accepted (a dialog's OK),
// or closed any other way.
enum class ModalResult { NotShown, Accepted, Closed };

class ShellServices {
public:
    virtual ~ShellServices() = default;

    // Menu blocking: disable greys the seven top menus File..Communications (Help stays);
    // the first enable gives all of them back, unless the main window is closing.
    virtual void enableMainMenus() = 0;
    virtual void disableMainMenus() = 0;
    virtual bool mainMenusEnabled() const = 0;
    // Disables the menus and gives them back when the named window hides or closes, however
    // it is closed (its own button, the close box, the end of the program), once no other
    // window holds them. A window registered as blocking holds them by itself; a command
    // calls this for a window that blocks only when that command opens it.
    virtual void disableMainMenusFor(const QString& window) { Q_UNUSED(window); disableMainMenus(); }

    virtual ProgressBox& taskBox() = 0;
    // The "SAVED" notice; modal waits until it has closed itself.
    virtual void showSaved(bool modal = false) = 0;
    virtual void setBusy(bool busy) = 0;

    // The main window's caption and status panel, set when a portfolio is selected.
    virtual void setPortfolioCaption(const QString& caption, const QString& panel) = 0;
    // The status panel alone (print routines show "PRINTING  -  WAIT" and restore it).
    virtual QString statusPanel() const { return {}; }
    virtual void setStatusPanel(const QString& text) { Q_UNUSED(text); }

    // Windows by name. A name is usable once its subsystem has registered it.
    virtual bool isWindowAvailable(const QString& name) const { Q_UNUSED(name); return false; }
    virtual bool isWindowLoaded(const QString& name) const { Q_UNUSED(name); return false; }
    // Creates the window without showing it; the loaded one when it exists already.
    virtual QWidget* loadWindow(const QString& name) { Q_UNUSED(name); return nullptr; }
    // Shows a window, loading it first when needed; nullptr when none is registered.
    virtual QWidget* openWindow(const QString& name) = 0;
    // Shows a window modally and returns when it has closed.
    virtual ModalResult openWindowModal(const QString& name)
    {
        return openWindow(name) ? ModalResult::Closed : ModalResult::NotShown;
    }
    virtual void unloadWindow(const QString& name) { Q_UNUSED(name); }
    // Runs a shared procedure registered by a later subsystem; false when none is.
    virtual bool runProcedure(const QString& name) { Q_UNUSED(name); return false; }
    // A dialog that a routine builds and runs itself (one that returns a result) gets the
    // bookkeeping of the traits registered under `name` while it is shown, as a window
    // opened by name does. The routine keeps owning it.
    virtual void adoptWindow(const QString& name, QWidget* window) { Q_UNUSED(name); Q_UNUSED(window); }

    // Opens the help page of a help number (says so when no help is installed).
    virtual void showHelp(int topic) { Q_UNUSED(topic); }

    // Refits the window named by ActForm to the child area and stores the main window's size.
    virtual void fitChildForms() {}
    // Lets pending window events run once.
    virtual void processEvents() {}

    // The main window's progress bar, used by lists while they load their rows.
    virtual void showMainProgress(int minimum, int maximum, int value)
    {
        Q_UNUSED(minimum); Q_UNUSED(maximum); Q_UNUSED(value);
    }
    virtual void hideMainProgress() {}
};

// The busy pointer for the life of a scope; nothing without a shell.
class BusyPointer {
public:
    explicit BusyPointer(ShellServices* shell) : shell_(shell)
    {
        if (shell_)
            shell_->setBusy(true);
    }
    ~BusyPointer()
    {
        if (shell_)
            shell_->setBusy(false);
    }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    ShellServices* shell_;
};

} // namespace vemo
