#pragma once
// Combining portfolios: one existing portfolio of the register made to hold the transactions
// of several others, so that the reports show them together. The portfolios combined are
// only read; the destination's five transaction files are built whole, sorted, and put in
// place together.
#include "core/FileIO.h"
#include <QString>
#include <QStringList>
#include <vector>

namespace vemo {

struct App;
class LossesLetGo;

inline const QString CombineTitle = QStringLiteral("Combine Portfolios");
inline const QString CombineDestinationRefused =
    QStringLiteral("A portfolio being combined cannot be the destination portfolio");

// An entry of the window's two lists: the number in two digits, a tab, the name ("05\tSuper fund").
QString CombineListEntry(int n, const QString& name);
// The number of an entry (its first two characters); 0 when it holds none.
int CombineEntryNumber(const QString& entry);
// The name of an entry (the text after the tab).
QString CombineEntryName(const QString& entry);
// An entry for each named portfolio of the register, in number order. A register that cannot
// be read gives the entries of what could be read and `err`; a missing one gives none.
QStringList CombinePortfolioEntries(const QString& dataPath, FileError* err = nullptr);

// "Combine Portfolios :", the numbers each followed by ", ", "Into : " and the destination, on
// four lines.
QString CombineQuestion(const std::vector<int>& sources, int dest);

// True when any of the destination's five transaction files holds a byte.
bool DestinationHasData(const QString& dataPath, int dest);
// The destination's five files where a symbolic link stands, as LinksInPlaces names them: the
// combination replaces each link by name (what it names may be a source's file) and the question
// names them.
QStringList DestinationLinks(const QString& dataPath, int dest);

struct CombineFilesResult {
    FileError error;         // what stopped it; then no file was changed
    QStringList written;     // the destination's five files
};
// Builds the destination's .EQY, .DIV, .OPT, .PRO and .DEP from the live records of the
// sources' files of each kind, in the order of `sources` (a missing file gives nothing),
// renumbers the share parcels so that no two sources share a parcel number, sorts each file
// as its sort does, and puts the five in place together, each replacing a link in its place by name.
// The losses `letGo` lets go end with them (LossesLetGo::stageWith).
CombineFilesResult CombineFiles(const QString& dataPath, const std::vector<int>& sources, int dest,
                                const LossesLetGo* letGo = nullptr);

// "Combine as selected": the checks (at least two portfolios and a destination that is not
// one of them), the confirmation, the question when the destination holds data, the files
// built, and the destination made the current portfolio as SELECT makes it. Nothing is
// changed before the confirmations, nor by a failure, which is reported naming its file.
// True when the portfolios were combined.
bool CombineAsSelected(App& app, const std::vector<int>& sources, int dest);

} // namespace vemo
