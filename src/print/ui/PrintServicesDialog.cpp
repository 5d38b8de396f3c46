/*
 * Runs the print commands on the real dialogs. A command first checks NoPrinter, then shows the
 * print and font dialogs through QtPrintUi, then reads PrnCancel, and opens a device only after
 * that. The dialogs leave their answers in the shared PrintState, so the order matters: flags and
 * copies are valid only once the dialogs have closed. Setup and preview use the same
 * programPrinter, so settings made in one carry over to the other.
 */
#include "print/ui/PrintServicesDialog.h"
#include "core/App.h"
#include "core/FileHelpers.h"
#include "print/PageSetup.h"
#include "print/PrintDevice.h"
#include "print/ui/Printer.h"
#include "print/ui/PrintVemoDialog.h"
#include "print/ui/PrinterFontDialog.h"
#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QVariant>

namespace vemo {

namespace {
// A top-level window may itself be the panel, so its own name is tested before its descendants are
// searched. The result is null when no window has one, and both callers then do without it.
QWidget* statusPanel()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QLatin1String("SSPanel1"))
            return top;
        if (auto* w = top->findChild<QWidget*>(QStringLiteral("SSPanel1")))
            return w;
    }
    return nullptr;
}

} // namespace

void QtPrintUi::showPrintDialog(PrintState&)
{
    PrintVemoDialog d(app_, owner_);
    d.exec();
}

std::optional<FontChoice> QtPrintUi::chooseFont(const FontRequest& request)
{
    return PrinterFontDialog::choose(owner_, *app_.prompter, request);
}

QString QtPrintUi::panelCaption()
{
    QWidget* p = statusPanel();
    return p ? p->property("text").toString() : QString();
}

void QtPrintUi::setPanelCaption(const QString& caption)
{
    if (QWidget* p = statusPanel()) {
        p->setProperty("text", caption);
        // repaint() draws at once instead of queueing, so the caption shows even while a print job
        // keeps the event loop waiting.
        p->repaint();
    }
}

void SelectPrinterFonts(App& app, QWidget* owner, bool secondFont)
{
    QtPrintUi ui(app, owner);
    SelectPrinterFonts(app.print, ui, secondFont);
}

void PrintGridCommand(App& app, QWidget* owner, const Sheet& grid, const SheetPrintOptions& options)
{
    PrintGridCommand(app, owner, {{&grid, options}});
}

void PrintGridCommand(App& app, QWidget* owner, const std::vector<SheetPrintPart>& parts)
{
    PrintState& ps = app.print;
    if (ps.NoPrinter)
        return;
    // PrintVemoDialog reads this flag to decide what it offers; cleared here, "Print Selected
    // Only" stays disabled and all rows are printed.
    ps.PrnSelected = false;
    SelectPrinterFonts(app, owner, false);
    if (ps.PrnCancel)
        return;
    auto dev = openPrintDevice(ps);
    if (!dev)
        return;
    const SheetPrintResult res = PrintSheets(*dev, parts, ps, copiesToPrint(ps));
    if (!res.ok)
        ShowFileError(*app.prompter, res.errorNumber, res.errorText);
    else
        TellSmallType(app, *dev);
}

bool PrintCopiesCommand(App& app, QWidget* owner, const std::function<bool(PrintDevice&)>& printCopy)
{
    PrintState& ps = app.print;
    if (ps.NoPrinter)
        return true;
    SelectPrinterFonts(app, owner, false);
    if (ps.PrnCancel)
        return true;
    // Each copy gets a device of its own, released before the next one is opened. With 3 copies, a
    // false from the second printCopy leaves the third unopened, and the result is still true.
    for (int copy = 0; copy < copiesToPrint(ps); ++copy) {
        auto dev = openPrintDevice(ps);
        if (!dev)
            return false;
        if (!printCopy(*dev))
            break;
    }
    return true;
}

void ShowPrintingCancelled(App& app)
{
    app.prompter->message(PrintingCancelledText, QStringLiteral("Print"));
}

bool ShowPrinterSetup(App& app, QWidget* owner)
{
    QPrintDialog d(&programPrinter(app.print), owner);
    d.setWindowTitle(QStringLiteral("Printer Setup"));
    // Setting up prints nothing; a PDF printer (print to file) stays on offer.
    d.setOption(QAbstractPrintDialog::PrintToFile, true);
    d.setOption(QAbstractPrintDialog::PrintSelection, false);
    d.setOption(QAbstractPrintDialog::PrintPageRange, false);
    for (auto* box : d.findChildren<QDialogButtonBox*>())
        if (QPushButton* ok = box->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    return d.exec() == QDialog::Accepted;
}

void ShowPrintPreview(App& app, QWidget* owner, const std::function<void(PrintDevice&)>& paint)
{
    QPrintPreviewDialog d(&programPrinter(app.print), owner);
    // The preview may ask for painting more than once, so each request gets a fresh device. No
    // PrintState is passed, so a preview never opens a PDF file afterwards.
    QObject::connect(&d, &QPrintPreviewDialog::paintRequested, &d, [&](QPrinter* p) {
        auto dev = printerDevice(*p);
        paint(*dev);
        dev->endDoc();
    });
    d.exec();
}

} // namespace vemo
