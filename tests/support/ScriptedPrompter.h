#pragma once
// A prompter for tests: records every prompt and answers from a script.
// An unscripted message box answers with its first button (OK or Yes); an unscripted
// input box or chooser answers as if cancelled.
#include "core/Prompter.h"
#include <QList>
#include <deque>

namespace vemo {

struct PromptRecord {
    enum Kind { Message, Input, OpenFile, SaveFile, Folder, Beep } kind;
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
    std::deque<std::optional<QString>> inputs;  // for input()
    std::deque<QString> paths;                  // for openFile/saveFile/chooseFolder

    MsgAnswer message(const QString& text, const QString& title, MsgButtons buttons,
                      MsgIcon icon) override
    {
        shown.append({PromptRecord::Message, text, title, buttons, icon});
        if (!answers.empty()) {
            auto a = answers.front();
            answers.pop_front();
            return a;
        }
        switch (buttons) {
        case MsgButtons::YesNo:
        case MsgButtons::YesNoCancel:
        case MsgButtons::YesNoDefaultNo:
        case MsgButtons::YesNoCancelDefaultCancel:
        case MsgButtons::YesNoEscapeKeeps: return MsgAnswer::Yes;
        case MsgButtons::RetryCancel:
        case MsgButtons::RetrySetAsideCancel: return MsgAnswer::Retry;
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
    const PromptRecord* lastMessage() const
    {
        for (auto it = shown.crbegin(); it != shown.crend(); ++it)
            if (it->kind == PromptRecord::Message)
                return &*it;
        return nullptr;
    }
    void clear() { shown.clear(); }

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
