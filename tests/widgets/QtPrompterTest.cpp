// The real message box, driven from inside its own modal loop.
#include "widgets/QtPrompter.h"
#include "widgets/CenterFormWidget.h"
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vemo;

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
