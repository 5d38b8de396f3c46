// The window of many questions at once, driven by keyboard from inside its own modal loop:
// 200 rows answered and Cancelled at the last, OK keeping every answer once the check takes
// them, a refusal told in the window with the keyboard in the box to correct, and no answer
// typed thrown away by Escape or the close box without a question.
#include "widgets/QtPrompter.h"
#include "widgets/QuestionTableDialog.h"
#include "widgets/CenterFormWidget.h"
#include "support/QStringPrint.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include "support/HeldAnswers.h"
#include <functional>
#include <gtest/gtest.h>

using namespace vemo;

namespace {

// `rows` entries, each with an account to answer and, every third, an amount too.
QuestionTable table(int rows)
{
    QuestionTable t;
    t.text = QStringLiteral("Type for each the bank account it was posted to.");
    t.headings = QStringList{QStringLiteral("Entry"), QStringLiteral("Date"), QStringLiteral("Bank account"),
                             QStringLiteral("Through the bank")};
    t.shown = 2;
    for (int i = 0; i < rows; ++i)
        t.rows.append({QStringList{QStringLiteral("F%1 placed").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("15/01/2004"),
                                   QString(), i % 3 == 0 ? QStringLiteral("1000.00") : QString()},
                       QList<bool>{true, i % 3 == 0}});
    return t;
}

// Runs `act` on the window once it is shown, then answers it as `act` leaves it.
bool ask(QuestionTable& t, const std::function<void(QuestionTableDialog&)>& act)
{
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QuestionTableDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QApplication::setActiveWindow(dialog);
        act(*dialog);
        if (dialog->isVisible()) {  // a failed step left it open
            ADD_FAILURE() << "the window is still open";
            dialog->reject();
        }
    });
    QtPrompter prompter;
    return prompter.askTable(t, QStringLiteral("Deposits Posted The Earlier Way"));
}

// Once the question on closing shows (inside the window's loop), `act` answers it; its text
// is noted in `text`.
void onQuestion(QString& text, const std::function<void(QMessageBox&)>& act)
{
    QTimer::singleShot(0, [&text, act] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr) << "no question";
        text = box->text();
        act(*box);
    });
}

// A question's Yes that throws the answers away, pressed once the box lets it be.
void pressOnceAnswerable(QAbstractButton* b)
{
    EXPECT_TRUE(vemo::test::answerable(b));
    b->click();
}

void type(QWidget* w, const QString& text) { QTest::keyClicks(w, text); }
void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

} // namespace

TEST(QuestionTableDialog, TwoHundredRowsFitTheScreenAndCancelAtTheLastKeepsNone)
{
    QuestionTable t = table(200);
    const QuestionTable before = t;
    int boxes = 0;
    QString question;
    const bool ok = ask(t, [&](QuestionTableDialog& d) {
        // On the screen whole, the rows scrolling inside it.
        const QRect screen = availableArea(&d);
        EXPECT_TRUE(screen.contains(d.frameGeometry())) << d.frameGeometry().height() << " " << screen.height();
        EXPECT_GT(d.rowsArea()->verticalScrollBar()->maximum(), 0);
        // The keyboard in the first answer; Tab goes from answer to answer, row by row, each
        // kept in view, and on to OK.
        std::vector<QLineEdit*> order;
        for (int r = 0; r < 200; ++r)
            for (int a = 0; a < 2; ++a)
                if (QLineEdit* box = d.answerBox(r, a))
                    order.push_back(box);
        boxes = int(order.size());
        for (size_t i = 0; i < order.size(); ++i) {
            ASSERT_EQ(QApplication::focusWidget(), order[i]) << i;
            type(order[i], QStringLiteral("1"));
            EXPECT_FALSE(order[i]->visibleRegion().isEmpty()) << i;
            press(Qt::Key_Tab);
        }
        auto* okButton = qobject_cast<QPushButton*>(QApplication::focusWidget());
        ASSERT_NE(okButton, nullptr);
        EXPECT_EQ(okButton->text().remove(QLatin1Char('&')), "OK");
        press(Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), order.back());
        onQuestion(question, [](QMessageBox& box) { pressOnceAnswerable(box.button(QMessageBox::Yes)); });
        press(Qt::Key_Escape);
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(question, "The answers typed have not been kept.\nClose the window and lose them?");
    EXPECT_EQ(boxes, 200 + 67);
    for (int r = 0; r < 200; ++r)
        EXPECT_EQ(t.rows[r].cells, before.rows[r].cells);
}

TEST(QuestionTableDialog, EnterKeepsEveryAnswerOnceTheCheckTakesThem)
{
    QuestionTable t = table(3);
    int checked = 0;
    t.check = [&](const QuestionTable& typed) -> std::optional<QuestionTable::Refusal> {
        ++checked;
        for (int r = 0; r < typed.rows.size(); ++r)
            if (typed.rows[r].cells[2].isEmpty())
                return QuestionTable::Refusal{r, 0, QStringLiteral("F%1: type the bank account.").arg(r)};
        return std::nullopt;
    };
    const bool ok = ask(t, [&](QuestionTableDialog& d) {
        type(d.answerBox(0, 0), QStringLiteral("2"));
        press(Qt::Key_Tab);  // to row 0's amount
        press(Qt::Key_Tab);  // row 1's account, left blank
        press(Qt::Key_Tab);  // row 2's account
        type(QApplication::focusWidget(), QStringLiteral("0"));
        press(Qt::Key_Return);
        // Refused: the reason in the window, the keyboard in row 1's box, the answers kept.
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.reasonLabel()->text(), "F1: type the bank account.");
        EXPECT_FALSE(d.reasonLabel()->isHidden());
        EXPECT_EQ(QApplication::focusWidget(), d.answerBox(1, 0));
        EXPECT_EQ(d.answerBox(0, 0)->text(), "2");
        type(d.answerBox(1, 0), QStringLiteral("1"));
        press(Qt::Key_Return);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(checked, 2);
    EXPECT_EQ(t.rows[0].cells, QStringList({"F000 placed", "15/01/2004", "2", "1000.00"}));
    EXPECT_EQ(t.rows[1].cells[2], "1");
    EXPECT_EQ(t.rows[2].cells[2], "0");
}

// The window come back after its answers were declined opens with the keyboard in the row the
// caller names, far down and scrolled into view, its text selected for typing over. What it
// shows was typed before: Escape asks before it throws that away, as it does for answers typed
// in it.
TEST(QuestionTableDialog, TheKeyboardStartsInTheRowAskedFor)
{
    QuestionTable t = table(60);
    t.rows[45].cells[2] = QStringLiteral("3");
    t.start = std::pair{45, 0};
    t.typedBefore = true;
    QString question;
    const bool ok = ask(t, [&](QuestionTableDialog& d) {
        QLineEdit* box = d.answerBox(45, 0);
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(box->selectedText(), "3");
        const QRect shown(d.rowsArea()->viewport()->mapToGlobal(QPoint(0, 0)), d.rowsArea()->viewport()->size());
        EXPECT_TRUE(shown.contains(box->mapToGlobal(box->rect().center())));
        onQuestion(question, [](QMessageBox& box) { pressOnceAnswerable(box.button(QMessageBox::Yes)); });
        press(Qt::Key_Escape);
        EXPECT_EQ(question, "The answers typed have not been kept.\nClose the window and lose them?");
    });
    EXPECT_FALSE(ok);
}

// A slip of a digit in an amount that books money was kept at the first OK without a word.
// What such answers book is shown in the window first, the keyboard in the box; OK again on
// the same answers keeps them, and answers changed since are looked at again.
TEST(QuestionTableDialog, AnswersThatBookMoneyAreShownBeforeOKKeepsThem)
{
    QuestionTable t = table(1);
    int checked = 0;
    t.check = [&](const QuestionTable& typed) -> std::optional<QuestionTable::Refusal> {
        ++checked;
        if (typed.rows[0].cells[3] == QLatin1String("10000.00"))
            return std::nullopt;
        return QuestionTable::Refusal{0, 1, QStringLiteral("%1 through the bank.").arg(typed.rows[0].cells[3]), true};
    };
    const bool ok = ask(t, [&](QuestionTableDialog& d) {
        type(d.answerBox(0, 0), QStringLiteral("1"));
        d.answerBox(0, 1)->clear();
        type(d.answerBox(0, 1), QStringLiteral("20000.00"));
        press(Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.reasonLabel()->text(), "20000.00 through the bank.");
        EXPECT_EQ(QApplication::focusWidget(), d.answerBox(0, 1));
        // Changed, and a new figure: shown again, not kept.
        d.answerBox(0, 1)->clear();
        type(d.answerBox(0, 1), QStringLiteral("30000.00"));
        press(Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.reasonLabel()->text(), "30000.00 through the bank.");
        // Seen: OK again keeps it.
        press(Qt::Key_Return);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(checked, 3);
    EXPECT_EQ(t.rows[0].cells[3], "30000.00");
}

// Answers that may be slips among many true ones: every one is marked in the window, the
// keyboard in the first; once one is put right, OK names the others, the keyboard in the next.
// A live column shows what each row's answers come to as they are typed, never taking an answer.
TEST(QuestionTableDialog, EverySlipIsMarkedAndALiveColumnFollowsTheTyping)
{
    QuestionTable t = table(8);
    t.headings << QStringLiteral("Left over");
    t.liveColumns = 1;
    for (QuestionTable::Row& r : t.rows) {
        r.cells[2] = QStringLiteral("1");
        r.cells[3] = QStringLiteral("1000.00");
        r.answers = {true, true};
        r.cells << QString();
    }
    t.live = [](const QStringList& cells, int, int column) {
        EXPECT_EQ(column, 4);
        return QString::number(1050 - cells.value(3).toDouble(), 'f', 2);
    };
    t.updateLive();
    // Any row whose amount is not 1000.00 may be a slip.
    t.check = [](const QuestionTable& typed) -> std::optional<QuestionTable::Refusal> {
        std::optional<QuestionTable::Refusal> notice;
        for (int r = 0; r < typed.rows.size(); ++r)
            if (typed.rows[r].cells[3] != QLatin1String("1000.00")) {
                if (!notice)
                    notice = QuestionTable::Refusal{r, 1, QStringLiteral("Slips."), true, {}};
                notice->marked.append({r, 1});
            }
        return notice;
    };
    const bool ok = ask(t, [&](QuestionTableDialog& d) {
        EXPECT_EQ(d.liveLabel(0, 4)->text(), "50.00");
        for (const int r : {2, 6}) {
            d.answerBox(r, 1)->clear();
            type(d.answerBox(r, 1), QStringLiteral("100.00"));
        }
        EXPECT_EQ(d.liveLabel(2, 4)->text(), "950.00");  // as typed
        EXPECT_EQ(d.liveLabel(3, 4)->text(), "50.00");
        press(Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.markedBoxes(), (QList<QLineEdit*>{d.answerBox(2, 1), d.answerBox(6, 1)}));
        EXPECT_FALSE(d.answerBox(6, 1)->styleSheet().isEmpty());
        EXPECT_TRUE(d.answerBox(3, 1)->styleSheet().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), d.answerBox(2, 1));
        type(d.answerBox(2, 1), QStringLiteral("1000.00"));  // typed over, the text selected
        press(Qt::Key_Return);
        EXPECT_EQ(d.markedBoxes(), QList<QLineEdit*>{d.answerBox(6, 1)});
        EXPECT_TRUE(d.answerBox(2, 1)->styleSheet().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), d.answerBox(6, 1));
        type(d.answerBox(6, 1), QStringLiteral("1000.00"));
        EXPECT_EQ(d.liveLabel(6, 4)->text(), "50.00");
        press(Qt::Key_Return);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(t.rows[6].cells[3], "1000.00");
}

// A notice of several long lines took its room from the text above the rows, which was cut
// off: the window grows to show both whole, the rows giving way first.
TEST(QuestionTableDialog, ANoticeOfSeveralLinesLeftTheTextAboveItWhole)
{
    QuestionTable t = table(2);
    t.text = QStringLiteral("Family\n\n") + QString(QStringLiteral("The files cannot tell whether an earlier version "
                                                                   "posted these deposit entries. "))
                                               .repeated(6);
    QStringList lines;
    for (int i = 0; i < 5; ++i)
        lines << QStringLiteral("TD%1 B/Fwd 10,250.00 on 30/06/2004: 20,000.00 held and 20,000.00 through bank account "
                                "1, beyond the 10,250.00 the record carries; turned, 40,000.00 comes out of bank "
                                "account 1.")
                     .arg(i + 1);
    lines << QStringLiteral("OK again keeps these answers as they are; correct any that is a slip.");
    t.check = [&](const QuestionTable&) -> std::optional<QuestionTable::Refusal> {
        return QuestionTable::Refusal{0, 0, lines.join(QLatin1Char('\n')), true};
    };
    const bool ok = ask(t, [&](QuestionTableDialog& d) {
        type(d.answerBox(0, 0), QStringLiteral("1"));
        press(Qt::Key_Return);
        ASSERT_TRUE(d.isVisible());
        QApplication::processEvents();
        for (QLabel* label : d.findChildren<QLabel*>())
            if (label == d.reasonLabel() || label->text() == t.text) {
                SCOPED_TRACE(label->text().left(20).toStdString());
                EXPECT_GE(label->height(), label->heightForWidth(label->width()));
            }
        EXPECT_LE(d.frameGeometry().height(), d.screen()->availableGeometry().height());
        press(Qt::Key_Return);
    });
    EXPECT_TRUE(ok);
}

TEST(QuestionTableDialog, EscapeOrTheCloseBoxAsksBeforeThrowingAwayAnswersTyped)
{
    QuestionTable t = table(3);
    const QuestionTable before = t;
    // Nothing typed: Escape closes at once.
    bool open = true;
    EXPECT_FALSE(ask(t, [&](QuestionTableDialog& d) {
        press(Qt::Key_Escape);
        open = d.isVisible();
    }));
    EXPECT_FALSE(open);

    QString question;
    EXPECT_FALSE(ask(t, [&](QuestionTableDialog& d) {
        type(d.answerBox(0, 0), QStringLiteral("2"));
        // Escape at the question (No its default) keeps the window and what was typed.
        onQuestion(question, [](QMessageBox& box) {
            EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::No));
            QTest::keyClick(&box, Qt::Key_Escape);
        });
        press(Qt::Key_Escape);
        EXPECT_EQ(question, "The answers typed have not been kept.\nClose the window and lose them?");
        ASSERT_TRUE(d.isVisible());
        EXPECT_EQ(d.answerBox(0, 0)->text(), "2");
        // The close box asks too; Yes closes, keeping no answer.
        question.clear();
        onQuestion(question, [](QMessageBox& box) { pressOnceAnswerable(box.button(QMessageBox::Yes)); });
        d.close();
        EXPECT_FALSE(question.isEmpty());
    }));
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(t.rows[r].cells, before.rows[r].cells);
}
