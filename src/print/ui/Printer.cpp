/*
 * Creates the program's one QPrinter and wraps it in print devices. programPrinter makes the
 * printer on first use and keeps it in PrintState, so setup, preview and jobs share its settings.
 * When PrintState::OpenDevice is set, jobs and measuring use other devices and leave the real
 * printer alone.
 */
#include "print/ui/Printer.h"
#include "core/FileHelpers.h"
#include "core/PrintState.h"
#include <QDesktopServices>
#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QUrl>

namespace vemo {

bool printerInstalled()
{
    return !QPrinterInfo::availablePrinters().isEmpty();
}

QString defaultPdfFile()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The platform can name a documents folder that does not exist; the home folder then takes its
    // place.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return dataFile(folder, QStringLiteral("vemo.pdf"));
}

QPrinter& programPrinter(PrintState& ps)
{
    // PrintToPdf counts only while the printer is being made; changing it later has no effect as
    // long as ps.Printer is set. Without it, the default printer is tried, then the first one
    // listed, then PDF.
    if (!ps.Printer) {
        QPrinterInfo info;
        if (!ps.PrintToPdf) {
            info = QPrinterInfo::defaultPrinter();
            if (info.isNull()) {
                const auto all = QPrinterInfo::availablePrinters();
                if (!all.isEmpty())
                    info = all.first();
            }
        }
        if (info.isNull()) {
            // Qt writes PDF without any print queue.
            ps.Printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
            ps.Printer->setOutputFormat(QPrinter::PdfFormat);
            ps.Printer->setOutputFileName(defaultPdfFile());
        } else {
            ps.Printer = std::make_shared<QPrinter>(info, QPrinter::HighResolution);
        }
    }
    return *ps.Printer;
}

bool printsToPdf(const QPrinter& printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat;
}

std::unique_ptr<PrintDevice> printerDevice(QPrinter& printer, PrintState* ps)
{
    PrintTarget t;
    t.fileName = printer.outputFileName();
    // The callbacks hold a reference to the printer, so it must outlive the device.
    t.failed = [&printer] { return printer.printerState() == QPrinter::Error; };
    t.abort = [&printer] { printer.abort(); };
    if (ps && printsToPdf(printer)) {
        const QString file = printer.outputFileName();
        // The file name is copied now, so renaming the output for a later job does not change
        // which file opens. OpenPrinted is read only when the callback runs.
        t.printed = [ps, file] {
            if (!ps->OpenPrinted)
                return;
            if (ps->OpenFile)
                ps->OpenFile(file);
            else
                QDesktopServices::openUrl(QUrl::fromLocalFile(file));
        };
    }
    return std::make_unique<PrintDevice>(printer, std::move(t));
}

std::unique_ptr<PrintDevice> openPrintDevice(PrintState& ps)
{
    if (ps.OpenDevice)
        return ps.OpenDevice();
    return printerDevice(programPrinter(ps), &ps);
}

std::unique_ptr<PrintDevice> measuringDevice(PrintState& ps)
{
    if (ps.OpenDevice)
        return PrintDevice::measuring(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    return PrintDevice::measuring(programPrinter(ps).pageLayout());
}

} // namespace vemo
