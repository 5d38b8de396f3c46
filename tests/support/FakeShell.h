#pragma once
// Test doubles of the shell: a progress box and a main window that show nothing but
// remember what they were told.
#include "core/ProgressBox.h"
#include "core/ShellServices.h"
#include <QSet>
#include <QStringList>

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
    QStringList controlLog;        // "window.control=text", "window.control:visible/hidden"
    int fitCount = 0;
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
        if (isWindowAvailable(name) && !loaded.contains(name)) {
            loaded.insert(name);
            loadedOrder << name;
        }
        return nullptr;
    }
    QWidget* openWindow(const QString& name) override
    {
        if (!isWindowAvailable(name))
            return nullptr;
        loadWindow(name);
        opened << name;
        return nullptr;
    }
    bool openWindowModal(const QString& name) override
    {
        if (!isWindowAvailable(name))
            return false;
        opened << name + QStringLiteral(" (modal)");
        return true;
    }
    void unloadWindow(const QString& name) override
    {
        if (loaded.remove(name))
            unloaded << name;
    }
    void setControlText(const QString& w, const QString& c, const QString& t) override
    {
        controlLog << QStringLiteral("%1.%2=%3").arg(w, c, t);
    }
    void setControlVisible(const QString& w, const QString& c, bool v) override
    {
        controlLog << QStringLiteral("%1.%2:%3").arg(w, c, v ? QStringLiteral("visible")
                                                            : QStringLiteral("hidden"));
    }
    void setWindowBackground(const QString& w, unsigned rgb) override
    {
        controlLog << QStringLiteral("%1.background=%2").arg(w).arg(rgb, 6, 16, QLatin1Char('0'));
    }
    void fitChildForms() override { ++fitCount; }
};

} // namespace vemo
