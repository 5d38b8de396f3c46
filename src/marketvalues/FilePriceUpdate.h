#pragma once
// The update of a new price list from price files: the charting programs' files (latest or
// a particular date), a text price file of any layout, or a service file. Fills the price
// cells of the update's grid and tells the price date of the list.
#include <QDate>
#include <QStringList>
#include <optional>

namespace vemo {

struct App;
class Sheet;

struct FilePricesOutcome {
    bool written = false;         // at least one price went into the grid
    std::optional<QDate> date;    // the list's date: the newest price date used, or the date asked for
    QStringList unpriced;         // each code the source holds but could not price, and why
    bool refused = false;         // the file could not be read whole: told already, nothing taken from it
};

// Reads the source named in app.hand.PriceUpdate (MVSource "VM3", "TRV", "TXT" or "ORV"; for
// "ORV" the file the service window chose, none when PriceFilePath is empty). Charting and
// plain text files fill only empty price cells; JD and service files fill every cell of a
// code they hold. A price that the list would show as 0.00 leaves its code unpriced. Each file
// is read once. Shows its messages; the main window's progress bar follows the rows. A code
// whose file gives it no price it can take (a close or price that rounds to nothing or is too
// large, a price or close that is no number or below zero, a charting file without a close up
// to the day, whose newest close has no real date, that is not a file, or that cannot be read,
// with the system's reason, the update going on to the next code) is named in
// `unpriced`, saying why and whether it keeps its fixed value; a code that its source does not
// hold (no charting file, no line of the text file) or whose charting file holds no record of
// the day asked for is not. A charting file with a record that is no day where a search meets
// it (its end, or a record the step back or the search for a day comes to) is named too. The
// list's date: the day asked for, else the newest day of any close taken.
FilePricesOutcome PriceRowsFromFiles(App& app, Sheet& s);
// The end of a file update: `out.unpriced` told in one box, with "No data found " before them
// when nothing was written (that alone, as before, when there is nothing to tell); the update
// then ends as incomplete when a code was named.
void ShowFilePricesOutcome(App& app, const FilePricesOutcome& out);

inline constexpr int NoDataModeCode = 666;

} // namespace vemo
