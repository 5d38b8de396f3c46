#pragma once
// Test doubles of the shell: a progress box and a main window that show nothing but
// remember what they were told.
#include "core/ProgressBox.h"
#include "core/ShellServices.h"
#include <QMap>
#include <QSet>
#include <QStringList>
#include <functional>

class QWidget;

namespace vemo {

// A progress box that shows nothing but remembers what it was told.
class RecordingProgressBox : public ProgressBox {
public:
    QStringList log;
    bool open = false;
    QString caption, label1, item;
    void start(const QString& c, const QString& l) override
    {
        open = true; caption = c; label1 = l;
        log << QStringLiteral("start:%1|%2").arg(c, l);
    }
    void setText(const QString& l) override { label1 = l; log << QStringLiteral("text:%1").arg(l); }
    void setItem(const QString& i) override { item = i; log << QStringLiteral("item:%1").arg(i); }
    void finishWithOk() override { log << QStringLiteral("ok"); }
    void close() override { open = false; log << QStringLiteral("close"); }
    bool isOpen() const override { return open; }
};

// A shell for tests of logic and windows without a main window.
class FakeShell : public ShellServices {
public:
    bool menusEnabled = true;
    int savedCount = 0;
    QString caption, panel;
    QStringList opened;            // shown, in order ("name" or "name (modal)")
    QStringList loadedOrder;       // loaded, in order
    QStringList unloaded;
    QSet<QString> available;       // names that count as registered; all when allAvailable
    bool allAvailable = true;
    QSet<QString> loaded;
    QString menusBoundTo;          // window named by disableMainMenusFor
    QMap<QString, QWidget*> windows;  // what loading a name gives; nullptr for any other
    QStringList adopted;           // dialogs handed over by adoptWindow
    int fitCount = 0;
    QStringList procedures;        // shared procedures run, in order
    std::function<void(const QString&)> onProcedure;  // what a test sees when one runs
    // Runs one as the subsystem that registers it would; true when it ran.
    std::function<bool(const QString&)> procedure;
    RecordingProgressBox box;

    void enableMainMenus() override { menusEnabled = true; }
    void disableMainMenus() override { menusEnabled = false; }
    bool mainMenusEnabled() const override { return menusEnabled; }
    void disableMainMenusFor(const QString& window) override
    {
        menusEnabled = false;
        menusBoundTo = window;
    }
    ProgressBox& taskBox() override { return box; }
    void showSaved(bool) override { ++savedCount; }
    void setBusy(bool) override {}
    void setPortfolioCaption(const QString& c, const QString& p) override { caption = c; panel = p; }
    QString statusPanel() const override { return panel; }
    void setStatusPanel(const QString& text) override { panel = text; }

    bool isWindowAvailable(const QString& name) const override
    {
        return allAvailable || available.contains(name);
    }
    bool isWindowLoaded(const QString& name) const override { return loaded.contains(name); }
    QWidget* loadWindow(const QString& name) override
    {
        if (!isWindowAvailable(name))
            return nullptr;
        if (!loaded.contains(name)) {
            loaded.insert(name);
            loadedOrder << name;
        }
        return windows.value(name);
    }
    QWidget* openWindow(const QString& name) override
    {
        if (!isWindowAvailable(name))
            return nullptr;
        QWidget* w = loadWindow(name);
        opened << name;
        return w;
    }
    ModalResult modalResult = ModalResult::Accepted;  // how every modal window ends
    // Runs while a modal window is "open" (a pick made in it, say).
    std::function<void(const QString& name)> whileModal;
    ModalResult openWindowModal(const QString& name) override
    {
        if (!isWindowAvailable(name))
            return ModalResult::NotShown;
        opened << name + QStringLiteral(" (modal)");
        if (whileModal)
            whileModal(name);
        return modalResult;
    }
    void unloadWindow(const QString& name) override
    {
        if (loaded.remove(name))
            unloaded << name;
    }
    void adoptWindow(const QString& name, QWidget*) override { adopted << name; }
    bool runProcedure(const QString& name) override
    {
        procedures << name;
        if (onProcedure)
            onProcedure(name);
        return procedure && procedure(name);
    }
    void fitChildForms() override { ++fitCount; }
    QList<int> helpShown;          // help topics opened, in order
    void showHelp(int topic) override { helpShown << topic; }
};

} // namespace vemo
