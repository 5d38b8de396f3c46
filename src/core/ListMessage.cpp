#include "core/ListMessage.h"
#include <QLocale>
#include <algorithm>

namespace vemo {

namespace {

const QChar Ellipsis(0x2026);

QString count(qsizetype n) { return QLocale(QLocale::English).toString(qlonglong(n)); }

bool isSeparator(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); }

// A word that begins a path: "/home/...", "\\server\...", "C:\...".
bool beginsPath(const QString& w)
{
    return (!w.isEmpty() && isSeparator(w[0])) || (w.size() > 2 && w[0].isLetter() && w[1] == QLatin1Char(':') && isSeparator(w[2]));
}

bool holdsSeparator(const QString& w) { return w.contains(QLatin1Char('/')) || w.contains(QLatin1Char('\\')); }

} // namespace

// Each path (its folder names may hold blanks: the words up to the last that goes on with a
// separator, no more than two plain words apart) and each other long word cut in the middle.
QString ShortLine(const QString& line)
{
    constexpr int PlainWordsInAPath = 2;
    const QStringList words = line.split(QLatin1Char(' '));
    QStringList out;
    for (qsizetype i = 0; i < words.size();) {
        if (!beginsPath(words[i])) {
            out << ElideMiddle(words[i], ListNameWidth);
            ++i;
            continue;
        }
        qsizetype end = i;
        for (qsizetype k = i + 1; k < words.size() && k - end - 1 <= PlainWordsInAPath; ++k) {
            if (beginsPath(words[k]))
                break;
            if (holdsSeparator(words[k]))
                end = k;
        }
        out << ElideMiddle(words.mid(i, end - i + 1).join(QLatin1Char(' ')), ListNameWidth);
        i = end + 1;
    }
    // A sentence too long is cut after its last whole word that fits, never inside a word: the
    // detail gives it whole.
    const QString joined = out.join(QLatin1Char(' '));
    if (joined.size() <= ListLineWidth)
        return joined;
    qsizetype end = 0;
    for (qsizetype at = 0, w = 0; w < out.size(); ++w) {
        const qsizetype next = at + out[w].size();
        if (next > ListLineWidth - 2)
            break;
        end = next;
        at = next + 1;
    }
    if (end == 0)  // one word longer than the line: cut in its middle as any long word
        return ElideMiddle(joined, ListLineWidth);
    QString head = joined.left(end);
    while (!head.isEmpty() && (head.back().isPunct() || head.back().isSpace()) && head.back() != QLatin1Char(')'))
        head.chop(1);
    return head + QLatin1Char(' ') + Ellipsis;
}

qsizetype WholeEnd(const QString& text, qsizetype n)
{
    return n > 0 && n < text.size() && text[n - 1].isHighSurrogate() && text[n].isLowSurrogate() ? n - 1 : n;
}

QString ElideMiddle(const QString& text, int width)
{
    if (text.size() <= width || width < 3)
        return text;
    // The end keeps the more: a path's file name is the part that tells most.
    const int keep = width - 1;
    const qsizetype head = keep * 2 / 5;
    const qsizetype tail = text.size() - (keep - head);
    // Cut on whole characters: a character split at the tail's start is left out whole.
    return text.left(WholeEnd(text, head)) + Ellipsis + text.mid(WholeEnd(text, tail) == tail ? tail : tail + 1);
}

ListMessage MakeListMessage(const QString& before, const QStringList& names, const QString& after, ListLayout layout,
                            int shown)
{
    const bool lines = layout == ListLayout::Lines;
    const qsizetype inText = std::min<qsizetype>(names.size(), std::max(shown, 1));
    QStringList parts;
    bool whole = inText == names.size();
    for (qsizetype i = 0; i < inText; ++i) {
        const QString s = lines ? ShortLine(names[i]) : ElideMiddle(names[i], ListNameWidth);
        whole = whole && s == names[i];
        parts << s;
    }
    QString list = parts.join(lines ? QStringLiteral("\n") : QStringLiteral(", "));
    const qsizetype rest = names.size() - inText;
    if (rest > 0)
        list += (lines ? QStringLiteral("\nand ") : QStringLiteral(" and ")) + count(rest)
            + QStringLiteral(" more (%1 in all, listed in the details)").arg(count(names.size()));
    else if (!whole)
        list += lines ? QStringLiteral("\n(in full in the details)") : QStringLiteral(" (in full in the details)");
    ListMessage m;
    m.text = before + list + after;
    if (!whole)
        m.detail = names.join(QLatin1Char('\n'));
    return m;
}

ListMessage JoinListMessages(const ListMessage& first, const ListMessage& second)
{
    ListMessage m;
    m.text = first.text + second.text;
    QStringList details;
    for (const ListMessage* part : {&first, &second})
        if (!part->detail.isEmpty())
            details << part->detail;
    m.detail = details.join(QStringLiteral("\n\n"));
    return m;
}

MsgAnswer ShowListMessage(Prompter& prompter, const ListMessage& m, const QString& title, MsgButtons buttons,
                          MsgIcon icon)
{
    if (m.detail.isEmpty())
        return prompter.message(m.text, title, buttons, icon);
    return prompter.detailedMessage(m.text, m.detail, title, buttons, icon);
}

} // namespace vemo
