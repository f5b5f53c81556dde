#include "hostdb/Passwords.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace hostdb {

namespace {

constexpr int defaultIterations = 20000;

QByteArray pbkdf2(const QByteArray &password, const QByteArray &salt, int iterations)
{
    // One block of PBKDF2 (RFC 8018) gives the 32 bytes of SHA-256 we keep.
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    mac.addData(salt);
    mac.addData(QByteArray("\x00\x00\x00\x01", 4));
    QByteArray u = mac.result();
    QByteArray out = u;
    for (int i = 1; i < iterations; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (int k = 0; k < out.size(); ++k)
            out[k] = char(out[k] ^ u[k]);
    }
    return out;
}

} // namespace

PasswordHash hashPassword(const QString &password, int iterations)
{
    QByteArray salt(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), 4);
    PasswordHash h;
    h.salt = salt.toHex();
    h.iterations = iterations > 0 ? iterations : defaultIterations;
    h.hash = pbkdf2(password.toUtf8(), salt, h.iterations).toHex();
    return h;
}

bool verifyPassword(const QString &password, const PasswordHash &stored)
{
    if (stored.iterations <= 0 || stored.hash.isEmpty())
        return false;
    const QByteArray candidate =
        pbkdf2(password.toUtf8(), QByteArray::fromHex(stored.salt), stored.iterations).toHex();
    // Compare every byte so the time does not depend on where they differ.
    if (candidate.size() != stored.hash.size())
        return false;
    int diff = 0;
    for (int i = 0; i < candidate.size(); ++i)
        diff |= candidate[i] ^ stored.hash[i];
    return diff == 0;
}

QString generatePassword(int length)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString out;
    out.reserve(length);
    // A letter first, so the text is also a valid unquoted identifier.
    for (int i = 0; i < length; ++i)
        out += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(i == 0 ? 26 : 36)]);
    return out;
}

} // namespace hostdb
