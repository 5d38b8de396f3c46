#include "core/SheetExport.h"
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>
#include <xlsxwriter.h>

namespace vemo {

QString csvField(const QString& text)
{
    static const QString special = QStringLiteral(",\"\r\n");
    bool needs = false;
    for (QChar ch : text)
        if (special.contains(ch)) {
            needs = true;
            break;
        }
    if (!needs)
        return text;
    QString q = text;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString headingLineText(const QString& colText)
{
    QString t = colText.trimmed();
    int at = t.indexOf(QStringLiteral("\r\n"));
    if (at >= 0)
        t.replace(at, 2, QLatin1Char(' '));
    else if ((at = t.indexOf(QLatin1Char('\n'))) >= 0)
        t.replace(at, 1, QLatin1Char(' '));
    return t.trimmed();
}

QByteArray sheetToCsv(const Sheet& sheet, bool headingLine)
{
    QString out;
    const QString nl = QStringLiteral("\r\n");
    const int cols = sheet.maxCol();
    if (headingLine && cols > 0) {
        for (int c = 1; c <= cols; ++c) {
            if (c > 1)
                out += QLatin1Char(',');
            out += csvField(headingLineText(sheet.colText(c)));
        }
        out += nl;
    }
    for (int r = 1; r <= sheet.maxRow(); ++r) {
        for (int c = 1; c <= cols; ++c) {
            if (c > 1)
                out += QLatin1Char(',');
            out += csvField(sheet.textRC(r, c).trimmed());
        }
        out += nl;
    }
    return out.toUtf8();
}

FileError writeSheetCsv(const Sheet& sheet, const QString& path, bool headingLine)
{
    // Spreadsheet programs read a CSV file without the mark in the local code page.
    return files::writeAtomic(path, CsvByteOrderMark + sheetToCsv(sheet, headingLine));
}

QString excelNumberFormat(const QString& pattern)
{
    static const QString plain = QStringLiteral("0#.,%;$-+() ");
    QString out;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar ch = pattern.at(i);
        if (ch == QLatin1Char('\\') && i + 1 < pattern.size()) {
            out += ch;
            out += pattern.at(++i);
        } else if (ch == QLatin1Char('"')) {
            const int end = pattern.indexOf(QLatin1Char('"'), i + 1);
            const int stop = end < 0 ? pattern.size() : end;
            out += QLatin1Char('"') + pattern.mid(i + 1, stop - i - 1) + QLatin1Char('"');
            i = stop;
        } else if (plain.contains(ch)) {
            out += ch;
        } else {
            out += QLatin1Char('\\');
            out += ch;
        }
    }
    return out;
}

namespace {

lxw_color_t lxwColour(QRgb c)
{
    return lxw_color_t(c & 0xFFFFFF);
}

FileError xlsxError(lxw_error e, const QString& path)
{
    FileError f;
    f.path = path;
    f.number = e == LXW_ERROR_MEMORY_MALLOC_FAILED ? FileErr::DiskFull : FileErr::DeviceIO;
    f.description = QStringLiteral("Device I/O error (%1): %2")
                        .arg(QString::fromUtf8(lxw_strerror(e)), QDir::toNativeSeparators(path));
    return f;
}

// One spreadsheet cell format per (cell style, number format) pair met.
class Formats {
public:
    Formats(lxw_workbook* wb, const Sheet& sheet) : wb_(wb), sheet_(sheet) {}

    lxw_format* get(const CellStyle& s, quint32 styleIx, const QString& numFmt, bool bold = false)
    {
        const QString key = QString::number(styleIx) + QLatin1Char('|') + numFmt
                            + (bold ? QStringLiteral("|b") : QString());
        if (auto it = cache_.constFind(key); it != cache_.constEnd())
            return it.value();
        lxw_format* f = workbook_add_format(wb_);
        const SheetFont font = s.font ? *s.font : sheet_.defaultFont();
        format_set_font_name(f, font.name.toUtf8().constData());
        format_set_font_size(f, font.size);
        if (font.bold || bold) format_set_bold(f);
        if (font.italic) format_set_italic(f);
        if (font.underline) format_set_underline(f, LXW_UNDERLINE_SINGLE);
        if (font.strikeout) format_set_font_strikeout(f);
        if ((font.colour & 0xFFFFFF) != 0)
            format_set_font_color(f, lxwColour(font.colour));
        switch (s.hAlign) {
        case HAlign::General: break;
        case HAlign::Left: format_set_align(f, LXW_ALIGN_LEFT); break;
        case HAlign::Center: format_set_align(f, LXW_ALIGN_CENTER); break;
        case HAlign::Right: format_set_align(f, LXW_ALIGN_RIGHT); break;
        }
        switch (s.vAlign) {
        case VAlign::Bottom: break;
        case VAlign::Center: format_set_align(f, LXW_ALIGN_VERTICAL_CENTER); break;
        case VAlign::Top: format_set_align(f, LXW_ALIGN_VERTICAL_TOP); break;
        }
        if (s.wrap)
            format_set_text_wrap(f);
        if (s.fillPattern) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_fg_color(f, lxwColour(s.fillColour));
        }
        if (s.borderEdges) {
            const uint8_t st = s.borderStyle >= 3 ? LXW_BORDER_THICK
                               : s.borderStyle == 2 ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN;
            const lxw_color_t bc = lxwColour(s.borderColour);
            if (s.borderEdges & Edge::Left) { format_set_left(f, st); format_set_left_color(f, bc); }
            if (s.borderEdges & Edge::Right) { format_set_right(f, st); format_set_right_color(f, bc); }
            if (s.borderEdges & Edge::Top) { format_set_top(f, st); format_set_top_color(f, bc); }
            if (s.borderEdges & Edge::Bottom) { format_set_bottom(f, st); format_set_bottom_color(f, bc); }
        }
        if (!numFmt.isEmpty())
            format_set_num_format(f, numFmt.toUtf8().constData());
        cache_.insert(key, f);
        return f;
    }

private:
    lxw_workbook* wb_;
    const Sheet& sheet_;
    QHash<QString, lxw_format*> cache_;
};

lxw_error fillWorksheet(lxw_workbook* wb, lxw_worksheet* ws, const Sheet& sheet, bool headingLine)
{
    Formats formats(wb, sheet);
    const int cols = sheet.maxCol();
    const int offset = headingLine ? 1 : 0;

    for (int c = 1; c <= cols; ++c) {
        lxw_row_col_options opt{};
        opt.hidden = sheet.colHidden(c) ? 1 : 0;
        const lxw_error e = worksheet_set_column_opt(ws, lxw_col_t(c - 1), lxw_col_t(c - 1),
                                                     Sheet::widthToChars(sheet.colWidth(c)), nullptr, &opt);
        if (e != LXW_NO_ERROR)
            return e;
    }
    if (headingLine) {
        const CellStyle plain;
        lxw_format* hf = formats.get(plain, 0, {}, true);
        for (int c = 1; c <= cols; ++c) {
            const QString h = headingLineText(sheet.colText(c));
            if (h.isEmpty())
                continue;
            const lxw_error e = worksheet_write_string(ws, 0, lxw_col_t(c - 1), h.toUtf8().constData(), hf);
            if (e != LXW_NO_ERROR)
                return e;
        }
    }
    for (int r = 1; r <= sheet.maxRow(); ++r) {
        const lxw_row_t row = lxw_row_t(r - 1 + offset);
        if (sheet.rowHeight(r) > 0) {
            const lxw_error e = worksheet_set_row(ws, row, double(sheet.rowHeight(r)) / Sheet::TwipsPerPoint, nullptr);
            if (e != LXW_NO_ERROR)
                return e;
        }
        for (int c = 1; c <= cols; ++c) {
            const Sheet::Cell& x = sheet.cell(r, c);
            const CellStyle& s = sheet.style(r, c);
            const lxw_col_t col = lxw_col_t(c - 1);
            lxw_error e = LXW_NO_ERROR;
            if (x.isNumber()) {
                lxw_format* f = formats.get(s, x.style, excelNumberFormat(x.format));
                e = worksheet_write_number(ws, row, col, x.number, f);
            } else if (!x.text.isEmpty()) {
                lxw_format* f = formats.get(s, x.style, {});
                e = worksheet_write_string(ws, row, col, x.text.toUtf8().constData(), f);
            } else if (x.style != 0) {
                e = worksheet_write_blank(ws, row, col, formats.get(s, x.style, {}));
            }
            if (e != LXW_NO_ERROR)
                return e;
        }
    }
    if (sheet.frozenRows() > 0 || headingLine)
        worksheet_freeze_panes(ws, lxw_row_t(sheet.frozenRows() + offset), 0);
    if (sheet.zoom() != 100)
        worksheet_set_zoom(ws, uint16_t(std::clamp(sheet.zoom(), 10, 400)));
    if (!sheet.showGridLines())
        worksheet_gridlines(ws, LXW_HIDE_ALL_GRIDLINES);
    return LXW_NO_ERROR;
}

} // namespace

FileError writeSheetXlsx(const Sheet& sheet, const QString& path, bool headingLine)
{
    const QString target = files::resolve(path);
    const QFileInfo fi(target);
    if (!QFileInfo(fi.absolutePath()).isDir())
        return files::errorFor(QFileDevice::OpenError, target, QStringLiteral("open"));

    // The temporary file sits beside the target so that the rename cannot cross devices.
    QTemporaryFile tmp(fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".XXXXXX"));
    if (!tmp.open())
        return files::errorFor(tmp.error() == QFileDevice::NoError ? QFileDevice::OpenError : tmp.error(),
                               target, QStringLiteral("open"));
    const QString tmpName = tmp.fileName();
    tmp.close();

    lxw_workbook* wb = workbook_new(QFile::encodeName(tmpName).constData());
    if (!wb)
        return xlsxError(LXW_ERROR_MEMORY_MALLOC_FAILED, target);
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    lxw_error e = ws ? fillWorksheet(wb, ws, sheet, headingLine) : LXW_ERROR_MEMORY_MALLOC_FAILED;
    const lxw_error closed = workbook_close(wb);  // writes the file and frees the workbook
    if (e == LXW_NO_ERROR)
        e = closed;
    if (e != LXW_NO_ERROR)
        return xlsxError(e, target);  // tmp removes its file
    tmp.setAutoRemove(false);
    const FileError r = files::rename(tmpName, target);
    if (r)
        QFile::remove(tmpName);
    else
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                          | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    return r;
}

} // namespace vemo
