// vemo_bench: the program's read, rewrite and SortEquities against the direct version of the
// same work, in one process, on share files of 10,000, 100,000 and 1,000,000 records. Prints
// each operation's median time, its ratio to the direct version, its minor page faults and its
// peak memory, checks that both sides produce the same bytes, and checks the goals.
//
//   vemo_bench [--dir FOLDER]     (default: /dev/shm when there is one, else the temp folder)
//   vemo_bench --check            (the bytes checked at 10,000 records alone, each once: the suite's test)
#include "Direct.h"
#include "Measure.h"
#include "ProgramOps.h"
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <sys/vfs.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t Length = 192;
const char* const FileName = "DORI1.EQY";

// A realistic share file: 2,000 codes, purchases, sales and instalments over 20 years in
// random order, a few records marked for deletion, some codes in lower case or with a leading
// blank, some records of an older version (blank mark, something in the spare field).
std::string shareFile(std::size_t records)
{
    std::mt19937 rng(7);
    auto pick = [&](unsigned n) { return unsigned(rng() % n); };
    std::string file(records * Length, '\0');
    char buf[64];
    for (std::size_t i = 0; i < records; ++i) {
        char* r = file.data() + i * Length;
        auto text = [&](int at, int width, const char* s) {
            const std::size_t n = std::min<std::size_t>(std::strlen(s), std::size_t(width));
            std::memcpy(r + at, s, n);
            std::memset(r + at + n, ' ', std::size_t(width) - n);
        };
        auto number = [&](int at, std::int64_t v, int width) { std::memcpy(r + at, &v, std::size_t(width)); };

        const unsigned kind = pick(100);
        const char type = kind < 55 ? 'B' : kind < 85 ? 'S' : kind < 90 ? '1' : kind < 95 ? char('2' + pick(3)) : 'M';
        text(0, 1, pick(50) == 0 ? "X" : " ");
        const unsigned code = pick(2000);
        const unsigned look = pick(200);
        std::snprintf(buf, sizeof buf, look < 10 ? "c%04u" : look < 12 ? " C%03u" : look < 13 ? "\xE9%04u" : "C%04u",
                      code);
        text(1, 6, buf);
        char date[16], buyDate[16];
        std::snprintf(date, sizeof date, "%04u%02u%02u", 1990 + pick(20), 1 + pick(12), 1 + pick(28));
        std::snprintf(buyDate, sizeof buyDate, "%04u%02u%02u", 1990 + pick(20), 1 + pick(12), 1 + pick(28));
        text(7, 8, date);
        const char typeText[2] = {type, 0};
        text(15, 1, typeText);
        std::snprintf(buf, sizeof buf, "Transaction %zu", i);
        text(16, 30, buf);
        const std::int64_t units = std::int64_t(pick(10000)) * 10000;
        number(46, type == 'S' ? 0 : units, 8);
        number(54, units, 8);
        const float price = float(pick(10000)) / 100.0f;
        std::memcpy(r + 62, &price, 4);
        number(66, std::int64_t(pick(3000)) * 100, 8);
        number(74, std::int64_t(rng()) * 100, 8);
        text(82, 8, (type == 'S' || (type >= '2' && type <= '9')) ? buyDate : "");
        number(138, pick(40) == 0 ? -1 : 1 + std::int64_t(pick(12)), 2);
        text(140, 6, "BRK");
        text(146, 12, "X0001234");
        text(158, 3, "1");
        text(161, 1, type == '1' || (type >= '2' && type <= '9') ? "I" : "");
        number(170, std::int64_t(pick(30)), 2);
        text(172, 1, pick(10) == 0 ? " " : "7");
        text(173, 19, pick(20) == 0 ? "left over" : "");
    }
    return file;
}

void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Side {
    double ms = 0;     // median
    long faults = 0;   // median
    double peak = 0;   // MiB
};

struct Row {
    std::string op;
    std::size_t records = 0;
    Side program, direct;
    double ratio() const { return program.ms / direct.ms; }
};

template <class T>
T median(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Runs both sides `reps` times, alternating which goes first; `prepare` puts the input in place
// before each run (not timed).
Row compare(const std::string& op, std::size_t records, int reps, const std::function<void()>& prepare,
            const std::function<void()>& programOp, const std::function<void()>& directOp)
{
    std::vector<double> pms, dms;
    std::vector<long> pf, df;
    for (int i = 0; i < reps; ++i) {
        for (int k = 0; k < 2; ++k) {
            const bool programNow = (i + k) % 2 == 0;
            prepare();
            const measure::Sample s = measure::timed(programNow ? programOp : directOp);
            (programNow ? pms : dms).push_back(s.ms);
            (programNow ? pf : df).push_back(s.minorFaults);
        }
    }
    Row row{op, records, {}, {}};
    row.program = {median(pms), median(pf), 0};
    row.direct = {median(dms), median(df), 0};
    prepare();
    row.program.peak = measure::peakMiB(programOp);
    prepare();
    row.direct.peak = measure::peakMiB(directOp);
    return row;
}

bool sameBytes(const std::string& what, const std::string& a, const std::string& b)
{
    if (a == b)
        return true;
    std::size_t at = 0;
    while (at < std::min(a.size(), b.size()) && a[at] == b[at])
        ++at;
    std::printf("  CHECK FAILED: %s differ (%zu and %zu bytes, first difference at byte %zu)\n", what.c_str(),
                a.size(), b.size(), at);
    return false;
}

fs::path benchFolder(int argc, char** argv)
{
    fs::path base;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--dir") == 0)
            base = argv[i + 1];
    if (base.empty())
        base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string tmpl = (base / "vemo_bench.XXXXXX").string();
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("cannot make a folder in " + base.string());
    return tmpl;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        bool checkOnly = false;
        for (int i = 1; i < argc; ++i)
            checkOnly = checkOnly || std::strcmp(argv[i], "--check") == 0;
        const fs::path dir = benchFolder(argc, argv);
        struct RemoveAtEnd {
            fs::path dir;
            ~RemoveAtEnd() { fs::remove_all(dir); }
        } cleanup{dir};
        struct statfs sf {};
        statfs(dir.c_str(), &sf);
        std::printf("Share records of %zu bytes, in %s%s\n", Length, dir.c_str(),
                    sf.f_type == 0x01021994 ? " (tmpfs: flushes cost nothing)" : "");
        const fs::path progDir = dir / "program", directDir = dir / "direct";
        fs::create_directories(progDir);
        fs::create_directories(directDir);
        const fs::path progFile = progDir / FileName, directFile = directDir / FileName;

        bool same = true;
        std::vector<Row> rows;
        const std::size_t sizes[] = {10000, 100000, 1000000};
        int reps[] = {31, 11, 5};
        for (int s = 0; s < (checkOnly ? 1 : 3); ++s) {
            const std::size_t n = sizes[s];
            if (checkOnly)
                reps[s] = 1;
            const std::string content = shareFile(n);
            auto reset = [&] {
                writeFile(progFile, content);
                writeFile(directFile, content);
            };
            reset();
            rows.push_back(compare("read", n, reps[s], [] {}, [&] { program::readAll(progFile); },
                                   [&] { direct::readAll(directFile); }));
            same &= sameBytes("records read", program::readAllEncoded(progFile), direct::readAllEncoded(directFile));
            same &= sameBytes("records read and the file", program::readAllEncoded(progFile), content);

            rows.push_back(compare("rewrite", n, reps[s], [] {}, [&] { program::rewrite(progFile); },
                                   [&] { direct::rewrite(directFile); }));
            same &= sameBytes("rewritten files", readFile(progFile), readFile(directFile));
            same &= sameBytes("rewritten file and the old one", readFile(progFile), content);

            auto programSort = [&] { program::sortEquities(progDir.string(), FileName); };
            auto directSort = [&] { direct::sortEquities(directFile); };
            rows.push_back(compare("SortEquities", n, reps[s], reset, programSort, directSort));
            reset();
            programSort();
            directSort();
            same &= sameBytes("sorted files", readFile(progFile), readFile(directFile));
        }

        if (checkOnly) {
            std::printf("%s\n", same ? "Both sides produced the same bytes" : "THE BYTES DIFFER");
            return same ? 0 : 1;
        }
        std::printf("\n%-13s %9s | %7s | %11s %11s | %13s %13s | %11s %11s\n", "operation", "records", "ratio",
                    "program ms", "direct ms", "program faults", "direct faults", "program MiB", "direct MiB");
        for (const Row& r : rows)
            std::printf("%-13s %9zu | %6.2fx | %11.2f %11.2f | %13ld %13ld | %11.1f %11.1f\n", r.op.c_str(), r.records,
                        r.ratio(), r.program.ms, r.direct.ms, r.program.faults, r.direct.faults, r.program.peak,
                        r.direct.peak);
        std::printf("read: every record into memory; rewrite: read every record, write the file back whole;\n"
                    "SortEquities: read, sort, pack, write. Times and minor page faults are medians of %d, %d and\n"
                    "%d runs; MiB is the most resident memory one run adds.\n",
                    reps[0], reps[1], reps[2]);

        // Goals: within 1.5x of direct at 100k and 1M; 10x the records at most 11x the time;
        // a sort's peak memory at most 2.5x the file's size.
        std::printf("\nGoals\n");
        bool met = true;
        auto goal = [&](bool ok, const char* fmt, auto... args) {
            std::printf("  %s  ", ok ? "met   " : "MISSED");
            std::printf(fmt, args...);
            std::printf("\n");
            met &= ok;
        };
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Row& r = rows[i];
            if (r.records >= 100000)
                goal(r.ratio() <= 1.5, "%-13s %8zu records: %.2fx the direct time (at most 1.5x)", r.op.c_str(),
                     r.records, r.ratio());
            if (i >= 3) {
                const Row& smaller = rows[i - 3];
                const double growth = r.program.ms / smaller.program.ms;
                goal(growth <= 11, "%-13s %8zu -> %zu records: %.1fx the time (at most 11x; direct: %.1fx)",
                     r.op.c_str(), smaller.records, r.records, growth, r.direct.ms / smaller.direct.ms);
            }
            if (r.op == "SortEquities" && r.program.peak >= 0) {
                const double fileMiB = double(r.records * Length) / (1024.0 * 1024.0);
                goal(r.program.peak <= 2.5 * fileMiB,
                     "%-13s %8zu records: peak memory %.2fx the file's size (at most 2.5x)", r.op.c_str(),
                     r.records, r.program.peak / fileMiB);
            }
        }
        std::printf("\n%s; %s\n", same ? "Both sides produced the same bytes" : "THE BYTES DIFFER",
                    met ? "every goal met" : "some goals missed");
        return same ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vemo_bench: %s\n", e.what());
        return 2;
    }
}
