#include "print/SheetPrinter.h"
#include "print/PagePlan.h"
#include "print/PrintColumns.h"
#include "print/PageSetup.h"
#include "print/PrintDevice.h"
#include "print/PrinterFonts.h"
#include "core/Format.h"
#include "core/Sheet.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace vemo {

namespace {

struct Column {
    int col;
    double start, end;  // x of the left and right edge
};

class Job {
public:
    Job(PrintDevice& dev, const Sheet& sheet, const PrintState& ps, const SheetPrintOptions& opt)
        : dev_(dev), sheet_(sheet), ps_(ps), opt_(opt)
    {
    }

    int orientation() const
    {
        return opt_.orientation == 1 || opt_.orientation == 2 ? opt_.orientation : ps_.RepOrient;
    }

    // The orientation, font and page area in force, the columns laid out; false (with the
    // result saying why) when the page leaves no room.
    bool prepare()
    {
        dev_.setOrientation(orientation());
        dev_.setFontScale(1);  // measured as chosen, whatever an earlier part printed in
        body_ = printerFont(ps_, opt_.secondFont);
        dev_.setFont(body_);
        dev_.setForeColor(Qt::black);
        area_ = applyPageMargins(dev_, ps_);
        if (area_.right <= 0 || area_.bottom <= 0) {
            result_.ok = false;
            result_.errorNumber = PrintDevice::PrinterError;
            result_.errorText = QStringLiteral("The page margins leave no room to print.");
            return false;
        }
        if (!laidOut_) {
            laidOut_ = true;
            layColumns();
            rows();
            sizeColumns();
            keepLastRows();
            // Type smaller than the font chosen is told, whatever made it so.
            if (scale_ < 1) {
                const double points = body_.size > 0 ? body_.size : 10;
                dev_.noteSmallType({points * scale_, points * std::max(scale_, turnedScale_), dev_.orientation(),
                                    keptPage_, 0, !keptPage_ || tooWide_});
            }
        }
        dev_.setFontScale(scale_);
        step_ = printerLineStep(dev_);
        return true;
    }

    const SheetPrintResult& result() const { return result_; }

private:
    void layColumns()
    {
        double total = 0;
        for (int c = 1; c <= sheet_.maxCol(); ++c)
            if (!sheet_.colHidden(c))
                total += std::max(sheet_.colWidth(c), 1);
        double at = 0;
        for (int c = 1; c <= sheet_.maxCol(); ++c) {
            if (sheet_.colHidden(c))
                continue;
            const double w = area_.right * std::max(sheet_.colWidth(c), 1) / total;
            all_.push_back({c, std::round(at), std::round(at + w)});
            at += w;
        }
    }

    // A text of a cell its column is sized to take over more lines: a name or label, never a
    // figure or what stands in a figure's column.
    bool wraps(int r, int c) const { return !rightAligned(r, c) && !IsPrintedFigure(sheet_.textRC(r, c)); }

    // Each column as wide as its widest text and heading line, measured in the fonts they
    // print in, with a blank on either side; the room left over shared out as the sheet's
    // widths share the page. Where the page is narrower the headings take more lines, then
    // the names (every text that is not a figure), each down to its longest word; only where
    // the figures alone are too wide does every font print smaller, on one sheet down to
    // PrintColumns::OneSheetPoints, and only columns that do not fit at that go on more
    // sheets across (splitAcross).
    void sizeColumns()
    {
        sheets_ = {all_};
        if (all_.empty())
            return;
        const double gap = dev_.textWidth(QStringLiteral(" "));
        blank_ = gap;
        // By stage: everything whole; the headings wrapped; the names wrapped too.
        std::array<std::vector<double>, 3> need;
        for (auto& v : need)
            v.assign(all_.size(), 0.0);
        auto measure = [&](size_t k, double whole, double headingLeast, double nameLeast) {
            need[0][k] = std::max(need[0][k], whole + 2 * gap);
            need[1][k] = std::max(need[1][k], headingLeast + 2 * gap);
            need[2][k] = std::max(need[2][k], nameLeast + 2 * gap);
        };
        for (int r : rowList_) {
            if (sheet_.isNoteRow(r))
                continue;
            for (size_t k = 0; k < all_.size(); ++k) {
                const QString text = sheet_.textRC(r, all_[k].col);
                if (text.trimmed().isEmpty())
                    continue;
                cellFont(r, all_[k].col);
                // A text of more lines of its own is as wide as its widest; a name narrows to
                // its longest word, never less.
                const double w = LinesWidth(dev_, text);
                measure(k, w, w, wraps(r, all_[k].col) ? std::min(w, WrapWidth(dev_, text)) : w);
            }
        }
        if (opt_.columnHeadings) {
            dev_.setFontBold(true);
            dev_.setFontItalic(body_.italic);
            for (size_t k = 0; k < all_.size(); ++k)
                for (const QString& line : TextLines(sheet_.colText(all_[k].col))) {
                    const QString t = line.trimmed();
                    if (!t.isEmpty())
                        measure(k, dev_.textWidth(t), WrapWidth(dev_, t), WrapWidth(dev_, t));
                }
        }
        dev_.setFont(body_);
        std::array<double, 3> sums{};
        for (size_t i = 0; i < need.size(); ++i)
            for (double w : need[i])
                sums[i] += w;
        double shares = 0;
        for (const Column& c : all_)
            shares += std::max(sheet_.colWidth(c.col), 1);
        const double right = area_.right;
        std::vector<double> width(all_.size(), 0.0);
        scale_ = 1;
        const double turned = dev_.turnedWidth();
        turnedScale_ = turned <= 0 ? 0 : sums[2] <= turned ? 1 : turned / sums[2] * 0.98;
        if (sums[0] <= right) {
            for (size_t k = 0; k < all_.size(); ++k)
                width[k] = need[0][k] + (right - sums[0]) * std::max(sheet_.colWidth(all_[k].col), 1) / shares;
        } else if (sums[2] <= right) {
            // Between the first stage that fits and the one before it, each column as far as
            // the room allows.
            const size_t i = sums[1] <= right ? 1 : 2;
            const double t = sums[i - 1] > sums[i] ? (right - sums[i]) / (sums[i - 1] - sums[i]) : 0;
            for (size_t k = 0; k < all_.size(); ++k)
                width[k] = need[i][k] + t * (need[i - 1][k] - need[i][k]);
        } else if (const double share = right / sums[2]; share * 0.98 >= oneSheet()) {
            // The columns share the page as their texts do; a smaller font is not quite its
            // share of the width, so it prints a little smaller still.
            scale_ = share * 0.98;
            for (size_t k = 0; k < all_.size(); ++k)
                width[k] = share * need[2][k];
        } else {
            return splitAcross(need[2]);
        }
        // The edges as worked out: rounded, a column could lose the twip its widest word needs.
        double at = 0;
        for (size_t k = 0; k < all_.size(); ++k) {
            all_[k].start = at;
            all_[k].end = at + width[k];
            at += width[k];
        }
        sheets_ = {all_};
    }

    // The share of the body font at the readable size (1 for a font no larger).
    double readable() const
    {
        const double points = body_.size > 0 ? body_.size : 10;
        return std::min(1.0, PrintColumns::ReadablePoints / points);
    }

    // The least share of the body font the columns take on one sheet before they go on more.
    double oneSheet() const
    {
        const double points = body_.size > 0 ? body_.size : 10;
        return std::min(1.0, PrintColumns::OneSheetPoints / points);
    }

    // Columns that cannot all stand on the page at the readable size go on more sheets across,
    // each column as wide as its texts need (`need`, at full size) and each sheet opening with the
    // key columns where the page holds them beside the widest other column. Only a column wider
    // than the page by itself prints smaller than readable, and the device keeps a note of it.
    void splitAcross(std::vector<double> need)
    {
        const double right = area_.right;
        size_t keys = std::min(size_t(std::max(opt_.keyColumns, 0)), all_.size() - 1);
        // The first key column carries a total's label where that stands in another column
        // (printRow), so that every sheet says what its figures add up to.
        for (int r : rowList_) {
            if (keys == 0 || !sheet_.isTotalsRow(r) || !sheet_.textRC(r, all_[0].col).trimmed().isEmpty())
                continue;
            for (size_t k = 1; k < all_.size(); ++k) {
                const QString t = sheet_.textRC(r, all_[k].col).trimmed();
                if (t.isEmpty() || IsPrintedFigure(t))
                    continue;
                if (k >= keys) {
                    cellFont(r, all_[k].col);
                    need[0] = std::max(need[0], dev_.textWidth(t) + 2 * blank_);
                }
                break;
            }
        }
        dev_.setFont(body_);
        double keyWidth = 0, widest = 0;
        for (size_t k = 0; k < all_.size(); ++k) {
            if (k < keys)
                keyWidth += need[k];
            else
                widest = std::max(widest, need[k]);
        }
        if ((keyWidth + widest) * readable() > right * 0.98) {
            keys = 0;
            widest = *std::max_element(need.begin(), need.end());
        }
        const double single = keys > 0 ? keyWidth + widest : widest;
        const auto scaleAt = [&](double r) { return std::min(readable(), r * 0.98 / single); };
        scale_ = scaleAt(right);
        turnedScale_ = std::max(turnedScale_, scaleAt(dev_.turnedWidth()));
        const auto width = [&](size_t k) { return need[k] * scale_ / 0.98; };
        sheets_.clear();
        std::vector<Column> sheet;
        double at = 0;
        const auto put = [&](size_t k) {
            sheet.push_back({all_[k].col, at, at + width(k)});
            at += width(k);
        };
        const auto open = [&] {
            sheet.clear();
            at = 0;
            for (size_t k = 0; k < keys; ++k)
                put(k);
        };
        open();
        for (size_t k = keys; k < all_.size(); ++k) {
            if (sheet.size() > keys && at + width(k) > right) {
                sheets_.push_back(sheet);
                open();
            }
            put(k);
        }
        sheets_.push_back(sheet);
        for (size_t k = 0; k < all_.size(); ++k)
            all_[k] = {all_[k].col, 0, width(k)};
    }

    // The lines a page holds under its heading with every font at `s` of its size.
    int pageLinesAt(double s)
    {
        scale_ = s;
        heading(1, false);
        return GetPrinterLinesPerPage(dev_, area_.bottom) - MarginLines(dev_, ps_);
    }

    // The pages of one sheet across with every font at `s` of its size, as the page plan lays
    // the rows under the heading; the plan is the print's while the type stays.
    std::vector<PagePlan::Page> pagesAt(double s)
    {
        const int lines = pageLinesAt(s);
        planRows();
        plannedAt_ = s;
        return plan_.pages(lines, lines, [this](int section) { return repeatedLines(section); });
    }

    // Where the last rows (a row or two and what stands with them) and the maker's line would
    // take a page of their own, or the figures already took type under the size chosen, type up
    // to a tenth smaller, never under the readable size where the type in hand is not under it,
    // that keeps them on the page before, where one does. The rows as they lie at the type in
    // hand (smaller type takes no more lines) tell the largest type whose pages hold them,
    // without laying them out again; the rows are laid out at that type once (at the least
    // where the rows as they lie tell none: its names may take fewer lines), and it is taken
    // where it saves the page. So the look costs a printout no more than one more layout. Every total still stands with the rows it adds up: the page plan lays
    // the rows as it does at any size.
    void keepLastRows()
    {
        if (rowList_.empty() || !opt_.footer)
            return;
        const double was = scale_;
        const std::vector<PagePlan::Page> pages = pagesAt(was);
        scale_ = was;
        if (pages.size() < 2)
            return;
        int rows = 0;  // of texts on the last page
        for (size_t i = pages.back().first; i < plan_.size(); ++i)
            rows += plan_.row(i).kind == PlanKind::Row;
        const bool fitted = was < 1;  // the figures already took type under the size chosen
        if (rows > 2 && !fitted)
            return;
        const double points = body_.size > 0 ? body_.size : 10;
        // Never under the readable size for a page, where the type was not under it already.
        const double least = std::max(was * 0.9, std::min(was, readable()));
        if (least >= was)
            return;
        const PagePlan kept = plan_;  // the print's, where the type stays
        const auto fewer = [&](double s) {
            const int lines = pageLinesAt(s);
            return kept.pages(lines, lines, [this](int section) { return repeatedLines(section); }).size()
                < pages.size();
        };
        double at = least;
        if (fewer(least)) {
            double hi = was;
            for (int i = 0; i < 12; ++i) {
                const double mid = (at + hi) / 2;
                (fewer(mid) ? at : hi) = mid;
            }
            // A size the user is told to a tenth of a point, under the type in hand.
            at = std::max(least, std::floor(points * at * 10 - 1e-6) / (10 * points));
        }
        if (pagesAt(at).size() < pages.size()) {
            scale_ = at;
            keptPage_ = true;
            tooWide_ = fitted;
            return;
        }
        scale_ = was;
        plan_ = kept;
        plannedAt_ = was;
    }

    // The font a cell prints in.
    void cellFont(int r, int c)
    {
        const SheetFont& f = sheet_.fontRC(r, c);
        dev_.setFontBold(opt_.gridLook ? f.bold : body_.bold);
        dev_.setFontItalic(opt_.gridLook ? f.italic : body_.italic);
    }

    // Room for a text in a column, a blank of the body font kept free on either side, as the
    // column was sized.
    double room(const Column& c) const { return c.end - c.start - 2 * blank_ * scale_; }

    // The lines of a cell as it prints: at its own line breaks, and a text wider than its
    // column over more lines, broken at its blanks (a figure never breaks). A text that ends at
    // its column's right edge ("not read") is sized whole and so is wider only where the type
    // can print no smaller.
    QStringList cellLines(int r, const Column& c) const
    {
        const QString t = sheet_.textRC(r, c.col);
        if (t.trimmed().isEmpty())
            return {};
        return wrappedLines(t, c, !IsPrintedFigure(t));
    }

    QStringList wrappedLines(const QString& t, const Column& c, bool wrap) const
    {
        QStringList out;
        for (const QString& line : TextLines(t)) {
            if (!wrap || dev_.textWidth(line) <= room(c) + 1)
                out << line;
            else
                out += WrapLines(dev_, line, room(c) + 1);
        }
        while (out.size() > 1 && out.last().trimmed().isEmpty())
            out.removeLast();
        return out;
    }

    // The lines row r takes.
    int rowLines(int r)
    {
        int lines = 1;
        for (const Column& c : all_) {
            cellFont(r, c.col);
            lines = std::max(lines, int(cellLines(r, c).size()));
        }
        dev_.setFontBold(body_.bold);
        dev_.setFontItalic(body_.italic);
        return lines;
    }

    // The heading of each column over its lines, wrapped to its column, the shorter ones on
    // the lowest lines.
    std::vector<QStringList> headingLines(const std::vector<Column>& cols) const
    {
        std::vector<QStringList> out;
        for (const Column& c : cols) {
            QStringList lines;
            for (const QString& line : TextLines(sheet_.colText(c.col))) {
                const QString t = line.trimmed();
                if (t.isEmpty())
                    lines << QString();
                else
                    lines += wrappedLines(t, c, true);
            }
            out.push_back(lines);
        }
        return out;
    }

    void rows()
    {
        int first = 1, last = sheet_.maxRow();
        if (ps_.PrnSelected) {
            const CellRange sel = sheet_.selection();
            if (sel.isValid()) {
                first = std::max(sel.row1, 1);
                last = std::min(sel.row2, sheet_.maxRow());
            }
        }
        // Empty rows at the end print nothing but could start a page of headings alone.
        while (last >= first && emptyRow(last))
            --last;
        for (int r = first; r <= last; ++r)
            rowList_.push_back(r);
        // Part of a grid that left files out says so too: the mark under its last total and
        // the grid's notes follow it.
        if (last >= first && last < sheet_.maxRow() && sheet_.isMarkRow(last + 1) && !sheet_.isMarkRow(last))
            rowList_.push_back(last + 1);
        for (int r = std::max(last + 1, 1); sheet_.hasNoteRows() && r <= sheet_.maxRow(); ++r)
            if (sheet_.isNoteRow(r) && !sheet_.isMarkRow(r))
                rowList_.push_back(r);
    }

    bool emptyRow(int r) const
    {
        for (const Column& col : all_)
            if (!sheet_.textRC(r, col.col).isEmpty())
                return false;
        return true;
    }

    bool rightAligned(int r, int c) const
    {
        const HAlign h = sheet_.style(r, c).hAlign;
        return h == HAlign::Right || (h == HAlign::General && sheet_.isNumber(r, c));
    }

    // x of a text in a column, by the alignment of the cell in row r. A text wider than its
    // column (a figure, which never breaks, in type that can print no smaller) starts at the
    // column's left edge, or as far left of it as keeps it from running past the page's right
    // edge, never past the page's left.
    double place(const Column& col, int r, const QString& text) const
    {
        const HAlign h = sheet_.style(r, col.col).hAlign;
        const double gap = dev_.textWidth(QStringLiteral(" "));
        const double width = dev_.textWidth(text);
        double x = col.start;
        if (h == HAlign::Center)
            x = col.start + (col.end - col.start - width) / 2;
        else if (rightAligned(r, col.col))
            x = col.end - gap - width;
        return std::max(0.0, std::min(std::max(col.start, x), area_.right - width));
    }

    // The page number; where the columns take more than one sheet across, with the sheet and
    // its own page beside it, so a reader can lay the pages of a row side by side.
    QString pageText(int page) const
    {
        QString text = QStringLiteral("   Page  ") + StrNumber(double(page));
        if (sheets_.size() > 1)
            text += QStringLiteral("   Sheet %1 of %2, page %3")
                        .arg(sheetNo_ + 1)
                        .arg(sheets_.size())
                        .arg(page - sheetFirstPage_ + 1);
        return text;
    }

    // One line of the page heading: printed, or (`ink` false) only the room it takes.
    void headingLine(const QString& text, bool ink)
    {
        if (ink)
            dev_.print(text);
        else
            dev_.setCurrentY(dev_.currentY() + dev_.textHeight());
    }

    // The page heading; `ink` false moves down as far as it would print, nothing printed.
    void heading(int page, bool ink = true)
    {
        dev_.setFont(body_);
        dev_.setForeColor(Qt::black);
        dev_.setCurrentY(0);
        // The page number and the titles at their own size: a title takes more lines rather
        // than printing as small as the columns may have to.
        dev_.setFontScale(1);
        const QString number = pageText(page);
        dev_.setCurrentX(area_.right - dev_.textWidth(number));
        headingLine(number, ink);
        if (!opt_.title.isEmpty()) {
            if (opt_.titleFont)
                dev_.setFont(*opt_.titleFont);
            else
                dev_.setFontBold(true);
            fitted(opt_.title, opt_.titleAtLeft, ink);
            dev_.setFont(body_);
        }
        for (const QString& s : opt_.subTitles)
            fitted(s, false, ink);
        dev_.setFontScale(scale_);
        headingLine(QString(), ink);
        if (!ink) {
            if (opt_.columnHeadings && hasHeadings()) {
                int lines = 1;
                dev_.setFontBold(true);
                for (const QStringList& h : headingLines(all_))
                    lines = std::max(lines, int(h.size()));
                for (int l = 0; l <= lines; ++l)
                    headingLine(QString(), false);
                dev_.setFontBold(body_.bold);
            }
            return;
        }
        if (opt_.columnHeadings && hasHeadings()) {
            const int sample = rowList_.empty() ? 1 : rowList_.front();
            dev_.setFontBold(true);
            const std::vector<QStringList> heads = headingLines(cols_);
            // As many lines on every sheet across, so that their rows stand level.
            int lines = 1;
            for (const QStringList& h : headingLines(all_))
                lines = std::max(lines, int(h.size()));
            for (int l = 0; l < lines; ++l) {
                for (size_t k = 0; k < cols_.size(); ++k) {
                    const QString t = heads[k].value(l - (lines - int(heads[k].size())));
                    if (t.isEmpty())
                        continue;
                    dev_.setCurrentX(place(cols_[k], sample, t));
                    dev_.print(t, false);
                }
                dev_.newLine();
            }
            dev_.setFontBold(body_.bold);
            dev_.newLine();
        }
    }

    bool hasHeadings() const
    {
        for (const Column& c : all_)
            if (!sheet_.colText(c.col).trimmed().isEmpty())
                return true;
        return false;
    }

    // A title over as many lines as the page needs, in smaller type only where one of its
    // words is wider than the page; `ink` false only moves down as far as it would print.
    void fitted(const QString& text, bool atLeft, bool ink)
    {
        if (!atLeft && ink)
            return PrintCentred(dev_, text, area_.right);
        const std::vector<TitlePart> parts{{text, QString()}};
        const double size = dev_.font().size;
        QStringList lines{text};
        // As PrintCentred lays it: whole where it fits.
        if (atLeft || dev_.textWidth(text) > area_.right) {
            dev_.setFontSize((size > 0 || atLeft ? size : 10) * TitleScale(dev_, parts, area_.right));
            lines = FitTitleLines(dev_, parts, area_.right);
        }
        if (lines.isEmpty())
            lines << QString();  // an empty title keeps its line
        for (const QString& line : lines) {
            dev_.setCurrentX(0);
            headingLine(line, ink);
        }
        dev_.setFontSize(size);
    }

    // The note row at `at` of the list: its text from the first column's left edge, whole, over
    // as many lines as it takes; the page turns between them as between rows, its last line
    // going with the maker's line under it.
    void printNoteLines(size_t at, int& page, int& onPage)
    {
        const int r = rowList_[at];
        const double x = cols_.empty() ? 0.0 : cols_.front().start;
        const SheetFont& f = sheet_.fontRC(r, cols_.empty() ? 1 : cols_.front().col);
        dev_.setFontBold(opt_.gridLook && f.bold);
        dev_.setFontItalic(opt_.gridLook && f.italic);
        int line = 0;
        const auto room = [&] {
            if (onPage > 0 && !rowFits(plan_.lineNeeds(at, line)))
                turnPage(page, onPage, at);
            return dev_.ok();
        };
        const auto lineDone = [&] {
            dev_.setCurrentX(0);
            dev_.setCurrentY(dev_.currentY() + step_);
            ++onPage;
            ++line;
        };
        PrintNoteRowLines(dev_, sheet_, r, x, area_.right, room, lineDone);
        dev_.setForeColor(Qt::black);
        dev_.setFontBold(body_.bold);
        dev_.setFontItalic(body_.italic);
    }

    // A new page for the row at `at` of the list, under the page heading and the heading rows
    // of the section it continues.
    void turnPage(int& page, int& onPage, size_t at)
    {
        if (first_ && page == 1)
            result_.rowsPerPage = onPage;
        ++page;
        dev_.newPage();
        heading(page);
        for (size_t k : repeatedRows(at))
            printRow(rowList_[k], dev_.currentY());
        onPage = 0;
    }

    // The rows (at their places in the list) a page opening at row `at` of the list repeats
    // under its heading: the grid's own heading rows where it opens after them, then those of
    // the section it continues.
    std::vector<size_t> repeatedRows(size_t at) const
    {
        std::vector<size_t> out;
        if (leadSection_ >= 0 && at < plan_.size() && at > sectionHeads_[size_t(leadSection_)].back()
            && plan_.row(at).section != leadSection_)
            out = sectionHeads_[size_t(leadSection_)];
        const int section = plan_.repeatedSection(at);
        if (section >= 0 && section != leadSection_ && size_t(section) < sectionHeads_.size())
            out.insert(out.end(), sectionHeads_[size_t(section)].begin(), sectionHeads_[size_t(section)].end());
        else if (section >= 0 && section == leadSection_)
            out = sectionHeads_[size_t(section)];
        return out;
    }

    // The lines the rows a page repeats for `section` take (the plan's count).
    int repeatedLines(int section)
    {
        int lines = 0;
        if (leadSection_ >= 0 && section != leadSection_)
            for (size_t k : sectionHeads_[size_t(leadSection_)])
                lines += rowLines(rowList_[k]);
        if (section >= 0 && size_t(section) < sectionHeads_.size())
            for (size_t k : sectionHeads_[size_t(section)])
                lines += rowLines(rowList_[k]);
        return lines;
    }

    // Row r from y on, a text wider than its column over more lines; the lines it took.
    int printRow(int r, double y)
    {
        int lines = 1;
        for (const Column& c : cols_) {
            const SheetFont& f = sheet_.fontRC(r, c.col);
            cellFont(r, c.col);
            const QStringList texts = cellLines(r, c);
            if (texts.isEmpty())
                continue;
            dev_.setForeColor(QColor::fromRgba(f.colour));
            for (qsizetype l = 0; l < texts.size(); ++l) {
                dev_.setCurrentX(place(c, r, texts[l]));
                dev_.setCurrentY(y + double(l) * step_);
                dev_.print(texts[l], false);
            }
            lines = std::max(lines, int(texts.size()));
        }
        // A total's label stands with its figures on every sheet across: where its column is on
        // another sheet, from this sheet's first column on, over the empty cells of the row.
        if (sheets_.size() > 1 && sheet_.isTotalsRow(r) && !cols_.empty()
            && sheet_.textRC(r, cols_.front().col).trimmed().isEmpty()) {
            double free = cols_.back().end;  // where the first text of the row on this sheet starts
            for (const Column& c : cols_)
                if (!sheet_.textRC(r, c.col).trimmed().isEmpty()) {
                    cellFont(r, c.col);
                    free = place(c, r, sheet_.textRC(r, c.col)) - blank_ * scale_;
                    break;
                }
            for (const Column& c : all_) {
                const QString t = sheet_.textRC(r, c.col).trimmed();
                if (t.isEmpty() || IsPrintedFigure(t))
                    continue;
                const bool here = std::any_of(cols_.begin(), cols_.end(), [&](const Column& o) { return o.col == c.col; });
                cellFont(r, c.col);
                if (!here && cols_.front().start + blank_ * scale_ + dev_.textWidth(t) <= free) {
                    dev_.setForeColor(QColor::fromRgba(sheet_.fontRC(r, c.col).colour));
                    dev_.setCurrentX(cols_.front().start + blank_ * scale_);
                    dev_.setCurrentY(y);
                    dev_.print(t, false);
                }
                break;
            }
        }
        // A row stands level with itself on every sheet across.
        if (sheets_.size() > 1)
            lines = std::max(lines, rowLines(r));
        borders(r, y, double(lines) * step_);
        dev_.setForeColor(Qt::black);
        dev_.setFontBold(body_.bold);
        dev_.setFontItalic(body_.italic);
        dev_.setCurrentX(0);
        dev_.setCurrentY(y + double(lines) * step_);
        return lines;
    }

    // The cell borders of row r, whose line starts at y: each edge along the cell's column
    // and line; a double edge is two thin lines, the second a little inside the cell.
    void borders(int r, double y, double height)
    {
        constexpr double TwinGap = 30;  // twips, a point and a half
        for (const Column& c : cols_) {
            const CellStyle& st = sheet_.style(r, c.col);
            if (!st.borderEdges)
                continue;
            const bool twin = st.borderStyle == BorderLine::Double;
            dev_.setForeColor(QColor::fromRgba(st.borderColour));
            dev_.setDrawWidth(twin ? 1 : st.borderStyle);
            const double top = y, bottom = y + height;
            auto edge = [&](quint8 e, double x1, double y1, double x2, double y2, double dx, double dy) {
                if (!(st.borderEdges & e))
                    return;
                dev_.line(x1, y1, x2, y2);
                if (twin)
                    dev_.line(x1 + dx, y1 + dy, x2 + dx, y2 + dy);
            };
            edge(Edge::Left, c.start, top, c.start, bottom, TwinGap, 0);
            edge(Edge::Right, c.end, top, c.end, bottom, -TwinGap, 0);
            edge(Edge::Top, c.start, top, c.end, top, 0, TwinGap);
            edge(Edge::Bottom, c.start, bottom, c.end, bottom, 0, -TwinGap);
        }
        dev_.setDrawWidth(1);
    }

    // Room for `lines` lines at the current position, keeping the margin reduction free
    // below them.
    bool rowFits(int lines = 1) const
    {
        return GetPrinterLinesPerPage(dev_, area_.bottom) - MarginLines(dev_, ps_) >= lines;
    }

    int noteLines(int r)
    {
        const double x = cols_.empty() ? 0.0 : cols_.front().start;
        return int(NoteLines(dev_, sheet_, r, area_.right - x).size());
    }

    // The lines of the mark under the row at `at` of the list, 0 for none.
    int markLines(size_t at)
    {
        const size_t next = at + 1;
        return next < rowList_.size() && sheet_.isMarkRow(rowList_[next]) ? noteLines(rowList_[next]) : 0;
    }

    // The rows of the list as the page plan takes them: each at the lines it prints, a total
    // and a heading as their builder flagged them, the mark under a total with it, the last
    // row with the row before it, and under the last row its notes and the maker's line.
    void planRows()
    {
        size_t lastRow = rowList_.size();  // the last row of texts that is no note
        for (size_t k = rowList_.size(); k-- > 0;)
            if (!sheet_.isNoteRow(rowList_[k]) && !emptyRow(rowList_[k])) {
                lastRow = k;
                break;
            }
        std::vector<PlanRow> rows;
        rows.reserve(rowList_.size() + 1);
        // A run of heading rows (blank lines among them) opens a section: a page that continues
        // it repeats them. The grid's own heading rows (opt_.headingRows, its first rows) are a
        // section of their own, repeated by every later page.
        sectionHeads_.clear();
        leadSection_ = -1;
        int section = -1;  // rows before any heading repeat none
        bool inRun = false, runLead = false;
        for (size_t k = 0; k < rowList_.size(); ++k) {
            const int r = rowList_[k];
            const bool lead = r <= opt_.headingRows;
            const bool blank = emptyRow(r) && !sheet_.isNoteRow(r);
            const bool head = !sheet_.isNoteRow(r) && !blank && (lead || sheet_.isHeadingRow(r));
            if (head && (!inRun || lead != runLead)) {
                ++section;
                sectionHeads_.emplace_back();
                if (lead && leadSection_ < 0)
                    leadSection_ = section;
                runLead = lead;
            }
            if (head)
                sectionHeads_.back().push_back(k);
            inRun = head || (inRun && blank);
            PlanRow p;
            p.section = section;
            if (sheet_.isNoteRow(r)) {
                const double x = cols_.empty() ? 0.0 : cols_.front().start;
                const QStringList lines = NoteLines(dev_, sheet_, r, area_.right - x);
                p.lines = int(lines.size());
                p.labels = LabelLines(lines);
                p.withPrevious = sheet_.isMarkRow(r) || (lastRow < rowList_.size() && k > lastRow);
                p.runsOn = !sheet_.isMarkRow(r) && lastRow < rowList_.size() && k > lastRow;
            } else {
                p.lines = rowLines(r);
                p.kind = emptyRow(r)             ? PlanKind::Blank
                       : sheet_.isTotalsRow(r)   ? PlanKind::Total
                       : sheet_.isHeadingRow(r) || r <= opt_.headingRows ? PlanKind::Title
                                                 : PlanKind::Row;
                p.withPrevious = k == lastRow || (lastRow < rowList_.size() && k > lastRow);
            }
            rows.push_back(p);
        }
        if (opt_.footer && !rows.empty())
            rows.push_back({PlanKind::Note, 1, 0, true});
        plan_ = PagePlan(std::move(rows));
    }

public:
    // The sheets across the columns need (1 where the page holds them all), and the one to print.
    size_t sheetsAcross() const { return sheets_.size(); }
    void useSheet(size_t s)
    {
        cols_ = sheets_[s];
        sheetNo_ = s;
        if (s == 0)
            nextPage_ = 1;
        sheetFirstPage_ = nextPage_;
    }

    // One copy of the sheet in hand from the page in hand (pages numbered from 1, on from the
    // sheet across before); `first` counts it.
    void printCopy(bool first)
    {
        first_ = first && sheetNo_ == 0;
        int page = nextPage_;
        heading(page);
        // What a page holds under its headings: rows kept together with more notes than that
        // leave the notes to run on, and rows that need more still go as they come, rather
        // than each turning a page in vain.
        const int pageLines = GetPrinterLinesPerPage(dev_, area_.bottom) - MarginLines(dev_, ps_);
        if (plannedAt_ != scale_) {
            planRows();
            plannedAt_ = scale_;
        }
        int onPage = 0;
        for (size_t at = 0; at < rowList_.size(); ++at) {
            const int r = rowList_[at];
            if (!dev_.ok())
                return;
            if (sheet_.isNoteRow(r)) {
                printNoteLines(at, page, onPage);
            } else {
                // A page always takes at least one row, whatever the margin reduction.
                const int own = rowLines(r);
                const int room = GetPrinterLinesPerPage(dev_, area_.bottom) - MarginLines(dev_, ps_);
                if (!plan_.dropped(at, page > 1 && onPage == 0, room)) {
                    // A total's mark stays with it.
                    if (plan_.turnsBefore(at, onPage > 0, room, pageLines) || (onPage > 0 && !rowFits(own + markLines(at))))
                        turnPage(page, onPage, at);
                    printRow(r, dev_.currentY());
                    ++onPage;
                }
            }
            if (first_)
                ++result_.rowsPrinted;
        }
        if (first_ && page == 1)
            result_.rowsPerPage = onPage;
        if (first)
            result_.pages = page;
        nextPage_ = page + 1;
        if (opt_.footer)
            PrintPageFooter(dev_);
    }

private:
    PrintDevice& dev_;
    const Sheet& sheet_;
    const PrintState& ps_;
    const SheetPrintOptions& opt_;
    PrintFont body_;
    PrintArea area_;
    int step_ = 0;
    double scale_ = 1;  // of every font, where the page cannot hold the columns
    double blank_ = 0;  // the body font's blank, unscaled
    std::vector<Column> all_;    // every column the sheet prints
    std::vector<std::vector<Column>> sheets_;  // the columns of each sheet across
    std::vector<Column> cols_;   // those of the sheet across in hand
    size_t sheetNo_ = 0;
    int nextPage_ = 1;
    int sheetFirstPage_ = 1;  // the page the sheet across in hand opens on
    double turnedScale_ = 0;  // the scale the page turned would print at
    bool keptPage_ = false;   // the type made smaller so that the last rows keep their page
    // By section: the heading rows (places in the list) a page continuing it repeats.
    std::vector<std::vector<size_t>> sectionHeads_;
    int leadSection_ = -1;  // the grid's own heading rows, where it has them
    std::vector<int> rowList_;
    PagePlan plan_;  // of rowList_
    double plannedAt_ = -1;  // the scale plan_ was laid at
    bool tooWide_ = false;   // the figures took type under the size chosen before a page was saved
    bool laidOut_ = false;
    bool first_ = true;  // the copy in hand is the first
    SheetPrintResult result_;
};

} // namespace

SheetPrintResult PrintSheet(PrintDevice& dev, const Sheet& sheet, const PrintState& ps,
                            const SheetPrintOptions& opt, int copies)
{
    return PrintSheets(dev, {{&sheet, opt}}, ps, copies);
}

SheetPrintResult PrintSheets(PrintDevice& dev, const std::vector<SheetPrintPart>& parts, const PrintState& ps,
                             int copies)
{
    SheetPrintResult result;
    std::vector<std::unique_ptr<Job>> jobs;
    for (const SheetPrintPart& part : parts)
        jobs.push_back(std::make_unique<Job>(dev, *part.sheet, ps, part.options));
    bool firstPage = true;
    for (int copy = 1; copy <= std::max(copies, 1) && dev.ok(); ++copy) {
        for (auto& job : jobs) {
            if (!dev.ok())
                break;
            if (!job->prepare())
                return job->result();
            // Each part, and each sheet across of it, prints from a page of its own, in its
            // own orientation.
            for (size_t s = 0; s < job->sheetsAcross() && dev.ok(); ++s) {
                if (!firstPage) {
                    dev.setOrientation(job->orientation());
                    dev.newPage();
                }
                firstPage = false;
                job->useSheet(s);
                job->printCopy(copy == 1);
            }
        }
    }
    dev.endDoc();
    for (const auto& job : jobs) {
        result.pages += job->result().pages;
        result.rowsPrinted += job->result().rowsPrinted;
        if (result.rowsPerPage == 0)
            result.rowsPerPage = job->result().rowsPerPage;
    }
    if (!dev.ok()) {
        result.ok = false;
        result.errorNumber = dev.errorNumber();
        result.errorText = dev.errorText();
    }
    return result;
}

} // namespace vemo
