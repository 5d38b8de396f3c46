// Many code changes made in one file at once (a copy brought back from before them, a file owing
// earlier changes) leave it byte for byte as the same changes made one at a time would: each made
// where the file holds its old code as the one before left it, the file sorted after each.
#include "portfolio/OldRecords.h"
#include "portfolio/PendingCodeChanges.h"
#include "portfolio/RecordFile.h"
#include "portfolio/Records.h"
#include "support/RecordFixtures.h"
#include "support/TempDir.h"
#include <gtest/gtest.h>
#include <random>

using namespace vemo;
using namespace vemo::testing;

namespace {

const QDateTime Taken(QDate(2026, 12, 1), QTime(9, 0));

// The changes, a minute apart after the copy was taken; a change of `before` ones is made before it.
std::vector<CodeChangeMade> madeAfter(const std::vector<CodeSwap>& swaps, int before = 0)
{
    std::vector<CodeChangeMade> out;
    for (size_t i = 0; i < swaps.size(); ++i)
        out.push_back({swaps[i], Taken.addSecs(60 * (int(i) + 1 - before))});
    return out;
}

// The same changes taken one at a time, the copy as each left it.
CodeChangesTaken oneByOne(const QString& name, const QByteArray& bytes, const std::vector<CodeChangeMade>& made,
                          const CodeSwaps& owed)
{
    CodeChangesTaken out{bytes, {}};
    for (const CodeChangeMade& m : made) {
        const CodeChangesTaken one = CodeChangesSinceCopy(name, out.bytes, Taken, {m}, owed);
        out.bytes = one.bytes;
        out.made.insert(out.made.end(), one.made.begin(), one.made.end());
    }
    return out;
}

void expectAsOneByOne(const QString& name, const QByteArray& bytes, const std::vector<CodeChangeMade>& made,
                      const CodeSwaps& owed = {})
{
    const CodeChangesTaken together = CodeChangesSinceCopy(name, bytes, Taken, made, owed),
                           apart = oneByOne(name, bytes, made, owed);
    EXPECT_EQ(together.made, apart.made);
    EXPECT_TRUE(together.bytes == apart.bytes) << "the records differ";
}

DivRecord div(const char* code, const char* date, int n, const char* type = "D")
{
    DivRecord r = dividend(code, date, n, 0);
    r.TranType = QString::fromLatin1(type);
    return r;
}

OptRecord opt(const char* code, const char* kind, const char* contract, int n, const char* cancels = "")
{
    OptRecord r;
    r.Code = QString::fromLatin1(code);
    r.OptKind = QString::fromLatin1(kind);
    r.TranDate = QStringLiteral("20050301");
    r.ContractNo = r.OrigContractNo = QString::fromLatin1(contract);
    r.CancelsCode = QString::fromLatin1(cancels);
    r.Contracts = Money::fromInt(n);
    return r;
}

EqyRecord share(const char* code, const char* date, const char* type, int seq, int units, const char* buyDate = "")
{
    EqyRecord r = eqy(code, date, type, seq, buyDate);
    r.Units = Money::fromInt(units);
    return r;
}

template <class R>
R deleted(R r)
{
    r.RecStatus = QString::fromLatin1(RecDeleted);
    return r;
}

struct Case {
    const char* what;
    QString name;
    QByteArray bytes;
    std::vector<CodeSwap> swaps;
    int before = 0;   // of them made before the copy was taken
    CodeSwaps owed;   // of them still owed to the file, made by that record
};

} // namespace

// Each a file whose records tie on all but their code (one day, one kind), so that where each
// change leaves them among the others shows in the order they end in.
TEST(CodeChangesTogether, EndAsTheSameChangesMadeOneByOne)
{
    const auto divs = recordBytes<DivRecord>({div("AAA", "20050301", 1), div("CCC", "20050301", 2), div("BBB", "20050301", 3),
                                              div("AAA", "20040101", 4), div("DDD", "20050301", 5), div("CCC", "20050301", 6)});
    const auto shares = recordBytes<EqyRecord>(
        {share("AAA", "20050301", "B", 1, 10), share("AAA", "20050301", "B", 2, 20),
         share("AAA", "20050401", "S", 2, 5, "20050301"), share("BBB", "20050301", "B", 1, 30),
         share("CCC", "20050301", "B", 1, 40), share("BBB", "20050501", "S", 1, 7, "20050301"),
         share("CCC", "20050301", "M", 0, 50)});
    const auto options = recordBytes<OptRecord>(
        {opt("AAA", "CS", "7", 1), opt("BBB", "CS", "7", 2), opt("XXX", "BC", "7", 3, "AAA"),
         opt("AAA", "CE", "7", 4), opt("ZZZ", "BP", "7", 5, "EEE"), opt("BBB", "??", "7", 6)});
    const auto parted = recordBytes<DivRecord>({div("PPP", "20050301", 1), div("RRR", "20050301", 2), div("AAA", "20050301", 3)});
    const std::vector<CodeSwap> partedAndMet = {{"AAA", "BBB"}, {"RRR", "OOO"}, {"PPP", "QQQ"}, {"OOO", "QQQ"}};
    const auto withDeleted = recordBytes<DivRecord>(
        {div("AAA", "20050301", 1), deleted(div("EEE", "20050301", 2)), div("BBB", "20050301", 3)});
    const auto old = recordBytes<OldEqtRecord>([] {
        std::vector<OldEqtRecord> recs(4);
        const char* codes[] = {"BBB", "AAA", "CCC", "AAA"};
        for (int i = 0; i < 4; ++i) {
            recs[size_t(i)].Code = QString::fromLatin1(codes[i]);
            recs[size_t(i)].TranDate = QStringLiteral("20050301");
            recs[size_t(i)].TranType = QStringLiteral("B");
            recs[size_t(i)].SeqNo = std::int16_t(1 + i % 2);
            recs[size_t(i)].Units = i;
        }
        return recs;
    }());
    const std::vector<Case> cases = {
        {"a chain", "DORI1.DIV", divs, {{"AAA", "BBB"}, {"BBB", "CCC"}, {"CCC", "QQQ"}}},
        {"a chain onto a code held", "DORI1.DIV", divs, {{"DDD", "AAA"}, {"AAA", "CCC"}}},
        {"a swap and back", "DORI1.DIV", divs, {{"AAA", "BBB"}, {"BBB", "AAA"}}},
        {"a swap through a third", "DORI1.DIV", divs, {{"AAA", "TMP"}, {"CCC", "AAA"}, {"TMP", "CCC"}}},
        {"records parted by a later change, then met again", "DORI1.DIV", parted, partedAndMet},
        {"a code reused after its change", "DORI1.DIV", divs, {{"AAA", "BBB"}, {"CCC", "AAA"}, {"AAA", "DDD"}}},
        {"a code the file does not hold", "DORI1.DIV", divs, {{"EEE", "FFF"}, {"AAA", "EEE"}, {"GGG", "AAA"}}},
        {"a file holding none of them", "DORI1.DIV", divs, {{"EEE", "FFF"}, {"GGG", "HHH"}}},
        {"changes before the copy or owed pass over", "DORI1.DIV", divs,
         {{"AAA", "BBB"}, {"CCC", "AAA"}, {"BBB", "EEE"}, {"DDD", "CCC"}}, 1, {{"DDD", "CCC"}}},
        {"parcels meeting under a code", "DORI1.EQY", shares, {{"AAA", "BBB"}, {"BBB", "CCC"}, {"CCC", "AAA"}}},
        {"parcels parted again", "DORI1.EQY", shares, {{"AAA", "QQQ"}, {"BBB", "AAA"}, {"QQQ", "BBB"}}},
        {"options and their buy-backs", "DORI1.OPT", options, {{"AAA", "BBB"}, {"BBB", "CCC"}, {"EEE", "FFF"}}},
        {"a code an option buy-back alone names", "DORI1.OPT", options, {{"EEE", "FFF"}, {"AAA", "EEE"}}},
        {"a code only a deleted record holds, first", "DORI1.DIV", withDeleted, {{"EEE", "FFF"}, {"AAA", "BBB"}}},
        {"a code only a deleted record holds, after a change", "DORI1.DIV", withDeleted, {{"AAA", "BBB"}, {"EEE", "FFF"}}},
        {"an earlier version's share file", "DORI1.EQT", old, {{"AAA", "CCC"}, {"CCC", "BBB"}, {"BBB", "DDD"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectAsOneByOne(c.name, c.bytes, madeAfter(c.swaps, c.before), c.owed);
    }
    // Two of them, as they end: records that come to one code keep the order they came in.
    auto order = [](const QByteArray& bytes) {
        QStringList out;
        for (const DivRecord& r : recordsOf<DivRecord>(bytes))
            out << r.Code.trimmed() + QString::number(r.Franked.toDouble());
        return out;
    };
    const CodeChangesTaken chain = CodeChangesSinceCopy("DORI1.DIV", divs, Taken, madeAfter(cases[0].swaps), {});
    EXPECT_EQ(chain.made, (CodeSwaps{{"AAA", "BBB"}, {"BBB", "CCC"}, {"CCC", "QQQ"}}));
    EXPECT_EQ(order(chain.bytes), QStringList({"DDD5", "QQQ4", "QQQ1", "QQQ3", "QQQ2", "QQQ6"}));
    EXPECT_EQ(order(CodeChangesSinceCopy("DORI1.DIV", parted, Taken, madeAfter(partedAndMet), {}).bytes),
              QStringList({"BBB3", "QQQ2", "QQQ1"}));
    // A copy holds a code an option buy-back alone names as no code of its own: it takes no change of it.
    const CodeChangesTaken cancelledOnly = CodeChangesSinceCopy("DORI1.OPT", options, Taken, madeAfter({{"EEE", "FFF"}}), {});
    EXPECT_TRUE(cancelledOnly.made.empty());
    EXPECT_TRUE(cancelledOnly.bytes == options);
}

namespace {
// Files of records that mostly tie but for their codes, and changes among those codes.
struct Shuffled {
    std::mt19937 rnd;
    explicit Shuffled(unsigned seed) : rnd(seed) {}
    int pick(int n) { return int(rnd() % unsigned(n)); }
    QString code() { return QString(QChar('A' + pick(5))).repeated(3); }
    QString date() { return pick(2) ? QStringLiteral("20050301") : QStringLiteral("20050401"); }
    QString status() { return pick(12) ? QString() : QString::fromLatin1(RecDeleted); }

    QByteArray records(const QString& name, int n)
    {
        QByteArray out;
        for (int i = 0; i < n; ++i) {
            if (name.endsWith(QLatin1String("DIV"))) {
                DivRecord r = div("", "", i, pick(4) ? "D" : "I");
                r.Code = code();
                r.TranDate = date();
                r.RecStatus = status();
                out += r.encode();
            } else if (name.endsWith(QLatin1String("OPT"))) {
                static const char* kinds[] = {"CS", "CB", "BC", "BP", "CE", "??"};
                OptRecord r = opt("", kinds[pick(6)], pick(2) ? "7" : "8", i);
                r.Code = code();
                r.CancelsCode = pick(2) ? code() : QString();
                r.TranDate = date();
                r.SeqNo = std::int16_t(pick(2));
                r.RecStatus = status();
                out += r.encode();
            } else {
                static const char* types[] = {"B", "B", "S", "1", "2", "M"};
                EqyRecord r = share("", "", types[pick(6)], 1 + pick(3), i);
                r.Code = code();
                r.TranDate = date();
                r.BuyDate = date();
                r.RecStatus = status();
                out += r.encode();
            }
        }
        return out;
    }
    std::vector<CodeSwap> swaps(int n)
    {
        std::vector<CodeSwap> out;
        while (int(out.size()) < n) {
            const QString from = code(), to = pick(6) ? code() : QStringLiteral("NEW") + QString::number(out.size());
            if (from != to)
                out.push_back({from, to});
        }
        return out;
    }
};
} // namespace

// Files of many ties and long runs of changes among their few codes, of every kind.
TEST(CodeChangesTogether, EndAsOneByOneOverManyShuffledFiles)
{
    Shuffled s(20261218);
    for (const char* name : {"DORI1.DIV", "DORI2.EQY", "DORI3.OPT"})
        for (int round = 0; round < 60; ++round) {
            SCOPED_TRACE(std::string(name) + " round " + std::to_string(round));
            const QByteArray bytes = s.records(QString::fromLatin1(name), 4 + s.pick(30));
            expectAsOneByOne(QString::fromLatin1(name), bytes, madeAfter(s.swaps(1 + s.pick(15))));
        }
}

// The code change command's own plan of a file owing earlier changes: every change in it at once,
// as each made alone in turn; an option buy-back's cancelled code alone takes one too.
TEST(CodeChangesTogether, AFilesChangesPlannedTogetherEndAsPlannedOneByOne)
{
    TestFolder t;
    Shuffled s(7);
    for (const char* name : {"DORI1.DIV", "DORI1.EQY", "DORI1.OPT"})
        for (int round = 0; round < 20; ++round) {
            SCOPED_TRACE(std::string(name) + " round " + std::to_string(round));
            const QString path = t.file(QString::fromLatin1(name));
            const QByteArray bytes = s.records(QString::fromLatin1(name), 4 + s.pick(30));
            const std::vector<CodeSwap> swaps = s.swaps(1 + s.pick(8));
            t.write(QString::fromLatin1(name), bytes);
            std::optional<QByteArray> together;
            ASSERT_FALSE(PlanCodeChanges(path, swaps, together));
            bool any = false;
            for (const CodeSwap& swap : swaps) {
                std::optional<QByteArray> one;
                ASSERT_FALSE(PlanCodeChanges(path, {swap}, one));
                if (one)
                    t.write(QString::fromLatin1(name), *one);
                any = any || one;
            }
            ASSERT_EQ(bool(together), any);
            if (together)
                EXPECT_TRUE(*together == t.read(QString::fromLatin1(name))) << "the records differ";
        }
    t.write("DORI1.OPT", recordBytes<OptRecord>({opt("ZZZ", "BC", "7", 1, "EEE"), opt("AAA", "CS", "7", 2)}));
    std::optional<QByteArray> cancels;
    ASSERT_FALSE(PlanCodeChanges(t.file("DORI1.OPT"), {{"EEE", "FFF"}, {"FFF", "GGG"}}, cancels));
    ASSERT_TRUE(cancels);
    QStringList cancelled;
    for (const OptRecord& r : recordsOf<OptRecord>(*cancels))
        cancelled << r.Code.trimmed() + QLatin1Char('>') + r.CancelsCode.trimmed();
    EXPECT_EQ(cancelled, QStringList({"AAA>", "ZZZ>GGG"}));
}

// A change that would give one code and date more parcels than can be numbered is passed over in
// a copy, the changes after it made all the same; the code change command's plan is refused.
TEST(CodeChangesTogether, AChangeWhoseParcelsCannotBeNumberedIsPassedOverInACopyAndRefusedInAPlan)
{
    QByteArray bytes;
    EqyRecord parcel = share("BBB", "20050301", "B", 1, 1);
    for (int seq = 1; seq <= 32767; ++seq) {
        parcel.SeqNo = std::int16_t(seq);
        bytes += parcel.encode();
    }
    bytes += recordBytes<EqyRecord>({share("AAA", "20050301", "B", 1, 1), share("CCC", "20050301", "B", 1, 2)});
    const std::vector<CodeChangeMade> made = madeAfter({{"CCC", "DDD"}, {"AAA", "BBB"}, {"DDD", "EEE"}});
    const CodeChangesTaken together = CodeChangesSinceCopy("DORI1.EQY", bytes, Taken, made, {});
    EXPECT_EQ(together.made, (CodeSwaps{{"CCC", "DDD"}, {"DDD", "EEE"}}));
    EXPECT_TRUE(together.bytes == oneByOne("DORI1.EQY", bytes, made, {}).bytes) << "the records differ";

    TestFolder t;
    t.write("DORI1.EQY", bytes);
    std::optional<QByteArray> planned;
    EXPECT_EQ(PlanCodeChanges(t.file("DORI1.EQY"), {{"CCC", "DDD"}, {"AAA", "BBB"}}, planned).number, FileErr::Overflow);
}
