// The security code list typed key by key as its window takes the keys: 600 codes, each Add
// Row (Ctrl+A, the cell before still being typed), the code, Tab, the name, Tab, the class,
// Tab (a hundred times the six codes of the report), into a list that holds 0 to 20,000
// codes already. Each Add Row ends the edit before it and redraws the grid once: the time a
// code takes should grow neither with the list's length nor with the codes typed before it.
// Every code typed must be kept, each in its own row.
#include "BenchCheck.h"
#include "reflists/ui/ASXListWindow.h"
#include "reflists/CodeLists.h"
#include "portfolio/AsxCodeList.h"
#include "portfolio/RecordFile.h"
#include "core/App.h"
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <string>

using namespace vemo;

namespace {

void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), k, mods);
}

void typeKeys(const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

QString codeTyped(int i) { return QStringLiteral("A%1").arg(i, 3, 36, QLatin1Char('0')).toUpper(); }

void BM_CodeListTypedKeyByKey(benchmark::State& state)
{
    QTemporaryDir dir;
    App app;
    app.settings.DataPath = dir.path() + QStringLiteral("/");
    app.report.RepKey = AsxListKey;
    std::vector<AsxRecord> recs(size_t(state.range(0)));
    for (size_t i = 0; i < recs.size(); ++i) {
        recs[i].Code = QStringLiteral("Z%1").arg(i, 5, 36, QLatin1Char('0')).toUpper();
        recs[i].SecName = QStringLiteral("Security number %1 Ltd").arg(i);
        recs[i].IndClass = QStringLiteral("010");
    }
    RecordFile<AsxRecord>(dataFile(app.settings.DataPath, AsxCodesFile)).rewrite(recs);
    constexpr int Codes = 600;
    for (auto _ : state) {
        state.PauseTiming();
        ASXList w(app);
        w.show();
        QApplication::setActiveWindow(&w);
        if (!QTest::qWaitForWindowActive(&w)) {
            vemo::StopWithError(state, "the window never became active");
            return;
        }
        state.ResumeTiming();
        for (int i = 0; i < Codes; ++i) {
            key(Qt::Key_A, Qt::ControlModifier);
            typeKeys(codeTyped(i));
            key(Qt::Key_Tab);
            typeKeys(QStringLiteral("Name %1").arg(i));
            key(Qt::Key_Tab);
            typeKeys(QStringLiteral("60"));
            key(Qt::Key_Tab);
        }
        state.PauseTiming();
        const Sheet& s = w.grid()->sheet();
        const int first = int(recs.size()) + 1;  // the rows added follow the list's own
        if (s.maxRow() != first - 1 + Codes) {
            vemo::StopWithError(state, "the codes typed were not all kept");
            return;
        }
        for (int i = 0; i < Codes; ++i) {
            if (s.textRC(first + i, 1) != codeTyped(i)) {
                const std::string why = QStringLiteral("row %1 holds \"%2\", not the code typed there, %3")
                                            .arg(first + i)
                                            .arg(s.textRC(first + i, 1), codeTyped(i))
                                            .toStdString();
                vemo::StopWithError(state, why.c_str());
                return;
            }
        }
        state.ResumeTiming();
    }
    state.counters["codes"] = Codes;
}

} // namespace

CHECKED_BENCHMARK(BM_CodeListTypedKeyByKey, 2000)->Arg(0)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);
