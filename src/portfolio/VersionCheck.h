#pragma once
// Bringing a portfolio's files of earlier versions up to the current record layouts: the
// version-4 equity file (.EQT) into the equity file, and the version mark, GST, instalment
// flag, industry class and option layout of the five transaction files.
// Every file is rewritten whole and atomically; a file error is reported and the run stops
// there, leaving the files already done as they are and the portfolio usable.
#include <QString>
#include <functional>

namespace vemo {

struct App;

// The old equity file of an equity file name: "DORI3.EQY" -> "DORI3.EQT".
QString EqtFileFor(const QString& eqyFile);

// When the selected portfolio's equity file is missing or empty and its old file holds data,
// converts the old file quietly.
void EquityCheck(App& app);

// Whether any of the selected portfolio's equity, property, deposits and options files is
// older than the current layout; when one is, runs CheckPortfolioFiles. Returns whether it ran.
bool CheckVer7(App& app);

// LeftOut: the equity file is behind a link into a folder that is away, and nothing was done.
enum class ConvertResult { Done, Declined, NothingToDo, Refused, FileFailed, LeftOut };

// Copies the old equity file of `eqyFile` (in the data folder) into `eqyFile` when that one is
// empty or missing. Quiet: asks nothing and reports nothing but failures.
ConvertResult ConvertTo97(App& app, const QString& eqyFile, bool quiet);

// ConvertTo97 for every named portfolio. `status` receives the texts of the list's label.
// Returns false when a file error stopped it.
bool ChkVer4(App& app, const std::function<void(const QString&)>& status);

// Rewrites the five transaction files of every named portfolio in the current layout.
// Returns false when a file error stopped it.
bool CheckPortfolioFiles(App& app);

// The industry class of `code` in ASXCodes.lst as three digits; empty when the code is blank
// or not listed (codes compare with case). Creates an empty list when there is none.
QString GetIndustryClass(const QString& dataPath, const QString& code);

} // namespace vemo
