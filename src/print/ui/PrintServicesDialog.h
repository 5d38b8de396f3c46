#pragma once
// The print commands' window side: the first step of every Print command and the printer
// set-up, on the real dialogs.
#include "print/PrinterFonts.h"
#include "print/SheetPrinter.h"
#include <functional>

class QWidget;

namespace vemo {

struct App;
class PrintDevice;

// PrintUi on the real dialogs: PrintVemoDialog, PrinterFontDialog and the main window's
// status panel (the widget named "SSPanel1").
class QtPrintUi : public PrintUi {
public:
    QtPrintUi(App& app, QWidget* owner) : app_(app), owner_(owner) {}
    void showPrintDialog(PrintState& ps) override;
    std::optional<FontChoice> chooseFont(const FontRequest& request) override;
    QString panelCaption() override;
    void setPanelCaption(const QString& caption) override;

private:
    App& app_;
    QWidget* owner_;
};

// The print dialog and, when never chosen, the printer font the printout needs.
void SelectPrinterFonts(App& app, QWidget* owner, bool secondFont);

// The Print command of a list that prints its whole grid with the program's page layout: the
// print dialog (all rows), printer font 1 when never chosen, then the copies asked for on the
// program's printer; a printer failure is reported. Nothing while NoPrinter is set.
void PrintGridCommand(App& app, QWidget* owner, const Sheet& grid, const SheetPrintOptions& options);
// The same for several grids in one document, each from a page of its own.
void PrintGridCommand(App& app, QWidget* owner, const std::vector<SheetPrintPart>& parts);

// The Print command of a window that prints with a routine of its own: the print dialog,
// printer font 1 when never chosen, then `printCopy` once per copy asked for on the program's
// printer, until it returns false. Nothing while NoPrinter is set. False when the printer
// could not be opened.
bool PrintCopiesCommand(App& app, QWidget* owner, const std::function<bool(PrintDevice&)>& printCopy);

// The message of a list print whose printer could not be opened, titled "Print".
inline const QString PrintingCancelledText = QStringLiteral("Printing cancelled - make sure fonts are selected");
void ShowPrintingCancelled(App& app);

// The printer set-up dialog on the program's printer; a cancel or a failure changes nothing
// and says nothing. True when it was closed with OK.
bool ShowPrinterSetup(App& app, QWidget* owner);

// A preview of what `paint` prints, in the print preview dialog; printing from it prints on
// the program's printer.
void ShowPrintPreview(App& app, QWidget* owner, const std::function<void(PrintDevice&)>& paint);

} // namespace vemo
