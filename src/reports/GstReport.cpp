#include "reports/GstReport.h"
#include "reports/PositionCells.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Records.h"
#include "print/ReportStyles.h"
#include "core/App.h"
#include "core/Dates.h"
#include "core/Format.h"
#include "core/LeftOutRows.h"
#include <array>

namespace vemo {

namespace {

// Units and contracts: whole numbers, none shown for 0.
const QString CountFormat = QStringLiteral("#########");

QString counted(const char* prefix, Money n, const QString& code)
{
    return QString::fromLatin1(prefix) + FormatMoney(n, CountFormat) + QStringLiteral("  ") + code;
}

QString detailed(const QString& details, const QString& code)
{
    return details + QLatin1Char(' ') + code;
}

struct Section {
    const char* heading;
    const char* totalLabel;
    int rowsAfter;  // rows added after the total row
};

class GstBuilder {
public:
    explicit GstBuilder(PositionReport& rep) : rep_(rep), app_(rep.app), s_(rep.SS1) {}

    void run();

private:
    template <class R>
    FileError section(const QString& fileName, const Section& sec);

    PositionReport& rep_;
    App& app_;
    Sheet& s_;
    Money grand_;
    // Whether a section with records was read, and whether one is from a file left out.
    bool read_ = false, notRead_ = false;
};

void GstBuilder::run()
{
    const ReportContext& rc = app_.report;
    s_.setShowGridLines(app_.repStyle.RepGridLines);
    rep_.caption = rc.AllTrans ? QStringLiteral(" GST Paid Report - All Transactions")
                               : QStringLiteral(" GST Paid Report  ") + YmdToShortDisplay(rc.RangeFrom.trimmed())
                                     + QStringLiteral(" - ") + YmdToShortDisplay(rc.RangeTo.trimmed());
    const CurrentPortfolio& pf = app_.pf;
    FileError e = section<EqyRecord>(pf.EqyFile, {"Equities", "Total GST Equities", 2});
    if (!e)
        e = section<OptRecord>(pf.OptFile, {"Put & Call Options", "Total GST Options", 2});
    if (!e)
        e = section<DepRecord>(pf.DepFile, {"I.B. Deposits", "Total GST I.B. Deposits", 2});
    if (!e)
        e = section<ProRecord>(pf.ProFile, {"Property", "Total GST Property", 1});
    if (e)
        return BuildFailed(rep_, e);

    const int row = rep_.appendRow(ReportElement::OverallTotals);
    s_.setText(row, 2, QStringLiteral("Total GST Paid"));
    s_.setTotalsRow(row);  // of every file the report reads
    if (notRead_ && !read_)
        s_.setText(row, 3, NotReadText);  // every part of it is from files left out
    else
        PutAmount(s_, row, 3, grand_);
    s_.setMaxRow(row + 1);
}

template <class R>
FileError GstBuilder::section(const QString& fileName, const Section& sec)
{
    const QString path = dataFile(app_.settings.DataPath, fileName.trimmed());
    const RecordFile<R> file(path);
    qint64 count = 0;
    if (FileError e = file.count(count))
        return e;
    const bool notRead = count == 0 && IsLeftOut(path);
    if (count == 0 && !notRead)
        return {};  // a section without records is left out
    (notRead ? notRead_ : read_) = true;
    // The heading takes the last row as it stands.
    ApplyReportFonts(s_, rep_.look(), s_.maxRow(), ReportElement::SubHeadings);
    s_.setText(s_.maxRow(), 2, QString::fromLatin1(sec.heading));
    Money total;
    const ReportContext& rc = app_.report;
    const FileError e = notRead ? FileError{} : file.forEach([&](const R& r, qint64) {
        if (isMarkedDeleted(r.RecStatus) || !InReportPeriod(rc, r.TranDate.bytes()) || r.GSTPaid.isZero())
            return;
        // Every record that paid GST counts, whether it gets a line or not.
        const Money amount = ToCents(r.GSTPaid);
        total += amount;
        grand_ += amount;
        const QString particulars = GstParticulars(r).trimmed();
        if (particulars.isEmpty())
            return;
        const int row = rep_.appendRow(ReportElement::BodyText);
        s_.setText(row, 1, YmdToShortDisplay(r.TranDate.toString()));
        s_.setTag(row, 1, r.TranDate.toString());
        s_.setText(row, 2, particulars);
        PutAmount(s_, row, 3, amount);
    });
    if (e)
        return e;
    const int row = rep_.appendRow(ReportElement::SubTotals);
    s_.setText(row, 2, QString::fromLatin1(sec.totalLabel));
    s_.setTotalsRow(row, {path});
    if (notRead)
        s_.setText(row, 3, NotReadText);  // behind a link into a folder away: not known, never none
    else
        PutAmount(s_, row, 3, total);
    s_.setMaxRow(row + sec.rowsAfter);
    return {};
}

} // namespace

QString GstParticulars(const EqyRecord& r)
{
    const char t = r.TranType.data()[0];
    const QString code = r.Code.trimmed();
    if (t == 'B' || (t >= '1' && t <= '9'))
        return counted("Bought ", r.Units, code);
    if (t == 'S')
        return counted("Sold ", r.Units, code);
    return {};
}

QString GstParticulars(const OptRecord& r)
{
    static const std::array<std::pair<const char*, const char*>, 10> prefixes{{
        {"CB", "Call Bought "},
        {"CS", "Call Sold "},
        {"CE", "Call Exercised "},
        {"PB", "Put Bought "},
        {"PS", "Put Sold "},
        {"PE", "Put Exercised "},
        {"WC", "Call Written "},
        {"BC", "Call Bought Back "},
        {"WP", "Put Written "},
        {"BP", "Put Bought Back "},
    }};
    for (const auto& [kind, prefix] : prefixes)
        if (r.OptKind == kind)
            return counted(prefix, r.Contracts, r.Code.trimmed());
    return {};
}

QString GstParticulars(const DepRecord& r)
{
    const char t = DepositType(r);  // "c" is "C", as every reader takes it
    const QString code = r.Code.trimmed();
    if (t == 'C') {
        if (r.DepAmount.raw() > 0)
            return QStringLiteral("Deposit ") + code;
        if (r.DepAmount.raw() < 0)
            return QStringLiteral("Withdrawal ") + code;
    } else if (t == 'I' && r.DepCosts.raw() > 0) {
        return detailed(r.Details.trimmed(), code);
    }
    return {};
}

QString GstParticulars(const ProRecord& r)
{
    const QString code = r.Code.trimmed();
    switch (r.TranType.data()[0]) {
    case 'A':
        return r.PurchasePrice.raw() > 0 ? QStringLiteral("Purchase ") + code : QString();
    case 'X':
        // A disposal carries its amount in SalePrice.
        return r.SalePrice.raw() > 0 ? QStringLiteral("Sale ") + code : QString();
    case 'E':
        return r.Expense.raw() > 0 ? detailed(r.Details.trimmed(), code) : QString();
    case 'R':
        return r.RentReceived.raw() > 0 ? detailed(r.Details.trimmed(), code) : QString();
    default:
        return {};
    }
}

void ShowGSTReport(PositionReport& rep)
{
    GstBuilder(rep).run();
}

} // namespace vemo
