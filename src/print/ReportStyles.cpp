/*
 * Turns the fonts of a report style into comma-separated store texts and back, and puts them on
 * grid rows and on the printer. Loading fetches one text per element under the key of the current
 * style, splits it into fields and lays the usable ones over a default font, so damaged settings
 * still give a complete set. The two loaders differ only in those defaults. Formatting and
 * printing read the fonts held in the shared style state, so a load has to come first, and again
 * after the style number changes.
 */
#include "print/ReportStyles.h"
#include "print/PrintDevice.h"
#include "core/PrintState.h"
#include "core/Format.h"
#include "core/Ini.h"
#include "core/SettingsStore.h"
#include <QColor>
#include <cmath>

namespace vemo {

namespace {

// A stored value may hold more fields than a font needs; only the first seven count.
constexpr int StoredFieldsHeld = 11;
// Largest point size a stored value may ask for.
constexpr double MaxFontSize = 1638;

bool isBlank(const QString& s) { return s.trimmed().isEmpty(); }


// Only size and bold depend on the element; the name is shared, and italic, underline and
// strikeout stay as a new SheetFont has them.
SheetFont elementDefaults(int element, const QString& name)
{
    SheetFont f;
    f.name = name;
    f.size = ReportElementDefaultSize(element);
    f.bold = ReportElementDefaultBold(element);
    f.colour = Sheet::fromBgr(0);
    return f;
}

// The point size that a printer-font size text stands for; 9 when it is not a size.
double printerFontSize(const QString& text)
{
    const double v = Val(text);
    return (v > 0 && v <= MaxFontSize) ? v : 9.0;
}

template <typename Defaults>
void loadStyle(ReportStyleState& look, Defaults defaults, FileError* unread)
{
    *unread = {};
    // A failed read does not end the loop, so all the elements get a font; the first failure is
    // the one reported.
    for (int i = 0; i < ReportElement::Count; ++i) {
        FileError e;
        const QString value = GetSetting(ReportStyleKey(look.RepStyle, i), QString(), &e);
        if (e && !*unread)
            *unread = e;
        look.RepFonts[i] = ParseReportStyleValue(value, defaults(i));
    }
}

} // namespace

QString ReportElementCaption(int element)
{
    // Indexed by element number, like the sizes below. A new element needs an entry in both: the
    // compiler accepts a short list, leaving an empty caption and a size of 0.
    static const char* const captions[ReportElement::Count] = {
        "REPORT", "Client Heading", "Report Date", "Sub-Headings",
        "Column Headings", "Body Text", "Sub-Totals", "Overall Totals"};
    if (element < 0 || element >= ReportElement::Count)
        return {};
    return QString::fromLatin1(captions[element]);
}

double ReportElementDefaultSize(int element)
{
    static const double sizes[ReportElement::Count] = {12, 12, 12, 10, 9, 9, 9, 9};
    if (element < 0 || element >= ReportElement::Count)
        return 9;
    return sizes[element];
}

bool ReportElementDefaultBold(int element) { return element != ReportElement::BodyText; }

QStringList ReportStyleNames()
{
    return {QStringLiteral("Default"), QStringLiteral("Style 1"), QStringLiteral("Style 2"),
            QStringLiteral("Style 3")};
}

QString ReportStyleKey(int style, int element)
{
    return QString::number(style) + QLatin1Char('.') + QString::number(element);
}

// Quotes do not shield a comma: "Arial, Bold",12 gives three fields, Arial, Bold and 12. A comma
// at the end adds an empty last field, unless the limit was reached there.
QStringList SplitStoredFields(const QString& value, int maxFields)
{
    QStringList fields;
    if (isBlank(value) || maxFields <= 0)
        return fields;
    QString current;
    for (const QChar ch : value) {
        if (ch == QLatin1Char('"'))
            continue;
        if (ch == QLatin1Char(',')) {
            fields << current;
            current.clear();
            if (fields.size() == maxFields)
                return fields;
            continue;
        }
        current += ch;
    }
    fields << current;
    return fields;
}

SheetFont ParseReportStyleValue(const QString& value, const SheetFont& defaults)
{
    const QStringList f = SplitStoredFields(value, StoredFieldsHeld);
    // A missing field reads as an empty one, so short values need no separate check.
    auto field = [&](int k) { return k < f.size() ? f[k].trimmed() : QString(); };

    SheetFont font = defaults;
    if (!field(0).isEmpty())
        font.name = field(0);
    if (!field(1).isEmpty() && IsNumericText(field(1))) {
        // Narrowed to float as ReportStyleValue does when writing, so a size such as 10.1 compares
        // the same after a save and a load.
        const double size = double(float(Val(field(1))));
        if (size > 0 && size <= MaxFontSize)
            font.size = size;
    }
    bool* flags[4] = {&font.bold, &font.italic, &font.underline, &font.strikeout};
    for (int k = 0; k < 4; ++k)
        if (auto t = IniBool(field(2 + k)))
            *flags[k] = *t;
    if (!field(6).isEmpty() && IsNumericText(field(6))) {
        const double c = Val(field(6));
        // Checked before the cast, since converting a negative or oversized double to an unsigned
        // integer is undefined. 255 passes as pure red; 16777216 and 1.5 keep the default.
        if (c >= 0 && c <= 0xFFFFFF && c == std::floor(c))
            font.colour = Sheet::fromBgr(quint32(c));
    }
    return font;
}

QString ReportStyleValue(const SheetFont& font)
{
    QStringList parts;
    parts << font.name.trimmed() << QString::number(double(float(font.size)))
          << IniBoolText(font.bold) << IniBoolText(font.italic) << IniBoolText(font.underline)
          << IniBoolText(font.strikeout) << QString::number(Sheet::toBgr(font.colour));
    return parts.join(QLatin1Char(',')).trimmed();
}

void LoadReportFonts(ReportStyleState& look, PrintState& print, FileError* unread)
{
    if (isBlank(print.Font1Name))
        print.Font1Name = QStringLiteral("Times New Roman");
    // Filled in apart from the name, and only for the shared print state: the element defaults
    // here take their sizes from ReportElementDefaultSize.
    if (isBlank(print.Font1Size))
        print.Font1Size = QStringLiteral("9");
    const QString name = print.Font1Name;
    loadStyle(look, [&](int i) { return elementDefaults(i, name); }, unread);
}

void LoadReportFontsPlain(ReportStyleState& look, PrintState& print, FileError* unread)
{
    if (isBlank(print.Font1Name))
        print.Font1Name = QStringLiteral("Arial");
    if (isBlank(print.Font1Size))
        print.Font1Size = QStringLiteral("9");
    SheetFont plain;
    plain.name = print.Font1Name;
    plain.size = printerFontSize(print.Font1Size);
    plain.colour = Sheet::fromBgr(0);
    loadStyle(look, [&](int) { return plain; }, unread);
}

FileError SaveReportFonts(const ReportStyleState& look)
{
    // Elements written before a failure stay in the store, so a failed save can leave the style
    // partly updated.
    for (int i = 0; i < ReportElement::Count; ++i)
        if (FileError e = SaveSetting(ReportStyleKey(look.RepStyle, i), ReportStyleValue(look.RepFonts[i])))
            return e;
    return {};
}

void ApplyReportFonts(Sheet& SS1, const ReportStyleState& look, int row, int element)
{
    if (row < 1 || SS1.maxCol() < 1 || element < 0 || element >= ReportElement::Count)
        return;
    // The font call names no row and works on the selection, so the row must be selected first.
    SS1.setSelection(row, 1, row, SS1.maxCol());
    SS1.setFont(look.RepFonts[element]);
    // A row the builder writes as a section's title or its column headings heads what follows:
    // the grid printer keeps it with the row under it. A total or a note keeps its own role.
    const bool heading = element == ReportElement::SubHeadings || element == ReportElement::ColumnHeadings;
    if (!heading)
        SS1.setHeadingRow(row, false);
    else if (row <= SS1.maxRow() && !SS1.isTotalsRow(row) && !SS1.isNoteRow(row))
        SS1.setHeadingRow(row);
}

void SetPrinterFont(PrintDevice& printer, const ReportStyleState& look, int element)
{
    if (element < 0 || element >= ReportElement::Count)
        return;
    const SheetFont& f = look.RepFonts[element];
    printer.setFontName(f.name);
    printer.setFontSize(f.size);
    printer.setFontBold(f.bold);
    printer.setFontItalic(f.italic);
    printer.setFontUnderline(f.underline);
    printer.setFontStrikeout(f.strikeout);
    printer.setForeColor(QColor::fromRgb(f.colour));
}

qint32 GetCellFont(Sheet& SS1, int row, int col)
{
    if (row < 1 || col < 1 || row > SS1.maxRow() || col > SS1.maxCol())
        return 0;
    SS1.setActiveCell(row, col);
    // Black is also 0, so a caller cannot tell a black cell from one outside the grid by the
    // result.
    return qint32(Sheet::toBgr(SS1.fontRC(row, col).colour));
}

} // namespace vemo
