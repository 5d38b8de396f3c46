#pragma once
// The login password. It is kept in vemo.ini (JUVDefault, JUVTop) as a salted slow hash.
// A password stored by earlier versions as character codes ("65,66,") is still accepted
// and is replaced by a hash at the first login that matches it. The stored form of the
// "login off" word, in lower or upper case, counts as no password.
#include <QString>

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

// A salted slow hash of the password, and its check. False when the hash cannot be made.
bool HashPassword(const QString& password, QString& hash);
bool IsPasswordHash(const QString& stored);
bool VerifyPasswordHash(const QString& hash, const QString& password);

// The stored password (trimmed JUVTop), empty when none is stored.
QString ReadStoredPassword();
// The word that switches the login off (a setting; "vemo" unless changed).
QString LoginOffWord();
// True when the stored value means "no password": nothing stored, or the stored form of the
// login-off word in lower or upper case.
bool IsNoPassword(const QString& stored);
// True when start-up must ask for the password.
bool LoginNeeded();

// The login: OK pressed with `typed`. Messages go through the prompter.
class LoginCheck {
public:
    enum class Outcome { Passed, StayOpen, Denied };

    explicit LoginCheck(Prompter& prompter);
    // True when the stored password is the login-off word and the login ends at once.
    bool passesWithoutAsking() const;
    Outcome pressOk(const QString& typed);
    int tries() const { return Tries; }

private:
    bool CheckPassword(const QString& typed);  // false and "ACCESS DENIED" on a wrong word

    Prompter& prompter_;
    QString StoredCode;
    QString PlainPassword;  // decoded from the old form; empty for a hash
    bool hashed_ = false;
    bool denied_ = false;
    int Tries = 1;
};

// The change of password. `current` is checked when a password is stored; the new one must
// be typed twice the same. The login-off word (either case) switches the login off.
enum class PasswordChange { Saved, StayOpen };
bool CurrentPasswordNeeded();
PasswordChange ChangePassword(Prompter& prompter, const QString& current, const QString& newWord,
                              const QString& repeated);

} // namespace vemo
