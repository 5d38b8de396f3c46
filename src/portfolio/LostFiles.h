#pragma once
// A portfolio's trades or dividends file, or the portfolio list, found gone or cut to nothing
// outside the program, told where the program finds it, with the way to bring it back. Each loss
// is told once: it is kept in the data folder's record as it is told (files::noteFoundLost), and
// the next Backup all sets the backup's copy aside before it copies the file.
#include <QString>
#include <utility>
#include <vector>

namespace vemo {

struct App;

// Of the portfolios given (number and name), the trades and dividends files not in the data folder
// that the program did not remove, and whose copies in the backup folder hold data: told in one
// message titled `title`, before the program makes them again or reads them as empty.
void TellPortfolioFilesGone(App& app, const std::vector<std::pair<int, QString>>& portfolios, const QString& title);

// The portfolio list of the data folder found empty (or made so, found missing) where the program
// did not leave it so, while the folder holds files of portfolios (`filesBeside`) or the backup's
// list names portfolios: told, titled `title`.
void TellListCut(App& app, bool filesBeside, const QString& title);

} // namespace vemo
