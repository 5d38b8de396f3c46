/*
 * Edits the fonts and colours of report elements, one row for each element, straight in the
 * ReportStyleState it is given. Picking a style in the combo box reloads the fonts and repaints
 * the rows; a left click on a row leads through eventFilter to AdjustFont, which shows the font
 * chooser and stores the result. Nothing is written to the settings until the dialog closes, and
 * every way of closing it saves, Escape included. Element numbers index RepFonts and the three
 * label arrays alike, so these must stay in step.
 */
#include "print/ui/RFormatDialog.h"
#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/WindowNames.h"
#include "print/ReportStyles.h"
#include "core/SettingsUnread.h"
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <algorithm>

namespace vemo {

namespace {

// The size limits in points, shared by chooseFont, which clamps to them, and AdjustFont, which
// tests against them.
constexpr double MinDialogSize = 4;
constexpr double MaxDialogSize = 36;

QFont qfontOf(const SheetFont& f)
{
    QFont q(f.name);
    // Qt does not accept a point size of zero or less, so such a font keeps the default size.
    if (f.size > 0)
        q.setPointSizeF(f.size);
    q.setBold(f.bold);
    q.setItalic(f.italic);
    q.setUnderline(f.underline);
    q.setStrikeOut(f.strikeout);
    return q;
}

// Goes through single precision, as AdjustFont does when it stores a size; 8.25 shows as "8.25"
// and 10 as "10".
QString sizeText(double size) { return QString::number(double(float(size))); }

// The sixteen colours of the platform font dialog's colour list.
struct NamedColour {
    const char* name;
    QRgb rgb;
};
const NamedColour fontColours[] = {
    {"Black", qRgb(0, 0, 0)},         {"Maroon", qRgb(128, 0, 0)},   {"Green", qRgb(0, 128, 0)},
    {"Olive", qRgb(128, 128, 0)},     {"Navy", qRgb(0, 0, 128)},     {"Purple", qRgb(128, 0, 128)},
    {"Teal", qRgb(0, 128, 128)},      {"Gray", qRgb(128, 128, 128)}, {"Silver", qRgb(192, 192, 192)},
    {"Red", qRgb(255, 0, 0)},         {"Lime", qRgb(0, 255, 0)},     {"Yellow", qRgb(255, 255, 0)},
    {"Blue", qRgb(0, 0, 255)},        {"Fuchsia", qRgb(255, 0, 255)}, {"Aqua", qRgb(0, 255, 255)},
    {"White", qRgb(255, 255, 255)},
};

} // namespace

RFormatDialog::RFormatDialog(App& app, ReportStyleState& look, QWidget* parent)
    : QDialog(parent), app_(app), look_(look), chooser_(&RFormatDialog::chooseFont)
{
    setObjectName(Win::RFormat);
    setModal(false);

    const QString headings[3] = {QStringLiteral("Report Format Style"), QStringLiteral("Font"),
                                 QStringLiteral("Size")};
    for (int i = 0; i < 3; ++i) {
        Label5[i] = new QLabel(headings[i], this);
        Label5[i]->setObjectName(QStringLiteral("Label5"));
        Label5[i]->setProperty("index", i);
    }
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::Box);
    auto* grid = new QGridLayout(Shape1);
    grid->addWidget(Label5[1], 0, 1);
    grid->addWidget(Label5[2], 0, 2);
    for (int i = 0; i < ReportElement::Count; ++i) {
        // Row 0 holds the headings, elements take the odd rows and separators the even rows
        // between them. Element 2 sits in row 5, with the line numbered 1 above it in row 4.
        const int row = 1 + 2 * i;
        if (i > 0) {
            auto* line = new QFrame(Shape1);
            line->setObjectName(QStringLiteral("Line1"));
            line->setProperty("index", i - 1);
            line->setFrameShape(QFrame::HLine);
            grid->addWidget(line, row - 1, 0, 1, 3);
        }
        // These point at the member arrays, so one inner loop can create the caption, font name
        // and size labels and file each under its element.
        QLabel** rows[3] = {Label1, Label2, Label3};
        const char* names[3] = {"Label1", "Label2", "Label3"};
        for (int k = 0; k < 3; ++k) {
            auto* l = new QLabel(Shape1);
            l->setObjectName(QString::fromLatin1(names[k]));
            // eventFilter reads this property to learn which element was clicked. Headings and
            // separators carry an index too, but have no filter installed, so clicks on them do
            // nothing.
            l->setProperty("index", i);
            l->setCursor(Qt::PointingHandCursor);
            l->installEventFilter(this);
            grid->addWidget(l, row, k);
            rows[k][i] = l;
        }
        Label1[i]->setText(ReportElementCaption(i));
    }

    auto* main = new QVBoxLayout(this);
    main->addWidget(Label5[0]);
    main->addWidget(Combo1);
    main->addWidget(Shape1);

    // Form_Load
    loading_ = true;
    Combo1->addItems(ReportStyleNames());
    // The dialog starts at the first style, whatever look_ held before. The style is set before
    // the fonts are loaded, since the loader works from look_, and the combo box is connected last
    // so that filling it triggers no second load.
    look_.RepStyle = 0;
    Combo1->setCurrentIndex(0);
    setWindowTitle(QStringLiteral("Report Format - ") + Combo1->itemText(0).trimmed());
    FileError unread;
    LoadReportFonts(look_, app_.print, &unread);
    TellLookSettingsUnread(app_, unread);
    SetRepFormat();
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this] { Combo1_Click(); });
    loading_ = false;
}

void RFormatDialog::paintRow(int i)
{
    const SheetFont& f = look_.RepFonts[i];
    // Only the caption is drawn in the element's font and colour, as a sample; the font name and
    // size stay in the dialog's own font and remain readable.
    Label1[i]->setFont(qfontOf(f));
    QPalette pal = Label1[i]->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgb(f.colour));
    Label1[i]->setPalette(pal);
    Label2[i]->setText(f.name);
    Label3[i]->setText(sizeText(f.size));
    Label1[i]->update();
    Label2[i]->update();
    Label3[i]->update();
}

void RFormatDialog::SetRepFormat()
{
    for (int i = 0; i < ReportElement::Count; ++i)
        paintRow(i);
}

QString RFormatDialog::fontDialogTitle(int element) const
{
    // The style and the line it sets, not a printer font: this dialog sets neither.
    return windowTitle() + QStringLiteral(" - ") + ReportElementCaption(element);
}

void RFormatDialog::AdjustFont(int element)
{
    // The number comes from a widget property, so it is checked before it is used as an index.
    if (element < 0 || element >= ReportElement::Count)
        return;
    setCursor(Qt::WaitCursor);
    const std::optional<SheetFont> chosen =
        chooser_ ? chooser_(look_.RepFonts[element], fontDialogTitle(element), this) : std::nullopt;
    if (chosen) {
        SheetFont f = *chosen;
        // The dialog offers 4 to 36 points; anything else keeps the element's size.
        if (!(f.size >= MinDialogSize && f.size <= MaxDialogSize))
            f.size = look_.RepFonts[element].size;
        f.size = double(float(f.size));
        // A blank face name keeps the old one, while the other choices still apply.
        if (f.name.trimmed().isEmpty())
            f.name = look_.RepFonts[element].name;
        look_.RepFonts[element] = f;
    }
    paintRow(element);
    unsetCursor();
}

void RFormatDialog::Combo1_Click()
{
    if (loading_)
        return;
    const int i = Combo1->currentIndex();
    // The combo box reports -1 when nothing is selected; that and any index beyond the known
    // styles fall back to style 0.
    look_.RepStyle = (i >= 0 && i < ReportStyleCount) ? i : 0;
    setWindowTitle(QStringLiteral("Report Format - ") + Combo1->currentText());
    FileError unread;
    LoadReportFontsPlain(look_, app_.print, &unread);
    TellLookSettingsUnread(app_, unread);
    SetRepFormat();
}

void RFormatDialog::SaveFormat()
{
    // A FileError tests true when saving failed; the user is told, and the dialog closes all the
    // same.
    if (FileError e = SaveReportFonts(look_))
        ShowFileError(*app_.prompter, e);
}

void RFormatDialog::Form_Unload()
{
    SaveFormat();
}

void RFormatDialog::done(int result)
{
    // Both done() and closeEvent can run for one closing, because the base closeEvent of a visible
    // dialog rejects it and so reaches done(). Whichever comes first sets the flag, and the fonts
    // are saved once.
    if (!unloaded_) {
        unloaded_ = true;
        Form_Unload();
    }
    QDialog::done(result);
}

void RFormatDialog::closeEvent(QCloseEvent* event)
{
    // Closing a dialog that was never shown does not pass through done().
    if (!unloaded_) {
        unloaded_ = true;
        Form_Unload();
    }
    QDialog::closeEvent(event);
}

bool RFormatDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The font chooser opens when the button is released over a label. Returning true ends the
    // event there; other buttons and other events go on to the base class.
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton) {
            const QVariant index = watched->property("index");
            if (index.isValid()) {
                AdjustFont(index.toInt());
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Builds a dialog around Qt's font dialog with a colour list below it. The result starts as a copy
// of the current font, so whatever the dialog does not offer is kept; a cancel returns nothing.
std::optional<SheetFont> RFormatDialog::chooseFont(const SheetFont& current, const QString& title,
                                                   QWidget* parent)
{
    QDialog box(parent);
    box.setWindowTitle(title);
    auto* fonts = new QFontDialog(&box);
    // QFontDialog is a window by default; the Widget flag makes it an ordinary child. Its own
    // buttons are hidden because the outer box has a pair, and a native dialog could not be
    // embedded.
    fonts->setWindowFlags(Qt::Widget);
    fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    fonts->setCurrentFont(qfontOf(current));

    auto* colours = new QComboBox(&box);
    int currentIx = -1;
    for (const NamedColour& c : fontColours) {
        colours->addItem(QString::fromLatin1(c.name), QVariant::fromValue(uint(c.rgb)));
        // qRgb rebuilds the colour as opaque, like the table entries, so a red stored with alpha 0
        // still matches "Red".
        if (qRgb(qRed(current.colour), qGreen(current.colour), qBlue(current.colour)) == c.rgb)
            currentIx = colours->count() - 1;
    }
    // A colour outside the table gets an entry of its own, so pressing OK without touching the
    // list keeps it.
    if (currentIx < 0) {
        colours->addItem(QStringLiteral("Custom"), QVariant::fromValue(uint(current.colour)));
        currentIx = colours->count() - 1;
    }
    colours->setCurrentIndex(currentIx);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    // The embedded font dialog takes Esc and Enter itself and would only hide itself, leaving
    // an empty box: they answer for the whole box.
    QObject::connect(fonts, &QDialog::rejected, &box, &QDialog::reject);
    QObject::connect(fonts, &QDialog::accepted, &box, &QDialog::accept);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Colour"), colours);
    auto* lay = new QVBoxLayout(&box);
    lay->addWidget(fonts);
    lay->addLayout(form);
    lay->addWidget(buttons);

    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    const QFont q = fonts->currentFont();
    SheetFont f = current;
    f.name = q.family();
    // Qt gives -1 points for a font sized in pixels, and the current size then stands in. The
    // clamp turns 3 into 4 and 50 into 36.
    f.size = std::clamp(q.pointSizeF() > 0 ? q.pointSizeF() : current.size, MinDialogSize, MaxDialogSize);
    f.bold = q.bold();
    f.italic = q.italic();
    f.underline = q.underline();
    f.strikeout = q.strikeOut();
    f.colour = QRgb(colours->currentData().toUInt());
    return f;
}

} // namespace vemo
