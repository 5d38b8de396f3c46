#pragma once
// The real prompter: Qt's standard dialogs, over the window the user is working in.
#include "core/Prompter.h"
#include <QPointer>
#include <QWidget>

namespace vemo {

// A message's text as the box shows it where its lines are laid out with tab stops ("\tTrading\t 12"):
// rich text, each run of such lines a table whose columns are as wide as their widest cell, a
// figure to the right of its column, a line begun with a tab indented by `indent` pixels.
QString TabbedLinesAsTable(const QString& text, int indent);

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
