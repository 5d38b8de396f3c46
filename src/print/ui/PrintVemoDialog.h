#pragma once
// The print dialog "Print": all rows or the selected rows only, the number of copies, or
// cancel. Shown modally by SelectPrinterFonts; reads PrnSelected and sets PrnSelected,
// PrnCopies and PrnCancel. Closing it with its close box counts as "Print".
// When the program's printer writes PDF, it also names the file and whether the file is
// opened when printed; an existing file is replaced only when the user agrees.
#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;
class QPrinter;
class QRadioButton;
class QPushButton;

namespace vemo {

struct App;

class PrintVemoDialog : public QDialog {
    Q_OBJECT
public:
    explicit PrintVemoDialog(App& app, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override;  // Escape: as "Cancel"

private:
    void printClicked();
    void cancelClicked();
    // Takes the copies typed; false (after the message) when they are refused.
    bool takeCopies();
    // Takes the PDF file named, when printing into one; false (after the message) when it
    // cannot be written.
    bool takePdfFile();
    bool takeChoices() { return takeCopies() && takePdfFile(); }
    void browsePdfFile();

    App& app_;
    QRadioButton* option1_;
    QRadioButton* option2_;
    QLineEdit* text1_;
    QPushButton* command1_;
    QPushButton* command2_;
    QPrinter* pdf_ = nullptr;  // the program's printer, when it writes PDF
    QLineEdit* pdfFile_ = nullptr;
    QCheckBox* pdfOpen_ = nullptr;
    QString replaceAgreed_;  // an existing file the file chooser was told to replace
};

} // namespace vemo
