/*
 * Supplies the trading and dividend grids with their row filter, headings, row styling, column
 * widths, cell-number reader and industry box entries. ListLookOf turns the settings into one
 * ListLook, and the heading and deleted-row functions take their fonts and heights from it. The
 * heading set-up clears the sheet, so it has to run before rows are filled in; FitColumnWidths
 * measures the texts present, so it belongs after them. Nothing is kept between calls: results go
 * into the sheet passed in or back to the caller.
 */
#include "lists/TransListRows.h"
#include "reflists/IndClasses.h"
#include "core/Dates.h"
#include "core/FileHelpers.h"
#include "core/App.h"
#include "core/Format.h"
#include <algorithm>
#include <cmath>

namespace vemo {

bool ListScope::admits(const QString& code, const QString& tranDate) const
{
    if (!AllTrans) {
        const double date = Val(tranDate);
        // As numbers, yyyymmdd dates sort in calendar order: 20240131 is below 20240201.
        if (Val(RangeFrom) > date || Val(RangeTo) < date)
            return false;
    }
    return !ByCode || code.trimmed() == CodeSought.trimmed();
}

ListLook ListLookOf(const App& app, const SheetFont& rowFont, double gridFontSize)
{
    ListLook look;
    look.rowFont = rowFont;
    look.headingFont = rowFont;
    // A twip is a twentieth of a point, so a 10 point grid font gives 10 x 20 x 1.4 = 280 twips,
    // and total rows 420.
    look.stdRowHeight = int(std::lround(gridFontSize * Sheet::TwipsPerPoint * 1.4));
    look.totalRowHeight = int(std::lround(1.5 * look.stdRowHeight));
    const PriceFormats fmt = SetPriceFormats(app.settings.FiveDecimals);
    // Each pattern is decided separately: the user's own where one is set, otherwise the default
    // for the FiveDecimals choice.
    look.PriceFmt2 = app.settings.PriceFmt2.isEmpty() ? fmt.PriceFmt2 : app.settings.PriceFmt2;
    look.PriceFmt4 = app.settings.PriceFmt4.isEmpty() ? fmt.PriceFmt4 : app.settings.PriceFmt4;
    look.PriceFmtNeg = app.settings.PriceFmtNeg.isEmpty() ? fmt.PriceFmtNeg : app.settings.PriceFmtNeg;
    for (int k = 0; k < 6; ++k)
        look.extCounts[k] = app.pf.ExtDivHeads[size_t(k)].flag == 1;
    return look;
}

CellNumber ReadCellNumber(const QString& text)
{
    CellNumber n;
    QString t = text.trimmed();
    if (t.isEmpty())
        return n;
    // From here every early return reports NotNumber; only a blank cell leaves as Empty.
    n.kind = CellNumber::NotNumber;
    bool negative = false;
    if (t.size() >= 2 && t.front() == QLatin1Char('(') && t.back() == QLatin1Char(')')) {
        negative = true;
        t = t.mid(1, t.size() - 2).trimmed();
        // Brackets already make the number negative, so "(-5)" is refused rather than given two
        // signs.
        if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+')))
            return n;
    }
    // Thousands separators stand only between digits, before the point and any exponent.
    QString plain;
    plain.reserve(t.size());
    // Index of the first decimal point or exponent letter, or the text's length when there is
    // neither. In "1,000.5" it is 5.
    const qsizetype point = [&] {
        for (qsizetype i = 0; i < t.size(); ++i)
            if (t[i] == QLatin1Char('.') || t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E')
                || t[i] == QLatin1Char('d') || t[i] == QLatin1Char('D'))
                return i;
        return t.size();
    }();
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] == QLatin1Char(',')) {
            // A comma needs a digit on both sides, the right-hand one still before the point.
            // "1,000.5" becomes "1000.5", while ",5", "1,.5" and "1.5,0" are refused.
            if (i == 0 || i + 1 >= point || !t[i - 1].isDigit() || !t[i + 1].isDigit())
                return n;
            continue;
        }
        plain += t[i];
    }
    if (!IsNumericText(plain))
        return n;
    // The sign goes back on before conversion, so money and value both come out negative:
    // "(20.00)" is read as "-20.00".
    if (negative)
        plain.prepend(QLatin1Char('-'));
    bool overflow = false;
    n.money = ValMoney(plain, &overflow);
    bool bad = false;
    n.value = Val(plain, &bad);
    // Either conversion overflowing makes the number TooLarge. Money and value have been assigned
    // even then, so callers must test kind before using them.
    n.kind = overflow || bad ? CellNumber::TooLarge : CellNumber::Number;
    return n;
}

QString ListDate(const QString& ymd)
{
    return IsBlankDate(ymd) ? QString() : YmdToShortDisplay(ymd);
}

void StyleHeadingRow(Sheet& s, const QStringList& headings, const ListLook& look)
{
    const int cols = int(headings.size());
    for (int c = 1; c <= cols; ++c)
        s.setText(1, c, headings[c - 1]);
    const CellRange row1{1, 1, 1, cols};
    s.setFill(row1, 1, ListSilver);
    s.setBorder(row1, true, true, true, true, true, 1, ListBlack);
    s.setFont(row1, look.headingFont);
}

namespace {

// Leaves the heading row and one empty row. Columns hidden earlier are shown again, so any hiding
// has to follow this call.
void setUpHeadings(Sheet& s, const QStringList& headings, const ListLook& look)
{
    const int cols = int(headings.size());
    s.clearContents();
    s.setMaxCol(cols);
    s.setMaxRow(2);
    StyleHeadingRow(s, headings, look);
    s.setRowHeight(1, look.stdRowHeight);
    s.setRowHeight(2, look.stdRowHeight);
    for (int c = 1; c <= cols; ++c) {
        s.setColWidth(c, 500);
        s.setColHidden(c, false);
    }
}

} // namespace

QStringList TradingHeadings()
{
    // The order must match the TradeCol numbers, since a heading's place in the list decides its
    // column.
    return {QStringLiteral("Item"), QStringLiteral("Code"), QStringLiteral("Date"), QStringLiteral("T"),
            QStringLiteral("Holding"), QStringLiteral("Buy/Sell"), QStringLiteral("U/Cost"),
            QStringLiteral("B&S/D"), QStringLiteral("GST"), QStringLiteral("Total $"), QStringLiteral("Ave $"),
            QStringLiteral("CPI "), QStringLiteral("Buy Date "), QStringLiteral("Buy Costs"),
            QStringLiteral("Buy CPI"), QStringLiteral("Buy Unit $"), QStringLiteral("Buy Cost"),
            QStringLiteral("Indexed GL"), QStringLiteral("Gain(Loss)"), QStringLiteral("Bkr"),
            QStringLiteral("SRN/Cert No"), QStringLiteral("Memo"), QStringLiteral("tn"), QStringLiteral("Bank"),
            QStringLiteral("Inst"), QStringLiteral("Industry")};
}

QStringList DividendHeadings(const QString (&extHeadings)[6])
{
    QStringList headings{QStringLiteral("Item"), QStringLiteral("Code"), QStringLiteral("Date"),
                         QStringLiteral("T"), QStringLiteral("Details"), QStringLiteral("Div Rcd"),
                         QStringLiteral("Unfranked"), QStringLiteral("F/Franked"),
                         QStringLiteral("Imputed Cr"), QStringLiteral("W/H Tax")};
    for (const QString& h : extHeadings)
        headings << h;
    return headings;
}

void SetUpTradingHeadings(Sheet& s, const ListLook& look)
{
    setUpHeadings(s, TradingHeadings(), look);
}

void SetUpDividendHeadings(Sheet& s, const ListLook& look, const QString (&extHeadings)[6])
{
    // Ten fixed headings and six extended ones fill columns 1 to 16, which puts "Bank" at 17, the
    // value of DivCol::Bank.
    setUpHeadings(s, DividendHeadings(extHeadings) << QStringLiteral("Bank"), look);
}

void MarkDeletedRow(Sheet& s, int row, int lastCol, const ListLook& look)
{
    // Starts from the plain row font and covers the whole row, replacing colours set on single
    // columns; a column font set afterwards would undo the grey and strikeout there.
    SheetFont f = look.rowFont;
    f.colour = ListDeletedGrey;
    f.strikeout = true;
    s.setFont(CellRange{row, 1, row, lastCol}, f);
}

void MarkItemColumn(Sheet& s, int lastRow)
{
    const CellRange items{1, 1, lastRow, 1};
    s.setFill(items, 1, ListSilver);
    s.setBorder(items, true, true, true, true, true, 1, ListBlack);
}

// Row 1 is measured too, so a column also has room for its heading.
void FitColumnWidths(Sheet& s)
{
    std::vector<qsizetype> longest(size_t(s.maxCol()), 0);
    // A text the cell keeps as Latin-1 is measured where it lies, without a copy.
    const auto trimmedLength = [](QLatin1StringView t) {
        // Trims by the same whitespace test as QString::trimmed, so both ways of measuring a text
        // agree.
        qsizetype b = 0, e = t.size();
        while (b < e && QChar::isSpace(uchar(t[b].toLatin1())))
            ++b;
        while (e > b && QChar::isSpace(uchar(t[e - 1].toLatin1())))
            --e;
        return e - b;
    };
    for (int r = 1; r <= s.maxRow(); ++r)
        for (int c = 1; c <= s.maxCol(); ++c) {
            const auto text = s.latin1Text(r, c);
            const qsizetype n = text ? trimmedLength(*text) : s.textRC(r, c).trimmed().size();
            longest[size_t(c - 1)] = std::max(longest[size_t(c - 1)], n);
        }
    // Lengths count as at least 2 characters, plus 1.5 spare: an empty column gets 3.5 characters,
    // a longest text of 10 gets 11.5.
    for (int c = 1; c <= s.maxCol(); ++c)
        s.setColWidth(c, Sheet::charsToWidth(double(std::max<qsizetype>(longest[size_t(c - 1)], 2)) + 1.5));
}

QStringList IndustryBoxEntries(const QString& sysPath, FileError* err)
{
    std::vector<IndClassLine> classes;
    QStringList out;
    // err is written on every call, so it must not be null; it is how a caller tells a failed read
    // from a missing file, as both return no entries.
    if ((*err = ReadIndClasses(sysPath, classes)) || !FileExists(dataFile(sysPath, IndClassFile)))
        return out;
    out << QStringLiteral("Industry Classification Types");
    for (const IndClassLine& c : classes)
        out << FormatClassId(c.id) + QStringLiteral("   ") + c.name.trimmed();
    return out;
}

// The cell text must equal the three leading characters exactly, so "12" does not find "012
// Name".
int IndustryBoxEntry(const QStringList& entries, const QString& cellText)
{
    const QString t = cellText.trimmed();
    if (entries.isEmpty())
        return -1;
    if (t.isEmpty())
        return 0;
    // Starts at 1 because entry 0 is the box's title, which stands for an empty cell and must not
    // match as a class.
    for (qsizetype i = 1; i < entries.size(); ++i)
        if (entries[i].left(3) == t)
            return int(i);
    return -1;
}

} // namespace vemo
