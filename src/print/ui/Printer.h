#pragma once
// The program's printer: the one that Printer Setup configures and every print job uses.
#include "print/PrintDevice.h"
#include <memory>

class QPrinter;

namespace vemo {

struct PrintState;

// True when the platform lists at least one printer.
bool printerInstalled();
// The program's printer itself, made from the default printer on first use; nullptr when
// no printer is installed.
QPrinter* programPrinter(PrintState& ps);
// A device on `printer`, which the caller keeps alive.
std::unique_ptr<PrintDevice> printerDevice(QPrinter& printer);
// A device on the program's printer, or the one PrintState::OpenDevice makes; nullptr when
// no printer is installed.
std::unique_ptr<PrintDevice> openPrintDevice(PrintState& ps);

} // namespace vemo
