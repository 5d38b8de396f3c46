#pragma once
// Every window and shared procedure of the program, registered as the program starts: the
// program and the tests that go over every window take them from here.
#include "reports/PeriodReport.h"
#include "reports/PositionReport.h"
#include "widgets/WindowRegistry.h"

namespace vemo {

struct ProgramWindows {
    // The report builders plug into the report windows by report key.
    PositionReportBuilders positionBuilders;
    PeriodReportBuilders periodBuilders;
    WindowRegistry registry;

    ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;
};

} // namespace vemo
