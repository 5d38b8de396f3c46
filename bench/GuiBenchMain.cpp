// The main of the benchmarks that need the fonts of an application (printing, report
// styles): an offscreen application unless a platform is named. It ends with a failing
// status where a check failed (BenchCheck.h).
#include "BenchCheck.h"
#ifdef VEMO_BENCH_WIDGETS
#include <QApplication>
using BenchApplication = QApplication;  // windows of widgets
#else
#include <QGuiApplication>
using BenchApplication = QGuiApplication;
#endif

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchApplication app(argc, argv);
    return vemo::RunBenchmarks(argc, argv);
}
