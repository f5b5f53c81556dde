#pragma once

#include <QByteArray>
#include <QString>

namespace hostdb {

// A stored password: PBKDF2-HMAC-SHA256 over a per-entry random salt.
struct PasswordHash
{
    QByteArray salt;  // hex
    QByteArray hash;  // hex
    int iterations = 0;
};

// iterations 0: the default strength.
PasswordHash hashPassword(const QString &password, int iterations = 0);
bool verifyPassword(const QString &password, const PasswordHash &stored);

// Random text of upper-case letters and digits (a letter first), from the
// system's generator.
QString generatePassword(int length);

} // namespace hostdb
