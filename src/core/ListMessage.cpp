#include "core/ListMessage.h"
#include <QLocale>
#include <algorithm>

namespace vemo {

namespace {

const QChar Ellipsis(0x2026);

QString count(qsizetype n) { return QLocale(QLocale::English).toString(qlonglong(n)); }

// A sentence of a list with each long word (a path, most likely) and then the whole line cut
// in the middle.
QString shortLine(const QString& line)
{
    QStringList words = line.split(QLatin1Char(' '));
    for (QString& w : words)
        w = ElideMiddle(w, ListNameWidth);
    return ElideMiddle(words.join(QLatin1Char(' ')), ListLineWidth);
}

} // namespace

QString ElideMiddle(const QString& text, int width)
{
    if (text.size() <= width || width < 3)
        return text;
    // The end keeps the more: a path's file name is the part that tells most.
    const int keep = width - 1;
    const int head = keep * 2 / 5;
    return text.left(head) + Ellipsis + text.right(keep - head);
}

ListMessage MakeListMessage(const QString& before, const QStringList& names, const QString& after, ListLayout layout,
                            int shown)
{
    const bool lines = layout == ListLayout::Lines;
    const qsizetype inText = std::min<qsizetype>(names.size(), std::max(shown, 1));
    QStringList parts;
    bool whole = inText == names.size();
    for (qsizetype i = 0; i < inText; ++i) {
        const QString s = lines ? shortLine(names[i]) : ElideMiddle(names[i], ListNameWidth);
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

MsgAnswer ShowListMessage(Prompter& prompter, const ListMessage& m, const QString& title, MsgButtons buttons,
                          MsgIcon icon)
{
    if (m.detail.isEmpty())
        return prompter.message(m.text, title, buttons, icon);
    return prompter.detailedMessage(m.text, m.detail, title, buttons, icon);
}

} // namespace vemo
