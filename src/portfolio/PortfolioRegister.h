#pragma once
// The register of the 99 portfolios (PFHEAD.JUV): reading, writing and changing one record.
#include "portfolio/Records.h"
#include "core/FileIO.h"
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vemo {

constexpr int MaxPortfolios = 99;
inline const QString PFHeadFile = QStringLiteral("PFHEAD.JUV");

// The number as the number-to-text conversion writes it: a blank where a minus sign
// would stand, then the digits (" 7", "-3").
QString NumText(int n);

// The register as read. Slots beyond the end of a short file are free with stop 0.
struct RegisterData {
    std::array<QString, MaxPortfolios + 1> names;      // trimmed; [0] unused
    std::array<QString, MaxPortfolios + 1> spare1;
    std::array<std::int16_t, MaxPortfolios + 1> stopPcts{};
    qint64 recordCount = 0;
    // Set when the file cannot be trusted as a whole; the list then opens but is not saved
    // over the file.
    bool damaged = false;
    FileError error;
};

// Reads the register; creates it empty when it does not exist. A file whose length is not a
// whole number of records is read as far as its whole records go and flagged damaged.
RegisterData ReadRegister(const QString& dataPath);

// The stop percentage of record n as the file holds it now; nullopt when there is none. A
// register that stands but cannot be read (a failing disk) is never taken for one without the
// record: nullopt with `err`, by the system's reason.
std::optional<std::int16_t> ReadStopPct(const QString& dataPath, int n, FileError* err);

// The 99 records as a save writes them.
QByteArray EncodeRegister(const RegisterData& data);
// The register's path as a save writes it: the file there (in its letter case), else the
// name the save gives it; one that stands but cannot be looked at, or is no file, is named in
// `err` (its path returned), never taken for none.
QString RegisterPath(const QString& dataPath, FileError* err);
// The courtesy copy PFHead.BAK of the register, taken before each save.
FileError BackUpRegister(const QString& dataPath);

// Writes all 99 records: the new register is written to PFHead.TMP, the live one copied to
// PFHead.BAK and PFHead.TMP renamed over it. The live file is untouched on failure; a save
// refused before it is written (UnfinishedChange) leaves no file behind.
FileError WriteRegister(const QString& dataPath, const RegisterData& data);

// Removes PFHead.TMP, the new register of a save stopped before it took the register's name: at
// a start, that save never was. Run once the start holds the data folder, before any save.
void RemoveRegisterLeftover(const QString& dataPath);

// Every record of the register with record n changed by `change`, for a writer that puts the
// register in place together with other files; BadRecordNumber when there is no record n.
FileError RegisterWithChangedRecord(const QString& dataPath, int n, const std::function<void(PFHeadRecord&)>& change,
                                    std::vector<PFHeadRecord>& recs);

// Rewrites one record of the register in place of the whole file (atomically).
// The record must exist; `change` edits it.
FileError UpdateRegisterRecord(const QString& dataPath, int n,
                               const std::function<void(PFHeadRecord&)>& change);

} // namespace vemo
