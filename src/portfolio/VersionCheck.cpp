#include "portfolio/VersionCheck.h"
#include <type_traits>
#include "portfolio/OldRecords.h"
#include "portfolio/AsxCodeList.h"
#include "portfolio/PortfolioFiles.h"
#include "portfolio/PortfolioRegister.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Records.h"
#include "portfolio/Sorts.h"
#include "core/FolderIndex.h"
#include "core/App.h"
#include "core/ShellServices.h"
#include "core/FileHelpers.h"
#include "core/Format.h"
#include "core/LinksAwayQuestion.h"
#include "core/SettingsStore.h"
#include <QHash>
#include <cmath>

namespace vemo {

namespace {

const QString CheckTitle = QStringLiteral("Version Check");
const QString ConvTitle = QStringLiteral("Equity File Conversion");
const Money GstLimit = Money::fromInt(100000);

bool isCurrentMark(const FixedText<1>& verMark) { return verMark == CurrentVerMark; }

bool isYmdText(const FixedText<8>& s)
{
    for (char c : s.bytes())
        if (c < '0' || c > '9')
            return false;
    return true;
}

void busy(App& app, bool on)
{
    if (app.shell)
        app.shell->setBusy(on);
}

void damagedFile(App& app, const QString& path)
{
    app.prompter->message(
        QStringLiteral("The file %1 is damaged: its length is not a whole number of records.\n"
                       "It was left unchanged.")
            .arg(files::resolve(path)),
        CheckTitle, MsgButtons::Ok, MsgIcon::Exclamation);
}

enum class Step { Done, Skipped, Failed };

// Reads every record of a file, lets `fix` change each one and writes the file back whole
// when anything changed. A file of the wrong length is reported and left alone.
template <class R, class Fix>
Step rewriteFile(App& app, const QString& path, Fix fix)
{
    if (FileError there; !files::fileToRead(path, &there)) {
        if (!there)
            return Step::Skipped;
        ShowFileError(*app.prompter, there);  // a folder in its place is not a file to pass over
        return Step::Failed;
    }
    RawRecordFile f(path, R::Length);
    QByteArray raw;
    if (FileError e = f.readAllRaw(raw)) {
        if (e.number == FileErr::BadFileFormat) {
            damagedFile(app, path);
            return Step::Skipped;
        }
        ShowFileError(*app.prompter, e);
        return Step::Failed;
    }
    if (raw.isEmpty())
        return Step::Skipped;
    QByteArray out;
    out.reserve(raw.size());
    for (qsizetype at = 0; at < raw.size(); at += R::Length) {
        R rec = R::decode(QByteArrayView(raw.constData() + at, R::Length));
        fix(rec);
        out += rec.encode();
    }
    if (out == raw)
        return Step::Done;
    if (FileError e = f.rewriteRaw(out)) {
        ShowFileError(*app.prompter, e);
        return Step::Failed;
    }
    return Step::Done;
}

// GST of a record converted from a layout that had no GST: that space held something else,
// so a value out of range is cleared. Current records keep their GST as entered.
void clampOldGst(Money& gst, bool old, Money low)
{
    if (old && (gst < low || gst > GstLimit))
        gst = Money{};
}

// Upper-cases the code, clears a converted record's implausible GST (below `low` or above the
// limit) and marks the record as of the current layout.
template <class R>
auto stampCurrent(Money low)
{
    return [low](R& r) {
        r.Code = UpperCode(r.Code.toString());
        // A deposit's bank account, posting mark and how its amounts went were never written
        // by an older layout: those bytes were spare. The current layout's are kept.
        if constexpr (std::is_same_v<R, DepRecord>)
            if (!isCurrentMark(r.VerMark)) {
                r.BankAcct.clear();
                r.PostMark.clear();
                r.AmountMark.clear();
                r.IncomeMark.clear();
            }
        clampOldGst(r.GSTPaid, !isCurrentMark(r.VerMark), low);
        r.VerMark = CurrentVerMark;
        r.Spare.clear();
    };
}

bool isOptKind(const FixedText<2>& k)
{
    for (const char* kind : {"CB", "PB", "WC", "WP", "CS", "PS", "CE", "PE", "BC",
                             "BP", "EC", "EP", "CX", "PX", "WX", "oX", "OX"})
        if (k == kind)
            return true;
    return false;
}

// The field's text without its leading blanks, padded with blanks at the end.
template <int N>
FixedText<N> leftAligned(const FixedText<N>& s)
{
    QByteArrayView b = s.bytes();
    while (!b.isEmpty() && b.front() == ' ')
        b = b.sliced(1);
    FixedText<N> out;
    out.setBytes(b);
    return out;
}

// The options file of the layout before the version mark, converted whole.
Step convertOldOptions(App& app, const QString& path, const QByteArray& raw)
{
    std::vector<OldOptRecord> old;
    for (qsizetype at = 0; at < raw.size(); at += OptRecord::Length) {
        old.push_back(OldOptRecord::decode(QByteArrayView(raw.constData() + at, OptRecord::Length)));
        const OldOptRecord& o = old.back();
        // A blank kind is kept, as the sorts keep it (first in the file).
        if (!isYmdText(o.TranDate) || !(isOptKind(o.OptKind) || o.OptKind.trimmed().isEmpty())) {
            app.prompter->message(
                QStringLiteral("The options file %1 cannot be converted: record %2 is not an "
                               "option transaction.\nIt was left unchanged.")
                    .arg(files::resolve(path), QString::number(old.size())),
                CheckTitle, MsgButtons::Ok, MsgIcon::Exclamation);
            return Step::Skipped;
        }
    }
    QByteArray out;
    out.reserve(raw.size());
    for (const OldOptRecord& o : old) {
        OptRecord n = OptRecord::cleared();
        n.RecStatus = o.RecStatus;
        n.Code = o.Code;
        n.TranDate = o.TranDate;
        n.OptKind = o.OptKind;
        n.ExpiryDate = o.ExpiryDate;
        n.Strike = o.Strike;
        n.ContractNo = o.ContractNo;
        n.OpenContracts = o.OpenContracts;
        n.Contracts = o.Contracts;
        n.ContractPrice = o.ContractPrice;
        n.Charges = o.Charges;
        n.TotalCost = o.TotalCost;
        n.AveContract = o.AveContract;
        n.UnitsPerContract = o.UnitsPerContract;
        n.TotalUnits = o.TotalUnits;
        n.AveUnitCost = o.AveUnitCost;
        n.OrigContractNo = leftAligned(o.OrigContractNo);
        n.BuyCost = o.BuyCost;
        n.ProfitLoss = o.ProfitLoss;
        n.Broker = leftAligned(o.Broker);
        n.Details = leftAligned(o.Details);
        n.SeqNo = o.SeqNo;
        n.BuyDate = leftAligned(o.BuyDate);
        n.Spare3 = leftAligned(o.Spare3);
        n.CancelsCode = leftAligned(o.CancelsCode);
        n.GSTPaid = Money{};
        n.VerMark = CurrentVerMark;
        out += n.encode();
    }
    if (FileError e = RawRecordFile(path, OptRecord::Length).rewriteRaw(out)) {
        ShowFileError(*app.prompter, e);
        return Step::Failed;
    }
    return Step::Done;
}

Step rewriteOptions(App& app, const QString& path)
{
    if (FileError there; !files::fileToRead(path, &there)) {
        if (!there)
            return Step::Skipped;
        ShowFileError(*app.prompter, there);  // a folder in its place is not a file to pass over
        return Step::Failed;
    }
    RawRecordFile f(path, OptRecord::Length);
    QByteArray raw;
    if (FileError e = f.readAllRaw(raw)) {
        if (e.number == FileErr::BadFileFormat) {
            damagedFile(app, path);
            return Step::Skipped;
        }
        ShowFileError(*app.prompter, e);
        return Step::Failed;
    }
    if (raw.isEmpty())
        return Step::Skipped;
    const OptRecord first = OptRecord::decode(QByteArrayView(raw.constData(), OptRecord::Length));
    if (!isCurrentMark(first.VerMark))
        return convertOldOptions(app, path, raw);
    return rewriteFile<OptRecord>(app, path, [](OptRecord& r) {
        clampOldGst(r.GSTPaid, !isCurrentMark(r.VerMark), Money::fromRaw(100));
        r.VerMark = CurrentVerMark;
        r.Spare.clear();
    });
}

QString classOf(const std::vector<AsxRecord>& list, const QString& code)
{
    const QString c = code.trimmed();
    if (c.isEmpty())
        return {};
    for (const AsxRecord& r : list)
        if (r.Code.trimmed() == c) {
            const QString t = r.IndClass.trimmed();
            if (IsNumericText(t))
                return QStringLiteral("%1").arg(qlonglong(std::llround(Val(t))), 3, 10, QLatin1Char('0'));
            return r.IndClass.toString();
        }
    return {};
}

} // namespace

QString EqtFileFor(const QString& eqyFile)
{
    return eqyFile.left(std::max<qsizetype>(0, eqyFile.size() - 4)) + QStringLiteral(".EQT");
}

QString GetIndustryClass(const QString& dataPath, const QString& code)
{
    std::vector<AsxRecord> list;
    ReadAsxCodeList(dataPath, list, true);  // a list that cannot be read names no class
    return classOf(list, code);
}

ConvertResult ConvertTo97(App& app, const QString& eqyFile, bool quiet)
{
    const QString dp = app.settings.DataPath;
    const QString eqtFile = EqtFileFor(eqyFile);
    if (!quiet
        && !app.prompter->askYesNo(
            QStringLiteral("Your equity transaction file ") + eqtFile
                + QStringLiteral(" requires conversion to allow for the extra recording features of "
                                 "Vemo Portfolio Manager 7 and later.\nDo you wish to proceed with "
                                 "this conversion ?"),
            ConvTitle))
        return ConvertResult::Declined;

    const QString eqyPath = dataFile(dp, eqyFile);
    const QString eqtPath = dataFile(dp, eqtFile);
    // A file that cannot be looked at, or a folder in its place, is named: never taken for none,
    // so the old file is not copied over the user's own, nor an empty one made in its place.
    FileError looked;
    qint64 eqySize = 0;
    auto there = [&](const QString& p, qint64* size = nullptr) {
        const bool is = files::fileToRead(p, &looked, size);
        if (looked)
            ShowFileError(*app.prompter, looked);
        return is;
    };
    const bool hasEqy = there(eqyPath, &eqySize);
    if (looked)
        return ConvertResult::FileFailed;
    if (hasEqy && eqySize >= 1)
        return ConvertResult::NothingToDo;
    // Not there, but no missing file, or left out empty for a code change it still owes: the old
    // file is not copied over the user's own.
    if (files::leftOutFile(eqyPath))
        return ConvertResult::LeftOut;

    // Opening both files creates them when they are missing.
    RawRecordFile eqt(eqtPath, OldEqtRecord::Length);
    RawRecordFile eqy(eqyPath, EqyRecord::Length);
    auto create = [&](const RawRecordFile& f) {
        FileError e;
        if (!there(f.path()) && !looked && (e = f.ensureExists()))
            ShowFileError(*app.prompter, e);
        return e.ok() && looked.ok();
    };
    if (!there(eqtPath)) {
        if (looked || !create(eqt) || !create(eqy))
            return ConvertResult::FileFailed;
        return ConvertResult::NothingToDo;
    }

    QByteArray raw;
    if (FileError e = eqt.readAllRaw(raw)) {
        if (e.number != FileErr::BadFileFormat) {
            ShowFileError(*app.prompter, e);
            return ConvertResult::FileFailed;
        }
        app.prompter->message(
            QStringLiteral("The old equity file %1 cannot be converted: its length is not a whole "
                           "number of records.\nNothing was changed.")
                .arg(files::resolve(eqtPath)),
            ConvTitle, MsgButtons::Ok, MsgIcon::Exclamation);
        return ConvertResult::Refused;
    }

    static const QString types = QStringLiteral("BSM123456789");
    QByteArray out;
    int count = 0;
    for (qsizetype at = 0; at < raw.size(); at += OldEqtRecord::Length) {
        const OldEqtRecord o = OldEqtRecord::decode(QByteArrayView(raw.constData() + at, OldEqtRecord::Length));
        ++count;
        if (!isYmdText(o.TranDate) || !types.contains(QChar(uchar(o.TranType.data()[0])))) {
            app.prompter->message(
                QStringLiteral("The old equity file %1 cannot be converted: record %2 is not a share "
                               "transaction.\nNothing was changed.")
                    .arg(files::resolve(eqtPath), QString::number(count)),
                ConvTitle, MsgButtons::Ok, MsgIcon::Exclamation);
            return ConvertResult::Refused;
        }
        EqyRecord n = EqyRecord::cleared();
        n.RecStatus = o.RecStatus;
        n.Code = UpperCode(o.Code.toString());
        n.TranDate = o.TranDate;
        n.TranType = o.TranType;
        n.Details = o.Details;
        n.Holding = Money::fromInt(o.Holding);
        n.Units = Money::fromInt(o.Units);
        n.UnitPrice = o.UnitPrice;
        n.Charges = o.Charges;
        n.TotalCost = o.TotalCost;
        n.BuyDate = o.BuyDate;
        n.BuyCharges = o.BuyCharges;
        n.BuyCPI = o.BuyCPI;
        n.AvePrice = o.AvePrice;
        n.BuyUnitPrice = o.BuyUnitPrice;
        n.BuyCost = o.BuyCost;
        n.CPI = o.CPI;
        n.IndexedGain = o.IndexedGain;
        n.Gain = o.Gain;
        n.SeqNo = o.SeqNo;
        n.Broker = o.Broker;
        n.SrnNo.setBytes(o.SrnNo.bytes());
        // No version mark yet: the full check that follows sets the instalment flag, the
        // industry class and the mark.
        n.VerMark = QStringLiteral(" ");
        out += n.encode();
    }
    // The old file is sound: from here the equity file exists, as opening it would make it.
    if (!create(eqy))
        return ConvertResult::FileFailed;
    if (count == 0)
        return ConvertResult::NothingToDo;
    if (FileError e = eqy.rewriteRaw(out)) {
        ShowFileError(*app.prompter, e);
        return ConvertResult::FileFailed;
    }
    if (!quiet)
        app.prompter->message(QStringLiteral("File converted.\nThe new equity file is ") + eqyFile,
                              QStringLiteral("File Converted"));
    return ConvertResult::Done;
}

void EquityCheck(App& app)
{
    const QString dp = app.settings.DataPath;
    const QString eqyFile = app.pf.EqyFile.trimmed();
    if (eqyFile.isEmpty())
        return;
    {
        // A file left out (behind a link into a folder away, or still owed a code change it cannot
        // take now, an empty one too) is no file to convert an earlier version's into.
        files::AwayReads left;
        const bool holds = files::size(dataFile(dp, eqyFile)) >= 1;
        if (holds || !left.take().empty())
            return;
    }
    // An earlier version's file that cannot be looked at goes to the conversion too, which names
    // it, rather than leaving the portfolio to show no trades in silence.
    FileError err;
    qint64 eqtSize = 0;
    if (files::fileToRead(dataFile(dp, EqtFileFor(eqyFile)), &err, &eqtSize) ? eqtSize > 0 : bool(err))
        ConvertTo97(app, eqyFile, true);
}

bool CheckVer7(App& app)
{
    busy(app, true);
    const QString dp = app.settings.DataPath;
    struct Probe {
        QString file;
        int length;
        int markAt;
    };
    const Probe probes[] = {
        {app.pf.EqyFile, EqyRecord::Length, reccodec::offsetOf(&EqyRecord::VerMark)},
        {app.pf.ProFile, ProRecord::Length, reccodec::offsetOf(&ProRecord::VerMark)},
        {app.pf.DepFile, DepRecord::Length, reccodec::offsetOf(&DepRecord::VerMark)},
        {app.pf.OptFile, OptRecord::Length, reccodec::offsetOf(&OptRecord::VerMark)},
    };
    bool old = false;
    for (const Probe& p : probes) {
        if (p.file.trimmed().isEmpty())
            continue;
        const QString path = dataFile(dp, p.file.trimmed());
        const qint64 size = files::size(path);
        if (size <= 0)
            continue;
        FileError err;
        const QByteArray raw = files::readAll(path, &err);
        // A file left out (still owed a code change it cannot take now) is passed over, as a file
        // behind a link into a folder away is: it is no old file, and the full check over every
        // portfolio could not take it either.
        if (err.number == FileErr::LeftOut)
            continue;
        // A file that cannot be read or has the wrong length counts as old: the full check
        // then reports it.
        if (err || raw.size() < p.length || raw.size() % p.length != 0
            || raw.at(p.markAt) != CurrentVerMark[0]) {
            old = true;
        }
    }
    busy(app, false);
    if (old)
        CheckPortfolioFiles(app);
    return old;
}

bool ChkVer4(App& app, const std::function<void(const QString&)>& status)
{
    busy(app, true);
    const QString dp = app.settings.DataPath;
    // The data folder is read at most once, however many portfolios are checked.
    files::FolderIndex dataFolder(dp);
    status(QStringLiteral("Converting V4 files"));
    const RegisterData reg = ReadRegister(dp);
    auto stop = [&] {
        if (app.shell)
            app.shell->enableMainMenus();
        busy(app, false);
        return false;
    };
    if (reg.error) {
        ShowFileError(*app.prompter, reg.error);
        return stop();
    }
    const qint64 count = std::min<qint64>(reg.recordCount, MaxPortfolios);
    std::vector<PortfolioLeftOut> leftOut;
    for (int i = 1; i <= count; ++i) {
        if (reg.names[size_t(i)].isEmpty())
            continue;
        const QString eqyFile = portfolioFileName(i, QStringLiteral("EQY"));
        status(QStringLiteral("Checking ") + eqyFile);
        const ConvertResult r = ConvertTo97(app, eqyFile, app.settings.ConvertQuiet);
        if (r == ConvertResult::FileFailed)
            return stop();
        if (r == ConvertResult::LeftOut)
            if (auto away = files::leftOutFile(dataFile(dp, eqyFile)))
                leftOut.push_back({i, reg.names[size_t(i)], {*away}});
    }
    if (!leftOut.empty())
        ShowListMessage(*app.prompter, PortfoliosLeftAsTheyWere(leftOut, QStringLiteral("select the portfolio, which converts its old file")),
                        ConvTitle, MsgButtons::Ok, MsgIcon::Exclamation);
    app.settings.ConvertQuiet = false;
    if (app.shell)
        app.shell->enableMainMenus();
    busy(app, false);
    return true;
}

bool CheckPortfolioFiles(App& app)
{
    const QString dp = app.settings.DataPath;
    // The data folder is read at most once, however many portfolios are checked.
    files::FolderIndex dataFolder(dp);
    busy(app, true);
    ProgressBox* box = app.shell ? &app.shell->taskBox() : nullptr;
    if (box)
        box->start(CheckTitle, QStringLiteral("Checking Portfolios"));
    auto finish = [&](bool ok) {
        if (box)
            box->close();
        busy(app, false);
        return ok;
    };

    const RegisterData reg = ReadRegister(dp);
    if (reg.error) {
        ShowFileError(*app.prompter, reg.error);
        return finish(false);
    }
    const qint64 count = std::min<qint64>(reg.recordCount, MaxPortfolios);
    auto file = [&](int i, const char* ext) { return dataFile(dp, portfolioFileName(i, QLatin1String(ext))); };

    // A portfolio with a file behind a link into a folder that is away is left whole as it was,
    // and named: its files would be brought up to date but for that one. Nothing is written
    // from a read that left one out.
    files::AwayReads reads(files::AwayReads::RefuseWrites);
    std::vector<PortfolioLeftOut> leftOut;
    std::vector<bool> left(size_t(count) + 1, false);
    for (int i = 1; i <= count; ++i) {
        if (reg.names[size_t(i)].isEmpty())
            continue;
        files::AwayReads one;
        files::lookAtReads({file(i, "EQY"), file(i, "DIV"), file(i, "DEP"), file(i, "PRO"), file(i, "OPT")});
        if (!one.noted().empty()) {
            leftOut.push_back({i, reg.names[size_t(i)], one.take()});
            left[size_t(i)] = true;
        }
    }

    // The class table: each code of each portfolio's equity file once (the files are sorted
    // by code), with its class from the code list, looked up once per code.
    QStringList codes;
    for (int i = 1; i <= count; ++i) {
        if (reg.names[size_t(i)].isEmpty() || left[size_t(i)])
            continue;
        FileError err;
        // An equity file that stands but cannot be read would give its codes no class when the
        // records are written: the check stops, told, before anything is written.
        const QByteArray raw =
            files::readAllIfThere(files::resolve(dataFile(dp, portfolioFileName(i, QStringLiteral("EQY")))), &err).value_or(QByteArray());
        if (err) {
            ShowFileError(*app.prompter, err);
            return finish(false);
        }
        QString before;
        FixedText<6> beforeStored;  // the same bytes give the same code: no text made
        for (qsizetype at = 0; at + EqyRecord::Length <= raw.size(); at += EqyRecord::Length) {
            const EqyRecord rec = EqyRecord::decode(QByteArrayView(raw.constData() + at, EqyRecord::Length));
            if (rec.Code == beforeStored)
                continue;
            beforeStored = rec.Code;
            const QString code = rec.Code.trimmed().toUpper();
            if (code != before && !code.isEmpty())
                codes << code;
            before = code;
        }
    }
    // The codes of the last run stay in temp.wk1; a failure to write it changes nothing.
    files::writeAtomic(dataFile(dp, QStringLiteral("temp.wk1")),
                       codes.isEmpty() ? QByteArray() : (codes.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    QHash<QString, std::int16_t> classes;
    // A code list that cannot be read is reported, and the classes already in the records stay.
    bool classesKnown = true;
    std::vector<AsxRecord> asx;
    if (!codes.isEmpty()) {
        if (FileError e = ReadAsxCodeList(dp, asx, true)) {
            ShowFileError(*app.prompter, e);
            classesKnown = false;
        }
        for (const QString& c : codes) {
            if (classes.contains(c))
                continue;
            QString t = classOf(asx, c);
            if (t.isEmpty())
                t = QStringLiteral("0");
            classes.insert(c, CInt(Val(t)).value_or(0));
        }
    }

    if (reg.recordCount == 0)
        return finish(false);

    for (int i = 1; i <= count; ++i) {
        if (reg.names[size_t(i)].isEmpty() || left[size_t(i)])
            continue;
        if (box)
            box->setItem(QString::number(i));
        auto file = [&](const char* ext) { return dataFile(dp, portfolioFileName(i, QLatin1String(ext))); };

        Step s = rewriteFile<EqyRecord>(app, file("EQY"), [&](EqyRecord& r) {
            const bool old = !isCurrentMark(r.VerMark);
            const QString t = r.TranType.trimmed();
            const bool instalment = t.size() == 1 && t.at(0) >= QLatin1Char('1') && t.at(0) <= QLatin1Char('9');
            // A current sale from an instalment parcel keeps its flag.
            const bool keep = !old && t == QLatin1String("S") && r.InstFlag == QLatin1String("I");
            r.InstFlag = instalment || keep ? QStringLiteral("I") : QString();
            clampOldGst(r.GSTPaid, old, Money{});
            if (classesKnown)
                r.IndClass = classes.value(r.Code.trimmed().toUpper(), 0);
            r.VerMark = CurrentVerMark;
            r.Spare.clear();
        });
        if (s == Step::Failed)
            return finish(false);
        s = rewriteFile<DivRecord>(app, file("DIV"), stampCurrent<DivRecord>(Money{}));
        if (s == Step::Failed)
            return finish(false);
        s = rewriteFile<DepRecord>(app, file("DEP"), stampCurrent<DepRecord>(Money{}));
        if (s == Step::Failed)
            return finish(false);
        s = rewriteFile<ProRecord>(app, file("PRO"), stampCurrent<ProRecord>(Money::fromRaw(100)));
        if (s == Step::Failed)
            return finish(false);
        if (rewriteOptions(app, file("OPT")) == Step::Failed)
            return finish(false);
    }
    if (!leftOut.empty()) {
        // Not done for every portfolio: the check runs again at the next selection.
        finish(true);
        ShowListMessage(*app.prompter, PortfoliosLeftAsTheyWere(leftOut, QStringLiteral("check the portfolios again")),
                        CheckTitle, MsgButtons::Ok, MsgIcon::Exclamation);
        return true;
    }
    // Not stored, the check runs again at the next selection; nothing else is lost.
    if (FileError e = SaveSetting(QStringLiteral("Ver7"), QStringLiteral("True")))
        ShowFileError(*app.prompter, e);
    return finish(true);
}

} // namespace vemo
