#pragma once
// The login password. It is kept in vemo.ini (JUVDefault, JUVTop) as a salted slow hash.
// A password stored by earlier versions as character codes ("65,66,") is still accepted
// and is replaced by a hash at the first login that matches it. The stored form of the
// "login off" word, in lower or upper case, counts as no password.
#include "core/FileIO.h"
#include <QString>
#include <cstddef>
#include <optional>

namespace vemo {

struct App;
class Prompter;

// Settings-store key of the word that switches the login off, and its default.
inline const QString LoginOffWordKey = QStringLiteral("LoginOffWord");
inline const QString LoginOffWordDefault = QStringLiteral("vemo");

// The old stored form: the decimal character code of each character, each followed by ",".
QString EncodeCharCodes(const QString& password);
// Reads the old stored form: pieces that are not numbers from 33 to 125 add nothing.
QString DecodeCharCodes(const QString& stored);

// The cost of a password hash: libsodium's rounds ("ops") and memory in bytes.
struct HashCost {
    unsigned long long ops = 0;
    std::size_t mem = 0;

    static HashCost Minimum();      // the least the library takes
    static HashCost Interactive();  // the cost of a new hash; the least a stored hash keeps
    static HashCost Moderate();     // the most a stored hash may ask of a login
};

// A salted slow hash of the password, and its check. False when the hash cannot be made.
bool HashPassword(const QString& password, QString& hash, HashCost cost = HashCost::Interactive());
bool IsPasswordHash(const QString& stored);
// The cost written in a stored hash; nothing when the hash cannot be read.
std::optional<HashCost> StoredHashCost(const QString& hash);
// False also when the stored hash asks more than the moderate cost: anyone who can edit
// vemo.ini could otherwise make every start take seconds and gigabytes.
bool VerifyPasswordHash(const QString& hash, const QString& password);

// Where vemo.ini or the settings store cannot be read, what they hold is never taken for none:
// each of these gives the failure in `err`, and the password is then taken as stored and not
// known (asked for, and no login or change passes without it).

// The stored password (trimmed JUVTop), empty when none is stored.
QString ReadStoredPassword(FileError* err);
// The word that switches the login off (a setting; "vemo" unless changed).
QString LoginOffWord(FileError* err);
// True when the stored value means "no password": nothing stored, or the stored form of the
// login-off word in lower or upper case.
bool IsNoPassword(const QString& stored, FileError* err);
// True when start-up must ask for the password.
bool LoginNeeded(FileError* err);

// The login: OK pressed with `typed`. Messages go through the prompter.
class LoginCheck {
public:
    enum class Outcome { Passed, StayOpen, Denied };

    // A passed login stores the password again with `cost` when the stored form is the old
    // one or a hash cheaper than `cost`.
    explicit LoginCheck(Prompter& prompter, HashCost cost = HashCost::Interactive());
    // True when the stored password is the login-off word and the login ends at once.
    bool passesWithoutAsking() const;
    Outcome pressOk(const QString& typed);
    int tries() const { return Tries; }

private:
    bool CheckPassword(const QString& typed);  // false and "ACCESS DENIED" on a wrong word

    Prompter& prompter_;
    HashCost cost_;
    QString StoredCode;
    QString PlainPassword;  // decoded from the old form; empty for a hash
    bool hashed_ = false;
    bool denied_ = false;
    FileError unread_;  // the password or the login-off word could not be read
    int Tries = 1;
};

// The change of password. `current` is checked when a password is stored; the new one must
// be typed twice the same. The login-off word (either case) switches the login off; any other
// word is stored as a hash of `cost`.
enum class PasswordChange { Saved, StayOpen };
bool CurrentPasswordNeeded(FileError* err);
PasswordChange ChangePassword(Prompter& prompter, const QString& current, const QString& newWord,
                              const QString& repeated, HashCost cost = HashCost::Interactive());

} // namespace vemo
