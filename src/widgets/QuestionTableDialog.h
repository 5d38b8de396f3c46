#pragma once
// The window of a QuestionTable: the items a row each, an answer box for each answer a row
// takes, one OK and one Cancel. The keyboard starts in the first answer box, Tab goes from box
// to box row by row and on to the buttons, Enter is OK and Escape Cancel. The rows scroll, so
// the window fits its screen however many there are. OK keeps every answer only once the
// table's check takes them all; a refusal is told in the window, the keyboard in the box to
// correct, and nothing typed is lost. A notice of what the answers book is shown the same way,
// and OK again on the same answers keeps them. Cancel, Escape or the close box asks before it throws
// away answers typed, No keeping the window.
#include "core/Prompter.h"
#include <QDialog>
#include <QList>
#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QScrollArea;

namespace vemo {

class QuestionTableDialog : public QDialog {
    Q_OBJECT
public:
    QuestionTableDialog(QuestionTable& table, const QString& title, Prompter& prompter, QWidget* parent = nullptr);

    // The box of an answer column (from 0) of a row (from 0); nullptr where the row takes none.
    QLineEdit* answerBox(int row, int column) const;
    // The label of a live column (from 0, of every column) of a row; nullptr where none.
    QLabel* liveLabel(int row, int column) const;
    // Where a refusal's reason is shown.
    QLabel* reasonLabel() const { return reason_; }
    // The answer boxes a refusal or notice marked.
    QList<QLineEdit*> markedBoxes() const { return marked_; }
    QScrollArea* rowsArea() const { return scroll_; }

    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    // The keyboard in `box`, its text selected for typing over, the box scrolled into view.
    void keyboardTo(QLineEdit* box);
    // Grown, within the screen, so that a reason of several lines shows whole beside the text
    // above the rows.
    void fitReason();

    // A row's live columns worked out again from its answers as typed.
    void updateLive(int row);
    // Marks the answer boxes of `cells` (row, answer column), and only those.
    void markCells(const QList<std::pair<int, int>>& cells);

    // The answers as typed, in `table_`'s rows (every cell), and whether any differs from
    // what was proposed.
    QList<QuestionTable::Row> typedRows() const;
    bool anyTyped() const;

    QuestionTable& table_;
    Prompter& prompter_;
    std::optional<QList<QuestionTable::Row>> noticed_;  // the answers a notice was shown for
    std::vector<std::vector<QLineEdit*>> boxes_;  // by row, then answer column
    std::vector<std::vector<std::pair<int, QLabel*>>> live_;  // by row: its live columns' labels
    QList<QLineEdit*> marked_;
    QLabel* reason_ = nullptr;
    QScrollArea* scroll_ = nullptr;
};

} // namespace vemo
