#pragma once
// The report style in force: the eight fonts of the kinds of report line.
#include "core/Sheet.h"
#include <array>

namespace vemo {

// The kinds of report line, in the order of a style's elements.
namespace ReportElement {
constexpr int Title = 0;           // "REPORT"
constexpr int ClientHeading = 1;
constexpr int ReportDate = 2;
constexpr int SubHeadings = 3;
constexpr int ColumnHeadings = 4;
constexpr int BodyText = 5;
constexpr int SubTotals = 6;
constexpr int OverallTotals = 7;
constexpr int Count = 8;
}

// The style of the report or list window set up last, shared with the style editor.
struct ReportStyleState {
    std::array<SheetFont, ReportElement::Count> RepFonts{};
    int RepStyle = 0;           // 0..3
    bool RepGridLines = true;   // grid lines on the screen grid (never printed)
};

} // namespace vemo
