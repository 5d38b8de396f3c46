#pragma once
// The real prompter: Qt's standard dialogs, over the window the user is working in.
#include "core/Prompter.h"
#include <QPointer>
#include <QWidget>

namespace vemo {

class QtPrompter : public Prompter {
public:
    explicit QtPrompter(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    MsgAnswer message(const QString& text, const QString& title, MsgButtons buttons,
                      MsgIcon icon) override;
    MsgAnswer detailedMessage(const QString& text, const QString& detail, const QString& title, MsgButtons buttons,
                              MsgIcon icon) override;
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText) override;
    QString openFile(const QString& title, const QString& folder, const QString& filter) override;
    QString saveFile(const QString& title, const QString& folder, const QString& filter) override;
    QString chooseFolder(const QString& title, const QString& folder) override;
    bool askTable(QuestionTable& table, const QString& title) override;
    void beep() override;

private:
    QWidget* parentWidget() const;
    MsgAnswer showBox(const QString& text, const QString& detail, const QString& title, MsgButtons buttons,
                      MsgIcon icon);
    QPointer<QWidget> parent_;
};

} // namespace vemo
