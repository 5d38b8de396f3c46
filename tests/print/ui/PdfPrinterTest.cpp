// Printing where no printer is installed: the program's printer writes PDF files. Page
// Setup opens on it, the print dialog names the file, a grid prints into it (read back with
// pdftotext) and the file is opened afterwards when asked; Printer Setup sets up that printer.
#include "print/SheetPrinter.h"
#include "print/ui/JUVPageDialog.h"
#include "print/ui/PrintServicesDialog.h"
#include "print/ui/PrintVemoDialog.h"
#include "print/ui/Printer.h"
#include "support/Keyboard.h"
#include "support/PdfWords.h"
#include "support/SettingsEnv.h"
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vemo;

namespace {

// Sets up the state of a run without a print queue: output goes to PDF, both fonts are set, and a
// request to open the finished file is recorded in a list instead of starting a viewer.
struct NoQueueEnv : SettingsEnv {
    TestFolder out;
    QStringList opened;
    NoQueueEnv()
    {
        app.print.PrintToPdf = true;  // as the start-up sets it without a print queue
        app.print.Font1Name = "DejaVu Sans";
        app.print.Font1Size = "10";
        app.print.Font2Name = "DejaVu Sans";
        app.print.Font2Size = "9";
        app.print.RepOrient = 1;
        // The hook captures this environment by pointer, so the environment must stay where it is
        // while its app can still print.
        app.print.OpenFile = [this](const QString& f) { opened << f; };
    }
};

// Runs `answer` on the modal dialog that the next step opens.
void whenModal(std::function<void(QWidget*)> answer)
{
    // A zero timer waits for the next event loop, which is the one the modal dialog starts, so
    // this has to be called before the step that opens the dialog. The callback is captured by
    // value because the parameter is gone by the time it runs.
    QTimer::singleShot(0, [answer] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        answer(w);
    });
}

// A small grid of two rows and two columns. The numeric cells take a value and its display text
// separately, so 1500 is expected on paper as "1,500".
Sheet grid()
{
    Sheet s(2, 2);
    s.setColText(1, "Code");
    s.setColText(2, "Holding");
    s.setText(1, 1, "BHP");
    s.setNumber(1, 2, 1500, "1,500");
    s.setText(2, 1, "WES");
    s.setNumber(2, 2, 320, "320");
    return s;
}

} // namespace

TEST(PdfPrinter, PageSetupOpensOnThePdfPrinter)
{
    NoQueueEnv env;
    QPrinter& printer = programPrinter(env.app.print);
    EXPECT_TRUE(printsToPdf(printer));
    EXPECT_EQ(printer.outputFileName(), defaultPdfFile());
    // Addresses are compared, not settings: a second call must hand back the same object, so that
    // what a dialog sets on the printer is still there when printing starts.
    EXPECT_EQ(&programPrinter(env.app.print), &printer);  // one printer for the whole run

    JUVPageDialog d(env.app);
    d.show();
    // Lets the work queued by showing the window finish, so that a message raised during it would
    // be seen by the next check.
    QApplication::processEvents();
    EXPECT_TRUE(env.prompter.messages().isEmpty()) << env.prompter.messages().join('|').toStdString();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.windowTitle(), "Printer Page (Portrait)");
    EXPECT_GT(d.picture().width(), 0);
    EXPECT_FALSE(env.app.print.NoPrinter);
    d.close();
}

TEST(PdfPrinter, AGridPrintsIntoTheFileNamedInThePrintDialog)
{
    NoQueueEnv env;
    const QString file = env.out.file("holdings.pdf");
    // Must be queued before the dialog opens, since the Browse button takes its path from the
    // prompter.
    env.prompter.paths.push_back(file);
    whenModal([](QWidget* dlg) {
        EXPECT_EQ(dlg->windowTitle(), "Print");
        dlg->findChild<QPushButton*>("PdfBrowse")->click();  // the file chooser answers
        // This tick is what makes the finished file turn up in env.opened further down.
        dlg->findChild<QCheckBox*>("PdfOpen")->setChecked(true);
        dlg->findChild<QPushButton*>("Command1")->click();
    });
    SelectPrinterFonts(env.app, nullptr, false);
    // A cancelled dialog would leave the printer without the chosen file, so printing is not
    // attempted then.
    ASSERT_FALSE(env.app.print.PrnCancel);
    EXPECT_EQ(programPrinter(env.app.print).outputFileName(), file);

    // Opened after the dialog has closed, because the file name it prints into is the one the
    // dialog put on the printer.
    auto dev = openPrintDevice(env.app.print);
    ASSERT_NE(dev, nullptr);
    const SheetPrintResult r = PrintSheet(*dev, grid(), env.app.print, {QStringLiteral("Holdings")});
    ASSERT_TRUE(r.ok) << r.errorText.toStdString();
    // Comparing the whole list also shows that the file was opened exactly once.
    EXPECT_EQ(env.opened, QStringList{file});

    const PdfDoc doc = readPdfWords(file);
    // A failed read is reported as such here, before it could be taken for a page that lacks its
    // words.
    ASSERT_TRUE(doc.error.isEmpty()) << doc.error.toStdString();
    ASSERT_EQ(doc.pages.size(), 1u);
    const QString text = doc.pages[0].text();
    // The title, both column headings and the four cells must be there, with the amounts in their
    // display form.
    for (const char* word : {"Holdings", "Code", "Holding", "BHP", "1,500", "WES", "320"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(word))) << word << " in " << text.toStdString();
}

TEST(PdfPrinter, ThePrintDialogRefusesAFileItCannotWrite)
{
    NoQueueEnv env;
    PrintVemoDialog d(env.app);
    d.show();
    auto* file = d.findChild<QLineEdit*>("PdfFile");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->text(), defaultPdfFile());
    EXPECT_FALSE(d.findChild<QCheckBox*>("PdfOpen")->isChecked());

    // A name of blanks counts as no name, and a folder that does not exist is refused before
    // anything is printed. Messages are compared by their beginning, so the second row leaves the
    // folder's name unchecked.
    const struct {
        QString typed;
        const char* message;
    } refused[] = {
        {"  ", "Type the name of the PDF file to print into."},
        {env.out.file("missing/out.pdf"), "The folder "},
    };
    // Both rows run in the same window, which works because a refusal leaves it open. Messages
    // pile up in the prompter, hence the look at the last one.
    for (const auto& c : refused) {
        file->setText(c.typed);
        d.findChild<QPushButton*>("Command1")->click();
        EXPECT_TRUE(d.isVisible()) << c.message;
        ASSERT_FALSE(env.prompter.messages().isEmpty());
        EXPECT_TRUE(env.prompter.messages().last().startsWith(QString::fromLatin1(c.message)))
            << env.prompter.messages().last().toStdString();
    }
    // A name without its extension gets it.
    file->setText(env.out.file("report"));
    d.findChild<QPushButton*>("Command1")->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(programPrinter(env.app.print).outputFileName(), env.out.file("report.pdf"));
    // The open-afterwards box was left unticked, and accepting the dialog carries that over.
    EXPECT_FALSE(env.app.print.OpenPrinted);
}

TEST(PdfPrinter, PrinterSetupSetsUpTheProgramsPrinterWithAnOkButton)
{
    NoQueueEnv env;
    QPrinter& printer = programPrinter(env.app.print);
    QString title;
    QStringList buttons;
    // Capturing by reference is sound here: ShowPrinterSetup does not return until the dialog
    // closes, so both locals are still alive when this runs.
    whenModal([&](QWidget* dlg) {
        title = dlg->windowTitle();
        for (auto* box : dlg->findChildren<QDialogButtonBox*>())
            for (auto* b : box->buttons())
                buttons << b->text();
        // Without this the modal loop would go on and the test would hang.
        dlg->close();
    });
    EXPECT_FALSE(ShowPrinterSetup(env.app, nullptr));  // closed without OK
    EXPECT_EQ(title, "Printer Setup");
    EXPECT_TRUE(buttons.contains("OK")) << buttons.join('|').toStdString();
    EXPECT_FALSE(buttons.contains("&Print")) << buttons.join('|').toStdString();
    EXPECT_EQ(&programPrinter(env.app.print), &printer);
}

TEST(PdfPrinter, ThePrintDialogTabsThroughItsLayoutAndAsksBeforeReplacingAFile)
{
    NoQueueEnv env;
    PrintVemoDialog d(env.app);
    d.show();
    QApplication::processEvents();
    EXPECT_EQ(test::tabOrder(&d, d.findChild<QWidget*>("Option1")),
              (QStringList{"Option1", "Text1", "PdfFile", "PdfBrowse", "PdfOpen", "Command1", "Command2"}));

    const QString existing = env.out.file("status.pdf");
    {
        // The inner block closes the file, so the old printout is complete on disk before the
        // dialog looks for it.
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old printout");
    }
    auto* file = d.findChild<QLineEdit*>("PdfFile");
    auto* print = d.findChild<QPushButton*>("Command1");
    file->setText(existing);
    // Answers are queued ahead of the click that raises the question. The same window is then
    // clicked twice, first with No and then with Yes.
    env.prompter.answers.push_back(MsgAnswer::No);
    print->click();
    EXPECT_TRUE(d.isVisible());                     // kept: the user names another file
    ASSERT_EQ(env.prompter.messages().size(), 1);
    EXPECT_EQ(env.prompter.messages().last(), "Replace " + QDir::toNativeSeparators(existing) + "?");
    EXPECT_EQ(env.prompter.lastMessage()->buttons, MsgButtons::YesNoDefaultNo);  // Enter keeps the file

    // The earlier No is not remembered: a second click with the same name asks again.
    env.prompter.answers.push_back(MsgAnswer::Yes);
    print->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(programPrinter(env.app.print).outputFileName(), existing);

    // A file the file chooser was told to replace is not asked about again.
    PrintVemoDialog again(env.app);
    again.show();
    // The path now comes from the file chooser and is not typed, and that difference is what drops
    // the question.
    env.prompter.paths.push_back(existing);
    again.findChild<QPushButton*>("PdfBrowse")->click();
    again.findChild<QPushButton*>("Command1")->click();
    EXPECT_FALSE(again.isVisible());
    // Still the two questions of the first window, No and Yes; a third would mean the second
    // window had asked too.
    EXPECT_EQ(env.prompter.messages().size(), 2);
}
