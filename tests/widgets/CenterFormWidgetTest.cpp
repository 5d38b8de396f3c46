#include "widgets/CenterFormWidget.h"
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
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
