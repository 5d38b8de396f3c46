#pragma once
// The font dialog of the printer-font commands: a face, a size within the range the request
// allows, bold and italic. A size outside the range is refused with a message.
#include "print/PrinterFonts.h"
#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QFontComboBox;

namespace vemo {

class Prompter;

class PrinterFontDialog : public QDialog {
    Q_OBJECT
public:
    PrinterFontDialog(Prompter& prompter, const FontRequest& request, QWidget* parent = nullptr);

    // The choice made with OK.
    std::optional<FontChoice> choice() const { return choice_; }

    // Shows the dialog modally; nullopt when it was cancelled.
    static std::optional<FontChoice> choose(QWidget* parent, Prompter& prompter,
                                            const FontRequest& request);

private:
    void okClicked();
    // Selects `face`, or its metric twin when it is missing.
    void showFace(const QString& face);

    Prompter& prompter_;
    FontRequest request_;
    QFontComboBox* name_;
    QComboBox* size_;
    QCheckBox* bold_;
    QCheckBox* italic_;
    std::optional<FontChoice> choice_;
};

// The message for a size outside the range.
QString fontSizeMessage(const FontRequest& request);

} // namespace vemo
