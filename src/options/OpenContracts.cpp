#include "options/OpenContracts.h"
#include "core/LinksAwayQuestion.h"
#include "core/Prompter.h"
#include "options/OptionKinds.h"
#include "entry/EntryAmounts.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Sorts.h"
#include "core/App.h"
#include "core/Dates.h"
#include "core/FileHelpers.h"
#include "core/Format.h"
#include "core/Numbers.h"
#include "core/ShellServices.h"

namespace vemo {

namespace {

const QString StrikeFormat = QStringLiteral("########.00");
const QString ExpiredTitle = QStringLiteral("Expired Options");

RecordFile<OptRecord> optionFile(const App& app)
{
    return RecordFile<OptRecord>(dataFile(app.settings.DataPath, app.pf.OptFile.trimmed()));
}

QString codeOf(const OptRecord& r) { return UpperCode(r.Code.trimmed()); }

bool isOpenOf(const OptRecord& r, const QString& kind)
{
    return r.OptKind.trimmed() == kind && r.OpenContracts > Money{};
}

// An expiry date as the short form "d/m/yy" when it is a real date, else as stored.
QString expiryText(const FixedText<8>& expiry)
{
    const auto d = ParseTypedDate(expiry.trimmed());
    return d ? FormatShortDmy(*d) : expiry.trimmed();
}

// Still the contract that was listed.
bool sameContract(const OptRecord& now, const OptRecord& listed)
{
    return now.RecStatus == listed.RecStatus && codeOf(now) == codeOf(listed)
        && now.ContractNo.trimmed() == listed.ContractNo.trimmed() && now.OptKind == listed.OptKind
        && now.OpenContracts == listed.OpenContracts;
}

QString contractName(const OptRecord& r)
{
    return QStringLiteral("The contract %1 of %2").arg(r.ContractNo.trimmed(), codeOf(r));
}

} // namespace

QStringList OpenContractHeadings()
{
    return {QStringLiteral("Item"), QStringLiteral("Code"), QStringLiteral("Strike $"), QStringLiteral("Expiry"),
            QStringLiteral("Date"), QStringLiteral("Open"), QStringLiteral("Contract No."), QStringLiteral("Rec.")};
}

QStringList OpenContractCells(const OpenContract& c, int item)
{
    const OptRecord& r = c.rec;
    return {QString::number(item),
            r.Code.toString(),
            FormatMoney(r.Strike, StrikeFormat),
            expiryText(r.ExpiryDate),
            YmdToShortDisplay(r.TranDate.trimmed()),
            GeneralNumber(r.OpenContracts),
            r.ContractNo.toString(),
            StrNumber(double(c.recNo))};
}

bool ClosingCodeMatches(const QString& kind, const QString& recordCode, const QString& entryCode)
{
    const QString k = NormKind(kind);
    const QString rec = UpperCode(recordCode.trimmed());
    const QString entry = UpperCode(entryCode.trimmed());
    if (k == QLatin1String("BC") || k == QLatin1String("BP"))
        return rec.left(3) == entry.left(3);
    return rec == entry;
}

FileError ListClosableContracts(const App& app, const QString& kind, const QString& code,
                                std::vector<OpenContract>& out)
{
    out.clear();
    const QString opening = ClosedKind(kind);
    if (opening.isEmpty())
        return {};
    // Behind a link into a folder that is away: no file without open contracts.
    if (FileError e = LeftOutErrorOf(optionFile(app).path()))
        return e;
    FileError e = optionFile(app).forEach([&](const OptRecord& r, qint64 recNo) {
        if (isOpenOf(r, opening) && ClosingCodeMatches(kind, r.Code.trimmed(), code))
            out.push_back({recNo, r});
    });
    if (e)
        out.clear();
    return e;
}

QString NoOpenContractsText(const QString& kind, const QString& code)
{
    return (IsWrittenClose(kind) ? QStringLiteral("NO Open written contracts for ") : QStringLiteral("NO HOLDINGS for "))
         + code;
}

FileError GetOldContractDetails(const App& app, qint64 recNo, const QString& kind, ContractDetails& out)
{
    out = {};
    if (recNo < 1)
        return {};
    const RecordFile<OptRecord> file = optionFile(app);
    qint64 count = 0;
    if (FileError e = file.count(count))
        return e;
    if (recNo > count)
        return {};
    OptRecord o;
    if (FileError e = file.read(recNo, o))
        return e;
    const QString fmt2 = PriceFmt2Of(app.settings);
    out.found = true;
    out.expiry = o.ExpiryDate.trimmed();
    out.strikeText = FormatMoney(o.Strike, fmt2);
    out.strike = o.Strike;
    out.broker = o.Broker.trimmed();
    out.unitsPerContractText = FormatUnits(o.UnitsPerContract);
    out.unitsPerContract = o.UnitsPerContract;
    out.instDate = o.TranDate.trimmed();

    const QString k = NormKind(kind);
    if (!IsExerciseKind(k))
        return {};
    out.exercise = true;
    out.contracts = o.OpenContracts;
    out.contractsText = GeneralNumber(o.OpenContracts);
    out.totalUnits = o.OpenContracts.times(o.UnitsPerContract, Rounding::HalfEven).value_or(Money{});
    out.totalUnitsText = FormatUnits(out.totalUnits);
    if (k == QLatin1String("CE"))
        out.memo = QStringLiteral("CALL Exercised");
    else if (k == QLatin1String("PE"))
        out.memo = QStringLiteral("PUT Exercised");
    else if (k == QLatin1String("EC"))
        out.memo = QStringLiteral("W-CALL Exercised");
    else
        out.memo = QStringLiteral("W-PUT Exercised");
    if (!out.totalUnits.isZero()) {
        const bool call = k == QLatin1String("CE") || k == QLatin1String("EC");
        out.unitAvg = call ? SingleValue(o.AveUnitCost) : o.Strike.toDouble();
        out.unitAvgText = FormatNumber(*out.unitAvg, fmt2);
    }
    out.price = o.Strike.toDouble();
    out.priceText = FormatMoney(o.Strike, fmt2);
    out.total = out.totalUnits.times(o.Strike, Rounding::HalfEven).value_or(Money{});
    out.totalText = FormatMoney(out.total, StrikeFormat);
    return {};
}

FileError ListAllOpen(const App& app, const QString& code, std::vector<OpenContract>& out)
{
    out.clear();
    const QString wanted = UpperCode(code.trimmed());
    if (FileError e = LeftOutErrorOf(optionFile(app).path()))
        return e;
    FileError e = optionFile(app).forEach([&](const OptRecord& r, qint64 recNo) {
        const QString k = r.OptKind.trimmed();
        const bool opening = k == QLatin1String("CB") || k == QLatin1String("PB") || k == QLatin1String("WP")
                          || k == QLatin1String("WC");
        if (opening && r.OpenContracts > Money{} && (wanted.isEmpty() || codeOf(r) == wanted))
            out.push_back({recNo, r});
    });
    if (e)
        out.clear();
    return e;
}

QString AllOpenCaption(const QString& code)
{
    const QString c = code.trimmed().toUpper();
    return c.isEmpty() ? QStringLiteral("ALL - Open Contracts") : QStringLiteral("ALL - Open Contracts for ") + c;
}

std::optional<OptRecord> ExpiryRecordOf(const OptRecord& opening)
{
    const auto expiry = ParseTypedDate(opening.ExpiryDate.trimmed());
    if (!expiry)
        return std::nullopt;
    const QString k = opening.OptKind.trimmed();
    const Money n = opening.OpenContracts;
    // The premium still held in the contracts that expire, as the closings before left it.
    const Money value = OpenContractsCost(opening).value_or(
        n.times(SingleValue(opening.AveContract), Rounding::HalfEven).value_or(Money{}));
    OptRecord x = opening;
    x.TranDate = YmdFromDate(*expiry);
    x.OpenContracts = Money{};
    x.Contracts = n;
    x.Charges = x.GSTPaid = x.TotalCost = Money{};
    x.AveContract = 0;
    x.AveUnitCost = 0;
    x.TotalUnits = n.times(opening.UnitsPerContract, Rounding::HalfEven).value_or(Money{});
    x.OrigContractNo = opening.ContractNo;
    x.BuyCost = opening.TotalCost;
    x.BuyDate = opening.TranDate;
    const QString count = QStringLiteral("(") + StrNumber(n);
    if (k == QLatin1String("CB")) {
        x.OptKind = QStringLiteral("CX");
        x.Details = count + QStringLiteral(" CALL Expired) ");
        x.ProfitLoss = -value;
    } else if (k == QLatin1String("PB")) {
        x.OptKind = QStringLiteral("PX");
        x.Details = count + QStringLiteral(" PUT Expired) ");
        x.ProfitLoss = -value;
    } else {
        x.OptKind = QStringLiteral("WX");
        x.Details = count + QStringLiteral(" W") + k.right(1) + QStringLiteral(" Expired) ");
        x.ProfitLoss = value;
    }
    return x;
}

ExpirySave SaveExpired(App& app, const std::vector<OpenContract>& marked)
{
    // Nothing is written from a read that left out the options or a ledger behind a link into
    // a folder that is away: the write is refused, naming it.
    files::AwayReads reads(files::AwayReads::RefuseWrites);
    auto tell = [&app](const QString& text, const QString& title) {
        if (app.prompter)
            app.prompter->message(text, title, MsgButtons::Ok);
    };
    if (marked.empty()) {
        tell(QStringLiteral("No transactions are marked.") + NL + QStringLiteral("No changes made."),
             QStringLiteral("Save Changes"));
        return ExpirySave::NothingMarked;
    }
    BusyPointer busy(app.shell);
    const RecordFile<OptRecord> file = optionFile(app);
    std::vector<OptRecord> records;
    if (FileError e = file.readAll(records)) {
        if (app.prompter)
            ShowFileError(*app.prompter, e);
        return ExpirySave::NotWritten;
    }
    const qint64 count = qint64(records.size());
    std::vector<OptRecord> expired;
    for (const OpenContract& m : marked) {
        if (m.recNo < 1 || m.recNo > count)
            continue;
        OptRecord& now = records[size_t(m.recNo - 1)];
        if (!sameContract(now, m.rec)) {
            tell(contractName(m.rec) + QStringLiteral(" has changed since it was listed.") + NL
                     + QStringLiteral("No changes made."),
                 ExpiredTitle);
            return ExpirySave::Refused;
        }
        const auto x = ExpiryRecordOf(now);
        if (!x) {
            tell(contractName(now) + QStringLiteral(" has no valid expiry date (") + now.ExpiryDate.trimmed()
                     + QStringLiteral(").") + NL + QStringLiteral("No changes made."),
                 ExpiredTitle);
            return ExpirySave::Refused;
        }
        now.OpenContracts = Money{};
        expired.push_back(*x);
    }
    if (expired.empty()) {
        // Every mark stood on a contract no longer listed (or on the "no contracts" row).
        tell(QStringLiteral("No marked contract was found in the file.") + NL + QStringLiteral("Nothing was saved."),
             ExpiredTitle);
        return ExpirySave::NothingMarked;
    }
    records.insert(records.end(), expired.begin(), expired.end());
    SortOptionRecords(records);
    if (FileError e = file.rewrite(records)) {
        if (app.prompter)
            ShowFileError(*app.prompter, e);
        return ExpirySave::NotWritten;
    }
    return ExpirySave::Saved;
}

} // namespace vemo
