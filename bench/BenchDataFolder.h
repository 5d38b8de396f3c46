/*
 * Builds a whole data folder from one seeded stream of draws. write() makes the folder's shared
 * files first, then each portfolio's, asking a small generator per kind of file for its bytes and
 * saving them under the name the portfolio's number gives. The generators share the stream, so the
 * order of calls decides every value: an added, dropped or moved draw changes all that follows it.
 */
#pragma once
// A data folder as users keep it, for the benchmarks of the commands that go over its files:
// the register, the code list, JUV.ini and each portfolio's share, dividend, option, deposit and
// property files, its adjustment trail, its bank accounts list and a ledger per account. Each
// file holds its own number of records, and each record its own values (codes, dates, units,
// prices, charges, amounts), drawn from a seed, so that every run sees the same folder.
#include "VariedTrades.h"
#include "portfolio/Records.h"
#include "reflists/BankLedger.h"
#include "core/FileIO.h"
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <vector>

namespace vemo::bench {

// With 99 portfolios and no ledgers, files() gives 3 + 99 * 6 = 597. With 6 ledgers each it gives
// 3 + 99 * 13 = 1,290, as the bank list is one more file. A change to what write() puts in the
// folder must be matched in that sum.
struct DataFolderShape {
    int portfolios = 99;  // 1 to 99, each named in the register
    int ledgers = 0;      // bank accounts of each portfolio, each with its ledger
    // The files it makes: 3 of the folder, 6 of each portfolio, and its list and ledgers.
    int files() const { return 3 + portfolios * (6 + (ledgers > 0 ? 1 + ledgers : 0)); }
};

// The stream moves on with each write(), so a second call on the same writer gives other contents.
// To get the same folder again, use a new writer with the same seed and shape.
class DataFolderWriter {
public:
    explicit DataFolderWriter(unsigned seed = 11) : v_(seed) {}

    // Writes the folder's files; their names, as written.
    QStringList write(const QString& folder, const DataFolderShape& shape)
    {
        QStringList names;
        // Saves one file and notes its name. A file that can't be opened or fully written ends the
        // program, so no benchmark goes on with a partial folder.
        auto put = [&](const QString& name, const QByteArray& bytes) {
            QFile f(dataFile(folder, name));
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
                std::abort();
            names << name;
        };
        QByteArray reg;
        // The register has 99 records whatever the shape; those past the last portfolio are
        // encoded with their defaults.
        for (int p = 1; p <= 99; ++p) {
            PFHeadRecord r;
            if (p <= shape.portfolios) {
                r.PortName = QStringLiteral("Portfolio %1 %2").arg(p).arg(v_.holder());
                r.EqyFileName = QStringLiteral("DORI%1.EQY").arg(p);
                r.DivFileName = QStringLiteral("DORI%1.DIV").arg(p);
                // The draw becomes an int before 20 is taken off, so the result can be negative: a
                // draw of 5 gives -15.
                r.StopPct = std::int16_t(int(v_.pick(41)) - 20);
            }
            reg += r.encode();
        }
        put(QStringLiteral("PFHEAD.JUV"), reg);
        QByteArray asx;
        // These are the same 300 codes that someCode() draws from, so each share code used in a
        // record is also in the list. Keep the two counts in step.
        for (int c = 0; c < 300; ++c) {
            AsxRecord r;
            r.Code = code(c);
            asx += r.encode();
        }
        put(QStringLiteral("ASXCodes.lst"), asx);
        put(QStringLiteral("JUV.ini"), "[Portfolio]\r\nLastPF=1\r\n");
        for (int p = 1; p <= shape.portfolios; ++p) {
            const QString n = QString::number(p);
            // The fixed part of each count keeps a file from being empty: a draw of 0 still gives
            // 20 trades.
            put(QStringLiteral("DORI%1.EQY").arg(n), trades(20 + int(v_.pick(4000))));
            put(QStringLiteral("DORI%1.DIV").arg(n), dividends(10 + int(v_.pick(1200))));
            put(QStringLiteral("DORI%1.OPT").arg(n), options(1 + int(v_.pick(300))));
            put(QStringLiteral("DORI%1.DEP").arg(n), deposits(1 + int(v_.pick(400))));
            put(QStringLiteral("DORI%1.PRO").arg(n), property(1 + int(v_.pick(240))));
            put(QStringLiteral("DORI%1.ADJ").arg(n), adjustments(1 + int(v_.pick(40))));
            if (shape.ledgers > 0) {
                QByteArray accounts;
                // The list's record k and the ledger file ending in k describe the same account,
                // so both are made in one pass. The list is saved after its ledgers and follows
                // them in the returned names.
                for (int k = 1; k <= shape.ledgers; ++k) {
                    BankListRecord a;
                    a.AccountNo = QStringLiteral("%1-%2").arg(100 + v_.pick(900)).arg(v_.pick(1000000));
                    a.AccountName = QStringLiteral("Account %1").arg(k);
                    a.AccountType = v_.pick(2) ? QStringLiteral("Cheque") : QStringLiteral("Savings");
                    accounts += a.encode();
                    put(QStringLiteral("Bank%1.b%2").arg(n).arg(k), postings(5 + int(v_.pick(500))));
                }
                put(QStringLiteral("DORI%1.BNK").arg(n), accounts);
            }
        }
        return names;
    }

    static QString code(int c)
    {
        // The first two letters are the base-26 digits of c, so codes stay distinct up to 676; the
        // third only adds variety. For c = 100 the letters are W, D and O.
        return QStringLiteral("%1%2%3").arg(QChar('A' + c % 26)).arg(QChar('A' + c / 26 % 26)).arg(QChar('A' + c / 7 % 26));
    }

private:
    QString someCode() { return code(int(v_.pick(300))); }

    // `n` records of one kind, each filled by `fill`.
    template <class R, class Fill>
    static QByteArray records(int n, Fill&& fill)
    {
        QByteArray out;
        for (int i = 0; i < n; ++i) {
            // A new record each time, so a field that fill leaves alone has its default and not
            // the previous record's value.
            R r;
            fill(r);
            out += r.encode();
        }
        return out;
    }

    QByteArray trades(int n)
    {
        return records<EqyRecord>(n, [this](EqyRecord& r) {
            r.Code = someCode();
            r.TranDate = v_.date();
            const bool sale = v_.pick(3) == 0;
            // Type 1 is drawn only when the trade is no sale, for about one in ten of those.
            r.TranType = sale ? QStringLiteral("S") : (v_.pick(10) == 0 ? QStringLiteral("1") : QStringLiteral("B"));
            // This must come before the lines below that read Units and Charges, which nothing
            // else here sets.
            v_.trade(r);
            if (!sale)
                r.Holding = r.Units;
            else
                r.Gain = v_.gain(5000);
            r.GSTPaid = v_.gstOf(r.Charges);
            r.AvePrice = v_.price();
            r.SrnNo = v_.holder();
            r.SeqNo = std::int16_t(1 + v_.pick(3));
        });
    }
    QByteArray dividends(int n)
    {
        return records<DivRecord>(n, [this](DivRecord& r) {
            r.Code = someCode();
            r.TranDate = v_.date();
            r.TranType = QStringLiteral("D");
            r.Franked = v_.amount(4000);
            r.Unfranked = v_.pick(3) ? Money{} : v_.amount(800);
            // Three sevenths is the credit for tax paid at 30%: 70.00 franked carries 30.00.
            // Multiplying before dividing keeps the fraction, and the rest is cut off at four
            // decimals.
            r.ImputedCredit = Money::fromRaw(r.Franked.raw() * 3 / 7);
        });
    }
    QByteArray options(int n)
    {
        static const char* kinds[] = {"CB", "PB", "CS", "PS", "CE", "PE"};
        return records<OptRecord>(n, [this](OptRecord& r) {
            r.Code = someCode();
            r.TranDate = v_.date();
            r.OptKind = QString::fromLatin1(kinds[v_.pick(6)]);
            r.Strike = v_.amount(60);
            r.ContractNo = QString::number(v_.pick(100000));
            // Money holds four decimals, so 10000 raw is one contract: a draw of 4 gives 5
            // contracts.
            r.Contracts = Money::fromRaw(std::int64_t(1 + v_.pick(50)) * 10000);
            // An option is either wholly open or has no open contracts, about half each.
            r.OpenContracts = v_.pick(2) ? r.Contracts : Money{};
            r.ContractPrice = v_.amount(3);
        });
    }
    QByteArray deposits(int n)
    {
        return records<DepRecord>(n, [this](DepRecord& r) {
            r.Code = QStringLiteral("TD%1").arg(v_.pick(40));
            r.TranDate = v_.date();
            r.TranType = v_.pick(4) ? QStringLiteral("C") : QStringLiteral("I");
            r.DepAmount = v_.amount(50000);
            // Rates run from 0.00 to 7.99 in steps of a hundredth.
            r.IntRate = float(v_.pick(800)) / 100.0f;
            r.PeriodMths = std::int16_t(1 + v_.pick(24));
            r.IntReceived = v_.amount(2000);
            r.PostMark = QStringLiteral("N");  // this version's, posted to no bank
        });
    }
    QByteArray property(int n)
    {
        static const char* types[] = {"A", "X", "E", "R"};
        return records<ProRecord>(n, [this](ProRecord& r) {
            r.Code = QStringLiteral("PR%1").arg(v_.pick(9));
            r.TranDate = v_.date();
            // The number drawn must match the length of types, or the index runs past its end.
            r.TranType = QString::fromLatin1(types[v_.pick(4)]);
            r.PurchasePrice = v_.amount(800000);
            r.Expense = v_.amount(9000);
        });
    }
    // The trail is text, one line for each adjustment ending in CR LF, so it doesn't go through
    // records().
    QByteArray adjustments(int n)
    {
        QByteArray out;
        for (int i = 0; i < n; ++i)
            out += (someCode() + QStringLiteral(" ") + v_.date() + QStringLiteral(" bonus 1 for %1 ").arg(1 + v_.pick(10))
                    + QString::number(v_.amount(900).toDouble(), 'f', 2) + QStringLiteral("\r\n"))
                       .toLatin1();
        return out;
    }
    QByteArray postings(int n)
    {
        // Each posting fills just one of Debit and Credit; the other keeps its default.
        return records<BankTxRecord>(n, [this](BankTxRecord& r) {
            r.TranDate = v_.date();
            r.Particulars = someCode() + (v_.pick(2) ? QStringLiteral(" Bought") : QStringLiteral(" Dividend"));
            (v_.pick(2) ? r.Debit : r.Credit) = v_.amount(20000);
        });
    }

    VariedTrades v_;
};

} // namespace vemo::bench
