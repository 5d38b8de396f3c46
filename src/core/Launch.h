#pragma once
// Starting another program and waiting for it to end.
#include <QString>
#include <QStringList>

namespace vemo {

struct LaunchResult {
    bool started = false;  // the program ran (and has ended)
    int exitCode = -1;     // its exit code when it ended normally
    bool crashed = false;
    QString error;         // why it could not be started, for the caller's message
};

// Runs `program` (an absolute path) with `arguments` in `workingFolder` (the current folder
// when empty), without a shell, inheriting the environment, and blocks until it ends.
// A program that cannot be started is reported in the result, never as finished.
LaunchResult RunProgramAndWait(const QString& program, const QStringList& arguments = {},
                               const QString& workingFolder = {});

} // namespace vemo
