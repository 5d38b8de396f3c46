#pragma once
// A period report's builder run on its own: the settled machine of the period reports, the
// grid and the window's report, and the grid read back.
#include "reports/ReportFixture.h"
#include <gtest/gtest.h>

struct PeriodBuilderTest : ::testing::Test, ReportApp {
    vemo::Sheet SS1;
    vemo::PeriodReport rep;

    // A build as the window's set-up runs it: the graph lists emptied first.
    void run(void (*builder)(vemo::PeriodReportBuild&))
    {
        rep.build = vemo::PeriodBuildState{};
        vemo::PeriodReportBuild b{app, SS1, rep};
        builder(b);
    }
    // The texts of a row from column `from` to `to` (0: the last column).
    QStringList row(int r, int from = 1, int to = 0) const
    {
        QStringList out;
        for (int c = from; c <= (to > 0 ? to : SS1.maxCol()); ++c)
            out << SS1.textRC(r, c);
        return out;
    }
    bool red(int r, int c) const { return SS1.fontRC(r, c).colour == 0xFFC00000; }
};
