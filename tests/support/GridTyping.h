#pragma once
// Typing into a window's grid and running its menu commands, as a user does.
#include "widgets/SheetView.h"
#include "support/ScriptedPrompter.h"
#include "support/QtMessages.h"
#include "support/ShownWindow.h"
#include "support/HeldAnswers.h"
#include "core/App.h"
#include "widgets/QtPrompter.h"
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <functional>
#include <QLineEdit>
#include <QMessageBox>
#include <QAbstractButton>
#include <QPushButton>
#include <QKeySequence>
#include <QPointer>
#include <QTest>

namespace vemo::test {

inline QLineEdit* cellEditor(SheetView* g) { return g->viewport()->findChild<QLineEdit*>(); }

// A key typed on the grid's current cell, which takes no typing: it is heard (a beep) and told
// (`told`, the one message, titled `title` when one is given), the highlight staying where it
// was and no cell opened. The prompter holds nothing before.
inline void expectTypingTold(SheetView* g, const ScriptedPrompter& prompter, const QString& told,
                             const QString& title = {}, const QString& key = QStringLiteral("7"))
{
    g->setFocus();
    const QModelIndex at = g->currentIndex();
    QTest::keyClicks(g, key);
    settle();
    ASSERT_EQ(prompter.shown.size(), 2);
    EXPECT_EQ(prompter.shown[0].kind, PromptRecord::Beep);
    EXPECT_EQ(prompter.shown[1].text, told);
    if (!title.isEmpty())
        EXPECT_EQ(prompter.shown[1].title, title);
    EXPECT_EQ(g->currentIndex(), at);
    EXPECT_FALSE(g->isEditing());
}

// Types into the open editor and presses Enter; the closed editor is gone afterwards.
inline void typeIntoEditor(SheetView* g, const QString& text)
{
    QLineEdit* e = cellEditor(g);
    ASSERT_NE(e, nullptr);
    e->setText(text);
    QTest::keyClick(e, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Types `text` into a cell as the user does: the edit ends with Enter.
inline void type(vemo::SheetView* g, int row, int col, const QString& text)
{
    g->setActiveCell(row, col);
    g->edit(g->currentIndex());
    typeIntoEditor(g, text);
    settle();
}

// Runs `answer` on the next modal dialog of class T once it is shown and active. A window
// change still on its way is let through first (on a loaded machine one took the keyboard
// from the dialog at the first key typed, and the rest went to no box), so that the keys the
// answer types reach the dialog as a user's would.
template <class T>
void onNextDialog(std::function<void(T&)> answer, int tries = 50)
{
    QTimer::singleShot(tries == 50 ? 0 : 20, [answer, tries] {
        if (QPointer<T> d = qobject_cast<T*>(QApplication::activeModalWidget())) {
            settle();
            if (!d)
                return;
            QApplication::setActiveWindow(d);
            QTest::qWaitForWindowActive(d);
            answer(*d);
        } else if (tries > 0) {
            onNextDialog<T>(answer, tries - 1);
        }
    });
}

// How a user presses a button of a real message box: Alt and its letter, or a click.
enum class PressBy { AltKey, Click };

// Answers the next message boxes, each as it is shown, with the buttons of `answers` in turn,
// pressed as `by` says; the texts of the boxes go to `texts` when given.
inline void answerBoxes(QList<QMessageBox::StandardButton> answers, PressBy by, QStringList* texts = nullptr)
{
    if (answers.isEmpty())
        return;
    onNextDialog<QMessageBox>([answers, by, texts](QMessageBox& box) mutable {
        if (texts)
            *texts << box.text();
        QAbstractButton* b = box.button(answers.takeFirst());
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(answerable(b));
        const QKeySequence letter = QKeySequence::mnemonic(b->text());
        if (by == PressBy::Click)
            QTest::mouseClick(b, Qt::LeftButton);
        else if (!letter.isEmpty())
            QTest::keyClick(&box, Qt::Key(letter[0].key()), Qt::AltModifier);
        else if (b == static_cast<QAbstractButton*>(box.defaultButton()))  // OK, Cancel: no letter of their own
            QTest::keyClick(&box, Qt::Key_Return);
        else if (b == box.escapeButton())
            QTest::keyClick(&box, Qt::Key_Escape);
        else
            ADD_FAILURE() << "no key presses " << b->text().toStdString();
        // A button's key presses it after a moment, as a click shows.
        EXPECT_TRUE(QTest::qWaitFor([&box] { return !box.isVisible(); }, 2000));
        answerBoxes(answers, by, texts);
    });
}

// The real message boxes in place of the test's scripted ones while it lives, shown over
// `over` as the program shows them over the main window: a cell editor meets the focus they take.
class RealBoxes {
public:
    RealBoxes(App& app, QWidget* over) : app_(app), was_(app.prompter)
    {
        real_.setParent(over);
        app.prompter = &real_;
    }
    ~RealBoxes() { app_.prompter = was_; }
    RealBoxes(const RealBoxes&) = delete;
    RealBoxes& operator=(const RealBoxes&) = delete;

private:
    App& app_;
    Prompter* was_;
    QtPrompter real_;
};

// Types `keys` over cell (row, col) of `grid` where the keyboard is, as a user does, and Enter;
// the message boxes shown meanwhile are answered in turn with `answers`, each by its keys. The
// texts of the boxes. No warning of Qt's about the grid's cell editors comes of it.
inline QStringList typeAnswered(SheetView* grid, int row, int col, const QString& keys,
                                const QList<QMessageBox::StandardButton>& answers)
{
    QtMessages qt;
    grid->setFocus();
    grid->setActiveCell(row, col);
    settle();
    QStringList texts;
    answerBoxes(answers, PressBy::AltKey, &texts);
    for (const QChar c : keys + QLatin1Char('\n')) {
        QWidget* at = QApplication::focusWidget();
        if (!at) {
            ADD_FAILURE() << "no control has the keyboard";
            break;
        }
        if (c == QLatin1Char('\n'))
            QTest::keyClick(at, Qt::Key_Return);
        else
            QTest::keyClick(at, c.toLatin1());
        settle();
    }
    settle();
    EXPECT_EQ(texts.size(), answers.size()) << texts.join('\n').toStdString();
    EXPECT_EQ(qt.matching(QStringLiteral("editor")), QStringList{});
    return texts;
}

// A refused cell of `grid` as the user finds it after its message: still open with what was
// typed, and the keyboard in it. Esc then leaves it as it was.
inline void expectRefusedCellOpen(SheetView* grid, const QString& typed)
{
    ASSERT_TRUE(grid->isEditing());
    ASSERT_NE(cellEditor(grid), nullptr);
    EXPECT_EQ(cellEditor(grid)->text(), typed);
    EXPECT_EQ(QApplication::focusWidget(), cellEditor(grid));
    if (QWidget* at = QApplication::focusWidget())
        QTest::keyClick(at, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(grid->isEditing());
}

inline void triggerAction(QWidget& w, const char* action)
{
    QAction* a = w.findChild<QAction*>(QString::fromLatin1(action));
    ASSERT_NE(a, nullptr) << action;
    a->trigger();
}

} // namespace vemo::test
