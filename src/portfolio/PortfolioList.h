#pragma once
// The logic of the portfolio list: highlighting, SELECT, naming, removing and saving the
// register. The list window only shows this and forwards its events.
#include "core/Sheet.h"
#include "portfolio/PortfolioFiles.h"
#include "portfolio/PortfolioRegister.h"
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace vemo {

struct App;

// Makes portfolio n, named `name` in the register, the current portfolio as SELECT does: its
// number, name, file names and stop percentage (the register's, else `stopPct`), the main
// window's caption, the dividend headings, the last portfolio in JUV.ini and the check of its
// files' versions. False, told, with nothing changed, where the register's record or JUV.ini
// cannot be read.
bool MakePortfolioCurrent(App& app, int n, const QString& name, std::int16_t stopPct);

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

    // The end of an edit of row `row`'s name cell. A name removed offers to delete the
    // portfolio's files; deleted, they go together with the list saved without the name.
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
    // The register as a save writes it, and what follows its writing (the named portfolios'
    // files made where `makeFiles`: a deletion's save leaves the other rows as they were).
    RegisterData registerToWrite() const;
    void registerWritten(const RegisterData& out, bool makeFiles);
    // Tells that the list is not saved over a register read in part; `lead` says what else
    // is not done.
    void refuseSave(const QString& lead);
    void markFiles();

    App& app_;
    RegisterData data_;
    std::array<bool, MaxPortfolios + 1> eqy_{}, div_{};
    int row_ = 9;
    bool changed_ = false;
    bool loadFailed_ = false;
};

} // namespace vemo
