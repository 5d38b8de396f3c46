#pragma once
// Create Duplicate Portfolio: the selected portfolio with its files copied into a free slot.
#include "core/FileIO.h"
#include "core/ListMessage.h"
#include <QString>
#include <QStringList>
#include <vector>

namespace vemo {

struct App;

// The free slots of the register as the list shows them (" 7"); empty when the register has
// no record, more than 99, or no free slot.
QStringList FreePortfolioSlots(const QString& dataPath);
inline const QString NoFreePortfolios = QStringLiteral("No Free Portfolios available");

// The instructions of the duplicate window.
QString DuplicateInstructions();

// Why the duplicate was not made: files it reads are behind links into a folder that is away.
ListMessage DuplicateLeftOut(const std::vector<files::LinkAway>& left);
inline const QString DuplicateTitle = QStringLiteral("Duplicate Portfolio");

// Duplicate pressed with `chosen` (the chosen entry of the list of free slots). Returns true
// when the window is to close. The removal of the target's files that the source lacks, the
// copies, the register's record of the copy and its dividend headings are put in place
// together, or none of them; "Portfolio Duplicated" only once every step is done.
bool DuplicatePortfolio(App& app, const QString& chosen);

} // namespace vemo
