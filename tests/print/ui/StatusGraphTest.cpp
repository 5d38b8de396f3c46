#include "print/StatusGraph.h"
#include "print/ui/StatusGraphView.h"
#include "print/PrintDevice.h"
#include "support/PdfWords.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <gtest/gtest.h>

using namespace vemo;

namespace {

// Items "C1".."Cn" with values 1..n, largest last (the order does not matter to the rule).
GraphItems items(int n)
{
    GraphItems list;
    for (int i = 1; i <= n; ++i)
        list.append({QStringLiteral("C%1").arg(i), float(i)});
    return list;
}

} // namespace

TEST(StatusGraphBarsTest, ThirtyFiveBarRule)
{
    struct Case {
        int items;
        int bars;
        QString lastLabel;
        double lastValue;
    };
    const Case cases[] = {
        {2, 2, "C2", 2},
        {35, 35, "C35", 35},
        {36, 36, "Other", 36},                  // item 36 alone
        {50, 36, "Other", (36 + 50) * 15 / 2.0},  // 36 + 37 + ... + 50 = 645
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        const auto bars = StatusGraphBars(items(c.items), c.items);
        ASSERT_EQ(bars.size(), c.bars);
        EXPECT_EQ(bars.last().label, c.lastLabel);
        EXPECT_DOUBLE_EQ(bars.last().value, c.lastValue);
        if (c.items >= 36)
            EXPECT_EQ(bars[34].label, "C35");
    }
}

TEST(StatusGraphBarsTest, TooFewItemsOrCountBeyondTheList)
{
    EXPECT_TRUE(StatusGraphBars(items(1), 1).isEmpty());
    EXPECT_TRUE(StatusGraphBars(items(0), 0).isEmpty());
    // A count larger than the list draws only the items that exist.
    EXPECT_TRUE(StatusGraphBars(items(1), 40).isEmpty());
    EXPECT_EQ(StatusGraphBars(items(3), 40).size(), 3);
    // The count, not the list's length, decides what is drawn.
    EXPECT_EQ(StatusGraphBars(items(40), 10).size(), 10);
}

TEST(StatusGraphViewTest, OneItemWarnsAndLeavesTheGraph)
{
    QWidget window;
    auto* view = new QChartView(&window);
    view->setObjectName("Graph1");
    ScriptedPrompter prompter;
    DrawStatusGraph(&window, items(3), 3, prompter);
    QChart* before = view->chart();
    ASSERT_EQ(before->series().size(), 1);

    DrawStatusGraph(&window, items(1), 1, prompter);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text, "There is not enough data to display a meaningful graph");
    EXPECT_EQ(prompter.shown[0].title, "Current Status Graph");
    EXPECT_EQ(view->chart(), before);
}

TEST(StatusGraphViewTest, DrawsThirtySixBarsWithOther)
{
    QChartView view;
    ScriptedPrompter prompter;
    DrawStatusGraph(&view, items(40), 40, prompter);
    EXPECT_TRUE(prompter.shown.isEmpty());
    auto* series = qobject_cast<QBarSeries*>(view.chart()->series().value(0));
    ASSERT_NE(series, nullptr);
    ASSERT_EQ(series->barSets().size(), 1);
    QBarSet* set = series->barSets()[0];
    ASSERT_EQ(set->count(), 36);
    EXPECT_DOUBLE_EQ(set->at(35), 36 + 37 + 38 + 39 + 40);
    auto axes = view.chart()->axes(Qt::Horizontal);
    ASSERT_EQ(axes.size(), 1);
    auto* cats = qobject_cast<QBarCategoryAxis*>(axes[0]);
    ASSERT_NE(cats, nullptr);
    EXPECT_EQ(cats->categories().last(), "Other");
    EXPECT_EQ(cats->categories().first(), "C1");
}

// A graph printed on a page as the reports print theirs, from a crowded portfolio: sixty
// holdings and the rest summed in "Other", figures of hundreds of millions, a large loss, the
// longest of the reports' titles, in portrait and landscape. No label of it (title, the codes
// under the bars, the figures of the value axis) prints over another or past the page's edges.
TEST(StatusGraphPrintTest, NoLabelPrintedOverAnotherWithManyBarsAndLargeFigures)
{
    GraphItems items{{"CBA", 123456789.01f}, {"ANZ", 6543210.55f}, {"ANZKC", -123456.78f}, {"BHPLOSS", -98765432.10f}};
    for (int k = 0; k < 60; ++k)
        items.append({QStringLiteral("X%1").arg(k, 2, 10, QLatin1Char('0')), float(12345.67 * (k + 1))});
    SortGraphItems(items);
    const QList<StatusBar> bars = StatusGraphBars(items, int(items.size()));
    ASSERT_EQ(bars.size(), StatusGraphMaxBars);
    TestFolder dir;
    for (const char* title : {" Portfolio Revaluation 1/7/03 - 31/3/04", " Realised Capital Gains / Loss",
                              "Portfolio Status - DIVIDENDS"})
        for (int orient : {1, 2})
            for (bool shaded : {true, false}) {
                SCOPED_TRACE(QStringLiteral("%1, %2").arg(title).arg(orient).toStdString());
                const QString pdf = dir.file("graph.pdf");
                {
                    auto dev = PrintDevice::pdf(pdf);
                    dev->setOrientation(orient);
                    // Under the page's heading lines, as a report's graph page draws it.
                    const double top = 1440;
                    dev->drawPicture(0, top, dev->scaleWidth(), dev->scaleHeight() - top,
                                     [&](QPainter& p, const QRectF& box) { PaintBarChart(p, box, bars, title, shaded, !shaded); });
                    ASSERT_TRUE(dev->endDoc());
                }
                const PdfDoc doc = readPdfWords(pdf);
                ASSERT_TRUE(doc.error.isEmpty()) << doc.error.toStdString();
                ASSERT_EQ(doc.pages.size(), 1u);
                EXPECT_EQ(PdfWordsPrintedOver(doc, {"Revaluation", "Realised", "DIVIDENDS"}), QStringList())
                    << PdfLines(doc).join("\n").toStdString();
                // Every bar's code is printed under it.
                for (const StatusBar& b : bars)
                    EXPECT_EQ(doc.pages[0].count(b.label), 1) << b.label.toStdString();
                if (qEnvironmentVariableIsSet("VEMO_KEEP_PDF"))
                    QFile::copy(pdf, QStringLiteral("%1/graph-%2-%3-%4.pdf").arg(qEnvironmentVariable("VEMO_KEEP_PDF"),
                        QString::fromLatin1(title).simplified().left(12)).arg(orient).arg(shaded));
                QFile::remove(pdf);
            }
}
