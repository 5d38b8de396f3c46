/*
 * Runs a grid of transactions read from a data file: loading, typed changes, deletions, saving and
 * closing. load() calls setUp(), picks the live file or a copy as at the period's end, reads the
 * entries and builds the rows. A row's tag leads back to its entry, so a typed value goes through
 * checkEdit() and editEnded() into that entry, while a deletion takes rows from the grid alone.
 * save() reads the order of the remaining rows and writes those entries to the live file.
 * editable_, changed_ and shown_ decide what typing, saving and closing may do.
 */
#include "ledgers/Ledger.h"
#include "core/Prompter.h"
#include "adjust/Recalc.h"
#include "print/ReportLayouts.h"
#include "print/ReportStyles.h"
#include "core/Dates.h"
#include "core/FileHelpers.h"
#include "core/ListRows.h"
#include "core/ListMessage.h"
#include "core/LeftOutRows.h"
#include "core/LinksAwayQuestion.h"
#include "core/Format.h"
#include "core/Numbers.h"
#include "core/ShellServices.h"
#include "core/SettingsUnread.h"
#include <QDir>
#include <algorithm>

namespace vemo {

namespace {

// The progress box for the life of a scope; closed on every path.
class TaskBoxShown {
public:
    TaskBoxShown(App& app, const QString& caption, const QString& text) : shell_(app.shell)
    {
        if (shell_)
            shell_->taskBox().start(caption, text);
    }
    ~TaskBoxShown() { close(); }
    // May be called early, so that the box is gone before a message appears. Clearing shell_ makes
    // the later call from the destructor do nothing, and without a shell no box is shown at all.
    void close()
    {
        if (shell_)
            shell_->taskBox().close();
        shell_ = nullptr;
    }
    TaskBoxShown(const TaskBoxShown&) = delete;
    TaskBoxShown& operator=(const TaskBoxShown&) = delete;

private:
    ShellServices* shell_;
};
} // namespace

Ledger::Ledger(App& app, Sheet& grid) : app_(app), grid_(grid)
{
    // Gives the name of the file to read in place of the live one. With no value, load() stays
    // with the live file.
    asAtCopy_ = [this](App& a, const QString& asAt) -> std::optional<QString> {
        // A failed recalculation has told why; the file itself is read then.
        if (!RecalcPortfolio(a, asAt) || asAtName().isEmpty())
            return std::nullopt;
        return asAtName();
    };
}

// Takes mode and period from the report context and puts the window back to its unloaded state.
// With shown_ false, queryClose() lets the window go without saving a layout, which holds until
// load() has built the rows.
void Ledger::setUp()
{
    const ReportContext& rc = app_.report;
    mode_ = LedgerModeOf(rc.DepMode);
    period_ = {rc.AllTrans, rc.RangeFrom.trimmed(), rc.RangeTo.trimmed()};
    editable_ = false;
    changed_ = false;
    shown_ = false;
    app_.report.RepKey = repKey();

    grid_.clearContents();
    setColumns();
    grid_.setMaxRow(1);
    caption_ = captionText();
}

// False means nothing is shown: the entries failed to read or the file is empty, and the user has
// been told. A file behind a link that is away still gives true, with a grid that says so and
// takes no typing.
bool Ledger::load()
{
    TaskBoxShown box(app_, QString(), QStringLiteral("Loading -  WAIT"));
    BusyPointer busy(app_.shell);
    setUp();
    // The grid lines as they stand before the saved layout is read.
    grid_.setShowGridLines(app_.repStyle.RepGridLines);
    qint16 orient = app_.print.RepOrient;
    FileError unread;
    layoutLoaded_ = LoadReportLayout(repKey(), app_.repStyle, orient, &grid_, &unread);
    TellLookSettingsUnread(app_, unread);
    app_.print.RepOrient = orient;
    LoadReportFonts(app_.repStyle, app_.print, &unread);
    TellLookSettingsUnread(app_, unread);

    // A period that ended some time ago is read from the copy as at its end.
    gridFile_ = liveFile();
    app_.report.UseCurrent = true;
    if (!period_.allTrans && asAtCopy_) {
        const auto end = DateFromYmd(period_.to);
        // The copy is used when more than asAtDays() days have passed since the end. Were that 30,
        // a period ended 30 days ago would read the live file and one ended 31 days ago the copy.
        // An end date that cannot be read leaves the live file in use.
        if (end && end->daysTo(app_.today()) > asAtDays()) {
            if (auto copy = asAtCopy_(app_, period_.to)) {
                gridFile_ = *copy;
                app_.report.UseCurrent = false;
            }
        }
    }

    // Declared ahead of the reads and finished after build(), so that it spans the names, the
    // entries and the building of the rows.
    GridBuildReads reads;
    // Missing names are told but do not stop the load, whereas a failure to read the entries does.
    if (FileError e = ReadMiscNames(app_.settings.DataPath, names_))
        ShowFileError(prompter(), e);
    source_ = {dataFile(app_.settings.DataPath, gridFile_), false};
    if (FileError e = readEntries(source_.path)) {
        box.close();
        ShowFileError(prompter(), e);
        return false;
    }
    if (entryCount() == 0) {
        // Behind a link into a folder that is away the file is not known, never empty.
        source_.notRead = IsLeftOut(source_.path);
        if (!source_.notRead) {
            box.close();
            prompter().message(emptyText(), emptyTitle());
            return false;
        }
    }
    editable_ = !source_.notRead && editableFor(mode_, period_.allTrans);
    build();
    const std::vector<files::LinkAway> toTell = reads.finish(grid_, leftOut_);
    // From here on, closing the window saves its layout.
    shown_ = true;
    activeOnTypingCell();
    box.close();
    TellLeftOut(app_, emptyTitle(), toTell);
    return true;
}

void Ledger::rebuild()
{
    build();
    MarkLeftOut(grid_, leftOut_);  // a rebuild says it again
}

// Tags count from 1 and entries from 0, so tag 3 is entry 2. Rows without a fitting tag, such as
// headings and totals, give -1, which callers take as "not a transaction".
qsizetype Ledger::entryOf(int row) const
{
    if (row < 1 || row > grid_.maxRow())
        return -1;
    const qint64 tag = grid_.rowTag(row);
    return tag >= 1 && tag <= entryCount() ? qsizetype(tag - 1) : -1;
}

// Column 1 holds the entry's number, which is not typed.
bool Ledger::startEdit(int row, int col) const
{
    return editable_ && col != 1 && isTransactionRow(row) && fieldOf(col) != LedgerField::None;
}

// The order of the tests picks the reason. A file that was not read is also not editable, so it
// must be tested before the general case, or the user would be told that the window is a report or
// part of a file.
std::optional<TypingRefused> Ledger::typingRefusal(int row, int col) const
{
    if (startEdit(row, col))
        return std::nullopt;
    if (!editable_ && !shown_)
        return TypingRefused::NothingShown;
    if (source_.notRead)
        return TypingRefused::NotRead;
    if (!editable_)
        return period_.allTrans ? TypingRefused::Report : TypingRefused::PartOfFile;
    return isTransactionRow(row) ? TypingRefused::Column : TypingRefused::NotATransaction;
}

// Keeps the column and looks for the nearest row that takes typing, first downwards, then upwards.
// From a heading in row 2 it goes to a transaction in row 3 if that column can be typed in. If no
// row will do, the active cell stays where it is.
void Ledger::activeOnTypingCell()
{
    const int row = grid_.activeRow(), col = grid_.activeCol();
    if (!editable_ || startEdit(row, col))
        return;
    int to = 0;
    for (int r = std::max(row, 1); r <= grid_.maxRow() && !to; ++r)
        if (startEdit(r, col))
            to = r;
    for (int r = std::min(row, grid_.maxRow()); r >= 1 && !to; --r)
        if (startEdit(r, col))
            to = r;
    if (!to)
        return;
    grid_.setActiveCell(to, col);
    grid_.setSelection(to, col, to, col);
}

// Turns typed text into a value for one kind of field. No value means the text is refused, and for
// a date or number the user has been told why. Empty text is accepted, with v.empty set.
std::optional<LedgerValue> Ledger::parse(LedgerField field, const QString& text)
{
    LedgerValue v;
    const QString t = text.trimmed();
    v.empty = t.isEmpty();
    switch (field) {
    case LedgerField::None:
        return std::nullopt;
    case LedgerField::Code:
    case LedgerField::Type:
        v.text = t;
        return v;
    case LedgerField::Details:
        // Details keep their spaces as typed; the other fields use the trimmed text.
        v.text = text;
        return v;
    case LedgerField::Date:
        if (v.empty) {
            v.text = BlankDate;
            return v;
        }
        if (auto ymd = TypedDateToYmd(t)) {
            v.text = *ymd;
            return v;
        }
        prompter().message(QStringLiteral("Not a valid date"), saveTitle());
        return std::nullopt;
    case LedgerField::Amount:
    case LedgerField::Rate:
    case LedgerField::Period:
        break;
    }
    v.text = t;
    if (v.empty)
        return v;
    // A number in brackets is negative; grouping commas are allowed.
    QString plain = t;
    // "(1,234.565)" loses its brackets and comma, is rounded from 1234.565 to 1234.57 and becomes
    // -1234.57 below.
    const bool bracketed = plain.size() >= 2 && plain.startsWith(QLatin1Char('(')) && plain.endsWith(QLatin1Char(')'));
    if (bracketed)
        plain = plain.mid(1, plain.size() - 2).trimmed();
    plain.remove(QLatin1Char(','));
    if (plain.isEmpty() || !IsValidNumber(prompter(), plain)) {
        // Brackets with nothing inside leave no digits to check, so the text as typed is passed on
        // for the message.
        if (plain.isEmpty())
            IsValidNumber(prompter(), t);
        return std::nullopt;
    }
    // Rounded once, from the digits typed, to the two places kept (never to four first).
    Money m = ValMoneyRounded(plain, 1, 2, Rounding::HalfAwayFromZero).value_or(ValMoney(plain));
    if (bracketed)
        m = -m;
    v.amount = m;
    v.rate = float(m.toDouble());
    // A period must also fit a whole number; one that does not is refused here, before it can
    // reach the entry.
    if (field == LedgerField::Period) {
        const auto whole = CInt(m.toDouble());
        if (!whole) {
            ShowNumberTooLarge(prompter());
            return std::nullopt;
        }
        v.whole = *whole;
    }
    return v;
}

bool Ledger::checkEdit(int row, int col, const QString& text)
{
    // Cleared first, so that a refused text cannot leave an earlier value waiting for editEnded().
    pending_.reset();
    if (!startEdit(row, col))
        return false;
    auto v = parse(fieldOf(col), text);
    if (!v)
        return false;
    pending_ = Pending{row, col, *v};
    return true;
}

// Uses the value checkEdit() parsed, provided it was for this same cell, so a checked text is not
// parsed or complained about twice. The entry is set before the cell is shown again.
void Ledger::editEnded(int row, int col)
{
    const qsizetype index = entryOf(row);
    std::optional<LedgerValue> v;
    if (pending_ && pending_->row == row && pending_->col == col)
        v = pending_->value;
    pending_.reset();
    if (index < 0 || !startEdit(row, col))
        return;
    if (!v) {
        // No check ran on this text: it is taken only as far as it reads.
        v = parse(fieldOf(col), grid_.textRC(row, col));
        if (!v) {
            // The text was refused: the entry keeps its value and the file is not marked as
            // changed.
            showField(row, col, index, LedgerValue{});
            return;
        }
    }
    setField(index, col, *v);
    showField(row, col, index, *v);
    markEdited(row, col);
}

// Puts a code into column 2 without going through parse(). It returns false for a row that is no
// transaction and for a window that cannot be edited.
bool Ledger::putCode(int row, const QString& code)
{
    const qsizetype index = entryOf(row);
    if (index < 0 || !editable_)
        return false;
    LedgerValue v;
    v.text = code.trimmed();
    v.empty = v.text.isEmpty();
    setField(index, 2, v);
    showField(row, 2, index, v);
    markEdited(row, 2);
    return true;
}

void Ledger::markEdited(int row, int col)
{
    if (!editable_)
        return;
    grid_.setFill(CellRange{row, col, row, col}, 1, LedgerEditedShade);
    changed_ = true;
}

void Ledger::showAmount(int row, int col, Money m, const QString& text, const QString& format)
{
    grid_.setMoney(row, col, m, text, format);
    // The whole font is set again on each call, so a cell that was negative goes back to the body
    // colour when its amount no longer is.
    SheetFont f = look().RepFonts[ReportElement::BodyText];
    if (m.raw() < 0)
        f.colour = LedgerNegativeColour;
    grid_.setFont(CellRange{row, col, row, col}, f);
}

// Reads the entries off the grid from top to bottom. A deleted row is no longer there, so of three
// entries with the second deleted the order is 0, 2; this is how a deletion reaches the file.
std::vector<qsizetype> Ledger::transactionOrder() const
{
    std::vector<qsizetype> order;
    order.reserve(size_t(entryCount()));
    for (int r = 1; r <= grid_.maxRow(); ++r)
        if (const qsizetype i = entryOf(r); i >= 0)
            order.push_back(i);
    return order;
}

// Returns true once the file is written; queryClose() relies on this to keep the window open after
// a refusal or a failure.
bool Ledger::save()
{
    if (!editable_) {
        // A file that could not be read shows none of it: said as what it is, naming it.
        if (source_.notRead) {
            const std::optional<files::LinkAway> away = files::linkAwayAtName(source_.path);
            const ListMessage why = away ? CannotBeReadNow({*away})
                                         : ListMessage{QDir::toNativeSeparators(source_.path) + QStringLiteral(" could not be read."), {}};
            ShowListMessage(prompter(),
                            {why.text + QStringLiteral(" This window shows none of it, so nothing can be saved until it "
                                                       "can be read."),
                             why.detail},
                            saveTitle(), MsgButtons::Ok, MsgIcon::Exclamation);
            return false;
        }
        prompter().message(QStringLiteral("This window shows only part of the file, so it cannot be saved."),
                           saveTitle());
        return false;
    }
    // The file shown as holding nothing while it was behind a link into a folder that is away is
    // not written over, nor is anything written from a read that left a file out.
    files::AwayReads reads(files::AwayReads::RefuseWrites);
    files::lookAtReads({dataFile(app_.settings.DataPath, liveFile())});
    if (FileError e = files::AwayReads::writeRefusal()) {
        ShowFileError(prompter(), e);
        return false;
    }
    const std::vector<qsizetype> order = transactionOrder();
    // beforeSave() can still stop the save here, as nothing has been written yet.
    if (!beforeSave(order))
        return false;
    FileError e;
    {
        // The inner block ends the wait box and the busy pointer before an error is shown.
        TaskBoxShown box(app_, saveTitle(), QStringLiteral("SAVING -  WAIT"));
        BusyPointer busy(app_.shell);
        e = writeEntries(dataFile(app_.settings.DataPath, liveFile()), order);
    }
    if (e) {
        ShowFileError(prompter(), e);
        return false;
    }
    // Cleared after the write succeeded, so a failed save still brings the question on closing.
    changed_ = false;
    if (afterSave(order)) {
        // What is saved is what the window shows.
        BusyPointer busy(app_.shell);
        layoutLoaded_ = false;
        rebuild();
        activeOnTypingCell();
    }
    if (app_.shell)
        app_.shell->showSaved();
    return true;
}

void Ledger::refresh()
{
    if (!editable_)
        return;
    BusyPointer busy(app_.shell);
    // The order must be taken before rebuild() replaces the rows, since the grid alone knows which
    // ones were deleted.
    keepEntries(transactionOrder(), true);
    layoutLoaded_ = false;
    grid_.setShowGridLines(app_.repStyle.RepGridLines);
    rebuild();
    activeOnTypingCell();
}

// Unlike refresh(), this also serves reports and windows that cannot be edited. With no entries it
// stops once the fonts and grid lines are set, unless the grid stands for a file that was not
// read.
void Ledger::reformat()
{
    BusyPointer busy(app_.shell);
    FileError unread;
    LoadReportFonts(app_.repStyle, app_.print, &unread);
    TellLookSettingsUnread(app_, unread);
    grid_.setShowGridLines(app_.repStyle.RepGridLines);
    if (entryCount() == 0 && !source_.notRead)
        return;
    if (editable_)
        keepEntries(transactionOrder(), false);
    rebuild();
    activeOnTypingCell();
}

bool Ledger::deleteRows(int first, int last)
{
    if (!editable_ || first < 1 || first > grid_.maxRow())
        return false;
    // A range running past the end is cut to the grid: rows 5 to 40 of a grid with 12 become 5 to
    // 12. The check above ensures that first is not beyond the upper bound, as std::clamp
    // requires.
    last = std::clamp(last, first, grid_.maxRow());
    // An empty question means that the range holds no transaction to delete.
    QString question = DeleteRowsQuestion(grid_, first, last);
    if (question.isEmpty()) {
        prompter().message(QStringLiteral("Only transactions can be deleted"), QStringLiteral("Delete Transaction"));
        return false;
    }
    question = question.trimmed();
    if (!deleteNote().isEmpty())
        question += NL + NL + deleteNote();
    // The entries behind the chosen rows, gathered so that deleteWarning() can add to the
    // question.
    std::vector<qsizetype> entries;
    for (int r = first; r <= last; ++r)
        if (const qsizetype i = entryOf(r); i >= 0)
            entries.push_back(i);
    MsgAnswer answer;
    if (const auto warning = deleteWarning(entries)) {
        const ListMessage m =
            MakeListMessage(question + NL + NL + warning->text, warning->lines, warning->after, ListLayout::Lines);
        answer = ShowListMessage(prompter(), m, QStringLiteral("Delete Rows"), MsgButtons::OkCancel);
    } else {
        answer = prompter().message(question, QStringLiteral("Delete Rows"), MsgButtons::OkCancel);
    }
    if (answer != MsgAnswer::Ok)
        return false;
    grid_.deleteRows(first, last - first + 1);
    // The grid keeps at least one row.
    if (grid_.maxRow() < 1)
        grid_.setMaxRow(1);
    changed_ = true;
    // If the last rows were deleted, no row is left at first, and the active cell is not set here.
    if (first <= grid_.maxRow()) {
        grid_.setActiveCell(first, 5);
        grid_.setSelection(first, 5, first, 5);
        activeOnTypingCell();
    }
    return true;
}

// True lets the window close. The layout is saved before the question about changes, so it is kept
// whatever the answer, and a failure to save it is told without holding the window open.
bool Ledger::queryClose()
{
    if (!shown_)
        return true;
    if (FileError e = SaveReportLayout(repKey(), app_.repStyle, app_.print.RepOrient, grid_))
        ShowFileError(prompter(), e);
    if (!changed_ || !editable_)
        return true;
    switch (prompter().askSaveOnClose(QStringLiteral("File has changed. SAVE Changes?"), QStringLiteral("Transaction List"))) {
    case SaveAnswer::Save: return save();
    case SaveAnswer::Keep: return false;
    case SaveAnswer::Discard: break;
    }
    // Discarded changes must not bring the question up again on a second call.
    changed_ = false;
    return true;
}

// For portfolio number 12, a report gives the prefix followed by "RP12" and a list the prefix
// followed by "TR12".
QString Ledger::spreadsheetName() const
{
    return spreadsheetPrefix() + (mode_ == LedgerMode::Report ? QStringLiteral("RP") : QStringLiteral("TR"))
        + app_.pf.PFNum.trimmed();
}

// Gives the stored width of a text field, and 0 for fields without one. The widths come from
// DepRecord for both kinds of record; the assertion stops the build if the two ever differ.
int Ledger::fieldWidth(int col) const
{
    // Deposits and property keep their texts alike.
    static_assert(decltype(DepRecord::Code)::Width == decltype(ProRecord::Code)::Width
                  && decltype(DepRecord::TranType)::Width == decltype(ProRecord::TranType)::Width
                  && decltype(DepRecord::Details)::Width == decltype(ProRecord::Details)::Width);
    switch (fieldOf(col)) {
    case LedgerField::Code: return decltype(DepRecord::Code)::Width;
    case LedgerField::Type: return decltype(DepRecord::TranType)::Width;
    case LedgerField::Details: return decltype(DepRecord::Details)::Width;
    default: return 0;
    }
}

} // namespace vemo
