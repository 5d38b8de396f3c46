/*
 * Fills a grid with bank account records read from a file, one record to a row, and writes them
 * back in the same order. A cell holds trimmed text for display and the untrimmed text in its tag,
 * and the two are weighed against each other when a record is built for saving. Loading must come
 * first, because it sets the path, the row count, the surplus records and the flag that blocks
 * saving after a failed read. Ending an edit can also remove an account's ledger, in one staged
 * change with the list. The column width functions at the end stand apart and touch no list state.
 */
#include "reflists/BankList.h"
#include "core/LinksAwayQuestion.h"
#include "core/CommitJournal.h"
#include "core/FileHelpers.h"
#include "core/Ini.h"
#include "core/SettingsUnread.h"
#include "core/ShellServices.h"
#include "portfolio/RecordFile.h"

namespace vemo {

namespace {
const QString CRLF = QStringLiteral("\r\n");
constexpr int MaxWidths = 30;
} // namespace

// A width of 0 also marks a column that holds no record field, and editEnded stops there without
// cutting or tagging the text.
int BankAccountList::FieldWidth(int col)
{
    switch (col) {
    case ColAccountNo: return BankListRecord::AccountNoWidth;
    case ColAccountName: return BankListRecord::AccountNameWidth;
    case ColAccountType: return BankListRecord::AccountTypeWidth;
    default: return 0;
    }
}

BankAccountList::BankAccountList(App& app, Sheet& grid) : app_(app), grid_(grid) {}

void BankAccountList::load()
{
    // State from an earlier load is dropped first. Without clearing beyond_, a second load would
    // append the surplus records again and the next save would write them twice.
    loadFailed_ = false;
    changed_ = false;
    beyond_.clear();
    slots_ = BankSlots(app_.settings);
    grid_.clearContents();
    grid_.setMaxCol(Columns);
    const char* headings[Columns] = {"Bank No.", "Account No.", "Bank Account Name", "Account Type"};
    for (int c = 1; c <= Columns; ++c)
        grid_.setColText(c, QString::fromLatin1(headings[c - 1]));
    grid_.setMaxRow(slots_);
    for (int r = 1; r <= slots_; ++r)
        grid_.setText(r, ColSlot, QString::number(r));
    grid_.setAlignment(CellRange{1, ColSlot, slots_, ColSlot}, HAlign::Center, VAlign::Center);

    const auto full = BankListPath(app_.settings, app_.pf);
    path_ = full.value_or(QString());
    std::vector<BankListRecord> records;
    if (!full) {
        loadFailed_ = true;
        prompter().message(QStringLiteral("A Portfolio must be selected"), Title);
    } else if (!NoDataIsTrue(app_.prompter, path_, Title)) {
        // Behind a link into a folder that is away the list is not known: neither made empty
        // through the link nor saved over.
        loadFailed_ = true;
    } else {
        const RecordFile<BankListRecord> file(path_);
        FileError e = file.ensureExists();
        // The read runs only once the file is known to exist. After an error the rows below are
        // still filled from whatever records holds, but loadFailed_ keeps that list from being
        // written back.
        if (!e)
            e = file.readAll(records);
        if (e) {
            loadFailed_ = true;
            ShowFileError(prompter(), e);
        }
    }
    for (size_t i = 0; i < records.size(); ++i) {
        // A record's position in the file is its slot number, so index 0 goes to row 1. With 20
        // slots and 22 records, indexes 20 and 21 would be rows 21 and 22 and go to beyond_
        // instead.
        const int r = int(i) + 1;
        if (r > slots_) {
            beyond_.push_back(records[i]);
            continue;
        }
        const QString texts[3] = {records[i].AccountNo.toString(), records[i].AccountName.toString(),
                                  records[i].AccountType.toString()};
        for (int j = 0; j < 3; ++j) {
            grid_.setText(r, ColAccountNo + j, texts[j].trimmed());
            grid_.setTag(r, ColAccountNo + j, texts[j]);
        }
    }

    const QString key = LastBankKey(app_.settings.LimitBanks, app_.pf.number());
    FileError unread;
    const int last = IniInt(ReadJuvIni(app_.settings.DataPath, BankIniSection, key, &unread), 0, 1, slots_);
    // An unread setting is only reported. It leaves loadFailed_ alone, since the list itself can
    // still be saved, and the highlight falls back to row 1 when no usable number came back.
    if (unread)
        TellSettingsUnread(app_, unread, QStringLiteral(": the bank account used last is not known, and it may not be the one highlighted."),
                           Title);
    app_.hand.LastBank = last >= 1 ? last : 1;
    app_.hand.CurRow = app_.hand.LastBank;
    grid_.setActiveCell(app_.hand.LastBank, ColAccountName);
    grid_.setSelection(app_.hand.LastBank, ColAccountName, app_.hand.LastBank, ColAccountName);
}

QString BankAccountList::cellValue(int row, int col) const
{
    const Sheet::Cell x = grid_.cell(row, col);
    // The tag wins while it differs from the shown text only in outer spaces: tag "  123" with
    // text "123" gives "  123". Once the text is changed to "124" the tag is stale and "124" is
    // returned. An empty tag also gives the trimmed text.
    return !x.tag.isEmpty() && x.tag.trimmed() == x.text.trimmed() ? x.tag : x.text.trimmed();
}

BankListRecord BankAccountList::record(int row) const
{
    BankListRecord rec;
    rec.AccountNo = cellValue(row, ColAccountNo);
    rec.AccountName = cellValue(row, ColAccountName);
    rec.AccountType = cellValue(row, ColAccountType);
    return rec;
}

bool BankAccountList::isBlankRow(int row) const
{
    // The slot column is left out because load puts a number in it on every row, so no row would
    // count as blank.
    for (int c = ColAccountNo; c <= ColAccountType; ++c)
        if (!grid_.textRC(row, c).trimmed().isEmpty())
            return false;
    return true;
}

bool BankAccountList::save()
{
    if (loadFailed_) {
        prompter().message(QStringLiteral("The bank accounts list could not be read in full, so it "
                                          "cannot be saved."),
                           Title);
        return false;
    }
    FileError e;
    {
        // The inner block ends the busy pointer before an error message can appear.
        BusyPointer busy(app_.shell);
        e = RecordFile<BankListRecord>(path_).rewrite(records());
    }
    if (e) {
        ShowFileError(prompter(), e);
        return false;
    }
    saved();
    return true;
}

// Blank rows are written too. Skipping one would move the later accounts up a slot and pair them
// with other accounts' ledgers, which are found by row number.
std::vector<BankListRecord> BankAccountList::records() const
{
    std::vector<BankListRecord> out;
    out.reserve(size_t(slots_) + beyond_.size());
    for (int r = 1; r <= slots_; ++r)
        out.push_back(record(r));
    out.insert(out.end(), beyond_.begin(), beyond_.end());
    return out;
}

void BankAccountList::saved()
{
    if (lastBank() >= 1 && lastBank() <= slots_)
        grid_.setActiveCell(lastBank(), ColAccountNo);
    changed_ = false;
    if (app_.shell)
        app_.shell->showSaved();
}

SaveAnswer BankAccountList::askSave()
{
    const QString q = QStringLiteral("Bank List has changed ") + QLatin1Char('\n') + QStringLiteral(" Save changes? ");
    const SaveAnswer a = prompter().askSaveOnClose(q, Title);
    // The result is the user's answer, not the outcome of the save. After a save that fails,
    // changed_ stays set, because only saved() clears it.
    if (a == SaveAnswer::Save)
        save();
    return a;
}

void BankAccountList::setLastBank(int row)
{
    if (row >= 1 && row <= slots_)
        app_.hand.LastBank = row;
}

void BankAccountList::showBlankLineMessage() const
{
    prompter().message(QStringLiteral("This line is blank and cannot be selected. ") + CRLF
                           + QStringLiteral("Enter details if you want this line to be selected"),
                       Title);
}

bool BankAccountList::prepareLedger(int row)
{
    setLastBank(row);
    if (row < 1 || row > slots_ || isBlankRow(row)) {
        showBlankLineMessage();
        return false;
    }
    // The order matters: the statement printout takes number, name and type from this list by
    // index 0, 1 and 2.
    app_.hand.BankNames = {grid_.textRC(row, ColAccountNo).trimmed(),
                           grid_.textRC(row, ColAccountName).trimmed(),
                           grid_.textRC(row, ColAccountType).trimmed(), QString()};
    // The ledger opens whether or not the last account could be stored.
    WriteJuvIni(app_.settings.DataPath, BankIniSection,
                LastBankKey(app_.settings.LimitBanks, app_.pf.number()), QString::number(row));
    return true;
}

bool BankAccountList::editEnded(int row, int col)
{
    changed_ = true;
    const int width = FieldWidth(col);
    if (width == 0)
        return false;
    // The text is cut before it is trimmed, so leading spaces count towards the width. The tag
    // keeps the cut text with its spaces, and cellValue then returns that for saving.
    const QString typed = grid_.textRC(row, col).left(width);
    grid_.setText(row, col, typed.trimmed());
    grid_.setTag(row, col, typed);
    // Goes on only when this cell was emptied and the other account cells are empty as well.
    // Clearing the type while the number remains ends here.
    if (!typed.trimmed().isEmpty() || !isBlankRow(row))
        return false;

    // The row no longer holds an account: its ledger may go too.
    const QString q1 = QStringLiteral("You have removed the Bank details.") + CRLF
        + QStringLiteral("Do you want to DELETE the data files for this bank ?") + CRLF + CRLF
        + QStringLiteral("WARNING - Selecting YES will erase this bank's data files");
    if (!prompter().askToDiscard(q1, QStringLiteral("Delete data files"), MsgIcon::None))
        return false;
    const auto ledger = BankLedgerPath(app_.settings, app_.pf, row);
    if (!ledger)
        return false;
    const QString title = QStringLiteral("Delete data file");
    if (!prompter().askToDiscard(QStringLiteral("Delete ") + *ledger, title, MsgIcon::None))
        return false;
    // The ledger goes together with the list saved without the account, so that an account
    // whose ledger is gone is never listed again; a list that may not be saved keeps both.
    const QString notDeleted = QStringLiteral("The ledger of bank account %1 was not deleted, nor the bank list "
                                              "saved.\n").arg(row);
    // Checked before anything is staged, since records() may hold only part of the list after a
    // failed load.
    if (loadFailed_) {
        prompter().message(notDeleted + QStringLiteral("The bank accounts list could not be read in full, so it "
                                                       "cannot be saved."),
                           Title);
        return false;
    }
    files::StagedFiles staged(app_.settings.DataPath);
    staged.describe(QStringLiteral("the deletion of the ledger of bank account %1").arg(row));
    FileError e = staged.stageRemoval(*ledger);
    // The row's cells were already emptied above, so records() encodes the list without this
    // account. Each step runs only if the one before succeeded, and the first error is the one
    // reported.
    if (!e)
        e = staged.stage(RecordFile<BankListRecord>(path_).resolvedPath(), EncodeRecords(records()));
    if (!e)
        e = staged.commit();
    if (e) {
        // A ledger that was never written is no error; one that stays is told, not passed over.
        ShowChangeFailed(prompter(), notDeleted + e.description, e, title, MsgIcon::Exclamation);
        return false;
    }
    saved();
    // Must follow saved(), which moves the active cell to the last used account; this brings it
    // back to the edited row.
    grid_.setActiveCell(row, ColAccountNo);
    return true;
}

std::optional<std::vector<int>> BankAccountList::parseWidths(const QString& value)
{
    if (value.trimmed() == QLatin1String("0") || value.trimmed().isEmpty())
        return std::nullopt;
    // Starting with one empty part lets a value without commas give one width. A trailing comma
    // leaves an empty part, which fails as a number below and rejects the whole value.
    QStringList parts{QString()};
    for (QChar ch : value) {
        if (ch == QLatin1Char('"'))
            continue;
        if (ch == QLatin1Char(',')) {
            // A comma met with 30 parts in hand would start a 31st, so the value is refused rather
            // than cut short.
            if (parts.size() == MaxWidths)
                return std::nullopt;
            parts << QString();
            continue;
        }
        parts.last() += ch;
    }
    std::vector<int> widths;
    for (const QString& p : parts) {
        bool ok = false;
        const int w = p.trimmed().toInt(&ok);
        // One bad width rejects them all: "1024,0,3840" gives nullopt, not two widths.
        if (!ok || w < 1 || w > 32767)
            return std::nullopt;
        widths.push_back(w);
    }
    return widths;
}

// The result reads back through parseWidths when there are 1 to 30 widths, each from 1 to 32767.
// An empty list gives an empty string, which parseWidths takes as no stored widths.
QString BankAccountList::joinWidths(const std::vector<int>& widths)
{
    QStringList parts;
    for (int w : widths)
        parts << QString::number(w);
    return parts.join(QLatin1Char(','));
}

std::vector<int> BankAccountList::defaultWidths()
{
    // Bank No., Account No., Bank Account Name, Account Type: the name the widest.
    return {Sheet::charsToWidth(9), Sheet::charsToWidth(16), Sheet::charsToWidth(32),
            Sheet::charsToWidth(16)};
}

} // namespace vemo
