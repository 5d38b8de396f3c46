#pragma once
// Registers the shell's own windows that the main menu opens by name.
namespace vemo {

class WindowRegistry;

// "PFPath", "JUVPage", "PFonts", "Pref" and "RFormat".
void registerShellWindows(WindowRegistry& registry);

} // namespace vemo
