#include "adjust/IndexListPrint.h"
#include "core/App.h"
#include "core/MainCaption.h"
#include "core/Sheet.h"
#include "print/PrinterFonts.h"
#include <algorithm>
#include <array>
#include <cmath>

namespace vemo {

namespace {
constexpr int FirstLine = 5;
} // namespace

ListPrintResult PrintIndexNos(App& app, PrintDevice& dev, const Sheet& grid)
{
    ListPrint p(app, dev, QStringLiteral("Index Numbers List"));
    const PrintFont font1 = printerFont(app.print, false);
    if (!p.start(font1))
        return p.result;
    std::array<double, 5> x = {p.at(0.1), p.at(0.2), p.at(0.5), p.at(0.6), p.at(0.7)};
    p.fitPairs(std::span(x).first<4>(), grid, 1, grid.maxRow());
    const int margin = p.marginLines();
    const int lines = ListLinesPerPage(p.bottom, p.lh, margin);
    auto heading = [&] {
        if (p.page > 1)
            dev.newPage();
        // A bold font 1 prints its headings as it is.
        if (!font1.bold)
            dev.setFontBold(true);
        dev.setCurrentY(0);
        p.titleAndPage(ProgramName, x[0], x[4]);
        p.put(x[0], QStringLiteral("INDEX NUMBERS LIST"), true);
        dev.newLine();
        if (!font1.bold)
            dev.setFontBold(false);
        // Under a title that took lines of its own.
        p.toLine(std::max(FirstLine, int(std::ceil(dev.currentY() / p.lh)) + 1));
    };
    heading();
    bool pageDue = false;
    for (int r = 1; r <= grid.maxRow() && dev.ok(); r += 2) {
        if (pageDue) {
            ++p.page;
            heading();
            pageDue = false;
        }
        const bool right = r + 1 <= grid.maxRow();
        p.put(x[0], grid.textRC(r, 1));
        p.put(x[1], grid.textRC(r, 2));
        p.put(x[2], right ? grid.textRC(r + 1, 1) : QString());
        p.put(x[3], right ? grid.textRC(r + 1, 2) : QString());
        p.result.entries += right ? 2 : 1;
        p.toLine(p.line + 1);
        pageDue = ListPageFull(p.line, lines);
    }
    return p.end();
}

} // namespace vemo
