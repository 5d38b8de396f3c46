#pragma once
// What child windows and procedures ask of the main window: menu blocking, the shared
// progress box and "SAVED" notice, the busy pointer and opening other windows by name.
// The main window implements it; tests use FakeShell.
#include "shell/helpers/ProgressBox.h"
#include <QString>
#include <QStringList>

class QWidget;

namespace vemo {

class ShellServices {
public:
    virtual ~ShellServices() = default;
    virtual void enableMainMenus() = 0;
    virtual void disableMainMenus() = 0;
    virtual bool mainMenusEnabled() const = 0;
    virtual ProgressBox& taskBox() = 0;
    // The "SAVED" notice; modal waits until it has closed itself.
    virtual void showSaved(bool modal = false) = 0;
    virtual void setBusy(bool busy) = 0;
    // The main window's caption and status panel, set when a portfolio is selected.
    virtual void setPortfolioCaption(const QString& caption, const QString& panel) = 0;
    // Opens a registered window by name; nullptr when none is registered.
    virtual QWidget* openWindow(const QString& name) = 0;
};

// A shell for tests of logic and windows without a main window.
class FakeShell : public ShellServices {
public:
    bool menusEnabled = true;
    int savedCount = 0;
    QString caption, panel;
    QStringList opened;
    RecordingProgressBox box;
    void enableMainMenus() override { menusEnabled = true; }
    void disableMainMenus() override { menusEnabled = false; }
    bool mainMenusEnabled() const override { return menusEnabled; }
    ProgressBox& taskBox() override { return box; }
    void showSaved(bool) override { ++savedCount; }
    void setBusy(bool) override {}
    void setPortfolioCaption(const QString& c, const QString& p) override { caption = c; panel = p; }
    QWidget* openWindow(const QString& name) override { opened << name; return nullptr; }
};

} // namespace vemo
