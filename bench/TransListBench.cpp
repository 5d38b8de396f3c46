// The transaction lists as their window handles them: both lists built from a portfolio of n
// trades and n / 2 dividends, a refresh, a save (with the sorts that follow it) and the
// printed listing; the history list's opening and its printout. Each reports its fitted complexity, which should be linear (the save
// n log n, for its sorts). The main is GuiBenchMain's: the listing measures its fonts.
#include "BenchCheck.h"
#include "FloorCheck.h"
#include "HistoryPrintFloor.h"
#include "lists/HistoryOrders.h"
#include "lists/HistoryPrint.h"
#include "lists/HistorySheets.h"
#include "lists/TransListPrint.h"
#include "lists/TransLists.h"
#include "print/PrintDevice.h"
#include "print/PrinterFonts.h"
#include "portfolio/RecordFile.h"
#include "core/App.h"
#include "support/FakeShell.h"
#include "support/ScriptedPrompter.h"
#include "support/RecordingPrinter.h"
#include "support/SelectedPortfolio.h"
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <random>

using namespace vemo;

namespace {

struct Portfolio {
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    FakeShell shell;
    App app;
    Sheet trading, divs;
    std::unique_ptr<TransLists> lists;

    explicit Portfolio(int trades)
    {
        app.settings.DataPath = dir.path() + QStringLiteral("/");
        vemo::testing::selectPortfolio(app, 1, QStringLiteral("Bench"));
        app.print.Font2Name = QStringLiteral("DejaVu Sans");
        app.print.Font2Size = QStringLiteral("9");
        app.print.PrnMarginLines = 8;
        app.prompter = &prompter;
        app.shell = &shell;
        std::mt19937 rng(7);
        // Codes of about twenty trades each, in the order the sort keeps them.
        std::vector<EqyRecord> e;
        e.reserve(size_t(trades));
        for (int i = 0; i < trades; ++i) {
            EqyRecord r;
            r.Code = QStringLiteral("C%1").arg(i / 20, 5, 10, QLatin1Char('0'));
            r.TranDate = QStringLiteral("2004%1%2").arg(1 + i % 12, 2, 10, QLatin1Char('0')).arg(1 + i % 28, 2, 10, QLatin1Char('0'));
            r.TranType = QStringLiteral("B");
            r.Units = r.Holding = Money::fromInt(100 + std::int64_t(rng() % 1000));
            r.UnitPrice = 1.5f;
            r.Charges = Money::fromRaw(std::int64_t(rng() % 500000));
            r.TotalCost = Money::fromRaw(std::int64_t(rng() % 100000000));
            e.push_back(r);
        }
        std::sort(e.begin(), e.end(), [](const EqyRecord& a, const EqyRecord& b) {
            return std::pair(a.Code.toString(), a.TranDate.toString()) < std::pair(b.Code.toString(), b.TranDate.toString());
        });
        std::vector<DivRecord> d;
        for (int i = 0; i < trades / 2; ++i) {
            DivRecord r;
            r.Code = QStringLiteral("C%1").arg(i / 10, 5, 10, QLatin1Char('0'));
            r.TranDate = QStringLiteral("2004%1%2").arg(1 + i % 12, 2, 10, QLatin1Char('0')).arg(1 + i % 28, 2, 10, QLatin1Char('0'));
            r.TranType = QStringLiteral("D");
            r.Franked = Money::fromRaw(std::int64_t(rng() % 10000000));
            d.push_back(r);
        }
        std::sort(d.begin(), d.end(), [](const DivRecord& a, const DivRecord& b) {
            return std::pair(a.Code.toString(), a.TranDate.toString()) < std::pair(b.Code.toString(), b.TranDate.toString());
        });
        RecordFile<EqyRecord>(app.settings.DataPath + app.pf.EqyFile).rewrite(e);
        RecordFile<DivRecord>(app.settings.DataPath + app.pf.DivFile).rewrite(d);
    }
    void open()
    {
        ListLook look;
        look.rowFont.name = app.print.Font2Name;
        SetUpTradingHeadings(trading, look);
        QString ext[6];
        SetUpDividendHeadings(divs, look, ext);
        lists = std::make_unique<TransLists>(app, trading, divs, ListScope{}, look);
        lists->load();
    }
};

void BM_ListsLoad(benchmark::State& state)
{
    Portfolio p(int(state.range(0)));
    for (auto _ : state)
        p.open();
    state.SetComplexityN(state.range(0));
}

void BM_ListsRefresh(benchmark::State& state)
{
    Portfolio p(int(state.range(0)));
    p.open();
    for (auto _ : state) {
        p.lists->refreshTrading();
        p.lists->refreshDivs();
    }
    state.SetComplexityN(state.range(0));
}

void BM_ListsSave(benchmark::State& state)
{
    Portfolio p(int(state.range(0)));
    p.open();
    for (auto _ : state) {
        p.lists->setChanged(true);
        p.lists->save();
    }
    state.SetComplexityN(state.range(0));
}

void BM_ListingPrint(benchmark::State& state)
{
    Portfolio p(int(state.range(0)));
    p.open();
    const QString pdf = p.dir.path() + QStringLiteral("/listing%1.pdf");
    int job = 0;
    const NewPrintJob jobs = [&] { return PrintDevice::pdf(pdf.arg(++job)); };
    ListingRequest req;
    for (auto _ : state)
        PrintTransList(p.app, p.trading, p.divs, req, jobs);
    state.SetComplexityN(state.range(0));
}

// The first 200 rows of the trading and dividend lists printed as a selection: the time goes
// with the rows printed, whatever the length of the lists below them.
void BM_ListingPrintSelection(benchmark::State& state)
{
    Portfolio p(int(state.range(0)));
    p.open();
    const QString pdf = p.dir.path() + QStringLiteral("/selection%1.pdf");
    int job = 0;
    const NewPrintJob jobs = [&] { return PrintDevice::pdf(pdf.arg(++job)); };
    ListingRequest req;
    req.selectedOnly = true;
    req.firstRow = 2;
    req.lastRow = 201;
    for (auto _ : state)
        PrintTransList(p.app, p.trading, p.divs, req, jobs);
    state.SetComplexityN(state.range(0));
}

// The history list's opening in each order: the trades sorted and listed, the dividends read
// (sorted by date for "DateSeq") and listed.
void BM_HistoryOpen(benchmark::State& state)
{
    Portfolio p(int(state.range(0)));
    const HistoryKey key = HistoryKey(state.range(1));
    const TradeOrder order = key == HistoryKey::ByBroker ? TradeOrder::ByBroker
        : key == HistoryKey::DateSeq                     ? TradeOrder::ByDate
                                                         : TradeOrder::ByCode;
    const QString eqy = p.app.settings.DataPath + p.app.pf.EqyFile;
    const QString div = p.app.settings.DataPath + p.app.pf.DivFile;
    for (auto _ : state) {
        HistoryContext ctx;
        ctx.key = key;
        ctx.look.rowFont.name = p.app.print.Font2Name;
        std::vector<EqyRecord> trades;
        SortTrades(eqy, order, trades);
        Sheet t, d;
        SetUpHistoryTradingSheet(t, ctx.look);
        LoadTradingSheet(t, trades, ctx);
        std::vector<DivRecord> divs;
        if (key == HistoryKey::DateSeq)
            SortDividendsByDate(div, divs);
        else
            RecordFile<DivRecord>(div).readAll(divs);
        QString ext[6];
        SetUpHistoryDividendSheet(d, ctx.look, ext);
        LoadDividendSheet(d, divs, ctx);
        benchmark::DoNotOptimize(d.maxRow());
    }
    state.SetComplexityN(state.range(0));
}

// The printed history of a list in code and date order: the list opened as its window opens
// it (the trades read and sorted, both sheets filled) and both sheets printed into a PDF
// file, the security names read once; the floor does the same from the files.
struct HistoryPrintCase : Portfolio {
    HistoryListBuilt list{QStringLiteral("History")};
    QString pdf = dir.path() + QStringLiteral("/history.pdf");

    explicit HistoryPrintCase(int trades) : Portfolio(trades) {}
    void openHistory()
    {
        HistoryContext ctx;
        ctx.look.rowFont.name = app.print.Font2Name;
        std::vector<EqyRecord> sorted;
        SortTrades(app.settings.DataPath + app.pf.EqyFile, TradeOrder::ByCode, sorted);
        trading = Sheet();
        SetUpHistoryTradingSheet(trading, ctx.look);
        LoadTradingSheet(trading, sorted, ctx);
        std::vector<DivRecord> d;
        RecordFile<DivRecord>(app.settings.DataPath + app.pf.DivFile).readAll(d);
        QString ext[6];
        divs = Sheet();
        SetUpHistoryDividendSheet(divs, ctx.look, ext);
        LoadDividendSheet(divs, d, ctx);
    }
    int print(const NewPrintJob& job) { return PrintTransactionReport(app, trading, divs, list, true, true, job).pages; }
    // Opened and printed, as the floor reads, sorts and prints.
    int printPdf()
    {
        openHistory();
        return print([&] { return PrintDevice::pdf(pdf); });
    }
    // The floor's settings: the same files, fonts, margin lines and headings.
    floors::HistoryPrintSettings floorSettings() const
    {
        floors::HistoryPrintSettings s;
        s.dir = app.settings.DataPath.toStdString();
        s.eqyFile = app.pf.EqyFile.toStdString();
        s.divFile = app.pf.DivFile.toStdString();
        s.fontName = app.print.Font2Name;
        s.fontSize = fontSizeValue(app.print.Font2Size).value_or(9);
        s.marginLines = app.print.PrnMarginLines;
        s.title = HistoryPrintTitle(list.listKey);
        s.pfName = app.pf.PFName;
        s.priceFmt2 = app.settings.PriceFmt2.toStdString();
        return s;
    }
    int floorPdf() { return floors::historyPrintPdf(floorSettings(), dir.path() + QStringLiteral("/floor.pdf")); }
};

// The first text drawn differently by the printout and by its floor (page, place, text, font),
// or a different number of pages; empty when they draw the same.
std::string HistoryDrawnMismatch(const test::PrintRecord& a, const test::PrintRecord& b)
{
    if (a.pages != b.pages)
        return "pages " + std::to_string(a.pages) + " / " + std::to_string(b.pages);
    const auto show = [](const test::PrintedText& t) {
        return "p" + std::to_string(t.page) + " (" + std::to_string(t.x) + ", " + std::to_string(t.baseline) + ") '"
            + t.text.toStdString() + "' " + std::to_string(t.font.pointSizeF()) + (t.font.bold() ? "b" : "")
            + (t.font.italic() ? "i" : "");
    };
    for (size_t i = 0; i < std::max(a.texts.size(), b.texts.size()); ++i) {
        if (i >= a.texts.size() || i >= b.texts.size())
            return "text " + std::to_string(i) + ": one has " + std::to_string(a.texts.size()) + " texts, the other "
                + std::to_string(b.texts.size());
        const test::PrintedText &x = a.texts[i], &y = b.texts[i];
        if (x.page != y.page || x.text != y.text || std::abs(x.x - y.x) > 0.01 || std::abs(x.baseline - y.baseline) > 0.01
            || x.font.family() != y.font.family() || x.font.pointSizeF() != y.font.pointSizeF()
            || x.font.bold() != y.font.bold() || x.font.italic() != y.font.italic() || x.colour != y.colour)
            return "text " + std::to_string(i) + ": " + show(x) + " / " + show(y);
    }
    return {};
}

void BM_HistoryPrint(benchmark::State& state)
{
    HistoryPrintCase p(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(p.printPdf());
    state.SetComplexityN(state.range(0));

    // The same texts on the same pages at the same places: both drawn on a recording printer.
    test::RecordingPrinter program, floor;
    p.openHistory();
    p.print([&] { return program.device(); });
    floors::historyPrint(p.floorSettings(), floor.paintDevice());
    if (const std::string diff = HistoryDrawnMismatch(program.record, floor.record); !diff.empty()) {
        vemo::CheckFailed(state, "drawn texts differ from the floor's at " + diff);
        return;
    }
    // Each into a PDF file.
    SetFloorCounters(state, BestFloorTimes([&] { p.printPdf(); }, [&] { p.floorPdf(); }));
    state.counters["pages"] = double(program.record.pages);
}

void BM_HistoryPrintFloor(benchmark::State& state)
{
    HistoryPrintCase p(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(p.floorPdf());
    state.SetComplexityN(state.range(0));
}

// The exchange sort where every key is equal: element by element that is quadratic; the
// pass-by-pass order is n log n.
void BM_HistoryEqualKeys(benchmark::State& state)
{
    const std::vector<QByteArray> keys(size_t(state.range(0)), QByteArray(HistoryKeyLength, 'A'));
    for (auto _ : state)
        benchmark::DoNotOptimize(HistoryExchangeOrder(keys));
    state.SetComplexityN(state.range(0));
}

// The exchange sort's order on keys as a history list meets them: codes of about twenty
// trades each, in random order, many trades of a code on one date (equal keys).
void BM_HistoryOrder(benchmark::State& state)
{
    std::mt19937 rng(11);
    const int n = int(state.range(0));
    std::vector<QByteArray> keys;
    keys.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        keys.push_back(QStringLiteral("C%1200%2").arg(rng() % unsigned(n / 20 + 1), 5, 10, QLatin1Char('0'))
                           .arg(rng() % 4).toLatin1().leftJustified(HistoryKeyLength, ' '));
    for (auto _ : state)
        benchmark::DoNotOptimize(HistoryExchangeOrder(keys));
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_HistoryOrder)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_HistoryOpen)->ArgsProduct({{10000, 50000, 100000}, {int(HistoryKey::History), int(HistoryKey::ByBroker), int(HistoryKey::DateSeq)}})->Unit(benchmark::kMillisecond);
FLOOR_BENCHMARK(BM_HistoryPrint, 500)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_HistoryPrintFloor)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_HistoryEqualKeys)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ListsLoad)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ListsRefresh)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ListsSave)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ListingPrint)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ListingPrintSelection)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::o1);

