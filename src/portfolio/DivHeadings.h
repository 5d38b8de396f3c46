#pragma once
// The extended dividend headings of a portfolio: six headings, each with the flag that says
// whether its amounts count in the dividend total, and the switch that turns them on. JUV.ini
// of the data folder keeps them: section "DORI<n>", keys "Div0".."Div5" = heading, comma,
// flag; "Extended" = " 1" or " 0".
#include "core/CurrentPortfolio.h"
#include "core/FileIO.h"
#include "core/CommitJournal.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace vemo {

struct App;

// The headings 1 to 6 (`heads` [0..5]; the rest left as they are) and the switch of portfolio
// n as JUV.ini in `dataPath` holds them; a JUV.ini that stands but cannot be read is returned
// as an error and nothing is changed, never taken for one without the headings ("unnamed").
FileError ReadDivHeadings(const QString& dataPath, int n, std::array<ExtDivHead, 7>& heads, int& extended);

// Whether the current portfolio's headings are not the ones its JUV.ini held: that file lost
// outside the program (files::lossOf: missing, or made again since, the headings read "unnamed"
// and the switch off). The mark of every window that shows or counts by them
// (LinkAway::divHeadings, DivHeadingsNotReadText); nullopt where they are read. One look at the
// loss record.
std::optional<files::LinkAway> DivHeadingsLost(const App& app);

// Of headings not read (`lost`, DivHeadingsLost): the current portfolio's headings, each read as
// "unnamed" as the copy that holds what the lost JUV.ini lacks holds it (the backup's, or the one
// set aside; `fromCopy` of them), the others as read before the loss; the copy's switch, and its
// name (LossCopyName); nullopt where no such copy can be read.
struct CopyDivHeadings {
    std::array<ExtDivHead, 7> heads;
    int extended = 0;
    int fromCopy = 0;
    QString copy;
};
std::optional<CopyDivHeadings> LostDivHeadingsCopy(const App& app, const files::LinkAway& lost);

// The current portfolio's headings for a report or list that shows or counts by them. Where they
// are not read (DivHeadingsLost), the build that gathers what its reads leave out
// (files::AwayReads) is told so, to mark them as not read. A build calls it once.
const std::array<ExtDivHead, 7>& DivHeadingsToRead(const App& app);

// The section of JUV.ini that holds portfolio n's headings and switch.
QString DivHeadingsSection(int n);

// JUV.ini as it is with portfolio n's section holding only headings 1 to 6 of `heads` and the
// switch `extended` (a duplicate's, in a slot whose former portfolio's section and, with
// `ownBanks`, last bank account go), for a change that puts it in place together with the copy;
// nullopt (and `err`) when it cannot be read.
std::optional<QByteArray> WithDivHeadings(const QString& dataPath, int n, const std::array<ExtDivHead, 7>& heads,
                                          int extended, bool ownBanks, FileError* err);

// What JUV.ini keeps of portfolio n goes with its files, in the same change: its section (the
// headings, their flags and the switch) and, where its own bank accounts list goes too
// (`ownBanks`), its last bank account; a portfolio named later in the number starts as one never
// named. Every other line stays as it is; nothing is staged where there is nothing of it. A
// JUV.ini that cannot be read is an error, never taken for one without the portfolio.
FileError StagePortfolioSettingsGone(const QString& dataPath, int n, bool ownBanks, files::StagedFiles& staged);

// The keys whose stored value cannot be read as a heading and a flag of 0 or 1 (a missing
// key is no fault: it reads as "unnamed", included); none, with `err`, when JUV.ini cannot be
// read.
QStringList BrokenDivHeadingKeys(const App& app, FileError* err);

enum class DivHeadsSaved { Saved, CommaRefused, Failed };

// Writes the six headings (trimmed) and flags and takes them into the current portfolio. A
// heading holding a comma would change its flag when read back: the save is refused and
// nothing written (`badRow` = its row, 0..5). A failed write is reported; the rows written
// before it stay written. While the headings are not read (DivHeadingsLost) only the rows that
// differ from those the portfolio holds now are written: the others, "unnamed", would stand over
// the headings the lost file's copy brings back.
DivHeadsSaved SaveDivHeadings(App& app, const std::array<QString, 6>& headings,
                              const std::array<int, 6>& flags, int* badRow = nullptr);

// The extended-amounts switch of the current portfolio, stored at once (a failed write is
// passed over, as the entry window's switch does).
void SetExtendedDivs(App& app, bool on);

} // namespace vemo
