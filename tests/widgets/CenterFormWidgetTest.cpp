#include "widgets/CenterFormWidget.h"
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QInputDialog>
#include <QTimer>
#include <QVBoxLayout>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

TEST(CenterForm, PlacesTheWindowInTheMiddleOfTheAvailableArea)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget w;
    w.resize(200, 100);
    vemo::CenterForm(&w);
    EXPECT_NEAR(w.frameGeometry().center().x(), area.center().x(), 1);
    EXPECT_NEAR(w.frameGeometry().center().y(), area.center().y(), 1);

    // Larger than the area: its top-left corner stays in it, so its title bar can be reached.
    QWidget big;
    big.resize(area.width() + 400, area.height() + 200);
    vemo::CenterForm(&big);
    EXPECT_EQ(big.frameGeometry().topLeft(), area.topLeft());

    // Fitting shrinks it to the area first, but never below its minimum size.
    vemo::FitOnScreen(&big);
    EXPECT_TRUE(area.contains(big.frameGeometry()));
    QWidget stiff;
    stiff.setMinimumSize(area.width() + 10, 50);
    stiff.resize(area.width() + 20, 60);
    vemo::FitOnScreen(&stiff);
    EXPECT_EQ(stiff.width(), area.width() + 10);
}

// A dialog centred while it was built was centred at a size it did not keep: the print and
// printer-font dialogs opened off centre.
TEST(CenterForm, ADialogCentredWhileBuiltIsCentredAsShown)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QDialog d;
    auto* lay = new QVBoxLayout(&d);
    for (int i = 0; i < 3; ++i)
        lay->addWidget(new QCheckBox(QStringLiteral("A choice of the dialog"), &d));
    vemo::CenterForm(&d);
    d.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_NEAR(d.geometry().center().x(), area.center().x(), 2);
    EXPECT_NEAR(d.geometry().center().y(), area.center().y(), 2);
}

TEST(CenterForm, KeepOnScreenMovesOnlyWhatLeavesTheArea)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget inside;
    inside.setGeometry(area.x() + 10, area.y() + 20, 100, 50);
    vemo::KeepOnScreen(&inside);
    EXPECT_EQ(inside.geometry(), QRect(area.x() + 10, area.y() + 20, 100, 50));

    QWidget off;
    off.setGeometry(area.right() - 50, area.y() - 30, 100, 50);
    vemo::KeepOnScreen(&off);
    EXPECT_EQ(off.frameGeometry(), QRect(area.right() + 1 - 100, area.y(), 100, 50));
}

TEST(CenterForm, FitCaptionWidensASmallWindowToItsCaption)
{
    const QString caption = QStringLiteral("Select Report Format for the Portfolio Status");
    const int text = QFontMetrics(QApplication::font()).horizontalAdvance(caption);
    QWidget narrow;
    narrow.setWindowTitle(caption);
    narrow.resize(80, 60);
    vemo::FitCaption(&narrow);
    EXPECT_GT(narrow.width(), text);
    EXPECT_EQ(narrow.height(), 60);

    QWidget wide;  // room enough already: unchanged
    wide.setWindowTitle(caption);
    wide.resize(text * 3, 60);
    vemo::FitCaption(&wide);
    EXPECT_EQ(wide.width(), text * 3);

    QWidget capped;  // never beyond its maximum width
    capped.setWindowTitle(caption);
    capped.setMaximumWidth(90);
    capped.resize(80, 60);
    vemo::FitCaption(&capped);
    EXPECT_EQ(capped.width(), 90);

    QWidget parent;  // a child widget has no title bar of its own
    auto* child = new QWidget(&parent);
    child->setWindowTitle(caption);
    child->resize(80, 60);
    vemo::FitCaption(child);
    EXPECT_EQ(child->width(), 80);
}

TEST(CenterForm, FitCaptionWidensAWindowInTheChildAreaWithinTheArea)
{
    const QString caption = QStringLiteral("View Transactions for Selected Code");
    QMdiArea area;
    area.resize(600, 400);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    auto* inner = new QWidget;
    inner->setWindowTitle(caption);
    QMdiSubWindow* sub = area.addSubWindow(inner);
    sub->resize(270, 280);
    sub->move(0, 0);
    sub->show();
    vemo::FitCaption(sub);
    EXPECT_GT(sub->width(), QFontMetrics(QApplication::font()).horizontalAdvance(caption));
    EXPECT_LE(sub->width(), area.viewport()->width());
    EXPECT_EQ(sub->height(), 280);

    // Near the area's right edge it moves in so that its whole frame stays in view.
    sub->resize(270, 280);
    sub->move(area.viewport()->width() - 270, 0);
    vemo::FitCaption(sub);
    EXPECT_LE(sub->geometry().right(), area.viewport()->width() - 1);

    // An area narrower than the caption: the window takes the area's width, no more.
    area.resize(300, 400);
    QCoreApplication::processEvents();
    sub->resize(200, 280);
    vemo::FitCaption(sub);
    EXPECT_EQ(sub->width(), area.viewport()->width());
}

TEST(CenterForm, EveryDialogIsWidenedToItsCaptionAsItIsShown)
{
    vemo::FitDialogCaptions(qApp);
    vemo::FitDialogCaptions(qApp);  // once only, however often asked

    QDialog options;  // an option dialog a report window opens itself
    options.setWindowTitle(QStringLiteral("Portfolio Holdings Print Options"));
    auto* layout = new QVBoxLayout(&options);
    layout->addWidget(new QCheckBox(QStringLiteral("HOLDINGS")));
    options.show();
    QApplication::processEvents();
    EXPECT_GE(options.width(), vemo::CaptionWidth(&options));
    QFont bold = QApplication::font();  // title bars commonly draw the caption in bold
    bold.setBold(true);
    const int bar = options.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &options);
    EXPECT_GE(options.width(), QFontMetrics(bold).horizontalAdvance(options.windowTitle()) + 4 * bar);

    int inputWidth = 0, inputNeeds = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        inputWidth = box->width();
        inputNeeds = vemo::CaptionWidth(box);
        box->reject();
    });
    QInputDialog::getText(nullptr, QStringLiteral("Vemo Investor Software - Market Value Date"),
                          QStringLiteral("Date"));
    EXPECT_GT(inputNeeds, 0);
    EXPECT_GE(inputWidth, inputNeeds);

    QWidget plain;  // only dialogs: other windows are fitted where they are opened
    plain.setWindowTitle(options.windowTitle());
    plain.resize(80, 60);
    plain.show();
    QApplication::processEvents();
    EXPECT_EQ(plain.width(), 80);
}
