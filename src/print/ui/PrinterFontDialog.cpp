/*
 * Lets the user pick a printer font and returns it only after a valid OK. The constructor fills
 * the fields from the request's preset, okClicked checks the size and stores the choice, and
 * choose() wraps both in one modal call. The request is copied into the dialog, because its size
 * limits are needed again at OK.
 */
#include "print/ui/PrinterFontDialog.h"
#include "core/WindowNames.h"
#include "core/Format.h"
#include "core/Prompter.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemo {

QString fontSizeMessage(const FontRequest& r)
{
    return QStringLiteral("The size must be from %1 to %2 points.")
        .arg(GeneralNumber(fontSizeMin(r)), GeneralNumber(fontSizeMax(r)));
}

PrinterFontDialog::PrinterFontDialog(Prompter& prompter, const FontRequest& request, QWidget* parent)
    : QDialog(parent), prompter_(prompter), request_(request)
{
    setObjectName(Win::FontDialog);
    setWindowTitle(request.title);
    setModal(true);

    name_ = new QFontComboBox(this);
    name_->setObjectName(QStringLiteral("FontName"));
    // A printer-only request narrows the list to scalable faces.
    if (request.printerOnly)
        name_->setFontFilters(QFontComboBox::ScalableFonts);
    name_->setEditable(false);  // a face is picked from the list, never typed as any text

    size_ = new QComboBox(this);
    size_->setObjectName(QStringLiteral("FontSize"));
    size_->setEditable(true);
    static const int common[] = {5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
    // Only sizes the request allows are listed, but the box is editable, so 8.5 can still be
    // typed; okClicked therefore tests the range again.
    for (int s : common)
        if (fontSizeAllowed(request, s))
            size_->addItem(QString::number(s));

    bold_ = new QCheckBox(QStringLiteral("Bold"), this);
    bold_->setObjectName(QStringLiteral("FontBold"));
    italic_ = new QCheckBox(QStringLiteral("Italic"), this);
    italic_->setObjectName(QStringLiteral("FontItalic"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Font:"), name_);
    form->addRow(QStringLiteral("Size:"), size_);
    form->addRow(bold_);
    form->addRow(italic_);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OK"));
    box->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("Cancel"));
    auto* main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addWidget(box);
    connect(box, &QDialogButtonBox::accepted, this, &PrinterFontDialog::okClicked);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // This is the starting size unless the preset has one above zero. In an editable box the text
    // need not be a list entry, so it shows even where the request leaves 10 out.
    size_->setCurrentText(QStringLiteral("10"));
    if (request.preset) {
        if (!request.preset->name.trimmed().isEmpty())
            showFace(request.preset->name);
        if (request.preset->size > 0)
            size_->setCurrentText(GeneralNumber(request.preset->size));
        bold_->setChecked(request.preset->bold);
        italic_->setChecked(request.preset->italic);
    }
}

// FindFontFace looks for the face among the names listed, and its answer is then searched for
// without regard to case. An empty or unlisted answer gives -1, and Qt is left to match the font.
void PrinterFontDialog::showFace(const QString& face)
{
    QStringList listed;
    for (int i = 0; i < name_->count(); ++i)
        listed << name_->itemText(i);
    const QString found = FindFontFace(face, listed);
    const int at = found.isEmpty() ? -1 : name_->findText(found, Qt::MatchFixedString);
    if (at >= 0)
        name_->setCurrentIndex(at);
    else
        name_->setCurrentFont(QFont(face));  // the nearest face the font system offers
}

void PrinterFontDialog::okClicked()
{
    const QString text = size_->currentText().trimmed();
    // Text that is no number gives size 0 and is refused by the first test below, whatever the
    // range allows. After a refusal the dialog stays open and choice_ is unchanged.
    const double size = IsNumericText(text) ? Val(text) : 0;
    if (!IsNumericText(text) || !fontSizeAllowed(request_, size)) {
        prompter_.message(fontSizeMessage(request_), windowTitle(), MsgButtons::Ok,
                          MsgIcon::Exclamation);
        size_->setFocus();
        return;
    }
    // The face shown is the face chosen (the box's current font may be one it never showed).
    choice_ = FontChoice{name_->currentText(), size, bold_->isChecked(), italic_->isChecked()};
    accept();
}

std::optional<FontChoice> PrinterFontDialog::choose(QWidget* parent, Prompter& prompter,
                                                    const FontRequest& request)
{
    // The dialog lives only for this call; the choice is returned by value before it is destroyed.
    PrinterFontDialog d(prompter, request, parent);
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return d.choice();
}

} // namespace vemo
