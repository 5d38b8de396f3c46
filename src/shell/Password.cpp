/*
 * Keeps the login password in vemo.ini and decides whether a login or a change of password passes.
 * A stored value has one of two forms, told apart by IsPasswordHash: a libsodium hash starting
 * with "$", or character codes with commas. LoginCheck reads the value once, compares what is
 * typed, and rewrites an old or cheap form after a match; ChangePassword reads it afresh and
 * stores the new word. A failed read travels in a FileError, which has to be tested before the
 * returned value is used.
 */
#include "shell/Password.h"
#include "core/Format.h"
#include "core/Ini.h"
#include "core/Prompter.h"
#include "core/SettingsStore.h"
#include "core/SettingsUnread.h"
#include <QStringList>
#include <cstdint>
#include <sodium.h>

namespace vemo {

namespace {

const QString Section = QStringLiteral("JUVDefault");
const QString Key = QStringLiteral("JUVTop");
const QString Title = QStringLiteral("Password");

// libsodium must be initialised before its hash functions are used. sodium_init returns 0 on
// success, 1 when already initialised and -1 on failure, hence the test for 0 or more.
bool SodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

bool StoreCode(const QString& code)
{
    return WriteVemoIni(Section, Key, code);
}

} // namespace

// "vemo" becomes "118,101,109,111,". The last comma matters, because DecodeCharCodes takes a code
// only when a comma follows it.
QString EncodeCharCodes(const QString& password)
{
    QString out;
    for (const QChar c : password)
        out += QString::number(c.unicode()) + QLatin1Char(',');
    return out;
}

// "65,200,66," gives "AB", since 200 is out of range, and "65,66" gives only "A", since no comma
// ends the second code.
QString DecodeCharCodes(const QString& stored)
{
    const QString s = stored.trimmed();
    QString out;
    qsizetype pos = 0;
    while (pos < s.size()) {
        const qsizetype comma = s.indexOf(QLatin1Char(','), pos);
        if (comma < 0)
            break;
        const QString piece = s.mid(pos, comma - pos);
        // Moved on before the checks, so that a skipped piece cannot be read again without end.
        pos = comma + 1;
        if (!IsNumericText(piece))
            continue;
        const auto code = CInt(Val(piece));
        if (code && *code >= 33 && *code <= 125)
            out += QChar(char16_t(*code));
    }
    return out;
}

HashCost HashCost::Minimum()
{
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

HashCost HashCost::Interactive()
{
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

HashCost HashCost::Moderate()
{
    return {crypto_pwhash_OPSLIMIT_MODERATE, crypto_pwhash_MEMLIMIT_MODERATE};
}

// Writes `hash` only on success. The library puts a fresh random salt in each hash, so hashing one
// password twice gives different texts; compare through VerifyPasswordHash, not by equality.
bool HashPassword(const QString& password, QString& hash, HashCost cost)
{
    if (!SodiumReady())
        return false;
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // Fails when the memory asked for by the cost cannot be had.
    if (crypto_pwhash_str(out, pw.constData(), static_cast<unsigned long long>(pw.size()),
                          cost.ops, cost.mem) != 0)
        return false;
    hash = QString::fromLatin1(out);
    // Clears the local buffer; unlike a plain memset, this call is not optimised away.
    sodium_memzero(out, sizeof out);
    return true;
}

bool IsPasswordHash(const QString& stored)
{
    // The old form holds only digits and commas, so a leading "$" cannot belong to it.
    return stored.trimmed().startsWith(QLatin1Char('$'));
}

std::optional<HashCost> StoredHashCost(const QString& hash)
{
    // "$argon2id$v=19$m=65536,t=2,p=1$salt$digest": memory in KiB, then rounds.
    const QStringList fields = hash.trimmed().split(QLatin1Char('$'));
    for (const QString& field : fields) {
        if (!field.startsWith(QLatin1String("m=")))
            continue;
        std::optional<qulonglong> kib, ops;
        // For "m=65536,t=2,p=1" this gives 65536 KiB, or 67108864 bytes, and 2 rounds. The value
        // of p is not kept, but it too must be a number.
        for (const QString& part : field.split(QLatin1Char(','))) {
            bool ok = false;
            const qulonglong v = part.mid(2).toULongLong(&ok);
            if (!ok)
                return std::nullopt;
            if (part.startsWith(QLatin1String("m=")))
                kib = v;
            else if (part.startsWith(QLatin1String("t=")))
                ops = v;
        }
        // Both numbers must be present, and the bound keeps the multiplication by 1024 from
        // overflowing size_t.
        if (!kib || !ops || *kib > SIZE_MAX / 1024)
            return std::nullopt;
        return HashCost{*ops, static_cast<std::size_t>(*kib * 1024)};
    }
    return std::nullopt;
}

bool VerifyPasswordHash(const QString& hash, const QString& password)
{
    if (!SodiumReady())
        return false;
    const auto cost = StoredHashCost(hash);
    const HashCost most = HashCost::Moderate();
    // Tested before the library is called, because the check runs at the cost written in the hash
    // itself. A cost equal to the moderate one still passes.
    if (!cost || cost->ops > most.ops || cost->mem > most.mem)
        return false;
    const QByteArray h = hash.trimmed().toLatin1();
    // Must be UTF-8, as in HashPassword; with another encoding, passwords with non-ASCII
    // characters would no longer match.
    const QByteArray pw = password.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), pw.constData(),
                                    static_cast<unsigned long long>(pw.size())) == 0;
}

QString ReadStoredPassword(FileError* err)
{
    // Read whole: a hash is longer than the 59 characters of an ordinary setting.
    const QString v = ini::read(VemoIniFile(), Section, Key, err).trimmed();
    return v == IniUnknown ? QString() : v;
}

QString LoginOffWord(FileError* err)
{
    const QString w = GetSetting(LoginOffWordKey, LoginOffWordDefault, err).trimmed();
    // A blank setting falls back to the default, so the word is not empty.
    return w.isEmpty() ? LoginOffWordDefault : w;
}

// Compares encoded texts, so with the default word "118,101,109,111," and "86,69,77,79," count as
// no password, while mixed case or a hash of the word does not.
bool IsNoPassword(const QString& stored, FileError* err)
{
    *err = {};
    const QString s = stored.trimmed();
    if (s.isEmpty() || s == IniUnknown)
        return true;
    const QString word = LoginOffWord(err);
    if (*err)
        return false;
    return s == EncodeCharCodes(word.toLower()) || s == EncodeCharCodes(word.toUpper());
}

bool LoginNeeded(FileError* err)
{
    const QString stored = ReadStoredPassword(err);
    // The order matters: IsNoPassword clears `err`, so calling it after a failed read would lose
    // the failure.
    return *err || !IsNoPassword(stored, err);
}

LoginCheck::LoginCheck(Prompter& prompter, HashCost cost) : prompter_(prompter), cost_(cost)
{
    StoredCode = ReadStoredPassword(&unread_);
    hashed_ = IsPasswordHash(StoredCode);
    if (!hashed_ && !StoredCode.isEmpty())
        PlainPassword = DecodeCharCodes(StoredCode);
}

bool LoginCheck::passesWithoutAsking() const
{
    if (unread_)
        return false;
    if (StoredCode.isEmpty())
        return true;
    // A hash cannot be compared with the login-off word, so the user has to be asked.
    if (hashed_)
        return false;
    FileError offUnread;
    const QString word = LoginOffWord(&offUnread);
    const QString plain = PlainPassword.trimmed();
    return !offUnread && (plain == word.toLower() || plain == word.toUpper());
}

// A false result is final only when denied_ is set as well; otherwise pressOk may let the user try
// again.
bool LoginCheck::CheckPassword(const QString& typed)
{
    if (unread_) {
        prompter_.message(SettingsUnreadText(unread_) + QStringLiteral(": the password cannot be checked."), Title,
                          MsgButtons::Ok, MsgIcon::Exclamation);
        denied_ = true;
        return false;
    }
    // An old-form value that decodes to nothing would otherwise equal an empty box and let it
    // pass.
    if (!hashed_ && PlainPassword.trimmed().isEmpty()) {
        prompter_.message(QStringLiteral("Password must be entered"), Title);
        return false;
    }
    const bool ok = hashed_ ? VerifyPasswordHash(StoredCode, typed.trimmed())
                            : typed.trimmed() == PlainPassword.trimmed();
    if (!ok) {
        prompter_.message(QStringLiteral("ACCESS DENIED"), Title, MsgButtons::Ok);
        denied_ = true;
        return false;
    }
    // The old stored form shows the password to anyone who reads the file, and a cheap hash
    // is quickly guessed: store it again at the full cost.
    const auto stored = hashed_ ? StoredHashCost(StoredCode) : std::nullopt;
    // The old form has no cost and is always replaced; a hash is replaced when its rounds or its
    // memory are below cost_. The login passes even if the new hash cannot be made or stored.
    if (!stored || stored->ops < cost_.ops || stored->mem < cost_.mem) {
        QString hash;
        if (HashPassword(typed.trimmed(), hash, cost_))
            StoreCode(hash);
    }
    return true;
}

LoginCheck::Outcome LoginCheck::pressOk(const QString& typed)
{
    if (denied_)
        return Outcome::Denied;
    // Tries starts at 1, so the third press makes it 4 and ends the login. The count matters only
    // for the "must be entered" message, since a wrong password denies at once.
    ++Tries;
    const bool ok = CheckPassword(typed);
    if (ok)
        return Outcome::Passed;
    if (denied_ || Tries >= 4)
        return Outcome::Denied;
    return Outcome::StayOpen;
}

bool CurrentPasswordNeeded(FileError* err)
{
    const QString stored = ReadStoredPassword(err);
    if (*err)
        return true;
    if (IsNoPassword(stored, err))
        return false;
    // Reached with `err` set when the login-off word could not be read, and then the answer is
    // yes.
    return *err || IsPasswordHash(stored) || !DecodeCharCodes(stored).trimmed().isEmpty();
}

// Checks in turn the current password, the new word and its repetition, and stores only after the
// last check. A refusal gives a message and leaves the stored value as it was.
PasswordChange ChangePassword(Prompter& prompter, const QString& current, const QString& newWord,
                              const QString& repeated, HashCost cost)
{
    FileError unread;
    // Captures by reference, so it reports the failure that `unread` holds when it is called.
    auto refuseUnread = [&] {
        prompter.message(SettingsUnreadText(unread) + QStringLiteral(": the password is not changed."), Title,
                         MsgButtons::Ok, MsgIcon::Exclamation);
        return PasswordChange::StayOpen;
    };
    const bool currentNeeded = CurrentPasswordNeeded(&unread);
    if (unread)
        return refuseUnread();
    if (currentNeeded) {
        const QString stored = ReadStoredPassword(&unread);
        if (unread)
            return refuseUnread();
        const bool ok = IsPasswordHash(stored)
            ? VerifyPasswordHash(stored, current.trimmed())
            : current.trimmed() == DecodeCharCodes(stored).trimmed();
        if (!ok) {
            prompter.message(QStringLiteral("ACCESS DENIED"), Title, MsgButtons::Ok);
            return PasswordChange::StayOpen;
        }
    }
    const QString word = newWord.trimmed();
    if (word.isEmpty()) {
        prompter.message(QStringLiteral("Password must be entered"), Title);
        return PasswordChange::StayOpen;
    }
    if (word != repeated.trimmed()) {
        prompter.message(QStringLiteral("The two new passwords are not the same"), Title);
        return PasswordChange::StayOpen;
    }
    const QString off = LoginOffWord(&unread);
    if (unread)
        return refuseUnread();
    // Must be stored as character codes: IsNoPassword knows only that form, and a hash of the word
    // would make the login ask for it.
    if (word == off.toLower() || word == off.toUpper()) {
        // The login-off word is no secret: its old form is the "no password" mark.
        if (StoreCode(EncodeCharCodes(word)))
            return PasswordChange::Saved;
    } else {
        QString hash;
        // The hash is stored only if it was made, so a failure here cannot overwrite the old
        // password with an empty text.
        if (HashPassword(word, hash, cost) && StoreCode(hash))
            return PasswordChange::Saved;
    }
    prompter.message(QStringLiteral("The password could not be saved"), Title);
    return PasswordChange::StayOpen;
}

} // namespace vemo
