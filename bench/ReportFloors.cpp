// The direct report builders: one read of each file, fields taken at their offsets, numbers
// and dates written straight into the grid's strings.
#include "ReportFloors.h"
#include "FloorText.h"
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <utility>

namespace floors {

namespace {

// The amounts of one dividend, of one code's group or of the whole report, in the integers
// floorMoney returns. `received` is the net cash after withholding tax; `other` takes all six
// extended amounts, counted in the net cash or not.
struct FloorDivSums {
    std::int64_t received = 0, unfranked = 0, franked = 0, imputed = 0, withTax = 0, other = 0;
    void add(const FloorDivSums& o)
    {
        received += o.received;
        unfranked += o.unfranked;
        franked += o.franked;
        imputed += o.imputed;
        withTax += o.withTax;
        other += o.other;
    }
    bool isZero() const { return !received && !unfranked && !franked && !imputed && !withTax && !other; }
};

// Columns 4 to 10 of a dividend or total row; 5 to 9 only when not zero unless `zeros`.
void floorDivAmounts(Grid& g, int row, std::int64_t received, const FloorDivSums& d, std::int64_t other, bool zeros)
{
    // Column 4 takes the argument and column 10 the net cash, as a dividend's row shows the amount
    // before withholding tax in column 4.
    floorAmount(received, g.at(row, 4));
    const std::int64_t middle[] = {d.unfranked, d.franked, d.imputed, d.withTax, other};
    for (int k = 0; k < 5; ++k)
        if (zeros || middle[k] != 0)
            floorAmount(middle[k], g.at(row, 5 + k));
    floorAmount(d.received, g.at(row, 10));
}

} // namespace

void incomeReport(const std::string& dir, const std::string& divFile, const std::string& depFile,
                  const std::array<bool, 6>& extIncluded, Grid& g)
{
    g.cells.clear();  // keeps its room for the next run
    g.rows = 0;
    // Set before the first at(), which finds a cell by it: row 3, column 4 is cell 2 * 10 + 3 =
    // 23.
    g.cols = 10;
    // Without dividends the grid stays at no rows, and the deposits are not read either.
    const std::string divs = floorReadFile(dir + divFile);
    constexpr std::size_t DivLength = 160, DepLength = 96;
    if (divs.empty())
        return;
    // A row per dividend, about one more per code: room for them at once.
    g.cells.reserve((divs.size() / DivLength * 5 / 4 + 64) * std::size_t(g.cols));
    g.setRows(1);
    g.at(1, 1) = "Dividends";
    const char* heads[] = {"Code", "Security", "Date", "Dividend", "Unfranked", "Franked", "Imputed", "Withholding", "Other", "Net Cash"};
    for (int c = 1; c <= 10; ++c)
        g.at(2, c) = heads[c - 1];
    g.at(3, 4) = "Received";
    g.at(3, 7) = "Credit.";
    g.at(3, 8) = "Tax";
    g.at(3, 10) = "Total";
    // Row 4 stays blank; the first dividend goes to row 5.
    g.setRows(4);

    const auto names = floorNames(dir + "ASXCodes.lst", 104);
    FloorDivSums group, total;
    std::int64_t otherTotal = 0;
    std::string previous;
    bool first = true;
    // Writes the code's total under its last row and leaves a blank row: three dividends in rows 5
    // to 7 give a total in row 8, and the next code starts in row 10.
    const auto closeGroup = [&] {
        otherTotal += group.other;
        const int row = g.rows + 1;
        g.at(row, 1) = "Total";
        floorDivAmounts(g, row, group.received, group, group.other, false);
        group = FloorDivSums{};
        g.setRows(row + 1);
    };
    // A record cut short at the end is left out: of 400 bytes, the records at 0 and 160 are read.
    for (std::size_t at = 0; at + DivLength <= divs.size(); at += DivLength) {
        const char* r = divs.data() + at;
        if (r[0] == 'X' || r[15] != 'D')
            continue;
        std::string code = floorField(r, 1, 6);
        // Groups come from neighbouring records, so the file must be in code order: a code that
        // returns later gets a second total.
        if (!first && code != previous)
            closeGroup();
        FloorDivSums d;
        d.franked = floorMoney(r, 46);
        d.unfranked = floorMoney(r, 54);
        d.withTax = floorMoney(r, 62);
        d.imputed = floorMoney(r, 70);
        std::int64_t included = 0, ext = 0;
        for (int k = 0; k < 6; ++k) {
            const std::int64_t e = floorMoney(r, 78 + 8 * std::size_t(k));
            ext += e;
            if (extIncluded[std::size_t(k)])
                included += e;
        }
        d.other = ext;
        // Franked 70, unfranked 30, withholding 15 and 5 of included extras give a net 90; the
        // row's Dividend column then shows 90 + 15 = 105.
        d.received = d.franked + d.unfranked - d.withTax + included;
        group.add(d);
        total.add(d);

        const int row = g.rows + 1;
        g.at(row, 1) = code;
        if (const auto it = names.find(code); it != names.end())
            g.at(row, 2) = it->second;
        floorShortDate(r + 7, g.at(row, 3));
        floorDivAmounts(g, row, d.received + d.withTax, d, included, false);
        previous = std::move(code);
        first = false;
    }
    // No change of code follows the last group, so it is closed here.
    closeGroup();
    int row = g.rows + 1;
    g.at(row, 1) = "Total";
    g.at(row, 2) = "Dividends";
    floorDivAmounts(g, row, total.received, total, otherTotal, true);
    g.setRows(row + 2);

    std::int64_t depositNet = 0;
    const std::string deps = depFile.empty() ? std::string() : floorReadFile(dir + depFile);
    if (!deps.empty()) {
        const auto misc = floorNames(dir + "MisCodes.DAT", 64);
        // The last of the two blank rows left above, so one stays between the sections.
        const int title = g.rows;
        g.at(title, 1) = "Term Deposits";
        const std::pair<int, const char*> depHeads[] = {{1, "Code"}, {2, "Security"}, {3, "Date"}, {5, "Expenses"}, {6, "Income"}, {10, "Net Cash"}};
        for (const auto& [col, text] : depHeads)
            g.at(title + 1, col) = text;
        g.at(title + 2, 10) = "Total";
        g.setRows(title + 3);
        std::string code, name, date, previousBytes;
        std::int64_t income = 0, expenses = 0, incomeTotal = 0, expensesTotal = 0;
        bool newCode = true;
        const auto depositRow = [&] {
            const std::int64_t net = income - expenses;
            incomeTotal += income;
            expensesTotal += expenses;
            depositNet += net;
            // A code is left out only when both its amounts are zero: 50 of income against 50 of
            // expenses nets to zero and still gets its row.
            if (net != 0 || expenses != 0) {
                const int at = g.rows + 1;
                g.at(at, 1) = code;
                g.at(at, 2) = name;
                g.at(at, 3) = date;
                floorAmount(expenses, g.at(at, 5));
                floorAmount(income, g.at(at, 6));
                floorAmount(net, g.at(at, 10));
            }
            income = expenses = 0;
        };
        for (std::size_t at = 0; at + DepLength <= deps.size(); at += DepLength) {
            const char* r = deps.data() + at;
            if (r[0] == 'X')
                continue;
            // newCode is tested first, as previousBytes is empty until a record has been read. The
            // row must be written before `code`, `name` and `date` take this record's values,
            // since depositRow uses them by reference.
            if (!newCode && std::memcmp(previousBytes.data(), r + 1, 6) != 0) {
                newCode = true;
                depositRow();
            }
            code = floorField(r, 1, 6);
            // Overwritten by each record, so a code's row carries the date of its last one.
            floorShortDate(r + 7, date);
            if (newCode) {
                const auto it = misc.find(code);
                name = it == misc.end() ? std::string() : it->second;
            }
            income += floorMoney(r, 60);
            expenses += floorMoney(r, 68) + floorMoney(r, 76);
            previousBytes.assign(r + 1, 6);
            newCode = false;
        }
        depositRow();
        row = g.rows + 2;
        g.at(row, 1) = "Total";
        g.at(row, 2) = "Term Deposits";
        floorAmount(expensesTotal, g.at(row, 5));
        floorAmount(incomeTotal, g.at(row, 6));
        floorAmount(depositNet, g.at(row, 10));
    }
    row = g.rows + 2;
    g.at(row, 1) = "Total";
    g.at(row, 2) = "Income";
    // depositNet is still zero here when there were no deposits to read.
    floorAmount(total.received + depositNet, g.at(row, 10));
}

} // namespace floors
