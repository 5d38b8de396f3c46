/*
 * Lays the property transactions out as grid rows in one pass, with running sums that close into
 * subtotal, property and overall rows. LoadPropGrid() starts a PropertyBuilder, whose run() feeds
 * the entries one by one to record(); that closes the groups the entry ends, then writes its row
 * and adds its amounts. The pass relies on the entries being in order by property and type, since
 * a group is closed by the first entry that differs. New rows go below the sheet's last row, so
 * maxRow() is the shared write position. Headings and caption are set by functions of their own.
 */
#include "ledgers/PropertySheet.h"
#include "print/ReportStyles.h"
#include "core/Dates.h"
#include "core/Format.h"
#include "core/LeftOutRows.h"
#include "core/ReportStyleState.h"

namespace vemo {

namespace {

namespace El = ReportElement;

// The amounts of columns 6 to 11.
struct ProSums {
    // The order is that of the columns. sumsOf() fills the members by position and at() lists them
    // again, so a change of order here has to be made in both.
    Money purchase, sale, loan, expense, gst, income;
    ProSums& operator+=(const ProSums& o)
    {
        purchase += o.purchase;
        sale += o.sale;
        loan += o.loan;
        expense += o.expense;
        gst += o.gst;
        income += o.income;
        return *this;
    }
    // Index 0 is column 6, so at(c - ProCol::Purchase) gives the amount of column c: Expenses, 9,
    // is index 3. The index must be 0 to 5.
    Money at(int i) const
    {
        const Money* all[6] = {&purchase, &sale, &loan, &expense, &gst, &income};
        return *all[i];
    }
    // Purchases, sales and loans stay out of it: income 1,000 with expenses 300 and GST 30 gives
    // 670.
    Money net() const { return income - expense - gst; }
};

ProSums sumsOf(const ProRecord& r)
{
    return {r.PurchasePrice, r.SalePrice, r.LoanAmount, r.Expense, r.GSTPaid, r.RentReceived};
}

// Holds the state of one pass: the open expense and rent groups, the open property in prop_ and
// the closed ones in all_. It keeps references to the sheet, entries and options, which have to
// outlive it, and o.look must not be null, as the constructor dereferences it.
class PropertyBuilder {
public:
    PropertyBuilder(Sheet& s, const std::vector<LedgerEntry<ProRecord>>& entries, const PropertySheetOptions& o)
        : s_(s), entries_(entries), o_(o), look_(*o.look), report_(o.mode == LedgerMode::Report)
    {
    }

    void run()
    {
        s_.clearContents();
        s_.setMaxCol(ProCol::Count);
        s_.setMaxRow(1);
        for (size_t k = 0; k < entries_.size(); ++k)
            record(k);
        // No further record comes to close the last group, so that is done here. Rent is looked at
        // when no expense sum is open.
        if (!expSub_.isZero()) {
            expenseSubtotal();
        } else if (!rentSub_.isZero()) {
            label_ = QStringLiteral("Total Rent");
            pending(rentSub_, ProCol::Income);
            subtotal();
        }
        // The last property, unless one with nothing in the period closed it already; a
        // listing of nothing still shows its one Totals row, a file not read none.
        if ((!starting_ || !totalsShown_) && !o_.source.notRead)
            totals();
        // Has to follow the last totals(), which is what adds the open property to all_.
        overall();
        finish();
    }

private:
    // A gap of 1 is the row right below the last one, a gap of 2 leaves an empty row between: with
    // maxRow() at 1 the first heading lands on row 3.
    int newRow(int gap, int element)
    {
        const int r = s_.maxRow() + gap;
        s_.setMaxRow(r);
        ApplyReportFonts(s_, look_, r, element);
        return r;
    }

    // Sets the column and amount that the next subtotal() writes; a zero amount leaves that row
    // with its label alone.
    void pending(Money m, int col)
    {
        subCol_ = col;
        subValue_ = m;
        subShown_ = !m.isZero();
    }
    void expenseSubtotal()
    {
        pending(expSub_, ProCol::Expenses);
        subtotal();
    }

    void record(size_t k)
    {
        const ProRecord& rec = entries_[k].rec;
        // Tested before the code is compared, so a skipped record neither closes nor opens a
        // property. The index k still counts it, which keeps the row tags in step with the
        // entries.
        if (o_.skipDeleted && isMarkedDeleted(rec.RecStatus))
            return;
        const QString code = rec.Code.toString();
        // Another property closes the one before, whether or not its record is in the period.
        if (!starting_ && code != prevCode_) {
            if (prevType_ == QLatin1String("E")) {
                expenseSubtotal();
            } else if (prevType_ == QLatin1String("R")) {
                label_ = QStringLiteral("Total Rent");
                pending(rentSub_, ProCol::Income);
                // The property's whole income decides here, in place of the rent sum pending()
                // looked at. It must be read before totals() clears prop_.
                subShown_ = !prop_.income.isZero();
                subtotal();
            }
            totals();
            // prevCode_ stays that of the closed property until a record in the period is taken;
            // this flag keeps the records in between from closing it again.
            starting_ = true;
        }
        trType_ = rec.TranType.trimmed();
        trDetails_ = rec.Details.trimmed();
        if (!o_.period.contains(rec.TranDate.toString()))
            return;

        // Expenses are grouped by their details: after Rates, Rates, Water the third record closes
        // the Rates group. Where no group is open the call adds no row, because expTaken_ is 0.
        if (trType_ == QLatin1String("E")) {
            if (trDetails_ != label_)
                expenseSubtotal();
            label_ = trDetails_;
        } else if (trType_ == QLatin1String("R")) {
            if (prevType_ == QLatin1String("E"))
                expenseSubtotal();
        } else if (trType_ == QLatin1String("X")) {
            if (prevType_ == QLatin1String("R")) {
                pending(rentSub_, ProCol::Income);
                subtotal();
            } else if (prevType_ == QLatin1String("E")) {
                expenseSubtotal();
            }
        }
        if (starting_)
            heading(code);
        detail(k);

        const ProSums a = sumsOf(rec);
        // The amounts count even where detail() wrote no row, as for a plain expense in the
        // report. Records are counted beside the sums because a group can add up to zero and still
        // need its row.
        prop_ += a;
        if (trType_ == QLatin1String("E")) {
            expSub_ += rec.Expense;
            ++expTaken_;
        } else if (trType_ == QLatin1String("R")) {
            rentSub_ += rec.RentReceived;
            ++rentTaken_;
        }
        prevCode_ = code;
        starting_ = false;
        label_ = trDetails_;
        prevType_ = trType_;
    }

    void heading(const QString& code)
    {
        const int r = newRow(2, El::SubHeadings);
        const QString c = code.trimmed();
        s_.setText(r, ProCol::Code, c);
        s_.setText(r, ProCol::Details, o_.names ? o_.names->value(c) : QString());
    }

    void detail(size_t k)
    {
        const LedgerEntry<ProRecord>& e = entries_[k];
        const ProRecord& rec = e.rec;
        const ProSums a = sumsOf(rec);
        if (!report_) {
            const int r = newRow(1, El::BodyText);
            s_.setRowTag(r, qint64(k) + 1);
            s_.setNumber(r, ProCol::Item, double(e.number), QString::number(e.number));
            s_.setText(r, ProCol::Code, rec.Code.trimmed());
            PutLedgerDate(s_, r, ProCol::Date, rec.TranDate.toString());
            s_.setText(r, ProCol::Type, trType_);
            s_.setText(r, ProCol::Details, trDetails_);
            for (int i = 0; i < 6; ++i)
                PutLedgerAmountIfAny(s_, look_, r, ProCol::Purchase + i, a.at(i), El::BodyText);
            return;
        }
        if (a.purchase.isZero() && a.sale.isZero() && a.loan.isZero())
            return;
        const int r = newRow(1, El::BodyText);
        s_.setText(r, ProCol::Details, trDetails_);
        // GST has no amount on these rows, but it still goes into the Totals row and the net
        // income.
        for (int c : {ProCol::Purchase, ProCol::Sale, ProCol::Loan, ProCol::Expenses})
            PutLedgerAmountIfAny(s_, look_, r, c, a.at(c - ProCol::Purchase), El::BodyText);
        PutLedgerAmountIfAny(s_, look_, r, ProCol::Income, a.income, El::BodyText);
    }

    // A subtotal row for the group just closed, when that group took a record.
    void subtotal()
    {
        // In the list the group sums simply run on; its Totals rows come from prop_, which is kept
        // apart.
        if (!report_)
            return;
        const bool rent = subCol_ == ProCol::Income;
        if ((rent ? rentTaken_ : expTaken_) == 0)
            return;
        const int r = newRow(2, El::SubTotals);
        s_.setText(r, ProCol::Details, label_.trimmed().isEmpty() ? QStringLiteral("no description") : label_);
        if (subShown_) {
            PutLedgerAmount(s_, look_, r, subCol_, subValue_, El::SubTotals);
            // Reads back the text just put in the cell, so it has to follow the line above.
            s_.setMoney(r, subCol_, subValue_, s_.textRC(r, subCol_).trimmed(), LedgerAmountFormat);
        }
        subShown_ = false;
        // Both groups are cleared whichever was written, which relies on one group being open at a
        // time.
        expSub_ = rentSub_ = Money{};
        expTaken_ = rentTaken_ = 0;
        label_ = trDetails_;
        prevType_ = trType_;
    }

    void sumRow(int gap, int element, const QString& label, const ProSums& a)
    {
        const int r = newRow(gap, element);
        s_.setText(r, ProCol::Details, label);
        for (int i = 0; i < 6; ++i)
            PutLedgerAmount(s_, look_, r, ProCol::Purchase + i, a.at(i), element);
        // Written in the list too, where finish() hides the column.
        PutLedgerAmount(s_, look_, r, ProCol::Net, a.net(), element);
    }

    void totals()
    {
        // The one place where a property reaches all_; clearing prop_ below keeps it from being
        // counted twice.
        all_ += prop_;
        sumRow(2, El::SubTotals, QStringLiteral("Totals ") + prevCode_.trimmed(), prop_);
        // Marked while maxRow() is still the totals row, as the next line adds an empty one. With
        // the totals on row 10, a further heading lands on row 13, or the overall row on 12.
        s_.setTotalsRow(s_.maxRow(), {o_.source.path});
        s_.setMaxRow(s_.maxRow() + 1);
        prop_ = {};
        totalsShown_ = true;
    }

    void overall()
    {
        if (!o_.source.notRead) {
            sumRow(1, El::OverallTotals, QStringLiteral("OVERALL TOTALS"), all_);
        } else {
            // The gap is 2 here because run() called no totals() to leave the empty row.
            const int r = newRow(2, El::OverallTotals);
            s_.setText(r, ProCol::Details, QStringLiteral("OVERALL TOTALS"));
            for (int c = ProCol::Purchase; c <= ProCol::Net; ++c)
                s_.setText(r, c, NotReadText);
        }
        s_.setTotalsRow(s_.maxRow(), {o_.source.path});
    }

    void finish()
    {
        s_.setColHidden(ProCol::Date, report_);
        s_.setColHidden(ProCol::Type, report_);
        s_.setColHidden(ProCol::Net, !report_);
        // The alignment covers rows 1 to last, so finish() has to run when no more rows are to
        // come.
        const int last = s_.maxRow();
        auto align = [&](int c1, int c2, HAlign h) { s_.setAlignment(CellRange{1, c1, last, c2}, h, VAlign::Top, false); };
        align(ProCol::Item, ProCol::Type, HAlign::Center);
        align(ProCol::Details, ProCol::Details, HAlign::Left);
        align(ProCol::Purchase, ProCol::Net, HAlign::Right);
        if (!report_) {
            const CellRange items{1, ProCol::Item, last, ProCol::Item};
            s_.setFill(items, 1, LedgerEditedShade);
            s_.setBorder(items, false, true, true, true, true);
        }
        // In a list with transactions row 4 is the first of them: row 2 is empty and the heading
        // is on row 3.
        s_.setActiveCell(4, ProCol::Details);
        s_.setSelection(4, ProCol::Details, 4, ProCol::Details);
    }

    Sheet& s_;
    const std::vector<LedgerEntry<ProRecord>>& entries_;
    const PropertySheetOptions& o_;
    const ReportStyleState& look_;
    const bool report_;

    ProSums prop_, all_;
    Money expSub_, rentSub_;
    int expTaken_ = 0, rentTaken_ = 0;  // records of the open expense and rent groups
    QString label_;
    Money subValue_;
    bool subShown_ = false;
    int subCol_ = ProCol::Expenses;
    QString prevCode_;  // as stored, six characters
    QString prevType_;
    QString trType_, trDetails_;
    // True while no record of the current property has been taken, so that its heading is still to
    // come.
    bool starting_ = true;
    bool totalsShown_ = false;
};

} // namespace

void SetPropertyColumns(Sheet& s, LedgerMode mode)
{
    s.setMaxCol(ProCol::Count);
    static const char* headings[ProCol::Count] = {"Item", "Code", "Date", "T", "Details", " Purchase ",
                                                  "Sale", " Loan Amt ", " Expenses ", " GST", " Income ",
                                                  " Net Income "};
    const bool report = mode == LedgerMode::Report;
    for (int c = 1; c <= ProCol::Count; ++c) {
        const bool none = report && (c == ProCol::Item || c == ProCol::Date || c == ProCol::Type);
        // Columns count from 1 and the array from 0, so Net, 12, takes headings[11].
        s.setColText(c, none ? QString() : QString::fromLatin1(headings[c - 1]));
    }
}

QString PropertyCaption(LedgerMode mode, const LedgerPeriod& period)
{
    QString c = mode == LedgerMode::Report ? QStringLiteral(" PROPERTY REPORT") : QStringLiteral(" PROPERTY TRANSACTIONS");
    if (!period.allTrans)
        c += QStringLiteral("   ") + YmdToShortDisplay(period.from) + QStringLiteral(" to ")
            + YmdToShortDisplay(period.to);
    return c;
}

void LoadPropGrid(Sheet& s, const std::vector<LedgerEntry<ProRecord>>& entries,
                  const PropertySheetOptions& options)
{
    // A new builder for each load, so the sums and flags start empty.
    PropertyBuilder(s, entries, options).run();
}

} // namespace vemo
