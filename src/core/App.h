#pragma once
// The one application object: the shared state every window reads, held in a few plain
// structs, and the services windows call. A test builds a fresh one.
#include "core/CurrentPortfolio.h"
#include "core/HandOver.h"
#include "core/PrintState.h"
#include "core/ReportStyleState.h"
#include "core/SettingsState.h"
#include "core/TranBuffer.h"
#include "core/Prompter.h"
#include <QDate>
#include <QStringList>
#include <functional>

namespace vemo {

class ShellServices;

struct App {
    SettingsState settings;
    CurrentPortfolio pf;
    ReportContext report;
    HandOver hand;
    PrintState print;
    // The report style of the report or list window set up last, shared with the style editor.
    ReportStyleState repStyle;
    // The transaction being entered.
    TranBuffer tran;

    // The folders that the user's links lead into and that were away when the user chose to go
    // on without them (at the start or a selection): not asked about again while they stay away.
    QStringList foldersGoneOnWithout;
    // The files a code change is still to be made in that this run has told the user of (a
    // selection tells only the others; a start tells them all again).
    QStringList codeChangesTold;
    // The files a start asked about (gone, or empty, for good?) and the user answered No: not asked
    // again at the selection right after it, the start's own.
    QStringList codeChangesKeptAtStart;

    Prompter* prompter = nullptr;
    ShellServices* shell = nullptr;

    // The clock; tests set their own day.
    std::function<QDate()> today = [] { return QDate::currentDate(); };
};

} // namespace vemo
