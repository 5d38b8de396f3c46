#pragma once
// This version's clearance of the selected portfolio as the deposit cases run it: `before`
// answered first (questions a step ahead asks), then the equities left out (No), the deposits
// cleared to 30 June 2005 from 1 July 2003 (Yes) and the bank accounts to the same day (Yes).
#include "core/App.h"
#include "support/ScriptedPrompter.h"
#include "yearend/ClearEndOfYear.h"
#include <QString>
#include <deque>
#include <optional>
#include <utility>

namespace vemo::testing {

inline std::optional<ClearanceCounts> ClearDepositsAndBanks(App& app, ScriptedPrompter& prompter,
                                                            std::deque<MsgAnswer> before = {})
{
    prompter.clear();
    before.insert(before.end(), {MsgAnswer::No, MsgAnswer::Yes, MsgAnswer::Yes});
    prompter.answers = std::move(before);
    std::deque<std::pair<QString, QString>> periods = {{"20030701", "20050630"}, {"19510101", "20050630"}};
    return ClearEndOfYear(app, [&](App& a, const std::optional<OfferedPeriod>&) {
        a.report.AllTrans = false;
        a.report.RangeFrom = periods.front().first;
        a.report.RangeTo = periods.front().second;
        periods.pop_front();
    });
}

} // namespace vemo::testing
