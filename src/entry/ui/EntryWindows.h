#pragma once
// Registers the windows of transaction entry with the main window.
namespace vemo {

class WindowRegistry;

void registerEntryWindows(WindowRegistry& registry);

} // namespace vemo
