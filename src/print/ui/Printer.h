#pragma once
// The program's printer: the one that Printer Setup configures, Page Setup measures and every
// print job uses. Where no printer is installed it is a PDF printer: the print dialog names
// the file, and the file is opened afterwards when the user asked for it.
#include "print/PrintDevice.h"
#include <memory>

class QPrinter;

namespace vemo {

struct PrintState;

// True when the platform lists at least one printer.
bool printerInstalled();
// The program's printer itself, made on first use: the default printer, or a PDF printer
// when PrintToPdf is set or no printer can be had.
QPrinter& programPrinter(PrintState& ps);
// True when `printer` writes a PDF file rather than to a print queue.
bool printsToPdf(const QPrinter& printer);
// The file a PDF printer writes until the user names another.
QString defaultPdfFile();
// A device on `printer`, which the caller keeps alive. With `ps`, a PDF file it printed is
// opened afterwards when ps.OpenPrinted is set.
std::unique_ptr<PrintDevice> printerDevice(QPrinter& printer, PrintState* ps = nullptr);
// A device on the program's printer, or the one PrintState::OpenDevice makes.
std::unique_ptr<PrintDevice> openPrintDevice(PrintState& ps);
// A device that only measures, on the page of the program's printer (an A4 page without
// margins, as a PDF job has it, where PrintState::OpenDevice makes the devices).
std::unique_ptr<PrintDevice> measuringDevice(PrintState& ps);

} // namespace vemo
