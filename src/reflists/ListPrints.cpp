#include "reflists/ListPrints.h"
#include "print/ListPrint.h"
#include "reflists/BankStatementPrint.h"
#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/Format.h"
#include "core/ProgressBox.h"
#include "core/Sheet.h"
#include "core/ShellServices.h"
#include "print/PageSetup.h"
#include "print/PrintColumns.h"
#include "print/PrintDevice.h"
#include "print/PrinterFonts.h"
#include <array>
#include <cmath>
#include <optional>

namespace vemo {

namespace {

constexpr int CodesFirstLine = 4;
constexpr int SrnFirstLine = 5;
constexpr int BrokerFirstLine = 7;  // two blank lines, title, blank, headings, blank
const QString SystemLine = QStringLiteral("Vemo Portfolio Manager");

// The rows to print: all, or with PrnSelected those of the grid's selection.
std::pair<int, int> rowsToPrint(const App& app, const Sheet& grid)
{
    int first = 1, last = grid.maxRow();
    if (app.print.PrnSelected) {
        const CellRange sel = grid.selection();
        first = sel.row1 >= 1 ? sel.row1 : grid.activeRow();
        last = sel.row2 >= first ? sel.row2 : first;
        last = std::min(last, grid.maxRow());
    }
    return {first, last};
}

// The broker list's advisor, company, address and city take more lines where their columns
// are narrow.
bool brokerNameWraps(int col) { return col == 2 || col >= 4; }

} // namespace

int CodesEntriesPerPage(qint32 bottom, int lineHeight, int marginLines)
{
    return std::max(1, ListLinesPerPage(bottom, lineHeight, marginLines) - CodesFirstLine) * 2;
}

int SrnRowsPerPage(qint32 bottom, int lineHeight, int marginLines)
{
    return std::max(1, ListLinesPerPage(bottom, lineHeight, marginLines) - SrnFirstLine) * 2;
}

int BrokerRowsPerPage(qint32 bottom, int lineHeight, int marginLines)
{
    if (lineHeight <= 0)
        return 0;
    int rows = 0;
    for (int line = BrokerFirstLine;;) {
        ++rows;
        ++line;
        if (StatementPageFull(line, lineHeight, bottom, marginLines) || rows > 100000)
            return rows;
    }
}

ListPrintResult PrintCodesList(App& app, PrintDevice& dev, const Sheet& grid, CodeListKind list)
{
    ListPrint p(app, dev, QStringLiteral("ASX Codes List"));
    if (!p.start(printerFont(app.print, false)))
        return p.result;
    std::array<double, 6> q = {p.at(0.001), p.at(0.1), p.at(0.48), p.at(0.58), p.at(0.78), p.at(0.88)};
    const auto [first, last] = rowsToPrint(app, grid);
    p.fitPairs(std::span(q).first<4>(), grid, first, last,
               {QStringLiteral("Code"), QStringLiteral("Security"), QStringLiteral("Code"), QStringLiteral("Security")});
    const QString title = list == CodeListKind::Asx ? QStringLiteral("ASX CODES LIST")
                                                             : QStringLiteral("MISCELLANEOUS CODES LIST");
    const int lines = ListLinesPerPage(p.bottom, p.lh, p.marginLines());
    auto heading = [&] {
        if (p.page > 1)
            dev.newPage();
        dev.setFontBold(true);
        dev.setCurrentY(0);
        p.titleAndPage(SystemLine, 0, q[4], q[5]);
        p.put(std::floor((q[5] - std::nearbyint(dev.textWidth(title))) / 2), title, true);
        dev.newLine();
        p.put(q[0], QStringLiteral("Code"));
        p.put(q[1], QStringLiteral("Security"));
        p.put(q[2], QStringLiteral("Code"));
        p.put(q[3], QStringLiteral("Security"));
        p.toLine(std::max(CodesFirstLine, int(std::ceil(dev.currentY() / p.lh)) + 1));
        dev.setFontBold(false);
    };
    heading();
    bool left = true;
    for (int r = first; r <= last && dev.ok(); ++r) {
        p.put(left ? q[0] : q[2], grid.textRC(r, 1));
        p.put(left ? q[1] : q[3], grid.textRC(r, 2));
        ++p.result.entries;
        if (!left)
            p.toLine(p.line + 1);
        left = !left;
        // No page of headings alone after the last entry.
        if (r < last && ListPageFull(p.line, lines)) {
            ++p.page;
            left = true;
            heading();
        }
    }
    return p.end();
}

ListPrintResult PrintSRNList(App& app, PrintDevice& dev, const Sheet& grid)
{
    ListPrint p(app, dev, QStringLiteral("S.R.N List"));
    PrintFont font = printerFont(app.print, true);
    if (!p.start(font))
        return p.result;
    std::array<double, 5> s = {p.at(0.1), p.at(0.2), p.at(0.5), p.at(0.6), p.at(0.7)};
    p.fitPairs(std::span(s).first<4>(), grid, 1, grid.maxRow());
    const QString title = app.pf.PFName.trimmed() + QStringLiteral(" - S.R.N LIST");
    const int lines = ListLinesPerPage(p.bottom, p.lh, p.marginLines());
    auto heading = [&] {
        if (p.page > 1)
            dev.newPage();
        dev.setFontBold(true);
        dev.setCurrentY(0);
        p.titleAndPage(SystemLine, s[0], s[4]);
        // A portfolio name too long for the page takes more lines.
        for (const QString& line : FitTitleLines(dev, {{title, QString()}}, p.right - s[0]))
            p.put(s[0], line, true);
        dev.newLine();
        dev.setFontBold(font.bold);
        p.toLine(std::max(SrnFirstLine, int(std::ceil(dev.currentY() / p.lh)) + 1));
    };
    auto pair = [&](const QString& c1, const QString& n1, const QString& c2, const QString& n2, bool more) {
        p.put(s[0], c1);
        p.put(s[1], n1);
        p.put(s[2], c2);
        p.put(s[3], n2, true);
        p.toLine(p.line + 1);
        if (more && ListPageFull(p.line, lines)) {
            ++p.page;
            heading();
        }
    };
    heading();
    for (int r = 1; r <= grid.maxRow() && dev.ok(); r += 2) {
        p.result.entries += r + 1 <= grid.maxRow() ? 2 : 1;
        const bool more = r + 2 <= grid.maxRow();
        if (r + 1 <= grid.maxRow())
            pair(grid.textRC(r, 1), grid.textRC(r, 2), grid.textRC(r + 1, 1), grid.textRC(r + 1, 2), more);
        else
            pair(grid.textRC(r, 1), grid.textRC(r, 2), QStringLiteral(" "), QStringLiteral(" "), more);
    }
    return p.end();
}

ListPrintResult BrokerPrint(App& app, PrintDevice& dev, const Sheet& grid)
{
    if (fontUnset(app.print.Font1Name)) {
        app.prompter->message(QStringLiteral("Font1 has to be set before the report can be printed.")
                                  + QStringLiteral("\r\n")
                                  + QStringLiteral("Select Fonts for both Font1 and Font2 then retry."),
                              QStringLiteral("Font1"));
        return {};
    }
    ListPrint p(app, dev, QStringLiteral("Brokers List"));
    PrintFont font = printerFont(app.print, false);
    font.bold = font.italic = false;
    if (!p.start(font))
        return p.result;
    std::array<double, 6> c{};
    const std::array<double, 6> at = {0.001, 0.08, 0.2, 0.35, 0.57, 0.8};
    // From the left margin, like every other list: the margin counted once.
    for (size_t i = 0; i < c.size(); ++i)
        c[i] = p.right * at[i];
    const QStringList heads = {QStringLiteral("Code"), QStringLiteral("Advisor"), QStringLiteral("Phone No"),
                               QStringLiteral("Company"), QStringLiteral("Address"), QStringLiteral("City/Postcode")};
    const int cols = std::min(grid.maxCol(), 6);
    {
        PrintColumns fitted(std::vector<double>(c.begin(), c.end()), p.right, 0);
        for (int r = 1; r <= grid.maxRow(); ++r) {
            std::vector<std::pair<int, QString>> texts;
            for (int col = 1; col <= cols; ++col)
                texts.emplace_back(col, grid.textRC(r, col));
            fitted.addLine(dev, texts, [](int) { return TextPlace{}; }, brokerNameWraps);
        }
        dev.setFontBold(true);
        fitted.addRow(dev, heads);
        dev.setFontBold(false);
        p.fit(fitted);
        for (size_t i = 0; i < c.size(); ++i)
            c[i] = fitted.at(int(i) + 1);
    }
    auto heading = [&] {
        if (p.page > 1)
            dev.newPage();
        dev.setCurrentY(0);
        dev.newLine();
        dev.newLine();
        p.put(c[0], QStringLiteral("BROKER LIST"), true);
        dev.newLine();
        dev.setFontBold(true);
        for (int i = 0; i < 6; ++i)
            p.put(c[size_t(i)], heads[i], i == 5);
        dev.newLine();
        dev.setFontBold(false);
        p.toLine(BrokerFirstLine);
    };
    heading();
    for (int r = 1; r <= grid.maxRow() && dev.ok(); ++r) {
        // A name, company or address too long for its column takes more lines.
        std::vector<LineText> texts;
        for (int col = 1; col <= cols; ++col) {
            LineText t{grid.textRC(r, col), c[size_t(col - 1)]};
            t.wrap = brokerNameWraps(col);
            texts.push_back(t);
        }
        const int lines = FitLineTexts(dev, texts, p.right);
        if (lines > 1 && p.line > BrokerFirstLine
            && StatementPageFull(p.line + lines - 1, p.lh, p.bottom, p.marginLines())) {
            ++p.page;
            heading();
        }
        PrintLineTexts(dev, texts, lines, {}, [&p] { p.toLine(p.line + 1); });
        ++p.result.entries;
        if (r < grid.maxRow() && StatementPageFull(p.line, p.lh, p.bottom, p.marginLines())) {
            ++p.page;
            heading();
        }
    }
    return p.end();
}

} // namespace vemo
