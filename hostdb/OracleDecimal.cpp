#include "hostdb/OracleDecimal.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace hostdb {

namespace {

// Powers of ten up to 10^63 are made once per thread.
const mpz_class &powerOfTen(unsigned long n)
{
    thread_local std::vector<mpz_class> table;
    if (table.empty()) {
        table.resize(64);
        table[0] = 1;
        for (size_t k = 1; k < table.size(); ++k)
            table[k] = table[k - 1] * 10;
    }
    if (n < table.size())
        return table[n];
    thread_local mpz_class large;
    mpz_ui_pow_ui(large.get_mpz_t(), 10, n);
    return large;
}

int digitsOfUnsigned(unsigned long v)
{
    int n = 1;
    while (v >= 10) {
        v /= 10;
        ++n;
    }
    return n;
}

// Decimal digits of |v| (v != 0).
long digitsOf(const mpz_class &v)
{
    if (mpz_fits_slong_p(v.get_mpz_t()))
        return digitsOfUnsigned(mpz_get_ui(v.get_mpz_t())); // get_ui gives |v|
    long n = long(mpz_sizeinbase(v.get_mpz_t(), 10));
    // sizeinbase may say one too many
    if (n > 1 && mpz_cmpabs(v.get_mpz_t(), powerOfTen(n - 1).get_mpz_t()) < 0)
        --n;
    return n;
}

long floorDiv2(long v)
{
    return v >= 0 ? v / 2 : -((-v + 1) / 2);
}

} // namespace

OracleDecimal OracleDecimal::fromInt(qint64 value)
{
    OracleDecimal d;
    // mpz_class has no long long constructor on every platform
    d.m_coefficient = mpz_class(std::to_string(value));
    d.trimZeros();
    return d;
}

OracleDecimal OracleDecimal::fromDouble(double value)
{
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return fromText(std::string_view(buffer, size_t(r.ptr - buffer))).value_or(OracleDecimal());
}

std::optional<OracleDecimal> OracleDecimal::fromText(std::string_view text)
{
    size_t i = 0, n = text.size();
    while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
        ++i;
    while (n > i && (text[n - 1] == ' ' || text[n - 1] == '\t' || text[n - 1] == '\n' || text[n - 1] == '\r'))
        --n;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    std::string digits;
    unsigned long small = 0;
    int smallDigits = 0;
    long exponent = 0;
    bool point = false, any = false;
    for (; i < n; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (smallDigits < 18) {
                small = small * 10 + unsigned(c - '0');
                if (small)
                    ++smallDigits;
            } else {
                if (digits.empty())
                    digits = std::to_string(small);
                digits += c;
                ++smallDigits;
            }
            any = true;
            if (point)
                --exponent;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!any)
        return std::nullopt;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            expNegative = text[i++] == '-';
        if (i == n)
            return std::nullopt;
        long e = 0;
        for (; i < n; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return std::nullopt;
            e = std::min(e * 10 + (text[i] - '0'), 100000L);
        }
        exponent += expNegative ? -e : e;
    }
    if (i != n)
        return std::nullopt;
    OracleDecimal d;
    if (digits.empty())
        d.m_coefficient = small;
    else
        d.m_coefficient = mpz_class(digits, 10);
    if (negative)
        d.m_coefficient = -d.m_coefficient;
    d.m_exponent = exponent;
    d.trimZeros();
    return d;
}

void OracleDecimal::trimZeros()
{
    if (m_coefficient == 0) {
        m_exponent = 0;
        return;
    }
    if (mpz_fits_slong_p(m_coefficient.get_mpz_t())) {
        long v = mpz_get_si(m_coefficient.get_mpz_t());
        if (v % 10 != 0) {
            return;
        }
        while (v % 10 == 0) {
            v /= 10;
            ++m_exponent;
        }
        m_coefficient = v;
        return;
    }
    // a quotient carries tens of zeros: take them by sixteen first
    for (const unsigned long step : {16UL, 4UL, 1UL}) {
        const mpz_class &p = powerOfTen(step);
        while (mpz_divisible_p(m_coefficient.get_mpz_t(), p.get_mpz_t())) {
            mpz_divexact(m_coefficient.get_mpz_t(), m_coefficient.get_mpz_t(), p.get_mpz_t());
            m_exponent += long(step);
        }
    }
    if (mpz_fits_slong_p(m_coefficient.get_mpz_t()))
        trimZeros();
}

OracleDecimal OracleDecimal::operator+(const OracleDecimal &o) const
{
    OracleDecimal r;
    if (m_exponent <= o.m_exponent) {
        r.m_coefficient = m_coefficient + o.m_coefficient * powerOfTen(o.m_exponent - m_exponent);
        r.m_exponent = m_exponent;
    } else {
        r.m_coefficient = m_coefficient * powerOfTen(m_exponent - o.m_exponent) + o.m_coefficient;
        r.m_exponent = o.m_exponent;
    }
    r.trimZeros();
    return r;
}

OracleDecimal OracleDecimal::operator-() const
{
    OracleDecimal r = *this;
    r.m_coefficient = -r.m_coefficient;
    return r;
}

OracleDecimal OracleDecimal::operator-(const OracleDecimal &o) const
{
    return *this + -o;
}

OracleDecimal OracleDecimal::operator*(const OracleDecimal &o) const
{
    OracleDecimal r;
    r.m_coefficient = m_coefficient * o.m_coefficient;
    r.m_exponent = m_exponent + o.m_exponent;
    r.trimZeros();
    return r;
}

OracleDecimal OracleDecimal::operator/(const OracleDecimal &o) const
{
    // Enough digits for Oracle's 40, one more, and a sticky digit that
    // tells an exact half from a little more.
    const long extra = std::max(0L, 44 - digitsOf(m_coefficient == 0 ? mpz_class(1) : m_coefficient)
                                        + digitsOf(o.m_coefficient));
    mpz_class q, rem;
    const mpz_class scaled = m_coefficient * powerOfTen(extra);
    mpz_tdiv_qr(q.get_mpz_t(), rem.get_mpz_t(), scaled.get_mpz_t(), o.m_coefficient.get_mpz_t());
    OracleDecimal r;
    r.m_coefficient = q * 10;
    if (rem != 0)
        r.m_coefficient += sgn(q) != 0 ? sgn(q) : sgn(m_coefficient) * sgn(o.m_coefficient);
    r.m_exponent = m_exponent - o.m_exponent - extra - 1;
    r.trimZeros();
    r.normalize();
    return r;
}

int OracleDecimal::compare(const OracleDecimal &o) const
{
    const OracleDecimal d = *this - o;
    return d.sign();
}

OracleDecimal OracleDecimal::dropPlaces(int places, bool round) const
{
    if (-m_exponent <= places)
        return *this;
    const long drop = -m_exponent - places;
    OracleDecimal r;
    mpz_class rem;
    const mpz_class divisor = powerOfTen(drop);
    mpz_tdiv_qr(r.m_coefficient.get_mpz_t(), rem.get_mpz_t(), m_coefficient.get_mpz_t(),
                divisor.get_mpz_t());
    if (round && mpz_cmpabs(mpz_class(rem * 2).get_mpz_t(), divisor.get_mpz_t()) >= 0)
        r.m_coefficient += sgn(m_coefficient);
    r.m_exponent = -places;
    r.trimZeros();
    return r;
}

OracleDecimal OracleDecimal::rounded(int places) const
{
    return dropPlaces(places, true);
}

OracleDecimal OracleDecimal::truncated(int places) const
{
    return dropPlaces(places, false);
}

OracleDecimal OracleDecimal::floor() const
{
    const OracleDecimal t = truncated(0);
    return sign() < 0 && t.compare(*this) != 0 ? t - fromInt(1) : t;
}

OracleDecimal OracleDecimal::ceil() const
{
    const OracleDecimal t = truncated(0);
    return sign() > 0 && t.compare(*this) != 0 ? t + fromInt(1) : t;
}

OracleDecimal OracleDecimal::abs() const
{
    return sign() < 0 ? -*this : *this;
}

OracleDecimal OracleDecimal::mod(const OracleDecimal &n) const
{
    // Exact: align both on the smaller exponent and take the remainder.
    const long e = std::min(m_exponent, n.m_exponent);
    const mpz_class a = m_coefficient * powerOfTen(m_exponent - e);
    const mpz_class b = n.m_coefficient * powerOfTen(n.m_exponent - e);
    OracleDecimal r;
    mpz_tdiv_r(r.m_coefficient.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
    r.m_exponent = e;
    r.trimZeros();
    return r;
}

OracleDecimal OracleDecimal::sqrt() const
{
    if (m_coefficient <= 0)
        return {};
    // An even exponent, and twice the digits the root must have.
    mpz_class c = m_coefficient;
    long e = m_exponent;
    if (e % 2 != 0) {
        c *= 10;
        --e;
    }
    const long scale = std::max(0L, 90 - digitsOf(c));
    const long even = scale + (scale % 2);
    c *= powerOfTen(even);
    e -= even;
    mpz_class root, rem;
    mpz_sqrtrem(root.get_mpz_t(), rem.get_mpz_t(), c.get_mpz_t());
    OracleDecimal r;
    r.m_coefficient = root * 10 + (rem != 0 ? 1 : 0);
    r.m_exponent = e / 2 - 1;
    r.trimZeros();
    r.normalize();
    return r;
}

OracleDecimal OracleDecimal::power(long n) const
{
    OracleDecimal r;
    r.m_coefficient = 0;
    mpz_pow_ui(r.m_coefficient.get_mpz_t(), m_coefficient.get_mpz_t(), (unsigned long)(n < 0 ? -n : n));
    r.m_exponent = m_exponent * (n < 0 ? -n : n);
    r.trimZeros();
    if (n < 0)
        return fromInt(1) / r;
    r.normalize();
    return r;
}

int OracleDecimal::significantDigits() const
{
    return m_coefficient == 0 ? 1 : int(digitsOf(m_coefficient));
}

bool OracleDecimal::normalize()
{
    if (m_coefficient == 0)
        return true;
    // The leading digit's place, then its base-100 digit: twenty of those
    // are kept, aligned on the point.
    const long lead = m_exponent + digitsOf(m_coefficient) - 1;
    const long places = 38 - 2 * floorDiv2(lead);
    if (places < 130)
        *this = rounded(int(places));
    else
        *this = rounded(130);
    if (m_coefficient == 0)
        return true;
    return m_exponent + digitsOf(m_coefficient) - 1 < 126;
}

bool OracleDecimal::fitsInt64() const
{
    if (!isInteger() || m_exponent > 18)
        return false;
    const mpz_class v = m_coefficient * powerOfTen(m_exponent);
    return mpz_fits_slong_p(v.get_mpz_t()) != 0;
}

qint64 OracleDecimal::toInt64() const
{
    const mpz_class v = m_coefficient * powerOfTen(m_exponent);
    return qint64(v.get_si());
}

double OracleDecimal::toDouble() const
{
    // An integer a double holds, scaled by a power of ten a double holds:
    // one rounding, so the nearest double.
    static const double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (mpz_fits_slong_p(m_coefficient.get_mpz_t()) && m_exponent >= -22 && m_exponent <= 22) {
        const long c = mpz_get_si(m_coefficient.get_mpz_t());
        if (c > -(1L << 53) && c < (1L << 53))
            return m_exponent < 0 ? double(c) / powers[-m_exponent] : double(c) * powers[m_exponent];
    }
    return std::strtod(toText().replace("E", "e").constData(), nullptr);
}

QByteArray OracleDecimal::toText() const
{
    if (m_coefficient == 0)
        return QByteArrayLiteral("0");
    const std::string all = m_coefficient.get_str();
    const bool negative = all[0] == '-';
    const std::string digits = negative ? all.substr(1) : all;
    const long n = long(digits.size());
    QByteArray out;
    if (negative)
        out += '-';
    const long lead = m_exponent + n - 1;
    QByteArray plain;
    if (m_exponent >= 0) {
        plain = QByteArray::fromStdString(digits) + QByteArray(m_exponent, '0');
    } else if (lead >= 0) {
        plain = QByteArray::fromStdString(digits.substr(0, size_t(n + m_exponent))) + '.'
            + QByteArray::fromStdString(digits.substr(size_t(n + m_exponent)));
    } else {
        plain = '.' + QByteArray(-lead - 1, '0') + QByteArray::fromStdString(digits);
    }
    if (plain.size() - (plain.contains('.') ? 1 : 0) <= 40)
        return out + plain;
    // Too long to write out: a mantissa and a power of ten.
    QByteArray mantissa = QByteArray::fromStdString(digits.substr(0, 1));
    if (n > 1)
        mantissa += '.' + QByteArray::fromStdString(digits.substr(1));
    return out + mantissa + (lead < 0 ? "E-" : "E+") + QByteArray::number(qAbs(lead));
}

} // namespace hostdb
