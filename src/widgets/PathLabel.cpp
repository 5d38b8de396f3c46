/*
 * Breaks a text into as many lines as a given width calls for, and sizes and paints the label by
 * them. lines() does the breaking; heightForWidth() and paintEvent() both go through it with the
 * margins taken off, so that the height asked for matches what is painted. The lines are not
 * stored: each call measures the current text in the current font.
 */
#include "widgets/PathLabel.h"
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QStyle>

namespace vemo {

namespace {

// Characters a label asks room for before it takes more lines: about a third of the main window.
constexpr int PreferredChars = 40;
// And the least it can do with.
constexpr int LeastChars = 10;

bool breaksAfter(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(' '); }

} // namespace

PathLabel::PathLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    auto* copy = new QAction(QStringLiteral("Copy"), this);
    connect(copy, &QAction::triggered, this, [this] { QGuiApplication::clipboard()->setText(text()); });
    addAction(copy);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

int PathLabel::marginsWidth() const
{
    const QMargins m = contentsMargins();
    return m.left() + m.right() + 2 * margin();
}

int PathLabel::marginsHeight() const
{
    const QMargins m = contentsMargins();
    return m.top() + m.bottom() + 2 * margin();
}

// Joined together, the lines give back the text, each separator staying at the end of its line.
// Where 12 characters of "/home/work/file.txt" fit, the first line is cut back from "/home/work/f"
// to "/home/work/", and "file.txt" follows.
QStringList PathLabel::lines(int width) const
{
    const QString all = text();
    const QFontMetrics fm = fontMetrics();
    QStringList out;
    qsizetype start = 0;
    while (start < all.size()) {
        // The most characters from `start` that fit, at least one whole character.
        qsizetype lo = 1, hi = all.size() - start;
        // `lo` starts at 1 without being measured, so even a width too small for one character
        // moves on. `mid` is rounded up because with lo 3 and hi 4 a `mid` of 3 would repeat for
        // ever.
        while (lo < hi) {
            const qsizetype mid = (lo + hi + 1) / 2;
            if (fm.horizontalAdvance(all.mid(start, mid)) <= width)
                lo = mid;
            else
                hi = mid - 1;
        }
        qsizetype n = lo;
        if (start + n < all.size()) {
            // After the last separator of the part that fits, where there is one.
            for (qsizetype k = n; k > 1; --k)
                if (breaksAfter(all[start + k - 1])) {
                    n = k;
                    break;
                }
            // Never between the two halves of a character outside the basic plane.
            if (all[start + n - 1].isHighSurrogate() && n > 1)
                --n;
        }
        out << all.mid(start, n);
        start += n;
    }
    // An empty text still counts as one line, which keeps the label one line high.
    if (out.isEmpty())
        out << QString();
    return out;
}

int PathLabel::heightForWidth(int width) const
{
    return int(lines(std::max(1, width - marginsWidth())).size()) * fontMetrics().lineSpacing() + marginsHeight();
}

QSize PathLabel::sizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    const int width = std::min(fm.horizontalAdvance(text()), fm.averageCharWidth() * PreferredChars) + marginsWidth();
    return {width, heightForWidth(width)};
}

QSize PathLabel::minimumSizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    const int width = std::min(fm.horizontalAdvance(text()), fm.averageCharWidth() * LeastChars) + marginsWidth();
    return {width, fm.lineSpacing() + marginsHeight()};
}

void PathLabel::paintEvent(QPaintEvent* event)
{
    // QLabel's own paintEvent() would draw the unbroken text as well, under these lines.
    QFrame::paintEvent(event);  // the frame
    QPainter p(this);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QStringList shown = lines(std::max(1, area.width()));
    const int step = fontMetrics().lineSpacing();
    const int height = int(shown.size()) * step;
    int y = area.top();
    if (alignment() & Qt::AlignVCenter)
        y += std::max(0, (area.height() - height) / 2);
    else if (alignment() & Qt::AlignBottom)
        y += std::max(0, area.height() - height);
    // Without Qt::TextShowMnemonic an "&" in a folder's name is drawn as it stands, as it was
    // measured.
    for (const QString& line : shown) {
        style()->drawItemText(&p, QRect(area.left(), y, area.width(), step), Qt::AlignLeft | Qt::AlignVCenter, palette(),
                              isEnabled(), line, foregroundRole());
        y += step;
    }
}

} // namespace vemo
