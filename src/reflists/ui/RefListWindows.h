#pragma once
// Registers the windows and shared procedures of the reference lists with the main window.
namespace vemo {

class WindowRegistry;

void registerRefListWindows(WindowRegistry& registry);

} // namespace vemo
