#pragma once
// The bank accounts list as its window shows it: one grid row per account slot 1..Banks
// (Bank No., Account No., Bank Account Name, Account Type), loaded from and saved to the
// list file, the current account LastBank kept in JUV.ini, and the removal of an account's
// ledger when its details are cleared.
//
// Text cells keep the stored text in their tag, so an unedited save writes the same texts;
// records beyond Banks that a larger setting left in the file are kept as they are.
#include "reflists/BankLedger.h"
#include "core/App.h"
#include "core/Sheet.h"
#include <QString>
#include <optional>
#include <vector>

namespace vemo {

class BankAccountList {
public:
    enum Column { ColSlot = 1, ColAccountNo, ColAccountName, ColAccountType, Columns = ColAccountType };
    inline static const QString Title = QStringLiteral("Bank List");
    // The settings-store key of the column widths.
    inline static const QString WidthsKey = QStringLiteral("BankList");

    BankAccountList(App& app, Sheet& grid);

    // The characters the file keeps of a column's text; 0 for the slot number.
    static int FieldWidth(int col);

    // Creates the list file empty when there is none, fills rows 1..Banks and takes the last
    // account from JUV.ini (1 when it is missing or out of range). A file that cannot be read
    // whole is reported and the list then refuses to save.
    void load();
    bool loadFailed() const { return loadFailed_; }
    QString path() const { return path_; }
    int slotCount() const { return slots_; }

    bool changed() const { return changed_; }
    void setChanged(bool on) { changed_ = on; }
    // Writes rows 1..Banks (blank rows as empty slots) and the records beyond them; true when
    // saved.
    bool save();
    // "Bank List has changed": Yes saves; the answer.
    SaveAnswer askSave();

    int lastBank() const { return app_.hand.LastBank; }
    void setLastBank(int row);
    bool isBlankRow(int row) const;
    void showBlankLineMessage() const;
    // Before an account's ledger opens: refuses a blank row with the blank-line message;
    // otherwise sets LastBank and BankNames and writes LastBank to JUV.ini.
    bool prepareLedger(int row);

    // The end of a cell edit: the text is cut to its field width; when the row holds no
    // account any more the user may delete that row's ledger file, which goes together with
    // the list saved without the account. True when the file was deleted.
    bool editEnded(int row, int col);

    // The stored texts of a row as they would be saved.
    BankListRecord record(int row) const;

    // Column widths as stored: "1024,1280,3840,1536". nullopt for "0" or a value that does
    // not read as at most 30 whole widths.
    static std::optional<std::vector<int>> parseWidths(const QString& value);
    static QString joinWidths(const std::vector<int>& widths);
    static std::vector<int> defaultWidths();

private:
    // The records a save writes, and what follows a save.
    std::vector<BankListRecord> records() const;
    void saved();
    Prompter& prompter() const { return *app_.prompter; }
    QString cellValue(int row, int col) const;

    App& app_;
    Sheet& grid_;
    QString path_;
    int slots_ = DefaultBanks;
    bool loadFailed_ = false;
    bool changed_ = false;
    std::vector<BankListRecord> beyond_;  // records past Banks, kept as found
};

} // namespace vemo
