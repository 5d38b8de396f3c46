/*
 * Words the delete question from the Item texts in column 1, and answers a refused key with a beep
 * and, where a reason is given, its message. The sheet is only read.
 */
#include "core/ListRows.h"

namespace vemo {

QString DeleteRowsQuestion(const Sheet& s, int first, int last)
{
    if (first == last) {
        const QString item = s.textRC(first, 1).trimmed();
        return item.isEmpty() ? QString() : QStringLiteral("Delete row ") + item + QStringLiteral(" ?");
    }
    // Blank rows are skipped, so rows holding blank, 3, 4, 5, blank give a = 3 and b = 5; a single
    // Item in the range stands in both.
    QString a, b;
    for (int r = first; r <= last; ++r) {
        const QString item = s.textRC(r, 1).trimmed();
        if (item.isEmpty())
            continue;
        if (a.isEmpty())
            a = item;
        b = item;
    }
    return QStringLiteral("Delete items ") + a + QStringLiteral(" to ") + b + QStringLiteral(" ?");
}

QString TypingRefusalText(TypingRefused why)
{
    // With no default case, a compiler that warns about switches can point out a new reason
    // without a text; a value outside the list gives an empty string.
    switch (why) {
    case TypingRefused::PartOfFile:
        return QStringLiteral("This window shows only part of the file, so it cannot be changed.");
    case TypingRefused::NotRead:
        return QStringLiteral("The file cannot be read now, so this window shows none of it and nothing can be changed.");
    case TypingRefused::NotReadInFull:
        return QStringLiteral("The file could not be read in full, so this list cannot be changed.");
    case TypingRefused::Report:
        return QStringLiteral("A report cannot be changed: open the transaction list to change the transactions.");
    case TypingRefused::NothingShown: return QStringLiteral("Nothing is shown, so nothing can be changed.");
    case TypingRefused::NotATransaction: return QStringLiteral("Only transactions can be changed");
    case TypingRefused::Column: return QStringLiteral("This column cannot be changed");
    }
    return {};
}

void TellTypingRefused(Prompter& prompter, std::optional<TypingRefused> why, const QString& title)
{
    prompter.beep();
    if (why)
        prompter.message(TypingRefusalText(*why), title);
}

} // namespace vemo
