/*
 * Keeps bank ledgers and the accounts list as files of fixed-length records and works out their
 * names, paths and balances. A path is built in two steps: the file name, refused for a number out
 * of range, then its place in the data folder. One setting, LimitBanks, decides between one set of
 * accounts for all portfolios and a set for each. Reading goes through a length check and a decode
 * of each whole posting, while appending and rewriting are left to RecordFile.
 */
#include "core/DataFileKinds.h"
#include "reflists/BankLedger.h"
#include "core/CurrentPortfolio.h"
#include "core/Format.h"
#include "core/SettingsState.h"
#include "portfolio/PortfolioFiles.h"
#include "portfolio/RecordFile.h"

namespace vemo {

// The build stops if a record's length and the length listed for its kind of file are changed
// apart.
static_assert(DataFileLength::Posting == BankTxRecord::Length && DataFileLength::Account == BankListRecord::Length);

QByteArray BankTxRecord::encode() const { return reccodec::encode(*this); }
BankTxRecord BankTxRecord::decode(QByteArrayView bytes) { return reccodec::decode<BankTxRecord>(bytes); }

QByteArray BankListRecord::encode() const { return reccodec::encode(*this); }
BankListRecord BankListRecord::decode(QByteArrayView bytes)
{
    return reccodec::decode<BankListRecord>(bytes);
}

bool BankListRecord::isEmptySlot() const
{
    return AccountNo.isBlank() && AccountName.isBlank() && AccountType.isBlank();
}

// A setting out of range is replaced, not clamped: 250 gives 10, not 200.
int BankSlots(const SettingsState& s)
{
    return s.Banks >= 1 && s.Banks <= MaxBanks ? s.Banks : DefaultBanks;
}

namespace {
bool validPortfolio(int pfNum) { return pfNum >= 1 && pfNum <= 99; }
bool validAccount(int account) { return account >= 1 && account <= MaxBanks; }
} // namespace

// The portfolio number is not checked under LimitBanks, since it plays no part in that name.
// Otherwise it comes first and the account is the extension: portfolio 12, account 3 gives
// Bank12.b3.
std::optional<QString> BankLedgerFileName(bool limitBanks, int pfNum, int account)
{
    if (!validAccount(account))
        return std::nullopt;
    if (limitBanks)
        return QStringLiteral("Bank%1.Dat").arg(account);
    if (!validPortfolio(pfNum))
        return std::nullopt;
    return QStringLiteral("Bank%1.b%2").arg(pfNum).arg(account);
}

std::optional<QString> BankLedgerPath(const SettingsState& s, const CurrentPortfolio& pf, int account)
{
    // This refuses accounts above the slots in force; those below 1 are refused by
    // BankLedgerFileName.
    if (account > BankSlots(s))
        return std::nullopt;
    const auto name = BankLedgerFileName(s.LimitBanks, pf.number(), account);
    if (!name)
        return std::nullopt;
    return dataFile(s.DataPath, *name);
}

std::optional<QString> BankListFileName(bool limitBanks, int pfNum)
{
    if (limitBanks)
        return QStringLiteral("BankList.Dat");
    if (!validPortfolio(pfNum))
        return std::nullopt;
    return QStringLiteral("DORI%1.BNK").arg(pfNum);
}

std::optional<QString> BankListPath(const SettingsState& s, const CurrentPortfolio& pf)
{
    const auto name = BankListFileName(s.LimitBanks, pf.number());
    if (!name)
        return std::nullopt;
    return dataFile(s.DataPath, *name);
}

QString LastBankKey(bool limitBanks, int pfNum)
{
    return limitBanks ? QStringLiteral("LastBank") : OwnLastBankKey(pfNum);
}

Money LedgerBalance(const std::vector<BankTxRecord>& postings)
{
    Money b;
    for (const BankTxRecord& p : postings)
        b = NextBalance(b, p.Debit, p.Credit);
    return b;
}

QString BalanceMarker(Money balance)
{
    if (balance.raw() < 0)
        return QStringLiteral("Dr");
    if (balance.raw() > 0)
        return QStringLiteral("Cr");
    return {};
}

QString FormatBankAmount(Money m) { return FormatMoney(m, BankAmountFormat); }

// The comparison is exact in case, with outer blanks dropped from the particulars.
bool IsBalanceForward(const BankTxRecord& posting)
{
    const QString p = posting.Particulars.trimmed();
    return p == BalanceForwardParticulars || p == WindowBalanceForwardParticulars;
}

// A wrong length does not stop the reading, so the caller gets an error and the whole postings
// together: a file of 200 bytes gives three postings of 64 and an error for the 8 bytes left over.
// Other errors leave `postings` empty.
FileError ReadBankLedger(const QString& path, std::vector<BankTxRecord>& postings)
{
    postings.clear();
    const RecordFile<BankTxRecord> file(path);
    qint64 n = 0;
    const FileError lengthError = file.count(n);
    if (lengthError && lengthError.number != FileErr::BadFileFormat)
        return lengthError;
    if (!lengthError && n == 0)
        return {};
    FileError e;
    const QByteArray bytes = files::readAll(file.resolvedPath(), &e);
    if (e)
        return e;
    const qsizetype whole = bytes.size() / BankTxRecord::Length;
    postings.reserve(size_t(whole));
    for (qsizetype i = 0; i < whole; ++i)
        postings.push_back(BankTxRecord::decode(
            QByteArrayView(bytes.constData() + i * BankTxRecord::Length, BankTxRecord::Length)));
    // The length is judged again on the bytes read, because the file can change after count(). If
    // they are whole now, an earlier length error is dropped.
    if (bytes.size() % BankTxRecord::Length != 0) {
        // Whatever count() said, the bytes read are what the caller sees.
        if (lengthError)
            return lengthError;
        FileError bad;
        bad.number = FileErr::BadFileFormat;
        bad.path = file.resolvedPath();
        bad.description = QStringLiteral("%1 is not a whole number of %2-byte records")
                              .arg(bad.path, QString::number(BankTxRecord::Length));
        return bad;
    }
    return {};
}

FileError AppendBankPosting(const QString& path, const BankTxRecord& posting)
{
    return RecordFile<BankTxRecord>(path).append(posting);
}

FileError WriteBankLedger(const QString& path, const std::vector<BankTxRecord>& postings)
{
    return RecordFile<BankTxRecord>(path).rewrite(postings);
}

} // namespace vemo
