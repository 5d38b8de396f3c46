#pragma once
// Instalments: the number chosen for an instalment entry, the initial purchases an
// instalment 2 to 9 can belong to, and the list the user picks one from.
#include "portfolio/Records.h"
#include "core/FileIO.h"
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vemo {

struct App;

// "Other" in the instalment type dialog: the trimmed text when it is a number from 5 to 9.
std::optional<QString> OtherInstalmentNumber(const QString& text);
inline const QString InvalidInstalmentText =
    QStringLiteral("Invalid Instalment Number - valid instalments 5 to 9");

// An initial purchase ("1") of the code that still holds units and has no payment of the
// instalment number yet.
struct InstCandidate {
    qint64 recNo = 0;   // in the equity file, from 1
    EqyRecord record;
};

// Every candidate of `code` for instalment `type` ("2".."9"), in file order. The equity file
// is sorted by code: the scan reads from the first record of the code and stops after its
// last. A payment counts wherever it stands among the code's records.
FileError FindInstCandidates(const App& app, const QString& code, const QString& type,
                             std::vector<InstCandidate>& out);

// The lines of the list dialog: a heading, then one line per candidate (date d/m/yy and
// holding, each padded to 12, then the record number).
QStringList InstListLines(const std::vector<InstCandidate>& candidates);
// The record number at the end of a list line (after its last blank); 0 when not a number.
qint64 InstListRecNo(const QString& line);

// The message of "No Initial Instalment" for a code.
QString NoInitialInstalmentText(const QString& code);
inline const QString NoInitialInstalmentTitle = QStringLiteral("No Initial Instalment");

// The details an instalment entry shows: "Initial purchase" for 1, "3rd instalment" and so on.
QString InstalmentDetails(const QString& type);

} // namespace vemo
