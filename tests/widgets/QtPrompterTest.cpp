// The real message box, driven from inside its own modal loop.
#include "widgets/QtPrompter.h"
#include "widgets/CenterFormWidget.h"
#include <QApplication>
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
