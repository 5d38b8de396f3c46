#include "options/OptionHistory.h"
#include "core/LinksAwayQuestion.h"
#include "core/LeftOutRows.h"
#include "options/OptionList.h"
#include "entry/EntryAmounts.h"
#include "portfolio/RecordFile.h"
#include "core/Dates.h"
#include "core/FileHelpers.h"
#include "core/Format.h"
#include "core/Numbers.h"
#include "core/ShellServices.h"
#include <QFileInfo>
#include <algorithm>

namespace vemo {

bool IsOptionHistoryKey(const QString& key)
{
    return key == OptCodeSeqKey || key == OptDateSeqKey;
}

QByteArray OptDateKey(const OptRecord& r)
{
    QByteArray key;
    key.reserve(40);
    key.append(r.TranDate.trimmedBytes());
    key.append(r.Code.trimmedBytes());
    key.append(QByteArray::number(r.SeqNo));
    key.append(r.OptKind.bytes());
    key.resize(35, ' ');
    return key;
}

FileError SortOptsByDate(App& app)
{
    BusyPointer busy(app.shell);
    const QString data = app.settings.DataPath;
    const QString name = app.pf.OptFile.trimmed();
    if (name.isEmpty())
        return {FileErr::BadFileName, QStringLiteral("No portfolio is selected."), {}};
    const RecordFile<OptRecord> file(dataFile(data, name));
    const QString copy = dataFile(data, OptDateCopyName);
    qint64 n = 0;
    if (FileError e = file.count(n))
        return e;
    if (n < 2) {
        // The sorted copy is the program's, filled from the options file: a link in its place
        // is replaced, never written through.
        if (!files::exists(file.path()))
            return RecordFile<OptRecord>(copy).rewrite({}, files::AtLink::Replace);
        return files::copy(file.path(), copy, files::AtLink::Replace);
    }
    std::vector<OptRecord> records;
    if (FileError e = file.readAll(records))
        return e;
    std::vector<std::pair<QByteArray, size_t>> keys;
    keys.reserve(records.size());
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].RecStatus.toString() != QLatin1String("X"))
            keys.emplace_back(OptDateKey(records[i]), i);
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<OptRecord> sorted;
    sorted.reserve(keys.size());
    for (const auto& [key, i] : keys) {
        OptRecord r = records[i];
        r.Code = r.Code.toString().toUpper();
        r.Spare.clear();
        r.VerMark = CurrentVerMark;
        sorted.push_back(r);
    }
    return RecordFile<OptRecord>(copy).rewrite(sorted, files::AtLink::Replace);
}

OptHistoryKind OptHistoryKindOf(const QString& kind)
{
    static const QHash<QString, OptHistoryKind> table{
        {QStringLiteral("CB"), {QStringLiteral(" Call Buy "), false}},
        {QStringLiteral("CS"), {QStringLiteral(" Call Sell "), true}},
        {QStringLiteral("CE"), {QStringLiteral(" Call Excd "), true}},
        {QStringLiteral("PB"), {QStringLiteral(" Put Buy "), false}},
        {QStringLiteral("PS"), {QStringLiteral(" Put Sell "), true}},
        {QStringLiteral("PE"), {QStringLiteral(" Put Excd "), true}},
        {QStringLiteral("WC"), {QStringLiteral(" Call Write "), true}},
        {QStringLiteral("EC"), {QStringLiteral(" W-Call Excd"), false}},
        {QStringLiteral("BC"), {QStringLiteral(" Call Buy Back "), false}},
        {QStringLiteral("WP"), {QStringLiteral(" Put Write "), true}},
        {QStringLiteral("EP"), {QStringLiteral(" W-Put Excd"), false}},
        {QStringLiteral("BP"), {QStringLiteral(" Put Buy Back "), false}},
    };
    // The expiry codes, and any kind the table does not know, read as an expiry.
    return table.value(kind.trimmed(), OptHistoryKind{QStringLiteral(" Exp "), true});
}

bool ShowDateSeq(App& app, Sheet& grid, bool& noDataShown)
{
    const bool dateOrder = app.hand.TranListKey == OptDateSeqKey;
    grid.clearContents();
    grid.setMaxCol(7);
    grid.setMaxRow(1);
    grid.setShowColHeading(true);
    grid.setFrozenRows(0);
    static const char* const heads[7] = {"Date", "Contract", "Open", "Particulars", "Total $", "Balance", "Memo"};
    for (int c = 1; c <= 7; ++c) {
        grid.setColText(c, QString::fromLatin1(heads[c - 1]));
        grid.setColHidden(c, false);
    }
    const auto& fonts = app.repStyle.RepFonts;
    grid.setFont(CellRange{1, 1, 1, 7}, fonts[ReportElement::ColumnHeadings]);
    grid.setActiveCell(1, 1);

    GridBuildReads reads;
    std::vector<files::LinkAway> left;
    const QString optionsFile = dataFile(app.settings.DataPath, app.pf.OptFile.trimmed());
    // Behind a link into a folder that is away the options are not known: neither sorted into
    // an empty copy nor listed as none.
    files::lookAtReads({optionsFile});
    if (IsLeftOut(optionsFile)) {
        grid.setMaxRow(2);
        grid.setText(2, 4, DataNotReadText(QStringLiteral("Option"), optionsFile));
        TellLeftOut(app, QStringLiteral("Options Transactions"), reads.finish(grid, left));
        return true;
    }
    QString listFile = optionsFile;
    if (dateOrder) {
        if (FileError e = SortOptsByDate(app)) {
            ShowFileError(*app.prompter, e);
            return false;
        }
        listFile = dataFile(app.settings.DataPath, OptDateCopyName);
    }
    BusyPointer busy(app.shell);
    std::vector<OptRecord> records;
    if (FileError e = RecordFile<OptRecord>(listFile).readAll(records)) {
        ShowFileError(*app.prompter, e);
        return false;
    }
    if (records.empty() && !noDataShown) {
        noDataShown = true;
        if (NoDataIsTrue(app.prompter, listFile, QStringLiteral("Options Transactions")))
            app.prompter->message(QStringLiteral("No options data for ") + app.pf.PFName,
                                  QStringLiteral("Options Transactions"));
    }
    const OptListFilter filter = OptListFilterOf(app);
    const QString pf2 = PriceFmt2Of(app.settings);
    const QString amountFmt = QStringLiteral("########.00");
    SheetFont black = fonts[ReportElement::BodyText];
    black.colour = 0xFF000000;
    SheetFont red = black;
    red.colour = OptDarkRed;
    Money balance;
    bool overflow = false;
    int row = 1;
    for (const OptRecord& r : records) {
        if (!filter.shows(r))
            continue;
        ++row;
        grid.setMaxRow(row);
        grid.setFont(CellRange{row, 1, row, 7}, fonts[ReportElement::BodyText]);
        grid.setText(row, 1, YmdToShortDisplay(r.TranDate.toString()));
        grid.setTag(row, 1, r.TranDate.toString());
        grid.setText(row, 2, r.ContractNo.trimmed());
        const OptHistoryKind kind = OptHistoryKindOf(r.OptKind.toString());
        QString expiry = r.ExpiryDate.trimmed();
        if (auto d = ParseTypedDate(expiry))
            expiry = FormatShortDmy(*d);
        const QString particulars = r.Code.trimmed() + QLatin1Char(' ') + kind.text.trimmed() + QLatin1Char(' ')
            + FormatUnits(r.Contracts) + QStringLiteral(" C'tracts  Stk $ ") + FormatMoney(r.Strike, pf2)
            + QStringLiteral(" Exp ") + expiry;
        grid.setText(row, 4, particulars.trimmed());
        const Money amount = kind.plus ? r.TotalCost : -r.TotalCost;
        grid.putMoney(row, 5, amount, amountFmt);
        grid.setFont(CellRange{row, 1, row, 5}, kind.plus ? black : red);
        if (!r.OpenContracts.isZero()) {
            grid.setMoney(row, 3, r.OpenContracts, FormatMoney(r.OpenContracts, QStringLiteral("#########")));
            grid.setFont(CellRange{row, 3, row, 3}, black);
        }
        if (!overflow) {
            if (auto b = balance.plus(amount))
                balance = *b;
            else
                overflow = true;
        }
        if (overflow) {
            grid.setText(row, 6, QStringLiteral("Overflow"));
        } else {
            grid.putMoney(row, 6, balance, amountFmt);
            if (balance.raw() < 0)
                grid.setFont(CellRange{row, 6, row, 6}, red);
        }
        grid.setText(row, 7, r.Details.trimmed());
    }
    const int last = grid.maxRow();
    auto align = [&](int c1, int c2, HAlign h) { grid.setAlignment(CellRange{1, c1, last, c2}, h, VAlign::Top); };
    align(1, 3, HAlign::Center);
    align(4, 4, HAlign::Left);
    align(5, 6, HAlign::Right);
    align(7, 7, HAlign::Center);
    if (last >= 3) {
        grid.setActiveCell(3, 5);
        grid.setSelection(3, 5, 3, 5);
    }
    TellLeftOut(app, QStringLiteral("Options Transactions"), reads.finish(grid, left));
    return true;
}

} // namespace vemo
