/*
 * Keeps factories, traits, procedures and bare names in separate maps keyed by name, and looks
 * them up on request. Registering a name again replaces its earlier entry. Registrations other
 * than a dialog's end in changed(), which runs the listeners at once. Lookups treat an empty
 * callable as not registered.
 */
#include "widgets/WindowRegistry.h"

namespace vemo {

void WindowRegistry::registerWindow(const QString& name, Factory factory, WindowTraits traits)
{
    windows_[name] = std::move(factory);
    // Stored before changed(), so a listener that asks for the traits already gets the new ones.
    traits_[name] = std::move(traits);
    changed();
}

void WindowRegistry::registerDialog(const QString& name, WindowTraits traits)
{
    traits_[name] = std::move(traits);
}

void WindowRegistry::registerProcedure(const QString& name, Procedure procedure)
{
    CheckedProcedure checked;
    // An empty procedure stays empty, so hasProcedure() remains false; wrapped, it would look
    // registered and throw when run.
    if (procedure)
        checked = [procedure = std::move(procedure)](App& app) {
            procedure(app);
            return true;
        };
    registerCheckedProcedure(name, std::move(checked));
}

void WindowRegistry::registerCheckedProcedure(const QString& name, CheckedProcedure procedure)
{
    procedures_[name] = std::move(procedure);
    changed();
}

void WindowRegistry::registerName(const QString& name)
{
    names_.insert(name);
    changed();
}

bool WindowRegistry::hasWindow(const QString& name) const
{
    auto it = windows_.find(name);
    return it != windows_.end() && it->second;
}

bool WindowRegistry::hasProcedure(const QString& name) const
{
    auto it = procedures_.find(name);
    return it != procedures_.end() && it->second;
}

bool WindowRegistry::hasAll(const QStringList& names) const
{
    for (const auto& n : names)
        if (!has(n))
            return false;
    return true;
}

WindowTraits WindowRegistry::traits(const QString& name) const
{
    auto it = traits_.find(name);
    return it == traits_.end() ? WindowTraits{} : it->second;
}

QWidget* WindowRegistry::create(const QString& name, App& app, QWidget* parent) const
{
    auto it = windows_.find(name);
    if (it == windows_.end() || !it->second)
        return nullptr;
    return it->second(app, parent);
}

bool WindowRegistry::run(const QString& name, App& app, bool* done) const
{
    auto it = procedures_.find(name);
    if (it == procedures_.end() || !it->second)
        return false;
    const bool ok = it->second(app);
    // Written only when a procedure ran: the return value says it was found, `done` whether it
    // succeeded.
    if (done)
        *done = ok;
    return true;
}

QStringList WindowRegistry::windowNames() const
{
    QStringList out;
    for (const auto& [name, f] : windows_)
        out << name;
    return out;
}

void WindowRegistry::changed()
{
    // A listener must not add another from here, as growing the vector would invalidate this loop.
    for (const auto& l : listeners_)
        l();
}

} // namespace vemo
