// The real message box, driven from inside its own modal loop.
#include "widgets/QtPrompter.h"
#include "widgets/CenterFormWidget.h"
#include "core/ListMessage.h"
#include "support/HeldAnswers.h"
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vemo;
using vemo::test::answerable;

namespace {

// The captions of the buttons a box shows, without their mnemonic marks.
QStringList shownCaptions(const QMessageBox& box)
{
    QStringList out;
    for (QAbstractButton* b : box.buttons())
        if (b->isVisible())
            out << b->text().remove(QLatin1Char('&'));
    return out;
}

} // namespace

TEST(QtPrompter, AShortMessageIsWideEnoughForItsCaption)
{
    for (const MsgIcon icon : {MsgIcon::None, MsgIcon::Question}) {
        int width = 0, needed = 0;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            width = box->width();
            needed = CaptionWidth(box);
            box->button(QMessageBox::No)->click();
        });
        QtPrompter prompter;
        const MsgAnswer a = prompter.message(QStringLiteral("Invalid"),
                                             QStringLiteral("Brokerage Rate and Index Number to use on report"),
                                             MsgButtons::YesNo, icon);
        EXPECT_EQ(a, MsgAnswer::No);
        EXPECT_GE(width, needed);
    }
}

TEST(QtPrompter, ATextLongerThanItsCaptionIsShownWhole)
{
    const QString text = QStringLiteral("Update market values for ONLY for the Current Portfolio?")
        + QStringLiteral("\n\nSelect NO to update All Portfolios");
    QSize shown, needed;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        shown = label->contentsRect().size();
        // The room the text takes at the label's width, wrapped where the box wraps it.
        const int wrap = label->wordWrap() ? int(Qt::TextWordWrap) : 0;
        needed = label->fontMetrics()
                     .boundingRect(QRect(0, 0, shown.width(), 10000), wrap | Qt::TextExpandTabs, text)
                     .size();
        box->button(QMessageBox::Yes)->click();
    });
    QtPrompter prompter;
    const MsgAnswer a = prompter.message(text, QStringLiteral("Current Portfolio Only"),
                                         MsgButtons::YesNo, MsgIcon::Question);
    EXPECT_EQ(a, MsgAnswer::Yes);
    EXPECT_GT(needed.width(), 0);
    EXPECT_LE(needed.width(), shown.width());
    EXPECT_LE(needed.height(), shown.height());
}

// With thousands of names or folder paths of 234 characters a box was once taller or wider
// than the screen, its buttons out of reach. Opened to its detail it lies on the screen with
// its buttons, Enter gives the first answer and Escape the other; a long text given whole is
// cut to fit, with the whole of it in the detail.
TEST(QtPrompter, ABoxOfAThousandsLongListFitsTheScreenWithItsButtonsAndKeys)
{
    QStringList lines;
    for (int i = 1; i <= 5000; ++i)
        lines << QStringLiteral("The MetaStock folder /home/investor/%1/F%2.DAT does not exist.")
                     .arg(QString(200, QLatin1Char('x')))
                     .arg(i);
    const ListMessage list = MakeListMessage(QString(), lines, QStringLiteral("\n\nSave anyway?"), ListLayout::Lines);
    QStringList plain;
    for (int i = 1; i <= 5000; ++i)
        plain << QStringLiteral("Line %1 of a text given whole, far taller than the screen.").arg(i);
    struct Case {
        QString text, detail;
        int key;
        MsgAnswer answer;
    };
    const Case cases[] = {
        {list.text, list.detail, Qt::Key_Return, MsgAnswer::Yes},
        {list.text, list.detail, Qt::Key_Escape, MsgAnswer::No},
        {plain.join('\n'), QString(), Qt::Key_Return, MsgAnswer::Yes},
    };
    for (const Case& c : cases) {
        QSize area, box;
        bool buttonsShown = true, answeredByKey = false;
        QString detail;
        QTimer::singleShot(0, [&] {
            auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(b, nullptr);
            for (QAbstractButton* button : b->buttons())
                if (b->buttonRole(button) == QMessageBox::ActionRole)
                    QTest::mouseClick(button, Qt::LeftButton);  // "Show Details..."
            QApplication::processEvents();
            // Where the box stands is the window manager's choice; its size is the box's own.
            area = availableArea(b).size();
            box = b->frameGeometry().size();
            for (QAbstractButton* button : b->buttons())
                buttonsShown = buttonsShown && button->isVisible()
                    && b->rect().contains(QRect(button->mapTo(b, QPoint(0, 0)), button->size()));
            detail = b->detailedText();
            QTest::keyClick(b, Qt::Key(c.key));
            answeredByKey = !b->isVisible();
            if (!answeredByKey)
                b->done(QMessageBox::Cancel);
        });
        QtPrompter prompter;
        EXPECT_EQ(prompter.detailedMessage(c.text, c.detail, QStringLiteral("Error"), MsgButtons::YesNo, MsgIcon::Exclamation),
                  c.answer);
        EXPECT_LE(box.width(), area.width());
        EXPECT_LE(box.height(), area.height());
        EXPECT_TRUE(buttonsShown);
        EXPECT_TRUE(answeredByKey) << c.key;
        EXPECT_TRUE(detail.endsWith(c.detail.isEmpty() ? plain.last() : lines.last())) << c.key;
    }
}

// A question too tall for the screen (the files of a whole data folder found empty, on a screen
// 768 high) is cut to its first lines, the rest in the detail, and still says what Yes and No do:
// its closing paragraph stays under the cut. A text whose last paragraph is long is cut plainly.
TEST(QtPrompter, AQuestionCutToFitTheScreenStillSaysWhatItsButtonsDo)
{
    QStringList lines;
    for (int i = 1; i <= 60; ++i)
        lines << QStringLiteral("Portfolio %1: the trades file DORI%1.EQY is not in the data folder").arg(i);
    const QString choice = QStringLiteral("Keep the backup's copies? Yes keeps them; No puts the empty files in their places.");
    const struct {
        QString text;
        bool choiceShown;
    } cases[] = {
        {QStringLiteral("These files are empty or missing:\n") + lines.join('\n') + QStringLiteral("\n\n") + choice, true},
        {QStringLiteral("Keep the backup's copies?\n\n") + lines.join('\n'), false},
    };
    for (const auto& c : cases) {
        QString shown, detail;
        QSize area, box;
        QTimer::singleShot(0, [&] {
            auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(b, nullptr);
            shown = b->text();
            detail = b->detailedText();
            area = availableArea(b).size();
            box = b->frameGeometry().size();
            EXPECT_TRUE(answerable(b->button(QMessageBox::No)));
            b->button(QMessageBox::No)->click();
            if (b->isVisible())
                b->done(QMessageBox::Cancel);
        });
        QtPrompter prompter;
        EXPECT_EQ(prompter.message(c.text, QStringLiteral("Copy all Files"), MsgButtons::YesNoEscapeKeeps, MsgIcon::Exclamation),
                  MsgAnswer::No);
        EXPECT_TRUE(shown.contains(QStringLiteral("(The whole text is in the details.)"))) << shown.toStdString();
        EXPECT_EQ(shown.endsWith(choice), c.choiceShown) << shown.toStdString();
        EXPECT_FALSE(shown.contains(lines.last()));
        EXPECT_TRUE(detail.startsWith(c.text));
        EXPECT_LE(box.height(), area.height());
    }
}

// A line too tall for the screen was cut between the two halves of a character outside the
// basic plane, leaving broken text in the box.
TEST(QtPrompter, ALineCutToFitTheScreenIsCutOnWholeCharacters)
{
    QString line = QStringLiteral("x");  // the halves then start at odd places, where the cuts fall
    for (int i = 0; i < 20000; ++i)
        line += QString::fromUcs4(U"\U0001D11E");
    QString shown;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    QtPrompter prompter;
    (void)prompter.message(line, QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::None);
    ASSERT_LT(shown.size(), line.size());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown[i].isHighSurrogate())
            EXPECT_TRUE(i + 1 < shown.size() && shown[i + 1].isLowSurrogate()) << i;
        if (shown[i].isLowSurrogate())
            EXPECT_TRUE(i > 0 && shown[i - 1].isHighSurrogate()) << i;
    }
}

// The year-end clearance's summary lays its counts out with tab stops, and the box's stops lie
// eight average characters apart: "Bank Accounts", longer than one stop, put its count a stop
// further right than the other five. As the box shows it, every label starts and every count
// ends at one place, and every word of the text is there.
TEST(QtPrompter, FiguresLaidOutWithTabStopsLineUp)
{
    // Its lines end as the program ends them, in CR LF.
    const QString text = QStringLiteral("Portfolio Clearance for Family completed\r\nTransactions Removed :-\r\n"
                                        "\tTrading\t 12\r\n\tDividend\t 0\r\n\tOption\t 3\r\n\tDeposit\t 0\r\n"
                                        "\tProperty\t 0\r\n\tBank Accounts\t 104\r\n");
    QString shown;
    Qt::TextFormat format = Qt::PlainText;
    QFont font;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        shown = label->text();
        format = label->textFormat();
        font = label->font();
        box->button(QMessageBox::Ok)->click();
    });
    QtPrompter prompter;
    (void)prompter.message(text, QStringLiteral("End Of Year Clearance"), MsgButtons::Ok, MsgIcon::None);
    ASSERT_EQ(format, Qt::RichText);
    QTextDocument doc;
    doc.setDefaultFont(font);
    doc.setHtml(shown);
    EXPECT_FALSE(doc.toPlainText().contains(QLatin1Char('\r')));
    (void)doc.size();  // laid out
    QString words = text;
    EXPECT_EQ(doc.toPlainText().simplified(), words.replace(QLatin1Char('\t'), QLatin1Char(' ')).simplified());
    // Where each cell's text starts and ends as laid out.
    QList<qreal> labelsStart, countsEnd;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QString t = b.text().trimmed();
        if (t.isEmpty() || !b.layout() || b.layout()->lineCount() == 0)
            continue;
        const QRectF at = doc.documentLayout()->blockBoundingRect(b);
        const QTextLine line = b.layout()->lineAt(0);
        bool number = false;
        t.toInt(&number);
        if (number)
            countsEnd << at.left() + line.cursorToX(int(b.text().size()));  // where alignment put it
        else if (!t.contains(QLatin1Char(' ')) || t == QLatin1String("Bank Accounts"))
            labelsStart << at.left() + line.cursorToX(0);
    }
    ASSERT_EQ(countsEnd.size(), 6);
    ASSERT_EQ(labelsStart.size(), 6);
    for (const qreal x : countsEnd)
        EXPECT_NEAR(x, countsEnd.front(), 1.0);
    for (const qreal x : labelsStart)
        EXPECT_NEAR(x, labelsStart.front(), 1.0);
    // The labels stand indented as the tab before them put them, the counts clear of them.
    EXPECT_GT(labelsStart.front(), 0.0);
    EXPECT_GT(countsEnd.front(), labelsStart.front() + QFontMetrics(font).horizontalAdvance(QStringLiteral("Bank Accounts")));
}

// The recovery's three ways out: Enter retries, Escape cancels, and setting the change aside
// is a deliberate click (or Tab to it and Space), never the default.
TEST(QtPrompter, RetrySetAsideCancelAnswersEachByItsOwnKeyOrButton)
{
    enum class Act { Enter, Escape, ClickSetAside, TabToSetAsideAndSpace };
    const struct {
        Act act;
        MsgAnswer answer;
    } cases[] = {
        {Act::Enter, MsgAnswer::Retry},
        {Act::Escape, MsgAnswer::Cancel},
        {Act::ClickSetAside, MsgAnswer::SetAside},
        {Act::TabToSetAsideAndSpace, MsgAnswer::SetAside},
    };
    for (const auto& c : cases) {
        QTimer::singleShot(0, [&] {
            auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(b, nullptr);
            QAbstractButton* setAside = nullptr;
            for (QAbstractButton* button : b->buttons())
                if (button->text() == QLatin1String("Set Aside"))
                    setAside = button;
            ASSERT_NE(setAside, nullptr);
            EXPECT_NE(b->defaultButton(), setAside);
            switch (c.act) {
            case Act::Enter: QTest::keyClick(b, Qt::Key_Return); break;
            case Act::Escape: QTest::keyClick(b, Qt::Key_Escape); break;
            case Act::ClickSetAside: QTest::mouseClick(setAside, Qt::LeftButton); break;
            case Act::TabToSetAsideAndSpace:
                // Reached by Tab (the offscreen platform moves no focus itself), pressed by Space.
                EXPECT_TRUE(setAside->focusPolicy() & Qt::TabFocus);
                setAside->setFocus(Qt::TabFocusReason);
                QTest::keyClick(setAside, Qt::Key_Space);
                break;
            }
            if (b->isVisible())
                b->done(QMessageBox::Cancel);
        });
        QtPrompter prompter;
        EXPECT_EQ(prompter.message(QStringLiteral("The change could be neither finished nor undone now."),
                                   QStringLiteral("Vemo"), MsgButtons::RetrySetAsideCancel, MsgIcon::Exclamation),
                  c.answer)
            << int(c.act);
    }
}

// The question of a folder away: Enter retries, Escape cancels, Go On is a deliberate press. A
// change set aside that can be made whole: Finish and Undo each change files, so Enter, Escape
// and the close button leave them (Later, answered Cancel); each way is reached by Tab and Space.
TEST(QtPrompter, GoOnFinishAndUndoAreDeliberatePressesNeverEnterOrEscape)
{
    struct Case {
        MsgButtons buttons;
        QString press;  // a button's caption, pressed by Tab and Space; else a key
        Qt::Key key;
        MsgAnswer answer;
    } cases[] = {
        {MsgButtons::RetryGoOnCancel, {}, Qt::Key_Return, MsgAnswer::Retry},
        {MsgButtons::RetryGoOnCancel, {}, Qt::Key_Escape, MsgAnswer::Cancel},
        {MsgButtons::RetryGoOnCancel, "Go On", Qt::Key_Space, MsgAnswer::GoOn},
        {MsgButtons::FinishUndoLater, {}, Qt::Key_Return, MsgAnswer::Cancel},
        {MsgButtons::FinishUndoLater, {}, Qt::Key_Escape, MsgAnswer::Cancel},
        {MsgButtons::FinishUndoLater, "Finish", Qt::Key_Space, MsgAnswer::Finish},
        {MsgButtons::FinishUndoLater, "Undo", Qt::Key_Space, MsgAnswer::Undo},
        {MsgButtons::FinishUndoLater, "Later", Qt::Key_Space, MsgAnswer::Cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.press.isEmpty() ? QString::number(c.key) : c.press).toStdString());
        QStringList captions;
        QTimer::singleShot(0, [&] {
            auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(b, nullptr);
            captions = shownCaptions(*b);
            if (c.press.isEmpty()) {
                QTest::keyClick(b, c.key);
            } else {
                for (QAbstractButton* button : b->buttons())
                    if (button->text() == c.press) {
                        EXPECT_TRUE(button->focusPolicy() & Qt::TabFocus);
                        EXPECT_NE(b->defaultButton(), c.press == "Later" ? nullptr : button);
                        button->setFocus(Qt::TabFocusReason);
                        QTest::keyClick(button, Qt::Key_Space);
                    }
            }
            if (b->isVisible())
                b->done(QMessageBox::Ok);
        });
        QtPrompter prompter;
        EXPECT_EQ(prompter.message(QStringLiteral("A question."), QStringLiteral("Vemo"), c.buttons, MsgIcon::Exclamation),
                  c.answer);
        captions.sort();
        EXPECT_EQ(captions, c.buttons == MsgButtons::RetryGoOnCancel ? QStringList({"Cancel", "Go On", "Retry"})
                                                                     : QStringList({"Finish", "Later", "Undo"}));
    }
}

// "Close it without saving?" once answered a second Enter with Yes and threw the typed prices
// away: a question whose Yes (OK) throws work away gives Enter, Escape and the close button
// the answer that keeps it; its Yes (OK) must be pressed.
TEST(QtPrompter, AQuestionThatThrowsWorkAwayKeepsItOnEnter)
{
    struct Case {
        MsgButtons buttons;
        int key;  // 0: the button pressed instead
        QMessageBox::StandardButton pressed;
        MsgAnswer answer;
    };
    const Case cases[] = {
        {MsgButtons::YesNoDefaultNo, Qt::Key_Return, QMessageBox::NoButton, MsgAnswer::No},
        {MsgButtons::YesNoDefaultNo, Qt::Key_Escape, QMessageBox::NoButton, MsgAnswer::No},
        {MsgButtons::YesNoDefaultNo, 0, QMessageBox::Yes, MsgAnswer::Yes},
        {MsgButtons::OkCancelDefaultCancel, Qt::Key_Return, QMessageBox::NoButton, MsgAnswer::Cancel},
        {MsgButtons::OkCancelDefaultCancel, 0, QMessageBox::Ok, MsgAnswer::Ok},
        {MsgButtons::YesNoCancelDefaultCancel, Qt::Key_Return, QMessageBox::NoButton, MsgAnswer::Cancel},
        {MsgButtons::YesNoCancelDefaultCancel, Qt::Key_Escape, QMessageBox::NoButton, MsgAnswer::Cancel},
        {MsgButtons::YesNoCancelDefaultCancel, 0, QMessageBox::No, MsgAnswer::No},
        {MsgButtons::YesNoCancelDefaultCancel, 0, QMessageBox::Yes, MsgAnswer::Yes},
        {MsgButtons::YesNo, Qt::Key_Return, QMessageBox::NoButton, MsgAnswer::Yes},  // the others as they were
    };
    // The case's key, or a click of its button, on the box the next question shows.
    const auto answerNextBox = [](const Case& c) {
        QTimer::singleShot(0, [&c] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            if (c.key)
                QTest::keyClick(box, Qt::Key(c.key));
            else if (answerable(box->button(c.pressed)))
                box->button(c.pressed)->click();
        });
    };
    for (const Case& c : cases) {
        answerNextBox(c);
        QtPrompter prompter;
        EXPECT_EQ(prompter.message(QStringLiteral("Close it without saving?"), QStringLiteral("Market Prices"), c.buttons,
                                   MsgIcon::Question),
                  c.answer)
            << c.key;
    }
    // The same with a detail to show.
    for (const Case& c : cases) {
        answerNextBox(c);
        QtPrompter prompter;
        EXPECT_EQ(prompter.detailedMessage(QStringLiteral("Make them new?"), QStringLiteral("Files:\n/a/b\n/c/d"),
                                           QStringLiteral("Vemo"), c.buttons, MsgIcon::Question),
                  c.answer)
            << "with a detail, " << c.key;
    }
}

// "File has changed. SAVE Changes?" answered Escape with its No: the program's close box, a
// reflex Escape, and the typed text was gone. Escape and the close button keep the work
// (Cancel, the window stays open); Enter saves; only the No button throws it away.
TEST(QtPrompter, EscapeAtASaveQuestionNeverAnswersItsNo)
{
    enum class Act { Enter, Escape, CloseButton, No };
    const struct {
        Act act;
        MsgAnswer answer;
    } cases[] = {
        {Act::Enter, MsgAnswer::Yes},
        {Act::Escape, MsgAnswer::Cancel},
        {Act::CloseButton, MsgAnswer::Cancel},
        {Act::No, MsgAnswer::No},
    };
    // With a detail to show too: the box lays its buttons out again as it shows, which showed
    // the Cancel kept for Escape beside Yes and No.
    for (const bool withDetail : {false, true})
    for (const auto& c : cases) {
        QStringList shown;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shown = shownCaptions(*box);
            switch (c.act) {
            case Act::Enter: QTest::keyClick(box, Qt::Key_Return); break;
            case Act::Escape: QTest::keyClick(box, Qt::Key_Escape); break;
            case Act::CloseButton: box->close(); break;
            case Act::No:
                EXPECT_TRUE(answerable(box->button(QMessageBox::No)));
                box->button(QMessageBox::No)->click();
                break;
            }
            if (box->isVisible())
                box->done(QMessageBox::Ok);  // a case that failed: end it
        });
        QtPrompter prompter;
        EXPECT_EQ(prompter.detailedMessage(QStringLiteral("File has changed. SAVE Changes?"),
                                           withDetail ? QStringLiteral("Files:\n/a/b") : QString(),
                                           QStringLiteral("Transaction List"), MsgButtons::YesNoEscapeKeeps, MsgIcon::Question),
                  c.answer)
            << int(c.act) << withDetail;
        shown.sort();
        // no Cancel shown
        EXPECT_EQ(shown, withDetail ? QStringList({"No", "Show Details...", "Yes"}) : QStringList({"No", "Yes"}))
            << int(c.act) << withDetail;
    }
}

// Keys typed for a window that was to come, queued while the program was busy, reached the
// question that came up first: an arrow took the keyboard to the answer that throws work away and
// Enter gave it; so did that answer's letter alone. Till the box has been up a moment they give
// the answer that keeps the work; then that other answer is reached as before.
TEST(QtPrompter, KeysTypedAheadNeverGiveTheAnswerThatThrowsWorkAway)
{
    const struct {
        MsgButtons buttons;
        QList<Qt::Key> ahead;
        MsgAnswer kept;
        QMessageBox::StandardButton throwing;
        Qt::Key letter;  // the throwing button's, answered alone once the moment has passed
    } cases[] = {
        {MsgButtons::YesNoEscapeKeeps, {Qt::Key_N}, MsgAnswer::Yes, QMessageBox::No, Qt::Key_N},
        {MsgButtons::YesNoEscapeKeeps, {Qt::Key_Down, Qt::Key_Return}, MsgAnswer::Yes, QMessageBox::No, Qt::Key_N},
        {MsgButtons::YesNoEscapeKeeps, {Qt::Key_Right, Qt::Key_Return}, MsgAnswer::Yes, QMessageBox::No, Qt::Key_N},
        {MsgButtons::YesNoEscapeKeeps, {Qt::Key_Tab, Qt::Key_Space}, MsgAnswer::Yes, QMessageBox::No, Qt::Key_N},
        {MsgButtons::YesNoDefaultNo, {Qt::Key_Y, Qt::Key_Up, Qt::Key_Return}, MsgAnswer::No, QMessageBox::Yes, Qt::Key_Y},
        {MsgButtons::YesNoCancelDefaultCancel, {Qt::Key_Tab, Qt::Key_Return}, MsgAnswer::No, QMessageBox::Yes,
         Qt::Key_Y},
        {MsgButtons::OkCancelDefaultCancel, {Qt::Key_O, Qt::Key_Backtab, Qt::Key_Return}, MsgAnswer::Cancel, QMessageBox::Ok,
         Qt::Key_O},
        {MsgButtons::YesNoCancelNoDiscards, {Qt::Key_N, Qt::Key_Right, Qt::Key_Return}, MsgAnswer::Cancel, QMessageBox::No,
         Qt::Key_N},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.buttons));
        // The keys, each where the keyboard is in the box, as it shows.
        QTimer::singleShot(0, [&c] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            for (const Qt::Key key : c.ahead)
                if (box->isVisible())
                    QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, key);
            // A button's letter presses it a little later, as a click shows; still inside the
            // moment, an Enter typed on then answers.
            QTest::qWaitFor([box] { return !box->isVisible(); }, 300);
            if (box->isVisible())
                QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
        });
        QtPrompter prompter;
        EXPECT_EQ(prompter.message(QStringLiteral("Keep it marked lost?"), QStringLiteral("Select Portfolio"), c.buttons,
                                   MsgIcon::Exclamation),
                  c.kept);
    }
    // A moment later the letter alone gives the other answer, as the box always gave it.
    for (const auto& c : {cases[0], cases[4], cases[7]}) {
        bool held = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            held = !box->button(c.throwing)->isEnabled();
            EXPECT_TRUE(answerable(box->button(c.throwing)));
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, c.letter);
            QTest::qWaitFor([box] { return !box->isVisible(); }, 2000);
            if (box->isVisible())
                box->done(QMessageBox::Cancel);
        });
        QtPrompter prompter;
        EXPECT_EQ(prompter.message(QStringLiteral("Keep it marked lost?"), QStringLiteral("Select Portfolio"), c.buttons,
                                   MsgIcon::Exclamation),
                  c.throwing == QMessageBox::No ? MsgAnswer::No : MsgAnswer::Yes);
        EXPECT_TRUE(held);
    }
}

// The scrolling detail of a long list (the list form of long messages) took no keyboard: Tab
// passed it by and the arrows could not scroll it, so a keyboard user saw its first lines only.
// Once shown it is reached by Tab, shows a caret, and is gone through by the page keys and the
// arrows; Enter still gives the default answer and Escape the other.
TEST(QtPrompter, TheDetailOfALongListTookNoKeyboard)
{
    QStringList lines;
    for (int i = 1; i <= 400; ++i)
        lines << QStringLiteral("DORI%1.EQY").arg(i);
    const ListMessage list = MakeListMessage(QStringLiteral("These files could not be read:"), lines, QString(),
                                             ListLayout::Lines);
    ASSERT_FALSE(list.detail.isEmpty());
    for (const auto& [key, answer] : {std::pair{Qt::Key_Return, MsgAnswer::Yes}, std::pair{Qt::Key_Escape, MsgAnswer::No}}) {
        bool reached = false;
        int top = -1, afterPage = -1, afterArrows = -1, caretLine = -1;
        QTimer::singleShot(0, [&, key = key] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            QApplication::setActiveWindow(box);
            QApplication::processEvents();
            auto tabTo = [&](auto isIt) {
                for (int i = 0; i < 8 && !isIt(QApplication::focusWidget()); ++i) {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                    QApplication::processEvents();
                }
                return isIt(QApplication::focusWidget());
            };
            const bool onDetails = tabTo([box](QWidget* w) {
                auto* b = qobject_cast<QAbstractButton*>(w);
                return b && box->buttonRole(b) == QMessageBox::ActionRole;
            });
            if (onDetails) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);  // "Show Details..."
                QApplication::processEvents();
                reached = tabTo([](QWidget* w) { return qobject_cast<QTextEdit*>(w) != nullptr; });
            }
            if (reached) {
                auto* scroll = static_cast<QTextEdit*>(QApplication::focusWidget());
                top = scroll->verticalScrollBar()->value();
                QTest::keyClick(scroll, Qt::Key_PageDown);
                afterPage = scroll->verticalScrollBar()->value();
                for (int i = 0; i < 10; ++i)  // the caret goes down a line at a time, the view after it
                    QTest::keyClick(scroll, Qt::Key_Down);
                afterArrows = scroll->verticalScrollBar()->value();
                caretLine = scroll->textCursor().blockNumber();
                QTest::keyClick(scroll, key);
            }
            if (box->isVisible())
                box->done(QMessageBox::Cancel);
        });
        QtPrompter prompter;
        EXPECT_EQ(prompter.detailedMessage(list.text, list.detail, QStringLiteral("Error"), MsgButtons::YesNo, MsgIcon::None),
                  answer);
        EXPECT_TRUE(reached);
        EXPECT_EQ(top, 0);
        EXPECT_GT(afterPage, top);
        EXPECT_GT(afterArrows, afterPage);
        EXPECT_GT(caretLine, 10);  // the caret shows where the keyboard is
    }
}
