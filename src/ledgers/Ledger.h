#pragma once
// The logic of the two ledger windows, Deposits and Property: the mode and period they show,
// whether their grid may be saved, the load (saved layout, report fonts, the as-at copy, the
// file, the rows), the edit cycle, row deletion, refresh, save and the close question.
//
// Every record read is kept whole beside the grid; a transaction row carries the index of its
// record as its row tag. An edit changes only the field of the edited cell in that record, so
// status, version mark and spare bytes stay each record's own and a save without edits
// writes the same bytes. Only a grid that holds every record of the file is ever saved.
#include "ledgers/LedgerRows.h"
#include "core/ListRows.h"
#include "portfolio/RecordCodec.h"
#include "portfolio/RecordFile.h"
#include "core/App.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace vemo {

// What a typed cell becomes in its record.
enum class LedgerField { None, Code, Type, Details, Date, Amount, Rate, Period };

struct LedgerValue {
    QString text;     // Code, Type, Details as typed; Date as yyyymmdd (blanks when empty)
    Money amount;     // Amount, rounded to two decimals
    float rate = 0;   // Rate, two decimals
    std::int16_t whole = 0;  // Period, a whole number
    bool empty = false;      // nothing was typed
};

class Ledger {
public:
    // Builds the as-at copy of the current report key's file for a period that ended some
    // time ago; the name of the copy in the data folder, or nothing to read the file itself.
    // RecalcPortfolio unless a test sets its own.
    using AsAtCopyFn = std::function<std::optional<QString>(App& app, const QString& asAtYmd)>;

    // `grid` is the window's sheet; it must outlive this object.
    Ledger(App& app, Sheet& grid);
    virtual ~Ledger() = default;
    Ledger(const Ledger&) = delete;
    Ledger& operator=(const Ledger&) = delete;

    void setAsAtCopy(AsAtCopyFn fn) { asAtCopy_ = std::move(fn); }

    // Takes DepMode, AllTrans and the period from the report context and sets the headings,
    // an empty grid and the caption.
    void setUp();
    // setUp(), then loads the saved layout and the report fonts, chooses the file (the as-at
    // copy for a period that ended more than asAtDays() ago), reads it and builds the rows.
    // False when there are no rows to show (an empty file, or one that could not be read:
    // both are told). A file behind a link into a folder that is away is not known, never
    // empty: its totals show "not read", marked with what was left out, and nothing is saved.
    // The progress box shows "Loading -  WAIT" meanwhile.
    bool load();

    LedgerMode mode() const { return mode_; }
    const LedgerPeriod& period() const { return period_; }
    QString caption() const { return caption_; }
    QString gridFile() const { return gridFile_; }  // the file the rows were read from
    // The grid shows every record of its file and may be edited and saved.
    bool editable() const { return editable_; }
    bool changed() const { return changed_; }
    void setChanged(bool on) { changed_ = on; }
    // Column widths come from a saved layout (else the window fits them to the contents).
    bool layoutLoaded() const { return layoutLoaded_; }
    qsizetype recordCount() const { return entryCount(); }

    // A row that shows a record (its row tag), and that record's index; -1 for any other row.
    qsizetype entryOf(int row) const;
    bool isTransactionRow(int row) const { return entryOf(row) >= 0; }

    // The edit cycle. startEdit: only a transaction row of an editable grid, never the item
    // column nor a derived one. checkEdit: a number where a number belongs, a real date (or
    // none) in the date column; a refusal is told and the typed text stays in the editor.
    // editEnded: the value taken goes into its record and the cell shows it, shaded.
    bool startEdit(int row, int col) const;
    // Why a key typed in (row, col) goes into no cell; nothing where an edit may start.
    std::optional<TypingRefused> typingRefusal(int row, int col) const;
    bool checkEdit(int row, int col, const QString& text);
    void editEnded(int row, int col);
    // A code picked from the code list into the Code cell of a transaction row.
    bool putCode(int row, const QString& code);
    // Shades a cell as edited and marks the grid changed (an editable grid only).
    void markEdited(int row, int col);

    // Writes the grid's transaction rows, in grid order, over the file, atomically; told
    // and false when it fails or the grid may not be saved.
    bool save();
    // Rebuilds the groups and totals from the transaction rows as they stand, numbered again
    // from 1 in grid order; the file is not touched and the change mark stays.
    void refresh();
    // Rebuilds the rows in the report style now chosen (after the report format dialog).
    void reformat();
    // Deletes rows first..last after the question; true when they went.
    bool deleteRows(int first, int last);
    // The close: stores the column layout and, when the grid was changed, asks whether to
    // save it; false keeps the window open (the save failed).
    bool queryClose();
    // The name proposed for the spreadsheet export ("DepTR3").
    QString spreadsheetName() const;

    virtual QString repKey() const = 0;
    // The characters a text column's field keeps (code, type, details); 0 for the others.
    int fieldWidth(int col) const;
    // The window's texts.
    virtual QString saveTitle() const = 0;

protected:
    // The file of the current portfolio this ledger shows, and the as-at threshold in days.
    virtual QString liveFile() const = 0;
    virtual int asAtDays() const = 0;
    // The name of this ledger's copy that the last RecalcPortfolio built ("" when none).
    virtual QString asAtName() const = 0;
    virtual bool editableFor(LedgerMode mode, bool allTrans) const = 0;
    virtual void setColumns() = 0;
    virtual QString captionText() const = 0;
    virtual QString emptyText() const = 0;   // the message for a file without records
    virtual QString emptyTitle() const = 0;
    virtual QString deleteNote() const { return {}; }
    // What the deletion of the records `entries` (indexes) leaves to do that the user should see
    // before it: the question's further text and its list, as the question shows them; nothing
    // when there is nothing more to say.
    struct DeleteWarning {
        QString text;
        QStringList lines;
        QString after;
    };
    virtual std::optional<DeleteWarning> deleteWarning(const std::vector<qsizetype>& entries)
    {
        Q_UNUSED(entries);
        return std::nullopt;
    }
    // Runs before the grid is written over the file, while the file still holds what was read;
    // `order` is the records to be written. False stops the save, the edits kept.
    virtual bool beforeSave(const std::vector<qsizetype>& order)
    {
        Q_UNUSED(order);
        return true;
    }
    // Runs once the records written in `order` are in place; true when the rows are to be built
    // again from the records (the file holds rows the grid does not show).
    virtual bool afterSave(const std::vector<qsizetype>& order)
    {
        Q_UNUSED(order);
        return false;
    }
    virtual QString spreadsheetPrefix() const = 0;  // for the report; the list adds "TR"
    virtual LedgerField fieldOf(int col) const = 0;

    // The records.
    virtual FileError readEntries(const QString& path) = 0;
    virtual FileError writeEntries(const QString& path, const std::vector<qsizetype>& order) const = 0;
    // Keeps the records `order` (in that order); renumbered from 1 when `renumber`.
    virtual void keepEntries(const std::vector<qsizetype>& order, bool renumber) = 0;
    virtual qsizetype entryCount() const = 0;
    virtual void build() = 0;
    // Puts a value taken into record `index`, and shows record `index`'s field in the cell.
    virtual void setField(qsizetype index, int col, const LedgerValue& v) = 0;
    virtual void showField(int row, int col, qsizetype index, const LedgerValue& typed) = 0;

    Prompter& prompter() const { return *app_.prompter; }
    const ReportStyleState& look() const { return app_.repStyle; }
    // The file the rows were read from, and whether it could not be read at all.
    const LedgerSource& source() const { return source_; }
    bool skipDeleted() const { return mode_ == LedgerMode::Report && !editable_; }
    const QHash<QString, QString>& names() const { return names_; }
    // An amount cell as an edit leaves it: the body font, dark red when negative.
    void showAmount(int row, int col, Money m, const QString& text, const QString& format);

    App& app_;
    Sheet& grid_;

private:
    std::vector<qsizetype> transactionOrder() const;
    // The rows built again from the records, and marked with what the load left out.
    void rebuild();
    // The active cell moved, in its column, to the nearest row below (else above) that takes
    // typing, when it stands on one that takes none (a heading, a total, a blank row): the
    // keyboard is where the highlight is.
    void activeOnTypingCell();
    std::optional<LedgerValue> parse(LedgerField field, const QString& text);

    AsAtCopyFn asAtCopy_;
    LedgerMode mode_ = LedgerMode::Report;
    LedgerPeriod period_;
    QString caption_;
    QString gridFile_;
    LedgerSource source_;
    std::vector<files::LinkAway> leftOut_;  // what the load's reads left out
    QHash<QString, QString> names_;
    bool editable_ = false;
    bool changed_ = false;
    bool layoutLoaded_ = false;
    bool shown_ = false;  // load() built rows, so the column layout is worth keeping

    struct Pending {
        int row = 0, col = 0;
        LedgerValue value;
    };
    std::optional<Pending> pending_;
};

// The record-keeping of a ledger of record type R.
template <class R>
class LedgerBook : public Ledger {
public:
    using Ledger::Ledger;
    using Entry = LedgerEntry<R>;
    const std::vector<Entry>& entries() const { return entries_; }

protected:
    FileError readEntries(const QString& path) override
    {
        entries_.clear();
        FileError e = RecordFile<R>(path).forEach([this](const R& rec, qint64 n) { entries_.push_back({rec, n}); });
        if (e)
            entries_.clear();
        return e;
    }
    FileError writeEntries(const QString& path, const std::vector<qsizetype>& order) const override
    {
        return RecordFile<R>(path).rewriteBlocks(qint64(order.size()), [&](char* bytes, qint64 first, qsizetype n) {
            for (qsizetype i = 0; i < n; ++i)
                reccodec::encodeTo(entries_[size_t(order[size_t(first - 1 + i)])].rec, bytes + i * R::Length);
        });
    }
    void keepEntries(const std::vector<qsizetype>& order, bool renumber) override
    {
        std::vector<Entry> kept;
        kept.reserve(order.size());
        for (qsizetype i : order)
            kept.push_back(entries_[size_t(i)]);
        if (renumber)
            for (size_t i = 0; i < kept.size(); ++i)
                kept[i].number = qint64(i) + 1;
        entries_ = std::move(kept);
    }
    qsizetype entryCount() const override { return qsizetype(entries_.size()); }

    std::vector<Entry> entries_;
};

} // namespace vemo
