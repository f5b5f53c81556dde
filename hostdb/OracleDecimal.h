#pragma once

// Oracle's NUMBER: a decimal of up to 20 base-100 digits (38 to 40 decimal
// digits, aligned on the point), rounded half away from zero, from 1e-130
// to below 1e126. Exact integers come from GMP; the decimal point is an
// exponent of ten kept beside them.

#include <gmpxx.h>

#include <QByteArray>
#include <QString>

#include <optional>
#include <string_view>

namespace hostdb {

class OracleDecimal
{
public:
    OracleDecimal() = default;
    static OracleDecimal fromInt(qint64 value);
    // The shortest decimal that reads back as this double (0.1 is 0.1).
    static OracleDecimal fromDouble(double value);
    // Blanks around, a sign, digits with one point, an exponent; nothing else.
    static std::optional<OracleDecimal> fromText(std::string_view text);

    OracleDecimal operator+(const OracleDecimal &o) const;
    OracleDecimal operator-(const OracleDecimal &o) const;
    OracleDecimal operator*(const OracleDecimal &o) const;
    // Oracle's quotient: exact to the last of its 20 base-100 digits. The
    // divisor must not be zero.
    OracleDecimal operator/(const OracleDecimal &o) const;
    OracleDecimal operator-() const;

    int compare(const OracleDecimal &o) const;
    int sign() const { return sgn(m_coefficient); }
    bool isInteger() const { return m_exponent >= 0 || sign() == 0; }

    OracleDecimal rounded(int places) const; // half away from zero
    OracleDecimal truncated(int places) const;
    OracleDecimal floor() const;
    OracleDecimal ceil() const;
    OracleDecimal abs() const;
    // MOD as Oracle: m - n * TRUNC(m / n), the sign of m.
    OracleDecimal mod(const OracleDecimal &n) const;
    // Square root to Oracle's precision; the value must not be negative.
    OracleDecimal sqrt() const;
    // An integral power, exact before the final rounding.
    OracleDecimal power(long n) const;

    // To Oracle's precision; false when too large for a NUMBER (ORA-01426).
    bool normalize();
    int significantDigits() const;
    bool fitsInt64() const;
    qint64 toInt64() const;
    double toDouble() const;
    // Oracle's own text (TO_CHAR): "-.5", "12", "100000000000000000001",
    // an exponent only beyond 40 characters.
    QByteArray toText() const;

private:
    mpz_class m_coefficient; // value = coefficient * 10^exponent
    long m_exponent = 0;

    void trimZeros();
    OracleDecimal dropPlaces(int places, bool round) const;
};

} // namespace hostdb
