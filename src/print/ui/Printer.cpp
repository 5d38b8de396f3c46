#include "print/ui/Printer.h"
#include "core/PrintState.h"
#include <QPrinter>
#include <QPrinterInfo>

namespace vemo {

bool printerInstalled()
{
    return !QPrinterInfo::availablePrinters().isEmpty();
}

QPrinter* programPrinter(PrintState& ps)
{
    if (!ps.Printer) {
        QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull()) {
            const auto all = QPrinterInfo::availablePrinters();
            if (all.isEmpty())
                return nullptr;
            info = all.first();
        }
        ps.Printer = std::make_shared<QPrinter>(info, QPrinter::HighResolution);
    }
    return ps.Printer.get();
}

std::unique_ptr<PrintDevice> printerDevice(QPrinter& printer)
{
    PrintTarget t;
    t.fileName = printer.outputFileName();
    t.failed = [&printer] { return printer.printerState() == QPrinter::Error; };
    t.abort = [&printer] { printer.abort(); };
    return std::make_unique<PrintDevice>(printer, std::move(t));
}

std::unique_ptr<PrintDevice> openPrintDevice(PrintState& ps)
{
    if (ps.OpenDevice)
        return ps.OpenDevice();
    QPrinter* p = programPrinter(ps);
    return p ? printerDevice(*p) : nullptr;
}

} // namespace vemo
