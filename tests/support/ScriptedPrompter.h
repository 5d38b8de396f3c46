#pragma once
// A prompter for tests: records every prompt and answers from a script.
// An unscripted message box answers with its first button (OK or Yes), a folder away Go On
// and a change set aside Later; an unscripted
// input box, question table or chooser answers as if cancelled.
#include "core/Prompter.h"
#include <QList>
#include <deque>
#include <functional>
#include <map>

namespace vemo {

struct PromptRecord {
    enum Kind { Message, Input, OpenFile, SaveFile, Folder, Beep, Table } kind;
    QString text;
    QString title;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    QString detail;  // of a detailed message
};

class ScriptedPrompter : public Prompter {
public:
    QList<PromptRecord> shown;
    std::deque<MsgAnswer> answers;              // for message()
    // The answer to every message box of these buttons, whenever one is shown (a question that a
    // command asks only in some cases), before `answers` is asked.
    std::map<MsgButtons, MsgAnswer> standing;
    std::deque<std::optional<QString>> inputs;  // for input()
    std::deque<QString> paths;                  // for openFile/saveFile/chooseFolder
    // For askTable(): each answers one OK of the window: the answers typed, by row (from 0),
    // each row's answer columns in order (a row left out keeps what was proposed); nullopt
    // is Cancel. A refusal is recorded as a message of its reason and the next one typed; a
    // notice likewise, and the next OK on the same answers (an empty map) keeps them.
    using TableAnswers = std::map<int, QStringList>;
    std::deque<std::optional<TableAnswers>> tables;
    QList<QuestionTable> tablesShown;  // as each was shown
    QList<QuestionTable> tablesTyped;  // as each OK found it: the answers typed, the live columns worked out
    QList<QuestionTable::Refusal> refusals;  // each refusal and notice, as told
    // Run as each message box is shown, before it is answered (another program writing a
    // file while the user reads a question); dropped once it returns true.
    std::function<bool(const QString& text)> whileShown;

    MsgAnswer message(const QString& text, const QString& title, MsgButtons buttons,
                      MsgIcon icon) override
    {
        shown.append({PromptRecord::Message, text, title, buttons, icon});
        if (whileShown && whileShown(text))
            whileShown = nullptr;
        if (const auto it = standing.find(buttons); it != standing.end())
            return it->second;
        if (!answers.empty()) {
            auto a = answers.front();
            answers.pop_front();
            return a;
        }
        switch (buttons) {
        case MsgButtons::YesNo:
        case MsgButtons::YesNoCancel:
        case MsgButtons::YesNoCancelNoDiscards:
        case MsgButtons::YesNoDefaultNo:
        case MsgButtons::YesNoCancelDefaultCancel:
        case MsgButtons::YesNoEscapeKeeps: return MsgAnswer::Yes;
        case MsgButtons::RetryCancel:
        case MsgButtons::RetrySetAsideCancel: return MsgAnswer::Retry;
        // Answers that go on as the program went before it asked: a script that means another
        // says so.
        case MsgButtons::RetryGoOnCancel: return MsgAnswer::GoOn;
        case MsgButtons::FinishUndoLater: return MsgAnswer::Cancel;
        case MsgButtons::AbortRetryIgnore: return MsgAnswer::Abort;
        default: return MsgAnswer::Ok;
        }
    }
    MsgAnswer detailedMessage(const QString& text, const QString& detail, const QString& title,
                              MsgButtons buttons, MsgIcon icon) override
    {
        const MsgAnswer a = message(text, title, buttons, icon);
        shown.last().detail = detail;
        return a;
    }
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText) override
    {
        shown.append({PromptRecord::Input, prompt, title});
        Q_UNUSED(defaultText);
        if (!inputs.empty()) {
            auto a = inputs.front();
            inputs.pop_front();
            return a;
        }
        return std::nullopt;
    }
    QString openFile(const QString& title, const QString&, const QString&) override
    {
        return nextPath(PromptRecord::OpenFile, title);
    }
    QString saveFile(const QString& title, const QString&, const QString&) override
    {
        return nextPath(PromptRecord::SaveFile, title);
    }
    QString chooseFolder(const QString& title, const QString&) override
    {
        return nextPath(PromptRecord::Folder, title);
    }
    bool askTable(QuestionTable& table, const QString& title) override
    {
        shown.append({PromptRecord::Table, table.text, title});
        tablesShown.append(table);
        QuestionTable typed = table;
        const auto cellsOf = [](const QuestionTable& t) {
            QList<QStringList> cells;
            for (const QuestionTable::Row& r : t.rows)
                cells << r.cells;
            return cells;
        };
        std::optional<QList<QStringList>> noticed;
        while (!tables.empty()) {
            const std::optional<TableAnswers> a = tables.front();
            tables.pop_front();
            if (!a)
                return false;
            for (const auto& [row, answers] : *a)
                for (int c = 0; c < answers.size() && row < typed.rows.size(); ++c)
                    if (typed.rows[row].answers.value(c)) {
                        QStringList& cells = typed.rows[row].cells;
                        while (cells.size() <= typed.shown + c)
                            cells.append(QString());
                        cells[typed.shown + c] = answers[c];
                    }
            typed.updateLive();
            tablesTyped.append(typed);
            tablesTyped.last().check = nullptr;
            tablesTyped.last().live = nullptr;
            if (typed.check)
                if (const auto refused = typed.check(typed)) {
                    // A notice shown for these very answers is taken by the OK after it.
                    const bool seen = refused->notice && noticed == cellsOf(typed);
                    noticed.reset();
                    if (!seen) {
                        refusals.append(*refused);
                        shown.append({PromptRecord::Message, refused->reason, title, MsgButtons::Ok});
                        if (refused->notice)
                            noticed = cellsOf(typed);
                        continue;
                    }
                }
            table.rows = typed.rows;
            return true;
        }
        return false;
    }
    void beep() override { shown.append({PromptRecord::Beep, {}, {}}); }

    // Texts of the message boxes shown, in order.
    QStringList messages() const
    {
        QStringList out;
        for (const auto& r : shown)
            if (r.kind == PromptRecord::Message)
                out << r.text;
        return out;
    }
    // The first message box shown whose text starts with `head`; an empty record when none was.
    PromptRecord firstStarting(const QString& head) const
    {
        for (const auto& r : shown)
            if (r.kind == PromptRecord::Message && r.text.startsWith(head))
                return r;
        return {PromptRecord::Message, {}, {}};
    }
    const PromptRecord* lastMessage() const
    {
        for (auto it = shown.crbegin(); it != shown.crend(); ++it)
            if (it->kind == PromptRecord::Message)
                return &*it;
        return nullptr;
    }
    void clear()
    {
        shown.clear();
        tablesShown.clear();
        tablesTyped.clear();
        refusals.clear();
    }

private:
    QString nextPath(PromptRecord::Kind kind, const QString& title)
    {
        shown.append({kind, {}, title});
        if (paths.empty())
            return {};
        auto p = paths.front();
        paths.pop_front();
        return p;
    }
};

} // namespace vemo
