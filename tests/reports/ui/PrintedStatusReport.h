#pragma once
// The period-report window's report printed alone, through its print options and the print
// dialog, into the PDF file the test's print device writes; the file's words read back.
#include "reports/ui/PFStPntDialog.h"
#include "reports/ui/StatusWindow.h"
#include "print/ui/PrintVemoDialog.h"
#include "support/GridTyping.h"
#include "support/PdfWords.h"
#include <QPushButton>

namespace vemo::test {

inline PdfDoc printStatusReport(Status& w, const QString& pdf)
{
    onNextDialog<PFStPnt>([](PFStPnt& d) {
        onNextDialog<PrintVemoDialog>([](PrintVemoDialog& p) { p.findChild<QPushButton*>("Command1")->click(); });
        d.Command1->click();
    });
    w.psPrnt_Click();
    return readPdfWords(pdf);
}

} // namespace vemo::test
