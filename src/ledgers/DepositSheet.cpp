/*
 * Fills a sheet with deposit rows in one forward pass over the records. LoadDepositSheet makes a
 * DepositBuilder for the one call; run() hands the records to record(), which opens a group with
 * heading(), writes rows through detail() and closes the group through totals() when the code
 * changes. Amounts gather in group_, are added to all_ when a group closes and end in the OVERALL
 * row. In a report of a period, earlier records are summed in bf_ and come out as one row. Records
 * of one code need to stand together, as a different code closes the group.
 */
#include "ledgers/DepositSheet.h"
#include "print/ReportStyles.h"
#include "core/Dates.h"
#include "core/Format.h"
#include "core/LeftOutRows.h"
#include "core/ReportStyleState.h"

namespace vemo {

namespace {

namespace El = ReportElement;

// The five amount columns 6 to 10 of one row or one total, and the money it leaves in the
// deposit (what a total's text shows: income paid into a bank is not in the deposit).
struct DepAmounts {
    Money deposit, interest, expenses, gst, income, held;
    DepAmounts& operator+=(const DepAmounts& o)
    {
        deposit += o.deposit;
        interest += o.interest;
        expenses += o.expenses;
        gst += o.gst;
        income += o.income;
        held += o.held;
        return *this;
    }
    // i must be 0 to 4, in the order of the columns, so that callers can write to DepCol::Deposit
    // + i. held has no column and cannot be reached here.
    Money at(int i) const
    {
        const Money* all[5] = {&deposit, &interest, &expenses, &gst, &income};
        return *all[i];
    }
};

// The report reads the Deposit column as the balance does (money never placed counts as none),
// so that its totals and its balances agree; the list shows what the record holds, to be edited.
DepAmounts amountsOf(const DepRecord& r, bool report)
{
    // The values fill DepAmounts by position, so they must keep the order in which its fields are
    // declared.
    return {report ? DepositPlaced(r) : r.DepAmount, r.IntReceived, r.DepCosts, r.GSTPaid, DepositIncome(r), DepositHeldChange(r)};
}

class DepositBuilder {
public:
    // The builder keeps references to the entries and options, which must outlive it, and o.look
    // must not be null. report_ has to stay declared before withBf_, which reads it while being
    // set.
    DepositBuilder(Sheet& s, const std::vector<LedgerEntry<DepRecord>>& entries, const DepositSheetOptions& o)
        : s_(s), entries_(entries), o_(o), look_(*o.look),
          report_(o.mode == LedgerMode::Report), withBf_(report_ && !o.period.allTrans)
    {
    }

    void run()
    {
        s_.clearContents();
        s_.setMaxCol(DepCol::Count);
        // Row 1 stays empty, so the first row written is row 2.
        s_.setMaxRow(1);
        for (size_t k = 0; k < entries_.size(); ++k)
            record(k);
        // A Brought Forward row takes the number of the record that made it due. With no record
        // left it takes the last number plus one, so 43 after record 42.
        const qint64 next = entries_.empty() ? 1 : entries_.back().number + 1;
        if (withBf_ && bfPending_)
            broughtForward(next, groupCode_);
        // The last group, unless a code with nothing in the period closed it already; a
        // listing of nothing still shows its one Totals row, a file not read none.
        if ((!groupStart_ || !totalsShown_) && !o_.source.notRead)
            totals();
        overall();
        finish();
    }

private:
    int newRow(int element)
    {
        const int r = s_.maxRow() + 1;
        s_.setMaxRow(r);
        ApplyReportFonts(s_, look_, r, element);
        return r;
    }

    void record(size_t k)
    {
        const DepRecord& rec = entries_[k].rec;
        // Returning before the code is compared keeps a deleted record from opening or closing a
        // group.
        if (o_.skipDeleted && isMarkedDeleted(rec.RecStatus))
            return;
        const QString code = rec.Code.toString();
        const QString date = rec.TranDate.toString();
        // A new code closes the group before it.
        if (code != groupCode_ && !groupStart_) {
            // The old code had records before the period and none inside it. Its balance must be
            // written now, before totals() shows the sums of the group.
            if (withBf_ && bfPending_)
                broughtForward(entries_[k].number, groupCode_);
            groupStart_ = true;
            totals();
        }
        trType_ = rec.TranType.trimmed();
        const LedgerPeriod& p = o_.period;
        // For a list, or a report of all transactions, there is no balance to bring forward. The
        // heading waits for a record that is shown, so a code with none gets no rows.
        if (!report_ || !withBf_) {
            if (!p.contains(date))
                return;
            if (groupStart_)
                heading(code);
            detail(k);
            return;
        }
        if (p.after(date))
            return;  // a report of a period ends with its last day, as the list does
        // A code dated wholly after the period has returned above and gets no heading, though the
        // group before it is closed by then.
        if (groupStart_) {
            heading(code);
            groupStart_ = false;
        }
        // An earlier record is summed without a row of its own. Once the group's Brought Forward
        // row is written, bfAllowed_ is false, and an early record found later in the file gets an
        // ordinary row instead.
        if (p.before(date)) {
            if (bfAllowed_) {
                bf_ += DepositHeldChange(rec);  // the balance the deposit held then
                groupCode_ = code;
                bfPending_ = true;
                return;
            }
        } else if (bfAllowed_) {
            // The first record inside the period puts the balance ahead of itself, even when it is
            // zero. After earlier changes of 1,000 and 50 the row shows 1,050, and the group's
            // Deposit total starts from there.
            broughtForward(entries_[k].number, code);
        }
        detail(k);
    }

    void heading(const QString& code)
    {
        const int r = newRow(El::SubHeadings);
        const QString c = code.trimmed();
        s_.setText(r, DepCol::Code, c);
        s_.setText(r, DepCol::Details, o_.names ? o_.names->value(c) : QString());
    }

    void detail(size_t k)
    {
        const LedgerEntry<DepRecord>& e = entries_[k];
        const DepRecord& rec = e.rec;
        const int r = newRow(El::BodyText);
        // Ledger::entryOf takes the one off again to find the record behind a row.
        s_.setRowTag(r, qint64(k) + 1);
        s_.setNumber(r, DepCol::Item, double(e.number), QString::number(e.number));
        s_.setText(r, DepCol::Code, rec.Code.trimmed());
        PutLedgerDate(s_, r, DepCol::Date, rec.TranDate.toString());
        s_.setText(r, DepCol::Type, rec.TranType.trimmed());
        s_.setText(r, DepCol::Details, rec.Details.trimmed());
        const DepAmounts a = amountsOf(rec, report_);
        for (int i = 0; i < 5; ++i)
            PutLedgerAmountIfAny(s_, look_, r, DepCol::Deposit + i, a.at(i), El::BodyText);
        if (rec.IntRate != 0)
            s_.setNumber(r, DepCol::Rate, double(rec.IntRate), DepositRateText(rec.IntRate), LedgerAmountFormat);
        if (rec.PeriodMths != 0)
            s_.setNumber(r, DepCol::Period, rec.PeriodMths, DepositPeriodText(rec.PeriodMths));
        group_ += a;
        // Kept untrimmed, because record() compares codes as stored.
        groupCode_ = rec.Code.toString();
        groupStart_ = false;
    }

    void broughtForward(qint64 number, const QString& code)
    {
        const int r = newRow(El::BodyText);
        s_.setNumber(r, DepCol::Item, double(number), QString::number(number));
        s_.setText(r, DepCol::Code, code.trimmed());
        PutLedgerDate(s_, r, DepCol::Date, o_.period.from);
        s_.setText(r, DepCol::Type, trType_);
        s_.setText(r, DepCol::Details, QStringLiteral("Brought Forward"));
        PutLedgerAmount(s_, look_, r, DepCol::Deposit, bf_, El::BodyText);
        // Added to both, so that the Deposit total and the balance in the total's text include
        // what was held before the period.
        group_.deposit += bf_;
        group_.held += bf_;
        bf_ = {};
        bfAllowed_ = false;
        bfPending_ = false;
    }

    void sumRow(int element, const QString& label, const DepAmounts& a)
    {
        const int r = newRow(element);
        s_.setText(r, DepCol::Details, label + FormatMoney(a.held, LedgerSumFormat));
        for (int i = 0; i < 5; ++i)
            PutLedgerAmount(s_, look_, r, DepCol::Deposit + i, a.at(i), element);
    }

    void totals()
    {
        // Must come before group_ is emptied below, or OVERALL would miss this group.
        all_ += group_;
        sumRow(El::SubTotals, QStringLiteral("Totals ") + groupCode_.trimmed() + QString(7, QLatin1Char(' ')), group_);
        // Marked before the blank row is added, while maxRow() is still the Totals row.
        s_.setTotalsRow(s_.maxRow(), {o_.source.path});
        newRow(El::SubTotals);
        bfAllowed_ = true;
        groupStart_ = true;
        totalsShown_ = true;
        group_ = {};
    }

    void overall()
    {
        // A file that was not read gets words in its amount columns, as zeros would look like real
        // totals.
        if (!o_.source.notRead) {
            sumRow(El::OverallTotals, QStringLiteral("OVERALL") + QString(9, QLatin1Char(' ')), all_);
        } else {
            const int r = newRow(El::OverallTotals);
            s_.setText(r, DepCol::Details, QStringLiteral("OVERALL"));
            for (int c = DepCol::Deposit; c <= DepCol::Income; ++c)
                s_.setText(r, c, NotReadText);
        }
        s_.setTotalsRow(s_.maxRow(), {o_.source.path});
    }

    // Runs last, as the alignment reaches down to the final row. For a list the three columns are
    // explicitly shown, in case the sheet held a report before. Row 2 exists even without records,
    // because overall() adds a row.
    void finish()
    {
        s_.setColHidden(DepCol::Type, report_);
        s_.setColHidden(DepCol::Rate, report_);
        s_.setColHidden(DepCol::Period, report_);
        const int last = s_.maxRow();
        auto align = [&](int c1, int c2, HAlign h) { s_.setAlignment(CellRange{1, c1, last, c2}, h, VAlign::Top, false); };
        align(DepCol::Item, DepCol::Type, HAlign::Center);
        align(DepCol::Details, DepCol::Details, HAlign::Left);
        align(DepCol::Deposit, DepCol::Income, HAlign::Right);
        align(DepCol::Rate, DepCol::Period, HAlign::Center);
        s_.setActiveCell(2, DepCol::Details);
        s_.setSelection(2, DepCol::Details, 2, DepCol::Details);
    }

    Sheet& s_;
    const std::vector<LedgerEntry<DepRecord>>& entries_;
    const DepositSheetOptions& o_;
    const ReportStyleState& look_;
    const bool report_;
    const bool withBf_;

    QString groupCode_;  // as stored, six characters
    // True while no group is open, so the next record shown writes a heading.
    bool groupStart_ = true;
    bool totalsShown_ = false;
    Money bf_;
    // True from the first record summed into bf_ until its row is written.
    bool bfPending_ = false;
    bool bfAllowed_ = true;
    // The type of the last record not skipped as deleted; the Brought Forward row shows it.
    QString trType_;
    DepAmounts group_, all_;
};

} // namespace

QString DepositRateText(float rate)
{
    return rate == 0 ? QString() : FormatNumber(double(rate), LedgerAmountFormat);
}

QString DepositPeriodText(std::int16_t months)
{
    if (months == 0)
        return {};
    // The pattern leaves its point behind a whole number, so 6 gives "6." and the point is cut
    // off.
    QString t = FormatNumber(months, QStringLiteral("########.##")).trimmed();
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return t;
}

void SetDepositColumns(Sheet& s, LedgerMode mode)
{
    s.setMaxCol(DepCol::Count);
    static const char* headings[DepCol::Count] = {"Item", "Code", "Date", "T", "Details", "Deposit",
                                                  "Interest", "Expenses", "GST Paid", "Total Income",
                                                  "Int.Rate", "Period"};
    const bool report = mode == LedgerMode::Report;
    for (int c = 1; c <= DepCol::Count; ++c) {
        // In a report Item loses its heading but stays visible; finish() hides the other three
        // columns.
        const bool none = report && (c == DepCol::Item || c == DepCol::Type || c == DepCol::Rate || c == DepCol::Period);
        s.setColText(c, none ? QString() : QString::fromLatin1(headings[c - 1]));
    }
}

QString DepositCaption(LedgerMode mode, const LedgerPeriod& period)
{
    const bool report = mode == LedgerMode::Report;
    if (period.allTrans)
        return report ? QStringLiteral(" INTEREST BEARING DEPOSIT REPORT")
                      : QStringLiteral(" INTEREST BEARING DEPOSIT TRANSACTIONS");
    return (report ? QStringLiteral(" Interest Bearing Deposit Report  ")
                   : QStringLiteral(" Interest Bearing Deposit Transactions  "))
        + YmdToShortDisplay(period.from) + QStringLiteral(" to ") + YmdToShortDisplay(period.to);
}

void LoadDepositSheet(Sheet& s, const std::vector<LedgerEntry<DepRecord>>& entries,
                      const DepositSheetOptions& options)
{
    DepositBuilder(s, entries, options).run();
}

} // namespace vemo
