/*
 * Asks what to print and how often, and writes the answers into the shared PrintState. The row
 * choice is stored as soon as it is clicked, while the copies and the PDF file are checked and
 * stored only when the user prints. Print and the close box both go through takeChoices, which
 * keeps the dialog open when an entry is refused; Cancel and Escape set PrnCancel instead. When
 * the program's printer writes PDF, the dialog also changes that printer's output file name.
 */
#include "print/ui/PrintVemoDialog.h"
#include "core/App.h"
#include "core/WindowNames.h"
#include "print/PrinterFonts.h"
#include "print/ui/Printer.h"
#include "widgets/CenterFormWidget.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vemo {

PrintVemoDialog::PrintVemoDialog(App& app, QWidget* parent) : QDialog(parent), app_(app)
{
    setObjectName(Win::PrintVemo);
    setWindowTitle(QStringLiteral("Print"));
    setModal(true);

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    option1_ = new QRadioButton(QStringLiteral("Print All"), frame);
    option1_->setObjectName(QStringLiteral("Option1"));
    option2_ = new QRadioButton(QStringLiteral("Print Selected Only"), frame);
    option2_->setObjectName(QStringLiteral("Option2"));
    auto* fl = new QVBoxLayout(frame);
    fl->addWidget(option1_);
    fl->addWidget(option2_);

    auto* label3 = new QLabel(QStringLiteral("Copies"), this);
    label3->setObjectName(QStringLiteral("Label3"));
    text1_ = new QLineEdit(QStringLiteral("1"), this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->installEventFilter(this);
    label3->setBuddy(text1_);

    command1_ = new QPushButton(QStringLiteral("Print"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setDefault(true);
    command2_ = new QPushButton(QStringLiteral("Cancel"), this);
    command2_->setObjectName(QStringLiteral("Command2"));

    auto* copies = new QHBoxLayout;
    copies->addWidget(label3);
    copies->addWidget(text1_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(command1_);
    buttons->addWidget(command2_);
    auto* main = new QVBoxLayout(this);
    main->addWidget(frame);
    main->addLayout(copies);

    // Jobs that go to a test's device never reach the program's printer.
    if (!app_.print.OpenDevice) {
        if (QPrinter& printer = programPrinter(app_.print); printsToPdf(printer))
            pdf_ = &printer;
    }
    // pdf_ is the switch for the whole PDF part: pdfFile_ and pdfOpen_ exist exactly when it is
    // set, so code that uses them must test it first.
    if (pdf_) {
        auto* label = new QLabel(QStringLiteral("PDF file"), this);
        pdfFile_ = new QLineEdit(pdf_->outputFileName(), this);
        pdfFile_->setObjectName(QStringLiteral("PdfFile"));
        pdfFile_->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 40);
        label->setBuddy(pdfFile_);
        auto* browse = new QPushButton(QStringLiteral("Browse..."), this);
        browse->setObjectName(QStringLiteral("PdfBrowse"));
        // An auto-default button becomes the default while it has the focus; switched off, Enter
        // keeps meaning Print after browsing.
        browse->setAutoDefault(false);
        connect(browse, &QPushButton::clicked, this, &PrintVemoDialog::browsePdfFile);
        pdfOpen_ = new QCheckBox(QStringLiteral("Open the file when printed"), this);
        pdfOpen_->setObjectName(QStringLiteral("PdfOpen"));
        pdfOpen_->setChecked(app_.print.OpenPrinted);
        auto* file = new QHBoxLayout;
        file->addWidget(label);
        file->addWidget(pdfFile_, 1);
        file->addWidget(browse);
        main->addLayout(file);
        main->addWidget(pdfOpen_);
    }
    main->addLayout(buttons);

    // Tab follows the layout: the choice, the copies, the PDF file, then the buttons.
    QWidget* order[] = {option1_, option2_, text1_, pdfFile_, findChild<QPushButton*>(QStringLiteral("PdfBrowse")),
                        pdfOpen_, command1_, command2_};
    // Links each widget to the one before it. Without a PDF printer three entries are null, and
    // skipping them joins the copies field directly to the Print button.
    QWidget* before = nullptr;
    for (QWidget* w : order) {
        if (!w)
            continue;
        if (before)
            setTabOrder(before, w);
        before = w;
    }

    // The choice offered follows what the caller proposed.
    option1_->setChecked(true);
    // PrnSelected on entry is the caller's proposal: true enables and preselects the second
    // option, false leaves only "Print All" to choose.
    if (!app_.print.PrnSelected) {
        option2_->setEnabled(false);
    } else {
        option2_->setEnabled(true);
        option2_->setChecked(true);
    }
    connect(option1_, &QRadioButton::clicked, this, [this] { app_.print.PrnSelected = false; });
    connect(option2_, &QRadioButton::clicked, this, [this] { app_.print.PrnSelected = true; });
    connect(command1_, &QPushButton::clicked, this, &PrintVemoDialog::printClicked);
    connect(command2_, &QPushButton::clicked, this, &PrintVemoDialog::cancelClicked);
    CenterForm(this);
}

void PrintVemoDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    text1_->setFocus();
    text1_->selectAll();
}

bool PrintVemoDialog::eventFilter(QObject* o, QEvent* e)
{
    // Selecting at once would be undone by the mouse click that brought the focus, because the
    // click then places the cursor. The zero timer waits until that event has been handled.
    if (o == text1_ && e->type() == QEvent::FocusIn)
        QTimer::singleShot(0, text1_, &QLineEdit::selectAll);
    return QDialog::eventFilter(o, e);
}

bool PrintVemoDialog::takeCopies()
{
    // PrnCopies changes only when the text parses; a refused entry leaves the earlier number in
    // place and puts the user back in the field.
    const auto n = ParseCopies(text1_->text());
    if (!n) {
        if (app_.prompter)
            app_.prompter->message(CopiesMessage, QStringLiteral("Print"), MsgButtons::Ok,
                                   MsgIcon::Exclamation);
        text1_->setFocus();
        text1_->selectAll();
        return false;
    }
    app_.print.PrnCopies = *n;
    return true;
}

// Every check comes before the first change, so a refusal leaves the printer's file name and
// OpenPrinted as they were. Without a PDF printer there is nothing to check and the answer is
// true.
bool PrintVemoDialog::takePdfFile()
{
    if (!pdf_)
        return true;
    const auto refuse = [this](const QString& text) {
        if (app_.prompter)
            app_.prompter->message(text, QStringLiteral("Print"), MsgButtons::Ok, MsgIcon::Exclamation);
        pdfFile_->setFocus();
        pdfFile_->selectAll();
        return false;
    };
    QString name = pdfFile_->text().trimmed();
    if (name.isEmpty())
        return refuse(QStringLiteral("Type the name of the PDF file to print into."));
    // The ending is added unless it is already there in any case: "list.txt" becomes
    // "list.txt.pdf", while "LIST.PDF" stays. If the printer last named /docs/vemo.pdf, a typed
    // "report" ends up as /docs/report.pdf.
    if (!name.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        name += QStringLiteral(".pdf");
    // A bare name goes into the folder of the file named before.
    const QFileInfo file(QDir(QFileInfo(pdf_->outputFileName()).absolutePath()).absoluteFilePath(name));
    if (!file.absoluteDir().exists())
        return refuse(QStringLiteral("The folder %1 does not exist.").arg(QDir::toNativeSeparators(file.absolutePath())));
    if (file.isDir())
        return refuse(QStringLiteral("%1 is a folder.").arg(QDir::toNativeSeparators(file.absoluteFilePath())));
    // One printout never silently replaces another; the file chooser has asked already.
    if (file.exists() && file.absoluteFilePath() != replaceAgreed_) {
        // Without a prompter nobody can agree, so an existing file counts as refused.
        const bool replace = app_.prompter
            && app_.prompter->askToDiscard(QStringLiteral("Replace %1?").arg(QDir::toNativeSeparators(file.absoluteFilePath())),
                                           QStringLiteral("Print"));
        if (!replace) {
            pdfFile_->setFocus();
            pdfFile_->selectAll();
            return false;
        }
    }
    pdfFile_->setText(file.absoluteFilePath());
    pdf_->setOutputFileName(file.absoluteFilePath());
    app_.print.OpenPrinted = pdfOpen_->isChecked();
    return true;
}

void PrintVemoDialog::browsePdfFile()
{
    if (!app_.prompter)
        return;
    const QString chosen = app_.prompter->saveFile(QStringLiteral("Print to PDF File"), pdfFile_->text().trimmed(),
                                                   QStringLiteral("PDF files (*.pdf)"));
    if (!chosen.isEmpty()) {
        pdfFile_->setText(chosen);
        // Agreement covers this exact path only. If the chooser returned "list" and takePdfFile
        // makes it "list.pdf", the paths differ and the user is asked again when that file exists.
        replaceAgreed_ = QFileInfo(chosen).absoluteFilePath();
    }
}

void PrintVemoDialog::printClicked()
{
    // The copies are taken first, and a refusal there skips the PDF check, so the user sees one
    // message at a time.
    if (takeChoices())
        done(QDialog::Accepted);
}

void PrintVemoDialog::cancelClicked()
{
    app_.print.PrnCancel = true;
    // This calls done() directly because reject() is overridden to come here, and calling it would
    // recurse without end.
    done(QDialog::Rejected);
}

void PrintVemoDialog::reject() { cancelClicked(); }

// The base handler is left out on purpose: it would call reject() and turn the close box into a
// cancel. PrnCancel is tested first, so a print already cancelled closes without its entries being
// checked.
void PrintVemoDialog::closeEvent(QCloseEvent* e)
{
    // The close box prints, with the copies typed.
    if (app_.print.PrnCancel || takeChoices()) {
        e->accept();
        done(app_.print.PrnCancel ? QDialog::Rejected : QDialog::Accepted);
    } else {
        e->ignore();
    }
}

} // namespace vemo
