#include "print/PrintDevice.h"
#include "core/HeapReuse.h"
#include "core/PrintState.h"
#include <algorithm>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPen>
#include <QBuffer>
#include <QFileInfo>
#include <QPdfWriter>
#include <optional>
#include <utility>

namespace vemo {

namespace {
constexpr double TwipsPerPoint = 20;
constexpr double DotsPerInch = 300;  // the unit of drawWidth
} // namespace

PrintDevice::PrintDevice(QPagedPaintDevice& device, PrintTarget target)
    : device_(&device), target_(std::move(target))
{
}

PrintDevice::PrintDevice(std::unique_ptr<QPagedPaintDevice> owned, PrintTarget target)
    : owned_(std::move(owned)), device_(owned_.get()), target_(std::move(target))
{
}

std::unique_ptr<PrintDevice> PrintDevice::pdf(const QString& path)
{
    return pdf(path, QPageSize(QPageSize::A4));
}

std::unique_ptr<PrintDevice> PrintDevice::pdf(const QString& path, const QPageSize& size)
{
    auto w = std::make_unique<QPdfWriter>(path);
    w->setResolution(1200);
    w->setPageSize(size);
    w->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    w->setPageOrientation(QPageLayout::Portrait);
    PrintTarget t;
    t.fileName = path;
    // The writer does not report a failed write; an empty file is one.
    t.failed = [path] { return QFileInfo(path).size() <= 0; };
    return std::unique_ptr<PrintDevice>(new PrintDevice(std::move(w), std::move(t)));
}

std::unique_ptr<PrintDevice> PrintDevice::measuring(const QPageLayout& layout)
{
    auto* buffer = new QBuffer;
    auto w = std::make_unique<QPdfWriter>(buffer);
    buffer->setParent(w.get());  // it goes with the writer
    w->setResolution(1200);
    w->setPageLayout(layout);
    PrintTarget t;
    t.abort = [] {};
    return std::unique_ptr<PrintDevice>(new PrintDevice(std::move(w), std::move(t)));
}

PrintDevice::~PrintDevice()
{
    if (painter_ && painter_->isActive())
        painter_->end();
}

int PrintDevice::orientation() const
{
    return device_->pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
}

void PrintDevice::setOrientation(int orient)
{
    if (orient != 1 && orient != 2)
        return;
    const auto o = orient == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
    if (device_->pageLayout().orientation() == o)
        return;
    // While a page is open the change applies from the next page on.
    if (!device_->setPageOrientation(o))
        fail(QStringLiteral("The printer cannot change its orientation."));
}

double PrintDevice::pageWidth() const
{
    return device_->pageLayout().fullRectPoints().width() * TwipsPerPoint;
}

double PrintDevice::pageHeight() const
{
    return device_->pageLayout().fullRectPoints().height() * TwipsPerPoint;
}

double PrintDevice::scaleWidth() const
{
    return device_->pageLayout().paintRectPoints().width() * TwipsPerPoint;
}

double PrintDevice::scaleHeight() const
{
    return device_->pageLayout().paintRectPoints().height() * TwipsPerPoint;
}

double PrintDevice::printableLeft() const
{
    return device_->pageLayout().paintRectPoints().left() * TwipsPerPoint;
}

double PrintDevice::printableTop() const
{
    return device_->pageLayout().paintRectPoints().top() * TwipsPerPoint;
}

void PrintDevice::noteSmallType(const SmallType& t)
{
    const auto least = [](double a, double b) { return a > 0 && b > 0 ? std::min(a, b) : std::max(a, b); };
    const double headings = least(smallType_.headingPoints, t.headingPoints);
    if (t.points <= 0) {
        if (smallType_.points <= 0)
            smallType_.orientation = t.orientation;
        smallType_.headingPoints = headings;
        return;
    }
    if (smallType_.points <= 0) {
        smallType_ = t;
        smallType_.headingPoints = headings;
        return;
    }
    // The smallest part is told; the page turned holds the printout only as large as its
    // smallest part there, which need not be the part smallest on this page. A part printed on
    // a page of the other orientation (the listing's dividends) keeps its size.
    const SmallType kept = t.points < smallType_.points ? t : smallType_;
    const SmallType other = t.points < smallType_.points ? smallType_ : t;
    const double otherTurned = other.orientation == kept.orientation ? other.turnedPoints : other.points;
    smallType_ = kept;
    if (kept.turnedPoints > 0 && otherTurned > 0)
        smallType_.turnedPoints = std::min(kept.turnedPoints, otherTurned);
    smallType_.headingPoints = headings;
}

PrintDevice::SmallType PrintDevice::takeSmallType()
{
    return std::exchange(smallType_, SmallType{});
}

void PrintDevice::moveOrigin(double left, double top)
{
    originX_ = left;
    originY_ = top;
}

int PrintDevice::dotsPerInch() const { return device_->logicalDpiY(); }

double PrintDevice::devPerTwip() const
{
    return device_->logicalDpiX() / TwipsPerInch;
}

double PrintDevice::toDevX(double x) const { return (x + originX_) * devPerTwip(); }
double PrintDevice::toDevY(double y) const { return (y + originY_) * devPerTwip(); }

PrintFont PrintDevice::scaledFont() const
{
    PrintFont f = font_;
    f.size = (f.size > 0 ? f.size : 10) * fontScale_;
    return f;
}

QFont PrintDevice::qfont() const
{
    QFont f(font_.name);
    f.setPointSizeF((font_.size > 0 ? font_.size : 10) * fontScale_);
    f.setBold(font_.bold);
    f.setItalic(font_.italic);
    f.setUnderline(font_.underline);
    f.setStrikeOut(font_.strikeout);
    return f;
}

namespace {

// The last font asked for and its metrics at a resolution, with the last text measured in it:
// a listing prints and measures many texts in a few fonts, and places a text by its width
// before printing it (which measures it again). Metrics depend on the font and the device's
// resolution alone.
struct PrintFontCache {
    PrintFont font;
    int dpi = 0;
    QFont qfont;
    std::optional<QFontMetricsF> metrics;
    QString lastText;
    double lastWidth = 0;
};

template <class MakeFont>
PrintFontCache& fontCacheFor(const PrintFont& font, const QPaintDevice* device, MakeFont make)
{
    // Never destroyed: a font must not outlive the application object that made it.
    thread_local PrintFontCache& cache = *new PrintFontCache;
    const int dpi = device->logicalDpiY();
    if (!cache.metrics || cache.dpi != dpi || !(cache.font == font)) {
        cache.font = font;
        cache.dpi = dpi;
        cache.qfont = make();
        cache.metrics.emplace(cache.qfont, device);
        cache.lastText.clear();
        cache.lastWidth = 0;
    }
    return cache;
}

} // namespace

double PrintDevice::textWidth(const QString& text) const
{
    PrintFontCache& c = fontCacheFor(scaledFont(), device_, [this] { return qfont(); });
    if (text != c.lastText) {
        c.lastWidth = c.metrics->horizontalAdvance(text);
        c.lastText = text;
    }
    return c.lastWidth / devPerTwip();
}

double PrintDevice::textHeight(const QString& text) const
{
    const int lines = int(text.count(QLatin1Char('\n'))) + 1;
    return fontCacheFor(scaledFont(), device_, [this] { return qfont(); }).metrics->height() * lines / devPerTwip();
}

double PrintDevice::lineHeightAt(double points) const
{
    // Asked at every room check of a page: kept apart from the cache of the font in use, which it
    // would push out.
    struct Kept {
        QString face;
        int dpi = 0;
        double points = 0, height = 0;
    };
    thread_local Kept kept;
    const int dpi = device_->logicalDpiY();
    if (kept.dpi != dpi || kept.points != points || kept.face != font_.name) {
        QFont f(font_.name);
        f.setPointSizeF(points > 0 ? points : 10);
        kept = {font_.name, dpi, points, QFontMetricsF(f, device_).height()};
    }
    return kept.height / devPerTwip();
}

void PrintDevice::fail(const QString& text)
{
    if (error_ == 0) {
        error_ = PrinterError;
        errorText_ = text;
    }
}

bool PrintDevice::begin()
{
    if (!ok())
        return false;
    if (painter_ && painter_->isActive())
        return true;
    // The PDF writer compresses each page through two fresh 10 MB buffers.
    KeepLargeBlocksInHeap();
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(device_)) {
        fail(target_.fileName.isEmpty()
                 ? QStringLiteral("The printer cannot be used.")
                 : QStringLiteral("Cannot write the file %1.").arg(target_.fileName));
        painter_.reset();
        return false;
    }
    page_ = 1;
    return true;
}

void PrintDevice::startCounting()
{
    counted_ = 1;
    countFrom_ = {font_, fontScale_, fore_, drawWidth_, curX_, curY_};
}

int PrintDevice::endCounting()
{
    const int pages = counted_;
    counted_ = 0;
    font_ = countFrom_.font;
    fontScale_ = countFrom_.scale;
    fore_ = countFrom_.fore;
    drawWidth_ = countFrom_.drawWidth;
    curX_ = countFrom_.x;
    curY_ = countFrom_.y;
    return pages;
}

void PrintDevice::print(const QString& text, bool endLine)
{
    if (!counted_ && !begin())
        return;
    const double h = textHeight();
    // A line that would run past the printable area starts a new page, as a printer does.
    if (curY_ > 0 && curY_ + originY_ + h > scaleHeight())
        newPage();
    if (!text.isEmpty() && !counted_) {
        const PrintFontCache& c = fontCacheFor(scaledFont(), device_, [this] { return qfont(); });
        const QFontMetricsF& fm = *c.metrics;
        painter_->setFont(c.qfont);
        painter_->setPen(fore_);
        painter_->drawText(QPointF(toDevX(curX_), toDevY(curY_) + fm.ascent()), text);
    }
    if (endLine) {
        curX_ = 0;
        curY_ += h;
    } else {
        curX_ += textWidth(text);
    }
}

void PrintDevice::newLine()
{
    print(QString(), true);
}

void PrintDevice::line(double x1, double y1, double x2, double y2)
{
    if (counted_ || !begin())
        return;
    QPen pen(fore_);
    pen.setStyle(Qt::SolidLine);
    pen.setWidthF(drawWidth_ * device_->logicalDpiX() / DotsPerInch);
    painter_->setPen(pen);
    painter_->drawLine(QPointF(toDevX(x1), toDevY(y1)), QPointF(toDevX(x2), toDevY(y2)));
}

void PrintDevice::drawPicture(double x, double y, double width, double height,
                              const std::function<void(QPainter&, const QRectF&)>& paint)
{
    if (!paint || width <= 0 || height <= 0 || counted_ || !begin())
        return;
    const QRectF box(QPointF(toDevX(x), toDevY(y)), QPointF(toDevX(x + width), toDevY(y + height)));
    painter_->save();
    paint(*painter_, box);
    painter_->restore();
}

void PrintDevice::image(double x, double y, double width, double height, const QImage& picture)
{
    drawPicture(x, y, width, height, [&picture](QPainter& p, const QRectF& box) { p.drawImage(box, picture); });
}

void PrintDevice::newPage()
{
    if (counted_) {
        ++counted_;
        curX_ = 0;
        curY_ = 0;
        return;
    }
    if (!begin())
        return;
    if (!device_->newPage()) {
        fail(QStringLiteral("The printer cannot start a new page."));
        return;
    }
    ++page_;
    curX_ = 0;
    curY_ = 0;
}

bool PrintDevice::endDoc()
{
    bool good = ok();
    if (painter_ && painter_->isActive()) {
        if (!painter_->end())
            good = false;
        if (target_.failed && target_.failed())
            good = false;
        if (good && target_.printed)
            target_.printed();
    }
    painter_.reset();
    page_ = 0;
    curX_ = 0;
    curY_ = 0;
    fontScale_ = 1;
    if (!good)
        fail(QStringLiteral("The document could not be printed."));
    return good;
}

void PrintDevice::abortDoc()
{
    if (painter_ && painter_->isActive()) {
        if (target_.abort)
            target_.abort();
        painter_->end();
    }
    painter_.reset();
    page_ = 0;
    curX_ = 0;
    curY_ = 0;
    fontScale_ = 1;
}

QString PrintDevice::fittedText(const QString& text, double width) const
{
    if (textWidth(text) <= width)
        return text;
    // The widths grow with the length: the longest prefix that fits, by halving.
    qsizetype lo = 0, hi = text.size();
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (textWidth(text.left(mid)) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    return text.left(lo);
}

bool IsPrintedFigure(const QString& text)
{
    bool digit = false;
    for (const QChar ch : text) {
        if (ch.isDigit())
            digit = true;
        else if (!QStringLiteral(" ,.()-+%$").contains(ch))
            return false;
    }
    return digit;
}

int FitLineTexts(const PrintDevice& dev, std::vector<LineText>& texts, double right)
{
    int lines = 1;
    // A text's own line breaks (a heading of two lines) hold: its first line takes the
    // line's place, the others print under it.
    std::vector<QStringList> own(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        LineText& t = texts[i];
        t.more.clear();
        if (!t.wrap && t.text.contains(QLatin1Char('\n'))) {
            own[i] = TextLines(t.text);
            t.text = own[i].takeFirst();
        }
        t.number = t.number || IsPrintedFigure(t.text);
    }
    const double gap = dev.textWidth(QStringLiteral(" "));
    // What the rounding of fitted places may leave a text over its room: taken from the blank
    // after it, never from its letters.
    const double slack = gap / 2;
    auto endOf = [&dev](const LineText& t) { return t.x + dev.textWidth(t.text); };
    // Texts that end at their right edge first: they keep it, and give way to the text
    // before them only where that one also ends at a fixed edge.
    for (size_t i = 1; i < texts.size(); ++i) {
        LineText& t = texts[i];
        const LineText& before = texts[i - 1];
        if (t.leftAnchored || before.leftAnchored)
            continue;
        const double from = endOf(before) + gap, end = endOf(t);
        if (t.x >= from - slack)
            continue;
        const double room = std::max(0.0, end - from);
        if (t.number) {
            const double hash = dev.textWidth(QStringLiteral("#"));
            t.text = hash > 0 ? QString(qsizetype(room / hash), QLatin1Char('#')) : QString();
        } else {
            t.text = dev.fittedText(t.text, room);
        }
        t.x = end - dev.textWidth(t.text);
    }
    // Texts that hang from their left edge run on up to the next text of the line.
    for (size_t i = 0; i < texts.size(); ++i) {
        LineText& t = texts[i];
        if (!t.leftAnchored)
            continue;
        double limit = right;
        // The slack comes from the blank before the next text: at the page's edge there is none.
        double give = 0.5;
        for (size_t j = i + 1; j < texts.size(); ++j)
            if (!texts[j].text.isEmpty()) {
                if (texts[j].x - gap < limit) {
                    limit = texts[j].x - gap;
                    give = slack;
                }
                break;
            }
        const bool ownLines = t.text.contains(QLatin1Char('\n'));
        if (!ownLines && dev.textWidth(t.text) <= limit - t.x + give)
            continue;
        if (t.number && !ownLines) {
            const double hash = dev.textWidth(QStringLiteral("#"));
            t.text = hash > 0 ? QString(qsizetype(std::max(0.0, limit - t.x) / hash), QLatin1Char('#')) : QString();
        } else if (t.wrap) {
            t.more = WrapLines(dev, t.text, limit - t.x);
            t.text = t.more.isEmpty() ? QString() : t.more.takeFirst();
            lines = std::max(lines, int(t.more.size()) + 1);
        } else if (!ownLines) {
            t.text = dev.fittedText(t.text, limit - t.x);
        }
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        texts[i].more += own[i];
        lines = std::max(lines, int(texts[i].more.size()) + 1);
    }
    return lines;
}

void PrintNoteRow(PrintDevice& dev, const Sheet& s, int row, double x, double right,
                  const std::function<bool()>& nextLine)
{
    QColor colour = Qt::black;
    for (int c = 1; c <= s.maxCol(); ++c)
        if (!s.textRC(row, c).trimmed().isEmpty()) {
            colour = QColor::fromRgba(s.fontRC(row, c).colour);
            break;
        }
    const QColor kept = dev.foreColor();
    const QStringList lines = NoteLines(dev, s, row, right - x);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0 && !nextLine())
            break;
        dev.setForeColor(colour);
        dev.setCurrentX(x);
        const double y = dev.currentY();
        dev.print(lines[i], false);
        dev.setCurrentY(y);
    }
    dev.setForeColor(kept);
}

void PrintNoteRowLines(PrintDevice& dev, const Sheet& s, int row, double x, double right,
                       const std::function<bool()>& room, const std::function<void()>& done)
{
    if (!room())
        return;
    PrintNoteRow(dev, s, row, x, right, [&] {
        done();
        return room();
    });
    done();
}

int MarkLinesUnder(const PrintDevice& dev, const Sheet& s, int row, double width)
{
    return row < s.maxRow() && s.isMarkRow(row + 1) ? int(NoteLines(dev, s, row + 1, width).size()) : 0;
}

int NoteLinesFrom(const PrintDevice& dev, const Sheet& s, int from, double width)
{
    int lines = 0;
    for (int r = std::max(from, 1); r <= s.maxRow(); ++r)
        if (s.isNoteRow(r) && !s.isMarkRow(r))
            lines += int(NoteLines(dev, s, r, width).size());
    return lines;
}

QStringList NotesFrom(const PrintDevice& dev, const Sheet& s, int from, double width)
{
    QStringList lines;
    for (int r = std::max(from, 1); r <= s.maxRow(); ++r)
        if (s.isNoteRow(r) && !s.isMarkRow(r))
            lines += NoteLines(dev, s, r, width);
    return lines;
}

std::vector<int> LabelLines(const QStringList& lines)
{
    std::vector<int> labels;
    for (qsizetype k = 0; k < lines.size(); ++k)
        if (lines[k].trimmed().endsWith(QLatin1Char(':')))
            labels.push_back(int(k));
    return labels;
}

void PrintLineTexts(PrintDevice& dev, const std::vector<LineText>& texts, int lines,
                    const std::function<void(size_t)>& style, const std::function<void()>& nextLine)
{
    for (int l = 0; l < lines; ++l) {
        for (size_t k = 0; k < texts.size(); ++k) {
            const QString& text = l == 0 ? texts[k].text : texts[k].more.value(l - 1);
            if (text.isEmpty())
                continue;
            if (style)
                style(k);
            // The lines under a text that ends at its column end there too.
            const bool under = l > 0 && !texts[k].leftAnchored;
            dev.setCurrentX(under ? texts[k].x + dev.textWidth(texts[k].text) - dev.textWidth(text) : texts[k].x);
            dev.print(text, false);
        }
        nextLine();
    }
}

QStringList NoteLines(const PrintDevice& dev, const Sheet& s, int row, double width)
{
    QStringList texts;
    for (int c = 1; c <= s.maxCol(); ++c)
        if (const QString t = s.textRC(row, c).trimmed(); !t.isEmpty())
            texts << t;
    return WrapLines(dev, texts.join(QStringLiteral("  ")), width);
}

QStringList TextLines(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    return lines;
}

double LinesWidth(const PrintDevice& dev, const QString& text)
{
    if (!text.contains(QLatin1Char('\n')))
        return dev.textWidth(text);
    double widest = 0;
    for (const QString& line : TextLines(text))
        widest = std::max(widest, dev.textWidth(line));
    return widest;
}

QStringList WrapLines(const PrintDevice& dev, const QString& text, double width)
{
    QStringList lines;
    auto fits = [&dev, width](const QString& t) { return dev.textWidth(t) <= width; };
    // Only a word wider than a whole line by itself (a long path) breaks: after a folder
    // separator that fits, else after as many characters as fit (at least one), so that no
    // letter runs off the page. Any other word stays whole and starts a line.
    auto wordBreak = [&](const QString& part) -> qsizetype {
        const QString head = dev.fittedText(part, width);
        const qsizetype at = std::max(head.lastIndexOf(QLatin1Char('/')), head.lastIndexOf(QLatin1Char('\\'))) + 1;
        if (at > 0 && at < part.size())
            return at;
        return std::max<qsizetype>(head.size(), 1);
    };
    for (const QString& own : TextLines(text)) {
        // A text's own line break ends a line; an empty line of its own stays.
        QString line;
        bool any = false;
        qsizetype i = 0;
        while (i < own.size()) {
            // The next word with the blanks before it (a line's first word has none but
            // the text's own).
            qsizetype end = i;
            while (end < own.size() && own[end].isSpace())
                ++end;
            while (end < own.size() && !own[end].isSpace())
                ++end;
            const QString word = own.mid(i, end - i);
            if (fits(line + word) || word.trimmed().isEmpty()) {
                line += word;
                i = end;
                continue;
            }
            if (!line.trimmed().isEmpty()) {
                lines << line;
                any = true;
                line.clear();
                // The blanks that ended the line do not start the next.
                while (i < own.size() && own[i].isSpace())
                    ++i;
                continue;
            }
            // A word wider than a whole line.
            const QString part = word.trimmed();
            const qsizetype at = wordBreak(part);
            lines << part.left(at);
            any = true;
            line.clear();
            i = end - (part.size() - at);
        }
        if (!line.trimmed().isEmpty() || !any)
            lines << line;
    }
    while (lines.size() > 1 && lines.last().trimmed().isEmpty())
        lines.removeLast();
    if (lines.size() == 1 && lines.first().trimmed().isEmpty())
        return {};
    return lines;
}

} // namespace vemo
