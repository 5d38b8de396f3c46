#include "reports/Valuation.h"
#include "adjust/Recalc.h"
#include "ledgers/LedgerRows.h"
#include "marketvalues/PriceLists.h"
#include "portfolio/Lookups.h"
#include "reports/PositionCells.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Records.h"
#include "print/ReportStyles.h"
#include "reflists/BankLedger.h"
#include "reflists/ListFiles.h"
#include "reflists/ReportGroups.h"
#include "core/FolderIndex.h"
#include "core/Cp1252.h"
#include "core/Dates.h"
#include "core/FileHelpers.h"
#include "core/FileIO.h"
#include "core/LeftOutRows.h"
#include "core/Format.h"
#include "core/Numbers.h"
#include "core/ShellServices.h"
#include <QFileInfo>
#include <bit>
#include <utility>
#include <optional>

namespace vemo {

namespace {

const QString ValuationPercentFormat = QStringLiteral("###0.00\\%");                      // -12.50%
const QString SignedPercentFormat = QStringLiteral("###0.00\\% ;(###0.00\\%)");  // (12.50%)
const QString AverageCostFormat = QStringLiteral("#,###,###.0000 ;(#,###,###.0000)");
const QString Miscellaneous = QStringLiteral("Miscellaneous");
const QString Total = QStringLiteral("Total");
const QString Equities = QStringLiteral("Equities");
constexpr int SharesColumn = 11;

Money hundred() { return Money::fromInt(100); }

// (value - cost) / cost x 100, 100 when there is no cost.
Money percentOf(Money value, Money cost)
{
    if (cost.isZero())
        return hundred();
    return (value - cost).mulDiv(hundred(), cost, Rounding::HalfEven).value_or(Money{});
}

bool isSale(const EqyRecord& r) { return r.TranType.data()[0] == 'S'; }
bool isInitialInstalment(const EqyRecord& r) { return r.TranType.data()[0] == '1'; }

// A code summary, or the equities total, as the grid or the holding table holds it.
struct ValueLine {
    int indClass = 0;
    QString code, name;
    std::optional<Money> units, unitCost, price;  // none: the cell stays empty
    bool noPrice = false;                         // the price list holds none for the code
    Money cost, value, profit, percent;
    bool total = false;  // the equities total: its percentage in brackets when negative
    int unpricedCodes = 0;  // a total: the codes left out for want of a price
};

// The working values of one code, gathered over its parcels.
struct CodeSums {
    QByteArray key;  // the code as stored, trimmed
    Money units, cost, value, price;
    bool noPrice = false;
    int indClass = 0;
    void clear(const QByteArray& next)
    {
        *this = CodeSums{};
        key = next;
    }
};

// What the parcels of one code share: its text, name and price, looked up once per code.
struct ValuationCodeInHand {
    QByteArray key;  // the code as stored, trimmed
    QString code, name;
    Money price;
    bool noPrice = false;
};


class ValueBuilder {
public:
    explicit ValueBuilder(PositionReport& rep)
        : rep_(rep), app_(rep.app), s_(rep.SS1), byIndustry_(rep.RepKey == QLatin1String("ValueInd")),
          totalsOnly_(!byIndustry_ && rep.TotalsOnly)
    {
    }

    void run()
    {
        ProgressBox* box = app_.shell ? &app_.shell->taskBox() : nullptr;
        if (box)
            box->start(QStringLiteral("Portfolio Value"), QStringLiteral("Loading - wait"));
        const FileError err = build();
        // The box goes on every path; a failure is told once it has gone.
        if (box)
            box->close();
        if (err)
            BuildFailed(rep_, err);
        markScreenOnlyRows();
    }

private:
    FileError build()
    {
        const bool recalculated = !app_.report.UseCurrent;
        const QString title = byIndustry_ ? QStringLiteral("Portfolio Valuation by Industry @ ")
                                          : QStringLiteral("Portfolio Valuation @ ");
        if (!recalculated)
            rep_.caption = title + rep_.RepDate;
        else
            rep_.caption = (byIndustry_ ? QStringLiteral("Recaluulated Portfolio Valuation by Industry @ ")
                                        : QStringLiteral("Recalculated Portfolio Valuation @ "))
                + rep_.RepDate;

        if (FileError e = holdings())
            return e;
        if (FileError e = bankAccounts())
            return e;
        if (FileError e = termDeposits())
            return e;
        portfolioValue();
        if (!unpricedCodes_.isEmpty()) {
            constexpr int Named = 5;
            QString codes = unpricedCodes_.mid(0, Named).join(QStringLiteral(", "));
            if (unpricedCodes_.size() > Named)
                codes = QStringLiteral("%1 codes (%2, ...)").arg(unpricedCodes_.size()).arg(codes);
            graphNotes_ << QStringLiteral("Not shown, no price in the list: ") + codes;
        }
        rep_.graphNotes = graphNotes_;
        return {};
    }

    // ---- what the graph cannot show

    // A part of the portfolio whose file was not read has no bar: the graph names it.
    void graphLeavesOut(const QString& part, const QStringList& files)
    {
        graphNotes_ << part + QStringLiteral(" not shown: ") + FileNamesText(files) + QStringLiteral(" not read");
    }
    static QString FileNamesText(const QStringList& paths)
    {
        QStringList names;
        for (const QString& p : paths)
            names << QFileInfo(p).fileName();
        constexpr int Named = 3;
        if (names.size() <= Named)
            return names.join(QStringLiteral(", "));
        return QStringLiteral("%1 files (%2, ...)").arg(names.size()).arg(names.mid(0, Named).join(QStringLiteral(", ")));
    }

    // ---- cells

    // Amounts are kept as they show, in cents.
    void amount(int row, int col, Money m) { PutAmount(s_, row, col, ToCents(m)); }
    void percent(int row, int col, Money p, const QString& format)
    {
        s_.putMoney(row, col, p, format);
    }
    void red(int row, int col1, int col2, int element) { MarkCells(rep_, row, col1, col2, ReportColour::DarkRed, element); }
    // An amount that shows in dark red, in the font of the row's element, below zero.
    void signedAmount(int row, int col, Money m, int element)
    {
        amount(row, col, m);
        if (ToCents(m) < Money{})
            red(row, col, col, element);
    }
    // The closing row of the bank or deposit section, two rows below its last line.
    void sectionTotal(const QString& section, Money total, const QStringList& sources)
    {
        const int row = rep_.appendRow(ReportElement::SubTotals, 2);
        s_.setText(row, 1, Total);
        s_.setText(row, 2, section);
        s_.setTotalsRow(row, sources);
        signedAmount(row, 8, total, ReportElement::SubTotals);
    }
    void addRows(int n) { s_.setMaxRow(s_.maxRow() + n); }
    void graphItem(const QString& code, Money value) { rep_.addGraphItem(code.left(8), float(value.toDouble())); }

    // Columns 4 to 10 of a code summary or total (1 and 2 are the caller's).
    void writeLine(int row, const ValueLine& l)
    {
        if (l.units)
            s_.setMoney(row, 4, *l.units, FormatUnits(*l.units));
        if (l.unitCost)
            s_.putMoney(row, 5, *l.unitCost, AverageCostFormat);
        amount(row, 6, l.cost);
        if (l.noPrice) {
            PutNoPriceCells(s_, row, {7, 8, 9, 10});
            return;
        }
        if (l.price)
            amount(row, 7, *l.price);
        PutUnpricedCount(s_, row, 3, l.unpricedCodes);
        amount(row, 8, l.value);
        amount(row, 9, l.profit);
        percent(row, 10, l.percent, l.total ? SignedPercentFormat : ValuationPercentFormat);
    }

    // ---- the Holdings section

    FileError holdings()
    {
        std::vector<EqyRecord> records;
        const QString source = ReportSourceFile(app_, AsAtStep::Equities);
        eqySource_ = source;
        if (FileError e = RecordFile<EqyRecord>(source).readAll(records))
            return e;
        if (records.empty() && files::AwayReads::isNoted(source)) {
            holdingsNotRead();
            return {};
        }
        std::erase_if(records, [](const EqyRecord& r) { return isMarkedDeleted(r.RecStatus); });
        if (records.empty())
            return {};
        partsRead_ = true;

        if (FileError e = names_.read(app_.settings.DataPath))
            return e;
        prices_ = ReadReportPrices(app_, rep_.MVFile);

        holdingsHeadings();

        bool open = false;
        std::optional<ParcelInstalments> instalments;  // every parcel's later instalments
        for (size_t i = 0; i < records.size(); ++i) {
            const EqyRecord& r = records[i];
            if (isSale(r))
                continue;
            const QByteArrayView key = r.Code.trimmedBytes();
            if (open && key != sums_.key)
                summary(key.toByteArray());
            if (!r.Holding.isZero()) {
                parcel(records, i, instalments);
                if (!open) {
                    open = true;
                    sums_.key = key.toByteArray();
                }
            }
        }
        if (open)
            summary(QByteArray());
        equitiesTotal();
        if (byIndustry_)
            return industryGroups();
        return {};
    }

    // The holdings section's title and headings.
    void holdingsHeadings()
    {
        const int title = s_.maxRow();
        s_.setText(title, 2, HoldingsSection);
        ApplyReportFonts(s_, rep_.look(), title, ReportElement::SubHeadings);
        addRows(1);
        ValHeadings(rep_, HoldingsSection);
        holdingsShown_ = true;
    }

    // The equity file is behind a link into a folder that is away: the section stands with its
    // total missing, never as holdings of nothing.
    void holdingsNotRead()
    {
        partsNotRead_ = true;
        graphLeavesOut(Equities, {eqySource_});
        holdingsHeadings();
        const int row = rep_.appendRow(byIndustry_ ? ReportElement::OverallTotals : ReportElement::SubTotals);
        if (byIndustry_) {
            s_.setText(row, 2, QStringLiteral("Total Equities"));
        } else {
            s_.setText(row, 1, Total);
            s_.setText(row, 2, Equities);
        }
        s_.setTotalsRow(row, {eqySource_});
        notRead(row, {6, 8, 9});
    }

    // Figures wholly from a file left out: missing, not 0.
    void notRead(int row, std::initializer_list<int> cols)
    {
        for (const int c : cols)
            s_.setText(row, c, NotReadText);
    }

    // The code in hand: looked up again only when the parcel's code differs.
    const ValuationCodeInHand& codeOf(const EqyRecord& r)
    {
        const QByteArrayView key = r.Code.trimmedBytes();
        if (key != code_.key || code_.code.isNull()) {
            code_.key = key.toByteArray();
            code_.code = cp1252::decode(key);
            code_.name = names_.name(key);
            code_.price = prices_.value(code_.code);
            code_.noPrice = !prices_.price(code_.code);
        }
        return code_;
    }

    void parcel(const std::vector<EqyRecord>& records, size_t i, std::optional<ParcelInstalments>& instalments)
    {
        const EqyRecord& r = records[i];
        const ValuationCodeInHand& c = codeOf(r);
        sums_.units += r.Holding;
        sums_.indClass = r.IndClass;

        Money cost, unitCost;
        // The cost held as every report shows it: what a sale of the units left would take.
        if (isInitialInstalment(r)) {
            if (!instalments)  // indexed once, when the first instalment parcel comes
                instalments.emplace(records);
            cost = ParcelCostHeld(r, &*instalments, qint64(i) + 1);
            unitCost = cost.dividedBy(r.Holding, Rounding::HalfEven).value_or(Money{});
        } else {
            // Parcels mostly repeat an average price: its decimal value is taken once.
            const auto& [ave, aveMoney] = ave_.get(std::bit_cast<quint32>(r.AvePrice), [&r] {
                const double v = SingleValue(r.AvePrice);
                return std::pair{v, Money::fromDoubleOrZero(v)};
            });
            cost = ParcelCostHeld(r);
            unitCost = aveMoney;
        }
        sums_.cost += cost;
        equityCost_ += cost;

        const Money price = c.price;
        sums_.price = price;
        sums_.noPrice = c.noPrice;
        // An unpriced code has no value: it stays out of the values and the profit.
        const Money value =
            c.noPrice ? Money{} : ToCents(r.Holding.times(price, Rounding::HalfEven).value_or(Money{}));
        if (!c.noPrice)
            pricedCost_ += cost;
        sums_.value += value;
        portfolioValue_ += value;
        const Money pct = percentOf(value, cost);

        if (byIndustry_ || totalsOnly_)
            return;
        const int row = rep_.appendRow(ReportElement::BodyText);
        s_.setText(row, 1, c.code);
        s_.setText(row, 2, c.name);
        parcelDate(row, r.TranDate);
        s_.setMoney(row, 4, r.Holding, last_.units.get(r.Holding, [&r] { return FormatUnits(r.Holding); }));
        amount(row, 5, unitCost);
        amount(row, 6, cost);
        if (c.noPrice) {
            PutNoPriceCells(s_, row, {7, 8, 9, 10});
            return;
        }
        amount(row, 7, price);
        amount(row, 8, value);
        amount(row, 9, value - cost);
        s_.putMoney(row, 10, pct, SignedPercentFormat);
        if (pct < Money{})
            red(row, 9, 10, ReportElement::BodyText);
    }

    // The purchase date as the ledgers show it; a date like the last one takes its tag.
    void parcelDate(int row, const FixedText<8>& ymd)
    {
        const QString& tag = last_.date.get(ymd, [&] { return ymd.toString(); });
        if (const long long n = RealDateNumber(ymd.bytes()))
            PutShortDate(s_, row, 3, n);
        else
            s_.setText(row, 3, IsBlankDate(tag) ? QString() : YmdToShortDisplay(tag));
        s_.setTag(row, 3, tag);
    }

    // Closes the open code; `next` becomes the open code.
    void summary(const QByteArray& next)
    {
        const CodeSums c = sums_;
        sums_.clear(next);
        const QString code = cp1252::decode(c.key);
        if (!c.units.isZero()) {
            ValueLine l;
            l.indClass = c.indClass;
            l.code = code;
            l.name = names_.name(c.key);
            l.units = c.units;
            l.unitCost = c.cost.dividedBy(c.units, Rounding::HalfAwayFromZero).value_or(Money{});
            l.cost = c.cost;
            l.price = c.price;
            l.noPrice = c.noPrice;
            l.value = c.value;
            l.profit = c.value - c.cost;
            l.percent = percentOf(c.value, c.cost);
            const bool loss = !l.noPrice && l.percent < Money{};
            if (byIndustry_) {
                holdingRows_.push_back(l);
            } else {
                const int element = totalsOnly_ ? ReportElement::BodyText : ReportElement::SubTotals;
                const int row = rep_.appendRow(element);
                if (totalsOnly_) {
                    s_.setText(row, 1, l.code);
                    s_.setText(row, 2, l.name);
                } else {
                    s_.setText(row, 1, Total);
                    s_.setTotalsRow(row, {eqySource_});
                }
                writeLine(row, l);
                if (loss)
                    red(row, 9, 10, element);
            }
            if (l.noPrice)
                ++unpriced_;
            else
                equityProfit_ += l.profit;
            if (!byIndustry_ && !totalsOnly_)
                addRows(1);
        }
        if (!c.value.isZero())
            graphItem(code, c.value);
        else if (c.noPrice && !c.units.isZero())
            unpricedCodes_ << code;  // a value nobody knows has no bar: the graph names it
    }

    void equitiesTotal()
    {
        ValueLine t;
        t.total = true;
        t.cost = equityCost_;
        t.value = portfolioValue_;
        t.profit = equityProfit_;
        t.percent = percentOf(portfolioValue_, pricedCost_);
        t.unpricedCodes = unpriced_;
        if (byIndustry_) {
            t.name = QStringLiteral("Total Equities");
            holdingRows_.push_back(t);
            return;
        }
        const int row = rep_.appendRow(ReportElement::SubTotals);
        s_.setText(row, 1, Total);
        s_.setText(row, 2, Equities);
        s_.setTotalsRow(row, {eqySource_});
        writeLine(row, t);
    }

    // ---- by industry: the codes in the report groups

    FileError industryGroups()
    {
        if (holdingRows_.size() <= 1)
            return {};  // the equities total alone: no code is held
        QStringList lines;
        // A missing group file holds no groups: every code stands under Miscellaneous.
        if (FileError e = ReadListLines(RepGroupPath(app_.settings.SysPath), lines))
            return e;
        const std::vector<ReportGroupLine> groups = ParseReportGroupLines(lines);
        std::vector<std::vector<const ValueLine*>> members(groups.size() + 1);
        for (size_t i = 0; i + 1 < holdingRows_.size(); ++i) {
            const int g = ReportGroupOf(groups, holdingRows_[i].indClass);
            members[g < 0 ? groups.size() : size_t(g)].push_back(&holdingRows_[i]);
        }

        const int firstEmpty = s_.maxRow() + 1;
        addRows(1);
        industryGap_ = firstEmpty;
        for (size_t g = 0; g < members.size(); ++g) {
            if (members[g].empty())
                continue;  // a group without codes leaves no trace
            const QString name = g < groups.size() ? groups[g].name.trimmed() : Miscellaneous;
            const int heading = rep_.appendRow(ReportElement::ColumnHeadings);
            s_.setText(heading, 2, name);
            Money cost, value, profit, pricedCost;
            int unpriced = 0;
            for (const ValueLine* l : members[g]) {
                const int row = rep_.appendRow(ReportElement::BodyText);
                s_.setText(row, 1, l->code);
                s_.setText(row, 2, l->name);
                writeLine(row, *l);
                // Each figure below zero in red, as its text shows it.
                cost += ToCents(l->cost);
                if (l->noPrice) {
                    ++unpriced;
                    continue;
                }
                if (ToCents(l->value) < Money{})
                    red(row, 8, 8, ReportElement::BodyText);
                if (ToCents(l->profit) < Money{})
                    red(row, 9, 9, ReportElement::BodyText);
                if (ToCents(l->percent) < Money{})
                    red(row, 10, 10, ReportElement::BodyText);
                pricedCost += ToCents(l->cost);
                value += ToCents(l->value);
                profit += ToCents(l->profit);
            }
            if (cost.isZero() && value.isZero() && profit.isZero())
                continue;
            const int row = rep_.appendRow(ReportElement::SubTotals);
            s_.setText(row, 1, Total);
            s_.setText(row, 2, name);
            s_.setTotalsRow(row, {eqySource_});
            amount(row, 6, cost);
            PutUnpricedCount(s_, row, 3, unpriced);
            signedAmount(row, 8, value, ReportElement::SubTotals);
            signedAmount(row, 9, profit, ReportElement::SubTotals);
            if (!pricedCost.isZero() && !profit.isZero()) {
                const Money pct = profit.mulDiv(hundred(), pricedCost, Rounding::HalfEven).value_or(Money{});
                percent(row, 10, pct, ValuationPercentFormat);
                if (ToCents(pct) < Money{})
                    red(row, 10, 10, ReportElement::SubTotals);
            }
            addRows(1);
        }
        const ValueLine& t = holdingRows_.back();
        const int row = rep_.appendRow(ReportElement::OverallTotals);
        s_.setText(row, 2, t.name);
        s_.setTotalsRow(row, {eqySource_});
        writeLine(row, t);
        return {};
    }

    // ---- bank accounts

    FileError bankAccounts()
    {
        // Balances are today's: an as-at report, or accounts shared by every portfolio, leave
        // them out.
        const SettingsState& set = app_.settings;
        if (!app_.report.UseCurrent || set.LimitBanks)
            return {};
        const std::optional<QString> listPath = BankListPath(set, app_.pf);
        if (!listPath)
            return {};
        std::vector<BankListRecord> list;
        if (FileError e = RecordFile<BankListRecord>(*listPath).readAll(list))
            return e;
        QStringList sources{*listPath};
        if (list.empty() && files::AwayReads::isNoted(*listPath)) {
            sectionNotRead(BankAccountsSection, sources);
            return {};
        }
        if (list.empty())
            return {};

        const int slotCount = BankSlots(set);
        // The data folder is read at most once, however many ledgers are read.
        files::FolderIndex dataFolder(set.DataPath);
        std::vector<QString> types(size_t(slotCount) + 1);
        bool inUse = false;
        for (int k = 1; k <= slotCount; ++k) {
            // Slots past the end of the list read as blank ones.
            const BankListRecord rec = size_t(k) <= list.size() ? list[size_t(k - 1)] : BankListRecord{};
            QString type = rec.AccountType.trimmed();
            if (!rec.AccountNo.isBlank() || !rec.AccountName.isBlank() || !type.isEmpty())
                inUse = true;
            if (type.isEmpty() && inUse)
                type = QStringLiteral("a/c type unknown");
            types[size_t(k)] = type;
        }
        if (!inUse)
            return {};

        const int heading = rep_.appendRow(ReportElement::SubHeadings, 2);
        s_.setText(heading, 2, BankAccountsSection);
        addRows(1);
        ValHeadings(rep_, BankAccountsSection);

        Money total;
        int read = 0, unread = 0;
        QStringList unreadLedgers;
        for (int k = 1; k <= slotCount; ++k) {
            if (types[size_t(k)].isEmpty())
                continue;
            const std::optional<QString> ledger = BankLedgerPath(set, app_.pf, k);
            if (!ledger)
                continue;
            sources << *ledger;
            FileError looked;
            if (!files::fileToRead(*ledger, &looked)) {
                if (looked)  // one that cannot be looked at is no closed account
                    return looked;
                // A ledger behind a link into a folder that is away has a balance nobody knows.
                if (files::AwayReads::isNoted(*ledger)) {
                    const int row = rep_.appendRow(ReportElement::BodyText);
                    s_.setText(row, 1, QString::number(k));
                    s_.setText(row, 2, types[size_t(k)]);
                    notRead(row, {8});
                    ++unread;
                    unreadLedgers << *ledger;
                }
                continue;
            }
            ++read;
            std::vector<BankTxRecord> postings;
            if (FileError e = ReadBankLedger(*ledger, postings))
                return e;
            Money balance;
            QString lastDate;
            for (const BankTxRecord& p : postings) {
                if (isMarkedDeleted(p.RecStatus))
                    continue;
                balance = NextBalance(balance, p.Debit, p.Credit);
                lastDate = p.TranDate.trimmed();
            }
            const int row = rep_.appendRow(ReportElement::BodyText);
            s_.setText(row, 1, QString::number(k));
            s_.setText(row, 2, types[size_t(k)]);
            PutLedgerDate(s_, row, 3, lastDate);
            signedAmount(row, 8, balance, ReportElement::BodyText);
            total += balance;
        }
        if (unread > 0) {
            partsNotRead_ = true;
            if (read == 0) {
                notReadTotal(BankAccountsSection, sources);
                graphLeavesOut(BankAccountsSection, unreadLedgers);
                return {};
            }
        }
        if (read > 0)
            partsRead_ = true;
        sectionTotal(BankAccountsSection, total, sources);
        portfolioValue_ += total;
        // A bank total that leaves a ledger out carries the mark its row does.
        if (unread > 0) {
            graphItem(QStringLiteral("Bank ") + ShareMark, total);
            graphNotes_ << ShareMark + QStringLiteral(" Bank leaves out ") + FileNamesText(unreadLedgers)
                    + QStringLiteral(", not read");
        } else {
            graphItem(QStringLiteral("Bank"), total);
        }
        return {};
    }

    // The closing row of a section whose every figure is from a file left out.
    void notReadTotal(const QString& section, const QStringList& sources)
    {
        const int row = rep_.appendRow(ReportElement::SubTotals, 2);
        s_.setText(row, 1, Total);
        s_.setText(row, 2, section);
        s_.setTotalsRow(row, sources);
        notRead(row, {8});
    }

    // A section whose own file (the list of bank accounts, the deposits) is left out: its
    // heading and its total, missing.
    void sectionNotRead(const QString& section, const QStringList& sources)
    {
        partsNotRead_ = true;
        graphLeavesOut(section, sources);
        const int heading = rep_.appendRow(ReportElement::SubHeadings, 2);
        s_.setText(heading, 2, section);
        addRows(1);
        ValHeadings(rep_, section);
        notReadTotal(section, sources);
    }

    // ---- term deposits

    FileError termDeposits()
    {
        addRows(2);
        std::vector<DepRecord> records;
        const QString source = ReportSourceFile(app_, AsAtStep::Deposits);
        bool any = false;
        FileError err = RecordFile<DepRecord>(source).forEach([&](const DepRecord& r, qint64) {
            any = true;
            if (!isMarkedDeleted(r.RecStatus))
                records.push_back(r);
        });
        if (err)
            return err;
        if (!any && files::AwayReads::isNoted(source)) {
            s_.setMaxRow(s_.maxRow() - 2);  // the section's own gap comes with its heading
            sectionNotRead(TermDepositsSection, {source});
            addRows(2);
            return {};
        }
        if (records.empty())
            return {};
        partsRead_ = true;
        QHash<QString, QString> names;
        if (FileError e = ReadMiscNames(app_.settings.DataPath, names))
            return e;

        const int heading = s_.maxRow();
        s_.setText(heading, 2, TermDepositsSection);
        ApplyReportFonts(s_, rep_.look(), heading, ReportElement::SubHeadings);
        addRows(1);
        ValHeadings(rep_, TermDepositsSection);
        addRows(1);

        Money total;
        for (size_t i = 0; i < records.size();) {
            // One deposit: the run of records of one code.
            const QByteArrayView code = records[i].Code.trimmedBytes();
            Money amountHeld;
            QString date;
            size_t j = i;
            for (; j < records.size() && records[j].Code.trimmedBytes() == code; ++j) {
                // The money in the deposit: interest paid into a bank account is in that
                // account's balance, and costs count with their GST.
                amountHeld += DepositHeldChange(records[j]);
                date = records[j].TranDate.toString();
            }
            const QString codeText = records[i].Code.trimmed();
            i = j;
            const int row = rep_.appendRow(ReportElement::BodyText);
            if (amountHeld.isZero())
                continue;  // a deposit drawn out without net interest: an empty row
            s_.setText(row, 1, codeText);
            s_.setText(row, 2, names.value(codeText));
            PutLedgerDate(s_, row, 3, date);
            signedAmount(row, 8, amountHeld, ReportElement::BodyText);
            total += amountHeld;
            graphItem(codeText, amountHeld);
        }
        sectionTotal(TermDepositsSection, total, {source});
        addRows(2);
        portfolioValue_ += total;
        return {};
    }

    // ---- the portfolio value and the shares of it

    void portfolioValue()
    {
        const int last = s_.maxCol();
        const int valueRow = s_.maxRow() + 1;
        // A thin line closes what stands above the valueRow, a row below the last section.
        s_.setBorder({valueRow - 2, 1, valueRow - 2, last}, false, false, false, false, true, BorderLine::Thin);
        rep_.appendRow(ReportElement::OverallTotals);
        s_.setText(valueRow, 1, Total);
        s_.setText(valueRow, 2, QStringLiteral("Portfolio Value"));
        s_.setTotalsRow(valueRow);  // of every file the report reads
        if (partsNotRead_ && !partsRead_) {
            notRead(valueRow, {8});  // every part of it is from files left out
            return;
        }
        signedAmount(valueRow, 8, portfolioValue_, ReportElement::OverallTotals);
        if (portfolioValue_ <= Money{})
            return;  // no shares of nothing

        // Each share is the row's amount as shown over the portfolio value; their sum is
        // taken from the sum of those amounts, so it is rounded once. Over a value that leaves
        // a file out, each carries its mark.
        const bool marked = AnyLeftOutSoFar();
        const QString shareFormat = marked ? MarkedShareFormat(SignedPercentFormat) : SignedPercentFormat;
        Money summed;
        for (int r = 1; r <= valueRow - 2; ++r) {
            const bool isTotal = s_.textRC(r, 1) == Total;
            if (!totalsOnly_ && !isTotal)
                continue;
            if (s_.textRC(r, 8) == NoPriceText || s_.textRC(r, 8) == NotReadText)
                continue;  // no value, so no share of the portfolio
            const Money v = s_.money(r, 8).value_or(Money{});
            bool counts = false;
            if (!totalsOnly_) {
                counts = s_.textRC(r, 2) != Equities;
            } else {
                if (!isTotal && v.isZero())
                    continue;
                counts = !isTotal;
            }
            const Money share = v.mulDiv(hundred(), portfolioValue_, Rounding::HalfEven).value_or(Money{});
            percent(r, SharesColumn, share, shareFormat);
            if (!counts)
                continue;
            if (share < Money{})
                red(r, SharesColumn, SharesColumn, totalsOnly_ ? ReportElement::BodyText : ReportElement::SubTotals);
            summed += v;
        }
        const Money sum = summed.mulDiv(hundred(), portfolioValue_, Rounding::HalfEven).value_or(Money{});
        percent(valueRow, SharesColumn, sum, shareFormat);
        addRows(1);
        s_.setBorder({valueRow + 1, 1, valueRow + 1, last}, false, false, false, false, true, BorderLine::Double);
        addRows(1);
        if (marked)
            AddShareMarkNote(s_, QStringLiteral("Portfolio Value"));
    }

    // The printout heads each page itself: the Holdings title and headings, and the empty
    // rows above the first section that follows them, are for the screen only.
    void markScreenOnlyRows()
    {
        const int lead = std::min(byIndustry_ ? 3 : 2, s_.maxRow());
        for (int r = 1; r <= lead; ++r) {
            bool empty = true;
            for (int c = 1; c <= s_.maxCol() && empty; ++c)
                empty = s_.textRC(r, c).trimmed().isEmpty();
            if (empty || (holdingsShown_ && r <= 2) || r == industryGap_)
                s_.setRowTag(r, ScreenOnlyRow);
        }
    }

    PositionReport& rep_;
    App& app_;
    Sheet& s_;
    const bool byIndustry_;
    const bool totalsOnly_;
    QString eqySource_;  // the equity file the holdings are read from
    CodeNameMap names_;
    CodeValues prices_;
    CodeSums sums_;
    ValuationCodeInHand code_;
    // The average price in hand by its stored bits: its value and its money.
    RepeatedText<quint32, std::pair<double, Money>> ave_;
    // The last texts of the parcel columns.
    struct {
        RepeatedText<FixedText<8>, QString> date;  // the tag
        RepeatedText<Money> units;
    } last_;
    Money equityCost_, portfolioValue_, equityProfit_;
    Money pricedCost_;  // the cost of the parcels the price list values
    int unpriced_ = 0;  // codes left out of the value and profit totals
    // Whether a part of the portfolio value was read, and whether one is from a file left out.
    bool partsRead_ = false, partsNotRead_ = false;
    QStringList graphNotes_;  // what the graph leaves out or marks
    QStringList unpricedCodes_;  // held, with no price in the list
    std::vector<ValueLine> holdingRows_;  // by industry: the code summaries, then the total
    bool holdingsShown_ = false;
    int industryGap_ = 0;
};

} // namespace

void ValHeadings(PositionReport& rep, const QString& section)
{
    Sheet& s = rep.SS1;
    const int r = s.maxRow();
    // Each build starts from an emptied grid, so a rebuild raises the heading rows again.
    if (rep.StdRowHeight > 0)
        s.setRowHeight(r, 2 * rep.StdRowHeight);
    ApplyReportFonts(s, rep.look(), r, ReportElement::ColumnHeadings);
    const QString name = section.trimmed();
    QStringList cells;
    if (name == HoldingsSection) {
        rep.ValueHeadingRows[0] = r;
        cells = {QStringLiteral("ASX\nCode"), QStringLiteral("Security"),
                 rep.RepKey == QLatin1String("ValueInd") ? QString() : QStringLiteral("Purchase\nDate"),
                 QStringLiteral("Units\n"), QStringLiteral("Unit\nCost"), QStringLiteral("Total\nCost"),
                 QStringLiteral("Market\nPrice"), QStringLiteral("Market\nValue"), QStringLiteral("Profit/Loss\n+/- "),
                 QStringLiteral("Profit/Loss\n%"), QStringLiteral("%\nAssets")};
    } else if (name == BankAccountsSection || name == TermDepositsSection) {
        const bool bank = name == BankAccountsSection;
        rep.ValueHeadingRows[bank ? 1 : 2] = r;
        cells = {QStringLiteral("Code"), bank ? QStringLiteral("Account Type") : QStringLiteral("Deposit Type"),
                 QStringLiteral("Date"), QString(), QString(), QString(), QString(),
                 bank ? QStringLiteral("Balance") : QStringLiteral("Amount"), QString(), QString(),
                 QStringLiteral("% Assets")};
    }
    for (int c = 1; c <= cells.size(); ++c)
        s.setText(r, c, cells[c - 1]);
}

std::vector<ReportGroupLine> ParseReportGroupLines(const QStringList& lines)
{
    std::vector<ReportGroupLine> out;
    out.reserve(size_t(lines.size()));
    for (const QString& line : lines) {
        QStringList fields{QString()};
        for (const QChar ch : line) {
            if (ch == QLatin1Char('"'))
                continue;
            if (ch == QLatin1Char(','))
                fields.append(QString());
            else
                fields.last() += ch;
        }
        ReportGroupLine g;
        g.name = fields.takeFirst();
        g.ids = fields;
        out.push_back(g);
    }
    return out;
}

bool ClassIdTakes(const QString& id, int indClass)
{
    if (id.isEmpty())
        return false;
    for (const QChar ch : id)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    // Leading zeros never matter; an id of more digits than any class takes none.
    qsizetype lead = 0;
    while (lead + 1 < id.size() && id[lead] == QLatin1Char('0'))
        ++lead;
    if (id.size() - lead > 4)
        return false;
    const int n = id.mid(lead).toInt();
    if (id.endsWith(QLatin1Char('0')))
        return indClass >= n && indClass <= n + 9;
    return indClass == n;
}

int ReportGroupOf(const std::vector<ReportGroupLine>& groups, int indClass)
{
    if (indClass < 1 || indClass > 999)
        return -1;
    for (size_t g = 0; g < groups.size(); ++g)
        for (const QString& id : groups[g].ids) {
            if (id.trimmed().isEmpty())
                continue;
            if (ClassIdTakes(id, indClass))
                return int(g);
        }
    return -1;
}

void ShowValue(PositionReport& rep)
{
    ValueBuilder(rep).run();
}

} // namespace vemo
