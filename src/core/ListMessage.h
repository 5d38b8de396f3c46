#pragma once
// Messages built from a list (codes, files, folders, parcels) in the one form that fits the
// screen whatever the count and the length of the names: the text holds the first few names,
// long paths shortened in the middle, and the count of the rest; the whole list goes into the
// box's scrolling detail.
#include "core/Prompter.h"
#include <QString>
#include <QStringList>

namespace vemo {

// Names a message's text shows before it counts the rest.
inline constexpr int ListNamesShown = 5;
// Characters a name or a path keeps in a message's text.
inline constexpr int ListNameWidth = 80;
// Characters a line of a listed sentence keeps in a message's text (about three lines of the
// widest box).
inline constexpr int ListLineWidth = 320;

// Where the first `n` characters of `text` end on a whole character: `n`, or one less where a
// cut there would split a character outside the basic plane (two UTF-16 units) in two.
qsizetype WholeEnd(const QString& text, qsizetype n);
// `text` cut to `width` characters by taking out its middle: "/home/ann/sh…/P/F1.DAT".
QString ElideMiddle(const QString& text, int width = ListNameWidth);
// A sentence that names paths, shortened for a message's text: each path and each other long
// word to ListNameWidth characters, the whole line to ListLineWidth.
QString ShortLine(const QString& line);

// How the shown names stand in the text: "A, B, C" or one a line.
enum class ListLayout { Inline, Lines };

struct ListMessage {
    QString text;
    QString detail;  // every name whole, one a line; empty when the text holds them all whole
};

// The text `before` + the list + `after`. Up to `shown` names stand in the text, each
// shortened to fit (a name to ListNameWidth characters; in a listed sentence each path, blanks
// and all, and each other long word to ListNameWidth and the line to ListLineWidth); more are
// counted ("and
// 5,210 more (5,215 in all, listed in the details)"). The detail lists them all whenever the
// text does not.
ListMessage MakeListMessage(const QString& before, const QStringList& names, const QString& after,
                            ListLayout layout = ListLayout::Inline, int shown = ListNamesShown);

// Two list messages as one: the first's text, then the second's; the detail holds each list
// that its own text does not hold whole, the first's before the second's.
ListMessage JoinListMessages(const ListMessage& first, const ListMessage& second);

// Shows a list message: with its detail when it has one.
MsgAnswer ShowListMessage(Prompter& prompter, const ListMessage& m, const QString& title,
                          MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None);

} // namespace vemo
