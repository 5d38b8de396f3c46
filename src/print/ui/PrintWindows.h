#pragma once
// Registers the windows of the print services with the main window.
namespace vemo {

class WindowRegistry;

// Page Setup, the printer fonts, the report style editor and the spreadsheet-save dialog.
void registerPrintWindows(WindowRegistry& registry);

} // namespace vemo
