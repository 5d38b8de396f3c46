/*
 * Checks a program's path, runs it as a child process sharing this process's input and output, and
 * blocks until it ends; each early return leaves started false and puts the reason in error.
 */
#include "core/Launch.h"
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace vemo {

LaunchResult RunProgramAndWait(const QString& program, const QStringList& arguments,
                               const QString& workingFolder)
{
    LaunchResult r;
    const QFileInfo fi(program);
    // A relative name would depend on whatever the current folder happens to be, so it is refused
    // before the disk is looked at.
    if (program.isEmpty() || !fi.isAbsolute()) {
        r.error = QStringLiteral("The program name is not a full path: %1")
                      .arg(QDir::toNativeSeparators(program));
        return r;
    }
    if (!fi.exists() || !fi.isFile()) {
        r.error = QStringLiteral("The program was not found: %1").arg(QDir::toNativeSeparators(program));
        return r;
    }
    if (!fi.isExecutable()) {
        r.error = QStringLiteral("The program cannot be run: %1").arg(QDir::toNativeSeparators(program));
        return r;
    }
    QProcess p;
    p.setProgram(fi.absoluteFilePath());
    p.setArguments(arguments);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.setInputChannelMode(QProcess::ForwardedInputChannel);
    if (!workingFolder.isEmpty())
        p.setWorkingDirectory(workingFolder);
    p.start();
    if (!p.waitForStarted(-1)) {
        r.error = p.errorString();
        return r;
    }
    r.started = true;
    p.waitForFinished(-1);
    r.crashed = p.exitStatus() == QProcess::CrashExit;
    // QProcess gives no valid exit code after a crash, so -1 takes its place.
    r.exitCode = r.crashed ? -1 : p.exitCode();
    return r;
}

} // namespace vemo
