/*
 * Reads, writes and clears a portfolio's section of JUV.ini and keeps app.pf.ExtDivHeads in step
 * with what is saved. ReadDivHeadings and LostDivHeadingsCopy share one parser, so JUV.ini and the
 * copy of a lost one are read by the same rules. DivHeadingsLost is the test others lean on: its
 * mark feeds LostDivHeadingsCopy, is noted by DivHeadingsToRead and limits the rows
 * SaveDivHeadings writes. Changes that go with other files are only prepared here, as bytes or a
 * staged file, while SaveDivHeadings and SetExtendedDivs write at once, key by key.
 */
#include "portfolio/DivHeadings.h"
#include "portfolio/LostFiles.h"
#include "portfolio/PortfolioFiles.h"
#include "portfolio/PortfolioRegister.h"
#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/Ini.h"
#include "core/LeftEmpty.h"
#include <QFileInfo>
#include <utility>
#include <vector>

namespace vemo {

namespace {
// Takes the number as text because some callers hold an int and others PFNum, which they trim
// first: a stray space would name another section.
QString sectionOf(const QString& number) { return QStringLiteral("DORI") + number; }
// The headings 1 to 6 and the switch of portfolio n as `juv` holds them.
void readDivHeadings(const ini::File& juv, int n, std::array<ExtDivHead, 7>& heads, int& extended);
} // namespace

std::optional<files::LinkAway> DivHeadingsLost(const App& app)
{
    // A JUV.ini never made, or one the program knew holding nothing, is no loss.
    const std::optional<files::LostFile> lost = files::lossOf(files::resolve(JuvIniFile(app.settings.DataPath)));
    if (!lost)
        return std::nullopt;
    files::LinkAway l{lost->path, lost->path, QString()};
    l.lost = l.writtenSince = l.divHeadings = true;
    // Carried along because LostDivHeadingsCopy rebuilds its LostFile from this mark alone.
    l.copy = lost->copy;
    return l;
}

std::optional<CopyDivHeadings> LostDivHeadingsCopy(const App& app, const files::LinkAway& lost)
{
    files::LostFile l;
    l.name = QFileInfo(lost.link).fileName();
    l.path = lost.link;
    l.copy = lost.copy;
    const QString copy = LossCopyPath(app, l);
    const int n = app.pf.number();
    // Below 1 there is no portfolio whose section could be looked up.
    if (copy.isEmpty() || n < 1 || !QFileInfo(copy).isFile())
        return std::nullopt;
    CopyDivHeadings out;
    out.heads = app.pf.ExtDivHeads;
    out.copy = LossCopyName(app, l);
    // The copy under its own name: a set-aside one is read where it lies.
    const ini::File file(copy);
    if (file.error())
        return std::nullopt;
    // Starts as the present headings because the parser fills only [0..5]; the seventh element
    // keeps its value.
    std::array<ExtDivHead, 7> copied = out.heads;
    readDivHeadings(file, n, copied, out.extended);
    // A heading read before the loss (the portfolio not selected again since) is newer than the
    // copy's: only those read as "unnamed" are the copy's.
    for (size_t k = 0; k < 6; ++k)
        if (out.heads[k].heading == QLatin1String("unnamed") && copied[k].heading != QLatin1String("unnamed")) {
            // Heading and flag move together: with "unnamed" here and "Special,0" in the copy, the
            // row becomes "Special" with flag 0. The count may stay 0, and the result is still
            // returned, with the copy's switch.
            out.heads[k] = copied[k];
            ++out.fromCopy;
        }
    return out;
}

const std::array<ExtDivHead, 7>& DivHeadingsToRead(const App& app)
{
    // The loss record is looked at only while a build gathers; otherwise the headings are handed
    // over without a check. They are the portfolio's own array, not a copy, and are the same
    // either way.
    if (files::AwayReads::gathering())
        if (const std::optional<files::LinkAway> lost = DivHeadingsLost(app))
            files::AwayReads::noteWrittenSince(*lost);
    return app.pf.ExtDivHeads;
}

FileError ReadDivHeadings(const QString& dataPath, int n, std::array<ExtDivHead, 7>& heads, int& extended)
{
    const ini::File juv(JuvIniFile(dataPath));
    // Returning before the parse leaves `heads` and `extended` untouched on an error.
    if (juv.error())
        return juv.error();
    readDivHeadings(juv, n, heads, extended);
    return {};
}

namespace {
void readDivHeadings(const ini::File& juv, int n, std::array<ExtDivHead, 7>& heads, int& extended)
{
    const QString section = sectionOf(QString::number(n));
    for (int k = 0; k <= 5; ++k) {
        QString v = juv.value(section, QStringLiteral("Div%1").arg(k));
        if (v == IniUnknown)
            v = QStringLiteral("unnamed");
        ExtDivHead h;
        // The first comma parts heading from flag: "Special, 1" gives "Special" and 1, and ",0"
        // gives "unnamed" and 0. A value with no comma, which includes a missing key, gives
        // "unnamed" and 1, so its text is dropped.
        const int comma = v.indexOf(QLatin1Char(','));
        if (comma >= 0) {
            h.heading = v.left(comma).trimmed();
            if (h.heading.isEmpty())
                h.heading = QStringLiteral("unnamed");
            h.flag = IniInt(v.mid(comma + 1).trimmed(), 0, -32768, 32767);
        } else {
            h.heading = QStringLiteral("unnamed");
            h.flag = 1;
        }
        heads[size_t(k)] = h;
    }
    QString ext = juv.value(section, QStringLiteral("Extended"));
    if (ext == IniUnknown)
        ext = QStringLiteral("0");
    extended = IniInt(ext, 0, -32768, 32767);
}
} // namespace

namespace {
// What JUV.ini holds of portfolio n that no other portfolio in the number may start with.
std::vector<ini::Change> portfolioSettingsGone(int n, bool ownBanks)
{
    // WithDivHeadings appends its new values after these removals; the section must go first, or
    // it would take the new headings with it.
    std::vector<ini::Change> out{{ini::Change::Kind::RemoveSection, DivHeadingsSection(n), {}, {}}};
    if (ownBanks)
        out.push_back({ini::Change::Kind::RemoveKey, JuvBankSection, OwnLastBankKey(n), {}});
    return out;
}
} // namespace

QString DivHeadingsSection(int n) { return sectionOf(QString::number(n)); }

std::optional<QByteArray> WithDivHeadings(const QString& dataPath, int n, const std::array<ExtDivHead, 7>& heads,
                                          int extended, bool ownBanks, FileError* err)
{
    std::vector<ini::Change> changes = portfolioSettingsGone(n, ownBanks);
    for (int i = 0; i <= 5; ++i) {
        const ExtDivHead& h = heads[size_t(i)];
        // A space before the flag makes no difference, since the parser trims what follows the
        // comma.
        changes.push_back({ini::Change::Kind::Set, DivHeadingsSection(n), QStringLiteral("Div%1").arg(i),
                           h.heading + QLatin1Char(',') + QString::number(h.flag)});
    }
    changes.push_back({ini::Change::Kind::Set, DivHeadingsSection(n), QStringLiteral("Extended"), NumText(extended)});
    return ini::withChanges(JuvIniFile(dataPath), changes, err);
}

FileError StagePortfolioSettingsGone(const QString& dataPath, int n, bool ownBanks, files::StagedFiles& staged)
{
    FileError err;
    bool unchanged = false;
    const std::optional<QByteArray> juv = ini::withChanges(JuvIniFile(dataPath), portfolioSettingsGone(n, ownBanks), &err, &unchanged);
    if (!juv)
        return err;
    return unchanged ? FileError{} : staged.stage(files::resolve(JuvIniFile(dataPath)), *juv);
}

QStringList BrokenDivHeadingKeys(const App& app, FileError* err)
{
    QStringList broken;
    const ini::File juv(JuvIniFile(app.settings.DataPath));
    *err = juv.error();
    // An error ends the loop before its first pass, so the list comes back empty and only `err`
    // tells that from a file without faults. `err` must not be null.
    for (int k = 0; k <= 5 && !*err; ++k) {
        const QString key = QStringLiteral("Div%1").arg(k);
        const QString v = juv.value(sectionOf(app.pf.PFNum.trimmed()), key);
        if (v == IniUnknown)
            continue;
        const qsizetype comma = v.indexOf(QLatin1Char(','));
        const QString flag = comma < 0 ? QString() : v.mid(comma + 1).trimmed();
        // Stricter than the parser, which takes other numbers too: "Special, 1" passes, while
        // "Special", "Special,2" and "A,B,1" (flag text "B,1") are reported.
        if (flag != QLatin1String("0") && flag != QLatin1String("1"))
            broken << key;
    }
    return broken;
}

DivHeadsSaved SaveDivHeadings(App& app, const std::array<QString, 6>& headings,
                              const std::array<int, 6>& flags, int* badRow)
{
    // All six rows are checked before the first write, so a comma in the last one leaves the
    // earlier rows unwritten too.
    for (int k = 0; k < 6; ++k)
        if (headings[size_t(k)].contains(QLatin1Char(','))) {
            if (badRow)
                *badRow = k;
            return DivHeadsSaved::CommaRefused;
        }
    // Asked once, before the loop writes to JUV.ini, so that all six rows are judged by the same
    // state of the file.
    const bool lost = DivHeadingsLost(app).has_value();
    for (int k = 0; k < 6; ++k) {
        const QString heading = headings[size_t(k)].trimmed();
        const int flag = flags[size_t(k)];
        // Headings not read: a row left "unnamed" is not written over the headings brought back.
        const ExtDivHead& read = app.pf.ExtDivHeads[size_t(k)];
        // A changed flag is enough to have the row written: "unnamed" with its flag turned from 1
        // to 0 goes to the file.
        if (lost && flag == read.flag && (heading.isEmpty() || heading == QLatin1String("unnamed")))
            continue;
        FileError err;
        if (!ini::write(JuvIniFile(app.settings.DataPath), sectionOf(app.pf.PFNum.trimmed()), QStringLiteral("Div%1").arg(k),
                        heading + QLatin1Char(',') + NumText(flag), &err)) {
            if (app.prompter)
                ShowFileError(*app.prompter, err);
            if (badRow)
                *badRow = k;
            return DivHeadsSaved::Failed;
        }
        // Taken over only after the row's own write succeeded, so after a failure at row 3 the
        // portfolio holds rows 0 to 2 as saved and the rest as before. An empty heading is held as
        // "unnamed", just as it would be read back.
        ExtDivHead& h = app.pf.ExtDivHeads[size_t(k)];
        h.heading = heading.isEmpty() ? QStringLiteral("unnamed") : heading;
        h.flag = flag;
    }
    return DivHeadsSaved::Saved;
}

void SetExtendedDivs(App& app, bool on)
{
    // Set before the write and not undone, so the switch holds in the current portfolio even where
    // JUV.ini could not take it.
    app.pf.ExtDivOn = on ? 1 : 0;
    ini::write(JuvIniFile(app.settings.DataPath), sectionOf(app.pf.PFNum.trimmed()), QStringLiteral("Extended"), NumText(app.pf.ExtDivOn));
}

} // namespace vemo
