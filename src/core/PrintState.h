#pragma once
// Printer fonts, page margins and print-job state shared by every print command.
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

class QPrinter;

namespace vemo {

class PrintDevice;

struct PrintState {
    bool PrnSelected = false;
    int PrnCopies = 1;
    bool PrnCancel = false;
    bool NoPrinter = false;
    bool ListsOpen = false;
    // The small type told of in this print command (the print dialog starts a command): its
    // copies do not tell it again.
    QString SmallTypeTold;

    // Printer fonts 1 (portrait reports) and 2 (landscape reports). An empty name means the
    // font was never chosen; sizes are held as the text read from vemo.ini. Bold and italic
    // are never stored.
    QString Font1Name;
    QString Font1Size;
    bool Font1Bold = false;
    bool Font1Italic = false;
    QString Font2Name;
    QString Font2Size;
    // The size of font 2 the size question was answered No for, and the size it proposed
    // ("16|9"): not asked again while both stand.
    QString Font2SizeKept;
    bool GraphsColour = false;  // report graphs printed in colour

    // The status panel's caption, kept while "PRINTING  -  WAIT" is shown.
    QString SavedPanel;

    // Page margins of the page set-up: top and left in twips from the edges of the sheet,
    // bottom and right as fractions of the page picture (the sheet); 0 = not set.
    qint32 PPTop = 0;
    float PPBot = 0;
    qint32 PPLft = 0;
    float PPRht = 0;
    qint16 RepOrient = 2;       // 1 portrait, 2 landscape
    qint16 PrnMarginLines = 0;  // lines cut from every printed page (VemoPt.dat)

    // The program's printer, made from the default printer on first use; the printer
    // set-up changes it for the rest of the run.
    std::shared_ptr<QPrinter> Printer;
    // Set at start-up when no printer is installed: the program's printer writes PDF files.
    bool PrintToPdf = false;
    // A PDF file printed is opened afterwards (the print dialog's choice).
    bool OpenPrinted = false;
    // How a printed PDF file is opened; unset, by the desktop (tests record it).
    std::function<void(const QString&)> OpenFile;
    // When set, print jobs go to the device it makes (tests print into PDF files).
    std::function<std::unique_ptr<PrintDevice>()> OpenDevice;
};

} // namespace vemo
