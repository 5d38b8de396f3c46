#pragma once
// The update of a new price list from price files: the charting programs' files (latest or
// a particular date), a text price file of any layout, or a service file. Fills the price
// cells of the update's grid and tells the price date of the list.
#include <QDate>
#include <optional>

namespace vemo {

struct App;
class Sheet;

struct FilePricesOutcome {
    bool written = false;         // at least one price went into the grid
    std::optional<QDate> date;    // the list's date: the newest price date used, or the date asked for
};

// Reads the source named in app.hand.PriceUpdate (MVSource "VM3", "TRV", "TXT" or "ORV"; for
// "ORV" the file the service window chose, none when PriceFilePath is empty). Charting and
// plain text files fill only empty price cells; JD and service files fill every cell of a
// code they hold. A price that the list would show as 0.00 leaves its code unpriced. Each file
// is read once. Shows its messages; the main window's progress bar
// follows the rows.
FilePricesOutcome PriceRowsFromFiles(App& app, Sheet& s);

inline constexpr int NoDataModeCode = 666;

} // namespace vemo
