#pragma once
// The one registry of windows and shared procedures by name. Each subsystem plugs its
// windows in when it is built, each with its traits; a menu command whose window is not
// registered stays disabled, and becomes usable as soon as the window is registered.
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <set>
#include <vector>

class QWidget;

namespace vemo {

struct App;

// What the main window does for a window while it is shown, so that no window repeats it.
struct WindowTraits {
    enum class Menus {
        Free,             // the main menus stay as they are
        Blocked,          // the main menus are disabled while the window is shown
        BlockedUnlessListsOpen,  // as Blocked, unless a list window is open (PrintState::ListsOpen)
    };
    int help = 0;                  // HelpID while shown, "99" after; 0 leaves HelpID alone
    Menus menus = Menus::Free;
    bool actForm = false;          // the window is ActForm while shown
    QString actFormAs{};           // the name it holds in ActForm when not its window name
};

class WindowRegistry {
public:
    // Builds the window (its "load"); the caller shows it.
    using Factory = std::function<QWidget*(App&, QWidget* parent)>;
    using Procedure = std::function<void(App&)>;
    // A procedure that tells whether it did its work (it reports its own failures).
    using CheckedProcedure = std::function<bool(App&)>;

    void registerWindow(const QString& name, Factory factory, WindowTraits traits = {});
    // A dialog that a routine builds and runs itself (it returns a result): registered for
    // its traits only; the routine hands it to the shell (ShellServices::adoptWindow).
    void registerDialog(const QString& name, WindowTraits traits);
    void registerProcedure(const QString& name, Procedure procedure);
    void registerCheckedProcedure(const QString& name, CheckedProcedure procedure);
    // A name of something kept elsewhere (the builder of a report key, which its report
    // window runs from its own table): commands that need it follow it like a window's.
    void registerName(const QString& name);

    bool hasWindow(const QString& name) const;
    bool hasProcedure(const QString& name) const;
    // A window, a procedure or a name registered by that name.
    bool has(const QString& name) const { return hasWindow(name) || hasProcedure(name) || names_.count(name) > 0; }
    bool hasAll(const QStringList& names) const;
    // The traits of a registered window or dialog; the defaults for any other name.
    WindowTraits traits(const QString& name) const;

    // nullptr when the name is not registered.
    QWidget* create(const QString& name, App& app, QWidget* parent) const;
    // false when the name is not registered. `done`, when given, is set to whether the procedure
    // did its work (always, for one that does not tell).
    bool run(const QString& name, App& app, bool* done = nullptr) const;

    QStringList windowNames() const;

    // Called after every registration, so that menus can follow.
    void onChange(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }

private:
    void changed();
    std::map<QString, Factory> windows_;
    std::map<QString, WindowTraits> traits_;
    std::map<QString, CheckedProcedure> procedures_;
    std::set<QString> names_;
    std::vector<std::function<void()>> listeners_;
};

} // namespace vemo
