#pragma once
// The register of the 99 portfolios (PFHEAD.JUV), the names of a portfolio's files, and the
// logic of the portfolio list: highlighting, SELECT, naming, removing and saving.
// The list window only shows this and forwards its events.
#include "core/Sheet.h"
#include "portfolio/Records.h"
#include "core/FileIO.h"
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace vemo {

struct App;
class Sheet;

constexpr int MaxPortfolios = 99;
inline const QString PFHeadFile = QStringLiteral("PFHEAD.JUV");

// The number as the number-to-text conversion writes it: a blank where a minus sign
// would stand, then the digits (" 7", "-3").
QString NumText(int n);

// The data-file names of portfolio n, without folder.
struct PortfolioFileNames {
    QString eqy, div, pro, dep, opt, bank, adj;
};
PortfolioFileNames PortfolioFiles(int n, bool limitBanks);

// The ledger files of portfolio n's own bank accounts ("Bank7.b1", "Bank7.b12", ...) that
// exist in the data folder; full paths. Never the shared ledgers of one common bank list.
QStringList PortfolioBankLedgers(const QString& dataPath, int n);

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

// The stop percentage of record n as the file holds it now; nullopt when there is none.
std::optional<std::int16_t> ReadStopPct(const QString& dataPath, int n);

// Writes all 99 records: the live register is copied to PFHead.BAK, the new one written to
// PFHead.TMP and renamed over the live file. The live file is untouched on failure.
FileError WriteRegister(const QString& dataPath, const RegisterData& data);

// Rewrites one record of the register in place of the whole file (atomically).
// The record must exist; `change` edits it.
FileError UpdateRegisterRecord(const QString& dataPath, int n,
                               const std::function<void(PFHeadRecord&)>& change);

// The extended dividend headings of the current portfolio from JUV.ini, failures ignored.
void LoadDivHeadings(App& app);

// The logic of the portfolio list window PFSel.
class PortfolioList {
public:
    explicit PortfolioList(App& app);

    // Opening the list: reads the register, marks the rows with data files and highlights
    // the last portfolio selected (row 9 when there is none). Reports a failure and keeps
    // what was read.
    void load();

    const RegisterData& data() const { return data_; }
    QString name(int row) const;
    bool hasEqy(int row) const { return row >= 1 && row <= MaxPortfolios && eqy_[row]; }
    bool hasDiv(int row) const { return row >= 1 && row <= MaxPortfolios && div_[row]; }
    bool readOnly() const { return data_.damaged || loadFailed_; }

    // The highlighted row. Highlighting does not touch the current portfolio; only SELECT does.
    int highlighted() const { return row_; }
    void highlight(int row);
    QString label1() const { return name(row_); }
    PortfolioFileNames rowFiles() const;
    std::int16_t rowStopPct() const;

    // SELECT on the highlighted row. False when refused; a refusal changes nothing.
    bool select();

    // The end of an edit of row `row`'s name cell.
    void nameEdited(int row, const QString& text);
    bool listChanged() const { return changed_; }

    // SavePFHead. True when the register is in place.
    bool save();

    // A close request: false when the user chose to save instead (the list stays open).
    bool queryClose();
    // Close button and an accepted close request.
    void closed();

    // Fills the grid of the window: 99 rows, the numbers, names, fills and borders, in
    // `font` when one is given.
    void fillSheet(Sheet& sheet, const std::optional<SheetFont>& font = std::nullopt) const;
    void styleNumberCell(Sheet& sheet, int row) const;

private:
    bool askSaveChanges();
    void markFiles();

    App& app_;
    RegisterData data_;
    std::array<bool, MaxPortfolios + 1> eqy_{}, div_{};
    int row_ = 9;
    bool changed_ = false;
    bool loadFailed_ = false;
};

} // namespace vemo
