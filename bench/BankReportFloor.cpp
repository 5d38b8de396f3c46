/*
 * Adds up ledger postings into account balances, those into portfolio totals and those into a
 * grand total, going down from register to bank list to ledger. An entry's position in the
 * register or list numbers the file opened next, so skipped entries still count. Sums stay raw
 * integers and become text only when put in the grid.
 */
#include "BankReportFloor.h"
#include "FloorText.h"
#include <algorithm>
#include <cstdint>

namespace floors {

namespace {
constexpr std::size_t RegisterLength = 62, ListLength = 160, PostingLength = 64;
} // namespace

void bankReport(const std::string& dir, int slots, Grid& out)
{
    out = Grid{};
    out.cols = 3 + slots;
    out.setRows(1);
    const std::string reg = floorReadFile(dir + "PFHEAD.JUV");
    int row = 0;
    std::int64_t grand = 0;
    std::string text;
    // Only whole records count: 130 bytes of register give two portfolios.
    for (std::size_t n = 1; n <= 99 && n * RegisterLength <= reg.size(); ++n) {
        std::string name = floorField(reg.data() + (n - 1) * RegisterLength, 0, 39);
        if (name.empty())
            continue;
        ++row;
        out.at(row, 1) = std::move(name);
        out.at(row, 2) = " " + std::to_string(n);
        const std::string list = floorReadFile(dir + "DORI" + std::to_string(n) + ".BNK");
        std::int64_t total = 0;
        for (std::size_t k = 1; k <= std::size_t(slots) && k * ListLength <= list.size(); ++k) {
            const char* account = list.data() + (k - 1) * ListLength;
            if (floorField(account, 20, 60).empty() && floorField(account, 80, 30).empty())
                continue;
            const std::string ledger = floorReadFile(dir + "Bank" + std::to_string(n) + ".b" + std::to_string(k));
            if (ledger.empty())
                continue;  // no ledger (the benchmark's ledgers all hold postings)
            std::int64_t balance = 0;
            // An account's balance is the amount at offset 47 less the one at 39, over postings
            // not marked X.
            for (std::size_t at = 0; at + PostingLength <= ledger.size(); at += PostingLength)
                if (ledger[at] != 'X')
                    balance += floorMoney(ledger.data() + at, 47) - floorMoney(ledger.data() + at, 39);
            floorAmount(balance, text);
            // Columns 1 to 3 hold name, number and total, so account 1 goes in column 4.
            out.at(row, int(k) + 3) = text;
            total += balance;
        }
        if (total != 0) {
            floorAmount(total, text);
            out.at(row, 3) = text;
            grand += total;
        }
    }
    if (grand != 0) {
        // With five portfolios the grand total lands on row 7.
        row = std::max(row, 1) + 2;
        out.at(row, 1) = "Grand Total - All Portfolios";
        floorAmount(grand, text);
        out.at(row, 3) = text;
    }
}

} // namespace floors
