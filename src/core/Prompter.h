#pragma once
// Every message box, question, input box and file or folder choice goes through this
// interface, so that windows can be driven by a scripted prompter in tests.
#include <QString>
#include <QList>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

namespace vemo {

// The line break of the system's messages and text files.
inline const QString NL = QStringLiteral("\r\n");

// RetrySetAsideCancel: a recovery that cannot finish; "Set Aside" is the deliberate way on
// that leaves its files as they are. Never the default, and Esc is Cancel.
// RetryGoOnCancel: a folder that cannot be reached; "Go On" goes on without what is there.
// Never the default, and Esc is Cancel.
// FinishUndoLater: a change set aside that can be settled now; "Finish" and "Undo" each change
// files, so "Later", which leaves them as they are, is the default and Esc's (answered Cancel).
// YesNoDefaultNo, OkCancelDefaultCancel and YesNoCancelDefaultCancel: a question whose Yes (OK)
// throws work away (unsaved edits, a file or data that is overwritten or deleted): the button
// that keeps it is the default, so that a stray Enter loses nothing.
// YesNoEscapeKeeps: a question whose No throws work away ("SAVE Changes?" as a window closes):
// Yes and No, Yes the default; Escape and the box's close button answer Cancel, which keeps
// the work (the window stays open with its changes).
// YesNoCancelNoDiscards: "Save changes?" before a window puts other data in place of its changes:
// Yes saves, No throws the changes away, Cancel keeps them; Yes the default, Escape Cancel.
// In the five, the answer that throws work away is held back a moment as the box shows, so that
// no key typed before it was seen (an arrow, a Tab, that answer's letter) gives it.
enum class MsgButtons {
    Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore, RetrySetAsideCancel,
    YesNoDefaultNo, OkCancelDefaultCancel, YesNoCancelDefaultCancel, YesNoEscapeKeeps,
    RetryGoOnCancel, FinishUndoLater, YesNoCancelNoDiscards
};
enum class MsgIcon { None, Information, Exclamation, Critical, Question };
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore, SetAside, GoOn, Finish, Undo };

// The answer to a window's "SAVE Changes?" as it closes.
enum class SaveAnswer {
    Save,     // Yes
    Discard,  // No: the changes are thrown away and the window closes
    Keep,     // Escape or the box's close button: the window stays open with its changes
};

// One window that asks about many items at once, a row each: the first `shown` columns show
// the item, the others take its answers, each proposed and editable. OK keeps every answer once
// the check takes them all; Cancel keeps none.
struct QuestionTable {
    QString text;          // above the rows
    QStringList headings;  // of every column
    int shown = 0;         // the columns that show the item; the rest take answers
    // The last columns: what a row's answers as typed come to, worked out again as they are
    // typed (by `live`), never typed themselves.
    int liveColumns = 0;
    struct Row {
        QStringList cells;        // every column's text: an answer's as proposed, then as typed
        QList<bool> answers;      // per answer column: whether the row takes an answer there
    };
    QList<Row> rows;
    // The answer box (row, answer column, from 0) the keyboard starts in; the first where none.
    std::optional<std::pair<int, int>> start;
    // The answers shown were typed in an earlier showing of the window: closing it throws them
    // away, as it does answers typed in this one.
    bool typedBefore = false;
    // A cell refused, and why: the window keeps the answers and shows the reason there. A
    // notice refuses nothing: it is what answers typed would book, shown before they are kept,
    // and OK again on the same answers keeps them.
    struct Refusal {
        int row = 0;     // from 0
        int column = 0;  // from 0, an answer column
        QString reason;
        bool notice = false;
        // Every cell (row, answer column) the reason is about, `row` and `column` the first:
        // each marked in the window, so that the user can reach every one.
        QList<std::pair<int, int>> marked;
    };
    // Checks the answers as typed, all together; nullopt when it takes them.
    std::function<std::optional<Refusal>(const QuestionTable&)> check;
    // The text of live column `column` (from 0, of every column) of row `row` whose cells are
    // as typed.
    std::function<QString(const QStringList& cells, int row, int column)> live;
    // Every row's live cells worked out from its cells as they stand.
    void updateLive()
    {
        if (!live)
            return;
        const int columns = int(headings.size());
        for (int r = 0; r < rows.size(); ++r)
            for (int c = columns - liveColumns; c < columns; ++c) {
                QStringList& cells = rows[r].cells;
                while (cells.size() <= c)
                    cells.append(QString());
                cells[c] = live(cells, r, c);
            }
    }
};

class Prompter {
public:
    virtual ~Prompter() = default;

    // A message box; returns the button pressed. Texts and titles are shown as given.
    virtual MsgAnswer message(const QString& text, const QString& title,
                              MsgButtons buttons = MsgButtons::Ok,
                              MsgIcon icon = MsgIcon::None) = 0;

    // A message box with a long `detail` (a list) that the user opens and scrolls below the
    // text, so that the box fits the screen however long the list.
    virtual MsgAnswer detailedMessage(const QString& text, const QString& detail, const QString& title,
                                      MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None)
    {
        return message(detail.isEmpty() ? text : text + QStringLiteral("\n\n") + detail, title, buttons, icon);
    }

    // An input box; nullopt when cancelled.
    virtual std::optional<QString> input(const QString& prompt, const QString& title,
                                         const QString& defaultText = {}) = 0;

    // File and folder choosers; an empty text when cancelled.
    virtual QString openFile(const QString& title, const QString& folder,
                             const QString& filter = {}) = 0;
    virtual QString saveFile(const QString& title, const QString& folder,
                             const QString& filter = {}) = 0;
    virtual QString chooseFolder(const QString& title, const QString& folder) = 0;

    // The window of a QuestionTable: true on OK, its rows then holding the answers as typed
    // (and taken by its check); false on Cancel, the rows as given.
    virtual bool askTable(QuestionTable& table, const QString& title) = 0;

    virtual void beep() {}

    // Conveniences over message().
    void info(const QString& text, const QString& title, MsgIcon icon = MsgIcon::None)
    {
        message(text, title, MsgButtons::Ok, icon);
    }
    bool askYesNo(const QString& text, const QString& title, MsgIcon icon = MsgIcon::Question)
    {
        return message(text, title, MsgButtons::YesNo, icon) == MsgAnswer::Yes;
    }
    // A Yes/No question whose Yes throws work away; No is the default.
    bool askToDiscard(const QString& text, const QString& title, MsgIcon icon = MsgIcon::Question)
    {
        return message(text, title, MsgButtons::YesNoDefaultNo, icon) == MsgAnswer::Yes;
    }
    // The question of a window closing with changes, Yes saving them and No throwing them
    // away; a reflex Escape (or the box's close button) keeps them, and the window.
    SaveAnswer askSaveOnClose(const QString& text, const QString& title, MsgIcon icon = MsgIcon::None)
    {
        switch (message(text, title, MsgButtons::YesNoEscapeKeeps, icon)) {
        case MsgAnswer::Yes: return SaveAnswer::Save;
        case MsgAnswer::No: return SaveAnswer::Discard;
        default: return SaveAnswer::Keep;
        }
    }
};

} // namespace vemo
