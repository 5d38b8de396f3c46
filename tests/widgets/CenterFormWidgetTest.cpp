#include "widgets/CenterFormWidget.h"
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

TEST(CenterForm, PlacesTheWindowInTheMiddleOfTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QWidget w;
    w.resize(200, 100);
    vemo::CenterForm(&w);
    EXPECT_NEAR(w.frameGeometry().center().x(), screen.center().x(), 1);
    EXPECT_NEAR(w.frameGeometry().center().y(), screen.center().y(), 1);

    QWidget big;
    big.resize(screen.width() + 400, screen.height() + 200);
    vemo::CenterForm(&big);
    EXPECT_LT(big.x(), screen.x());  // larger than the screen: a negative offset
}
