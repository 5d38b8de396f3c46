/*
 * Answers questions about a data file from its bare name alone, by finding the one table row whose
 * pattern fits it. The patterns are compiled on first use, and every lookup then goes through the
 * same search in table order. Asking just for the kind goes through a cache under a mutex, while
 * the lookups that need the numbers inside the name run the search again, since the cache keeps no
 * captures. Nothing here opens a file or checks that it exists.
 */
#include "core/DataFileKinds.h"
#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QRegularExpression>
#include <vector>

namespace vemo {

namespace {

using namespace DataFileLength;
constexpr int EqyLength = Eqy, DivLength = Div, OptLength = Opt, DepLength = Dep, ProLength = Pro;
constexpr int AccountLength = Account, PostingLength = Posting, SrnLength = Srn, RegisterLength = Register;
constexpr int AsxLength = Asx, MiscLength = Misc, AsxDatLength = AsxDat, IndexLength = Index, NameLength = Name;

// The capture groups of a pattern stand in the same order as the %1 and %2 of its spelling, which
// DataFileSpelling relies on. In a row that is not shared the first group is the portfolio's
// number; in the shared "Bank(\\d+)\\.Dat" it is the ledger's. RowsNamedBy finds its row by the
// spelling "HIN%1.dat", so a change of that text must be made there too.
const DataFileKind Kinds[] = {
    {"DORI(\\d+)\\.EQY", "DORI%1.EQY", DataFolder::Data, "trades file", "trade", "trades", EqyLength, DataEntries::Trades, 0, false},
    {"DORI(\\d+)\\.DIV", "DORI%1.DIV", DataFolder::Data, "dividends file", "dividend", "dividends", DivLength,
     DataEntries::Dividends, 1, false},
    {"DORI(\\d+)\\.OPT", "DORI%1.OPT", DataFolder::Data, "options file", "option entry", "option entries", OptLength,
     DataEntries::Options, 2, false},
    {"DORI(\\d+)\\.DEP", "DORI%1.DEP", DataFolder::Data, "deposits file", "deposit entry", "deposit entries", DepLength,
     DataEntries::Deposits, 3, false},
    {"DORI(\\d+)\\.PRO", "DORI%1.PRO", DataFolder::Data, "property file", "property entry", "property entries", ProLength,
     DataEntries::Property, 4, false},
    {"DORI(\\d+)\\.BNK", "DORI%1.BNK", DataFolder::Data, "bank accounts list", "bank account", "bank accounts", AccountLength,
     DataEntries::Accounts, 5, false},
    {"Bank(\\d+)\\.b(\\d+)", "Bank%1.b%2", DataFolder::Data, "bank ledger", "posting", "postings", PostingLength,
     DataEntries::Postings, 6, false},
    {"DORI(\\d+)\\.SRN", "DORI%1.SRN", DataFolder::Data, "holder reference numbers list", "holder reference number",
     "holder reference numbers", SrnLength, DataEntries::Records, 7, false},
    {"DORI(\\d+)\\.ADJ", "DORI%1.ADJ", DataFolder::Data, "adjustment log", "line", "lines", 0, DataEntries::Lines, 8, false},
    {"HIN(\\d+)\\.dat", "HIN%1.dat", DataFolder::Data, "holder numbers file", "holder number", "holder numbers", 0,
     DataEntries::Lines, 9, false},
    {"PFHEAD\\.JUV", "PFHEAD.JUV", DataFolder::Data, "portfolio list", "portfolio", "portfolios", RegisterLength,
     DataEntries::Register, 20, true},
    {"JUV\\.ini", "JUV.ini", DataFolder::Data, "settings file", "portfolio's dividend headings", "portfolios' dividend headings",
     0, DataEntries::Settings, 21, true},
    {"BankList\\.Dat", "BankList.Dat", DataFolder::Data, "shared bank accounts list", "bank account", "bank accounts",
     AccountLength, DataEntries::Accounts, 22, true},
    {"Bank(\\d+)\\.Dat", "Bank%1.Dat", DataFolder::Data, "shared bank ledger", "posting", "postings", PostingLength,
     DataEntries::Postings, 23, true},
    {"ASXCodes\\.lst", "ASXCodes.lst", DataFolder::Data, "security code list", "code", "codes", AsxLength, DataEntries::Records,
     24, true},
    {"ASXCodes\\.dat", "ASXCodes.dat", DataFolder::Data, "list of codes and names", "code", "codes", AsxDatLength,
     DataEntries::Records, 25, true},
    {"MisCodes\\.DAT", "MisCodes.DAT", DataFolder::Data, "other codes list", "code", "codes", MiscLength, DataEntries::Records,
     26, true},
    {"StaticMV\\.dat", "StaticMV.dat", DataFolder::Data, "fixed values list", "fixed value", "fixed values", 0,
     DataEntries::Lines, 27, true},
    {"brokers\\.dat", "brokers.dat", DataFolder::Program, "brokers list", "broker", "brokers", 0, DataEntries::Lines, 28, true},
    {"Indexnos\\.dat", "Indexnos.dat", DataFolder::Program, "index numbers list", "index number", "index numbers",
     IndexLength, DataEntries::Records, 29, true},
    {"IndClass\\.dat", "IndClass.dat", DataFolder::Program, "industry classes list", "industry class", "industry classes", 0,
     DataEntries::Lines, 30, true},
    {"RepGroup\\.dat", "RepGroup.dat", DataFolder::Program, "report groups list", "report group", "report groups", 0,
     DataEntries::Lines, 31, true},
    {"VemoName\\.Mas", "VemoName.Mas", DataFolder::Program, "security names list", "name", "names", NameLength,
     DataEntries::Records, 32, true},
    {"VemoName\\.idx", "VemoName.idx", DataFolder::Program, "index of the security names list", "line", "lines", 0,
     DataEntries::Lines, 33, true},
};

// The pointer leads into the static Kinds table, so it stays valid however often the cache is
// emptied and can be handed to callers.
struct Compiled {
    const DataFileKind* kind;
    QRegularExpression pattern;
};

// Built once, on the first call; the language makes that first call safe between threads, and the
// vector is only read afterwards.
const std::vector<Compiled>& compiled()
{
    static const std::vector<Compiled> out = [] {
        std::vector<Compiled> v;
        // The anchors make the pattern cover the whole name: without them "DORI7.EQY.bak" would
        // pass for a trades file.
        for (const DataFileKind& k : Kinds)
            v.push_back({&k, QRegularExpression(QStringLiteral("^%1$").arg(QLatin1String(k.pattern)),
                                                QRegularExpression::CaseInsensitiveOption)});
        return v;
    }();
    return out;
}

// The first row that fits wins. `m` may be null when the captures are not wanted, and is left
// untouched when no row fits.
const Compiled* match(const QString& name, QRegularExpressionMatch* m)
{
    // The names are short and the kinds few: each pattern is tried in turn.
    for (const Compiled& c : compiled())
        if (QRegularExpressionMatch found = c.pattern.match(name); found.hasMatch()) {
            if (m)
                *m = std::move(found);
            return &c;
        }
    return nullptr;
}

} // namespace

const DataFileKind* DataFileKindOf(const QString& name)
{
    // A start asks of every file of the data folder, and of the same names at every start: each
    // name is matched once.
    static QMutex lock;
    static QHash<QString, const DataFileKind*> known;
    {
        QMutexLocker l(&lock);
        // Looking for the entry, not just its value, tells a name known to have no kind (a stored
        // null) from one not asked before.
        if (const auto it = known.constFind(name); it != known.constEnd())
            return *it;
    }
    // Matched with the lock released, so other threads are not held up by the patterns. Two
    // threads may both match a new name; they store the same answer.
    const Compiled* c = match(name, nullptr);
    const DataFileKind* kind = c ? c->kind : nullptr;
    QMutexLocker l(&lock);
    // Keeps the cache bounded over a long run. Dropping it loses no more than the time to match
    // the names again.
    if (known.size() > 50000)
        known.clear();
    known.insert(name, kind);
    return kind;
}

int DataFilePortfolio(const QString& name)
{
    QRegularExpressionMatch m;
    const Compiled* c = match(name, &m);
    // Without the test for shared files Bank3.Dat would give portfolio 3, though its number is a
    // ledger's. A number too long for an int gives 0 as well.
    return c && !c->kind->shared ? m.captured(1).toInt() : 0;
}

LedgerSlot BankLedgerSlot(const QString& name)
{
    QRegularExpressionMatch m;
    const Compiled* c = match(name, &m);
    if (!c || c->kind->form != DataEntries::Postings)
        return {};
    if (c->kind->shared)
        return {m.captured(1).toInt(), QStringLiteral("BankList.Dat")};
    // Here the first number is the portfolio and the second the slot: Bank7.b2 gives slot 2 of
    // DORI7.BNK. Going through an int drops leading zeros, so Bank07.b2 names DORI7.BNK too.
    return {m.captured(2).toInt(), QStringLiteral("DORI%1.BNK").arg(m.captured(1).toInt())};
}

QStringList RowsNamedBy(const QString& name)
{
    QRegularExpressionMatch m;
    const Compiled* c = match(name, &m);
    if (!c || qstrcmp(c->kind->spelling, "HIN%1.dat") != 0)
        return {};
    const int p = m.captured(1).toInt();
    return {QStringLiteral("DORI%1.EQY").arg(p), QStringLiteral("DORI%1.OPT").arg(p)};
}

QString DataFileSpelling(const QString& name)
{
    QRegularExpressionMatch m;
    const Compiled* c = match(name, &m);
    if (!c)
        return {};
    QString out = QLatin1String(c->kind->spelling);
    // Each arg() fills the lowest marker left: "bank7.B2" goes from "Bank%1.b%2" to "Bank7.b%2" to
    // "Bank7.b2". The digits go in as text, so leading zeros stay. A pattern without groups has a
    // last index of 0 and skips the loop.
    for (int i = 1; i <= m.lastCapturedIndex(); ++i)
        out = out.arg(m.captured(i));
    return out;
}

QString EntriesCount(const DataFileKind& kind, qint64 n)
{
    // The English locale groups the digits alike on every system: 1234 gives "1,234 trades". Only
    // exactly 1 takes the singular, so none is "0 trades".
    return QLocale(QLocale::English).toString(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? kind.one : kind.many);
}

} // namespace vemo
