#pragma once
// The list of codes held: the distinct security and option codes in the transaction files of
// one portfolio or of every named portfolio, each with the letter of the file it was first
// found in, written to PFCodes.tmp in the data folder for the callers to read right after.
#include "core/FileIO.h"
#include "core/ListMessage.h"
#include <QChar>
#include <QList>
#include <QString>

namespace vemo {

struct App;

inline const QString PFCodesFile = QStringLiteral("PFCodes.tmp");

struct CodeHeld {
    QString code;   // trimmed, upper case
    QChar kind;     // 'E' share file, 'D' dividend file, 'O' option file
    bool operator==(const CodeHeld&) const = default;
};

struct CodeListResult {
    QList<CodeHeld> codes;      // as written to PFCodes.tmp
    bool DivCodeAdded = false;  // a code came from a dividend file
    FileError error;            // the failure that ended the scan; the file holds what was found
    // Files behind links into a folder that is away: their codes are not in the list.
    std::vector<files::LinkAway> leftOut;
    // Files lost outside the program and written since (LinkAway::writtenSince): read, but the
    // codes only what they held before held are not in the list.
    std::vector<files::LinkAway> writtenSince;
};

// Arguments as the callers pass them (True is -1, False 0):
//  allCodes      non-zero: every code; 0: a share code only when one of its records still
//                has a Holding, an option code only when one has OpenContracts
//  withDividends -1: also the dividend files (only when every portfolio is scanned)
//  portfolios    0: every portfolio named in the register; -1: the current one (its share
//                and option files); anything else: none
// The caller sets its shared DivCodeAdded flag from the result (it is only ever set, never
// cleared, by a build) and reports an error with the file-error message.
CodeListResult BuildPortfolioCodeList(App& app, int allCodes, int withDividends, int portfolios);

// What a list of codes built without the files it left out says of them: each file, and that
// the codes it holds are not in the list; so too of each file lost and written since, whose
// earlier codes are not; empty for none.
ListMessage CodesLeftOutNote(const std::vector<files::LinkAway>& left,
                             const std::vector<files::LinkAway>& writtenSince = {});

// Reads PFCodes.tmp back.

FileError ReadPortfolioCodeList(const QString& dataPath, QList<CodeHeld>& out);

} // namespace vemo
