#pragma once
// A message as the user reads it whole. A message that names long paths shortens them in its
// text, in the middle, by the one rule of ListMessage.h (a name to ListNameWidth characters, a
// listed sentence as ShortLine gives it), says so ("(in full in the details)"), and holds each
// whole in its detail. A case that expects a whole text compares it with this, whatever the
// length of the temporary folder's path: each shortened line or name is taken back whole from
// the detail only where the text shows it exactly as the rule shortens it, and the note goes. A
// text that shortens nothing is given back as it is.
#include "core/ListMessage.h"
#include "support/ScriptedPrompter.h"
#include <QString>
#include <QStringList>

namespace vemo::testing {

inline QString WholeText(const QString& text, const QString& detail)
{
    const QChar ellipsis(0x2026);
    if (detail.isEmpty() || !text.contains(ellipsis))
        return text;
    QString out = text;
    out.remove(QStringLiteral("\n(in full in the details)"));
    out.remove(QStringLiteral(" (in full in the details)"));
    for (const QString& whole : detail.split(QLatin1Char('\n'))) {
        for (const QString& shortened : {ShortLine(whole), ElideMiddle(whole)}) {
            if (shortened != whole && out.contains(shortened)) {
                out.replace(shortened, whole);
                break;
            }
        }
    }
    return out;
}

inline QString WholeText(const PromptRecord& shown) { return WholeText(shown.text, shown.detail); }

// The texts of the message boxes shown, each whole (as ScriptedPrompter::messages()).
inline QStringList WholeMessages(const ScriptedPrompter& prompter)
{
    QStringList out;
    for (const PromptRecord& r : prompter.shown)
        if (r.kind == PromptRecord::Message)
            out << WholeText(r);
    return out;
}

} // namespace vemo::testing
