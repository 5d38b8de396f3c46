#pragma once
// Registers the shell's own windows that the main menu opens by name.
namespace vemo {

class WindowRegistry;

// Folder Locations, Preferences and the change of password.
void registerShellWindows(WindowRegistry& registry);

} // namespace vemo
