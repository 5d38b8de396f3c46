// A path shown whole within the width a window gives it: broken after a folder separator where
// it can be, anywhere in a folder's name that is wider than the line, the file name never lost.
#include "widgets/PathLabel.h"
#include <QFontMetrics>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using vemo::PathLabel;

TEST(PathLabel, ALongPathTakesMoreLinesWholeAndNeverWidensItsWindow)
{
    const QString longName = QString("statements-of-the-family-superannuation-fund-").repeated(4);  // one folder
    const struct {
        const char* what;
        QString path;
    } cases[] = {
        {"short", "/home/jo/vemowin/pfdata/DORI1.EQY"},
        {"deep", "/home/jo/" + QString("quarterly-statements/").repeated(8) + "DORI1.EQY"},
        {"a folder wider than the line", "/home/jo/" + longName + "/pfdata/DORI1.EQY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        auto* lay = new QVBoxLayout(&window);
        auto* label = new PathLabel(&window);
        label->setText(c.path);
        lay->addWidget(label);
        const QFontMetrics fm = label->fontMetrics();
        const int line = fm.averageCharWidth() * 30;
        // Each line fits, together they are the path, and a break falls after a separator
        // wherever the line before it holds one.
        const QStringList lines = label->lines(line);
        EXPECT_EQ(lines.join(QString()), c.path);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            EXPECT_LE(fm.horizontalAdvance(lines[i]), line) << lines[i].toStdString();
            if (i + 1 < lines.size() && lines[i].contains('/'))
                EXPECT_TRUE(lines[i].endsWith('/')) << lines[i].toStdString();
        }
        EXPECT_EQ(lines.size() > 1, fm.horizontalAdvance(c.path) > line);

        // Its window asks no more room than about 40 characters, and shows it all.
        window.show();
        EXPECT_LE(window.width(), fm.averageCharWidth() * 40 + 60);
        EXPECT_EQ(label->text(), c.path);
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        EXPECT_TRUE(label->lines(label->contentsRect().width()).last().endsWith("DORI1.EQY"));
    }
}
