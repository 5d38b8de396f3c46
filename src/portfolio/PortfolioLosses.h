#pragma once
// The one refusal of a command that copies, combines or clears whole portfolios while a file it
// reads is lost outside the program (LostFiles.h), asked of every file of those portfolios.
#include <QString>
#include <QStringList>
#include <vector>

namespace vemo {

struct App;
class LossesLetGo;

// GoOnDespiteLosses over `more` and the files of each of `portfolios` such a command reads: its
// record files and adjustment log by the names the program gives them, standing or not, its own
// bank accounts list and the ledgers that stand, and every file of it the record of losses keeps
// lost (a ledger deleted has no other name to be found by). True where none is lost, or the user
// let the entries of all go, to be let go in `letGo` with the command's own confirmation.
bool GoOnDespitePortfolioLosses(App& app, const std::vector<int>& portfolios, const QStringList& more,
                                const QString& lead, const QString& title, LossesLetGo& letGo);

} // namespace vemo
