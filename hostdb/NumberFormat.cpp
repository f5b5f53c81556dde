#include "hostdb/NumberFormat.h"

#include "hostdb/NumberWords.h"

namespace hostdb {

namespace {

struct Model
{
    bool fm = false, dollar = false, blankZero = false, eeee = false;
    enum Roman { NoRoman, UpperRoman, LowerRoman } roman = NoRoman; // RN, rn: alone but for FM
    enum Sign { Default, LeadingS, TrailingS, TrailingMI, Brackets } sign = Default;
    QString integer;  // 9, 0, G and , in order
    QString fraction; // 9 and 0 after the decimal
    bool point = false;
    QChar pointChar;
    int hexDigits = 0;     // X or x, after nothing but 0 and FM
    bool hexLower = false; // x: lower-case digits
};

OracleError invalidModel()
{
    return OracleError::make(1481, QStringLiteral("invalid number format model"));
}

bool parseModel(const QString &format, const NumberSymbols &symbols, Model *m, OracleError *error)
{
    const QString f = format.toUpper();
    int i = 0;
    auto starts = [&](const char *s) { return f.mid(i, int(qstrlen(s))) == QLatin1String(s); };
    bool digits = false;
    while (i < f.size()) {
        if (starts("FM")) {
            m->fm = true;
            i += 2;
        } else if (starts("RN")) {
            if (m->roman != Model::NoRoman)
                return (*error = invalidModel(), false);
            m->roman = format[i].isLower() ? Model::LowerRoman : Model::UpperRoman;
            i += 2;
        } else if (starts("EEEE")) {
            if (!digits || m->eeee)
                return (*error = invalidModel(), false);
            m->eeee = true;
            i += 4;
        } else if (starts("MI")) {
            if (i + 2 != f.size())
                return (*error = invalidModel(), false);
            m->sign = Model::TrailingMI;
            i += 2;
        } else if (starts("PR")) {
            if (i + 2 != f.size())
                return (*error = invalidModel(), false);
            m->sign = Model::Brackets;
            i += 2;
        } else if (f[i] == u'S') {
            if (!digits && m->sign == Model::Default)
                m->sign = Model::LeadingS;
            else if (i + 1 == f.size() && m->sign == Model::Default)
                m->sign = Model::TrailingS;
            else
                return (*error = invalidModel(), false);
            ++i;
        } else if (f[i] == u'$') {
            m->dollar = true;
            ++i;
        } else if (f[i] == u'B') {
            m->blankZero = true;
            ++i;
        } else if (f[i] == u'X') {
            if (m->hexDigits == 0)
                m->hexLower = format[i].isLower();
            ++m->hexDigits;
            ++i;
        } else if (f[i] == u'9' || f[i] == u'0') {
            if (m->eeee || m->hexDigits > 0)
                return (*error = invalidModel(), false);
            (m->point ? m->fraction : m->integer) += f[i];
            digits = true;
            ++i;
        } else if (f[i] == u',' || f[i] == u'G') {
            if (m->point || !digits)
                return (*error = invalidModel(), false);
            m->integer += f[i] == u'G' ? symbols.group : QLatin1Char(',');
            ++i;
        } else if (f[i] == u'.' || f[i] == u'D') {
            if (m->point)
                return (*error = invalidModel(), false);
            m->point = true;
            m->pointChar = f[i] == u'D' ? symbols.decimal : QLatin1Char('.');
            ++i;
        } else {
            static const char *const known[] = {"L", "C", "U", "V", "TM"};
            for (const char *k : known) {
                if (starts(k)) {
                    *error = OracleError::make(3001, QStringLiteral("unimplemented feature: number format element %1")
                                                         .arg(QLatin1String(k)));
                    return false;
                }
            }
            return (*error = invalidModel(), false);
        }
    }
    if (m->hexDigits > 0
        && (m->integer.contains(QLatin1Char('9')) || m->integer.contains(QLatin1Char(',')) || m->point || m->eeee
            || m->dollar || m->blankZero || m->roman != Model::NoRoman || m->sign != Model::Default))
        return (*error = invalidModel(), false);
    if (m->roman != Model::NoRoman && (digits || m->point || m->dollar || m->blankZero || m->sign != Model::Default))
        return (*error = invalidModel(), false);
    return true;
}

// RN: a whole number from 1 to 3999 in Roman numerals, right-aligned in 15
// characters unless FM. Other values are refused by name: how Oracle shows
// them is not known here.
bool romanText(const OracleDecimal &value, const Model &m, QString *out, OracleError *error)
{
    if (!value.isInteger() || value.compare(OracleDecimal::fromInt(1)) < 0
        || value.compare(OracleDecimal::fromInt(3999)) > 0) {
        *error = OracleError::make(3001, QStringLiteral("unimplemented feature: number format element RN of %1")
                                             .arg(QString::fromLatin1(value.toText())));
        return false;
    }
    QString roman = romanNumeral(int(value.toInt64()));
    if (m.roman == Model::LowerRoman)
        roman = roman.toLower();
    *out = m.fm ? roman : roman.rightJustified(15, QLatin1Char(' '));
    return true;
}

// X: the value rounded to a whole number in hexadecimal, zero-padded over
// the 0 positions, else right-aligned after one blank unless FM. A value
// wider than the model is pound signs; a negative value, which Oracle
// refuses, and a value past 64 bits are refused by name.
bool hexadecimalText(const OracleDecimal &value, const Model &m, int formatSize, QString *out, OracleError *error)
{
    const OracleDecimal whole = value.rounded(0);
    const int width = m.hexDigits + int(m.integer.size());
    const bool fits = whole.fitsInt64();
    if (whole.sign() < 0 || (!fits && width > 15)) {
        *error = OracleError::make(3001, QStringLiteral("unimplemented feature: number format element X of %1")
                                             .arg(QString::fromLatin1(value.toText())));
        return false;
    }
    QString digits = fits ? QString::number(quint64(whole.toInt64()), 16) : QString();
    if (!fits || digits.size() > width) {
        *out = QString(formatSize + 1 - (m.fm ? 2 : 0), QLatin1Char('#'));
        return true;
    }
    if (!m.hexLower)
        digits = digits.toUpper();
    if (!m.integer.isEmpty())
        *out = digits.rightJustified(width, QLatin1Char('0'));
    else
        *out = m.fm ? digits : digits.rightJustified(width + 1, QLatin1Char(' '));
    return true;
}

// "1.2E+02": the mantissa with the model's digits, the exponent at least two.
QString scientific(const OracleDecimal &value, const Model &m)
{
    const int places = int(m.fraction.size());
    OracleDecimal a = value.abs();
    int exponent = 0;
    if (a.sign() != 0) {
        const OracleDecimal ten = OracleDecimal::fromInt(10);
        while (a.compare(ten) >= 0) {
            a = a / ten;
            ++exponent;
        }
        while (a.compare(OracleDecimal::fromInt(1)) < 0) {
            a = a * ten;
            --exponent;
        }
        a = a.rounded(places);
        if (a.compare(ten) >= 0) {
            a = a / ten;
            ++exponent;
        }
    }
    QString mantissa = QString::fromLatin1(a.rounded(places).toText());
    if (mantissa.startsWith(QLatin1Char('.')))
        mantissa.prepend(QLatin1Char('0'));
    const qsizetype dot = mantissa.indexOf(QLatin1Char('.'));
    QString whole = dot < 0 ? mantissa : mantissa.left(dot);
    QString frac = dot < 0 ? QString() : mantissa.mid(dot + 1);
    frac = frac.leftJustified(places, QLatin1Char('0'));
    QString out = whole;
    if (places > 0)
        out += m.pointChar.isNull() ? QLatin1Char('.') : m.pointChar;
    out += frac;
    out += QStringLiteral("E%1%2").arg(exponent < 0 ? QLatin1Char('-') : QLatin1Char('+'))
               .arg(qAbs(exponent), 2, 10, QLatin1Char('0'));
    return out;
}

// The decimal's digits without an exponent ("1.5E+45" is 15 and 44 zeros).
QString plainDigits(const OracleDecimal &d)
{
    const QString text = QString::fromLatin1(d.toText());
    const qsizetype e = text.indexOf(QLatin1Char('E'));
    if (e < 0)
        return text;
    QString mantissa = text.left(e);
    const int exponent = text.mid(e + 1).toInt();
    qsizetype dot = mantissa.indexOf(QLatin1Char('.'));
    if (dot < 0)
        dot = mantissa.size();
    else
        mantissa.remove(dot, 1);
    const qsizetype point = dot + exponent; // where the point goes in the digits
    if (point >= mantissa.size())
        return mantissa + QString(point - mantissa.size(), QLatin1Char('0'));
    if (point <= 0)
        return QLatin1Char('.') + QString(-point, QLatin1Char('0')) + mantissa;
    return mantissa.left(point) + QLatin1Char('.') + mantissa.mid(point);
}

} // namespace

bool formatOracleNumber(const OracleDecimal &value, const QString &format, const NumberSymbols &symbols,
                        QString *out, OracleError *error)
{
    Model m;
    if (!parseModel(format, symbols, &m, error))
        return false;
    if (m.roman != Model::NoRoman)
        return romanText(value, m, out, error);
    if (m.hexDigits > 0)
        return hexadecimalText(value, m, int(format.size()), out, error);
    const bool negative = value.sign() < 0;
    QString body;
    if (m.eeee) {
        body = scientific(value, m);
    } else {
        const OracleDecimal rounded = value.abs().rounded(int(m.fraction.size()));
        QString digits = plainDigits(rounded);
        const qsizetype dot = digits.indexOf(QLatin1Char('.'));
        QString whole = dot < 0 ? digits : digits.left(dot);
        QString frac = dot < 0 ? QString() : digits.mid(dot + 1);
        if (whole == u"0")
            whole.clear();
        int positions = 0;
        int firstZero = -1;
        for (int k = 0; k < m.integer.size(); ++k) {
            if (m.integer[k] == u'9' || m.integer[k] == u'0') {
                if (m.integer[k] == u'0' && firstZero < 0)
                    firstZero = positions;
                ++positions;
            }
        }
        if (whole.size() > positions) {
            // too many digits: pound signs over the whole width
            *out = QString(format.size() + 1 - (m.fm ? 2 : 0), QLatin1Char('#'));
            return true;
        }
        if (rounded.sign() == 0 && m.blankZero) {
            *out = m.fm ? QString() : QString(format.size() + 1, QLatin1Char(' '));
            return true;
        }
        // a zero value shows its last integer digit when there is no fraction
        if (whole.isEmpty() && m.fraction.isEmpty() && positions > 0)
            whole = QStringLiteral("0");
        // integer positions from the left: digits, forced zeros, blanks
        const int pad = positions - int(whole.size());
        int digit = 0;
        bool started = false;
        for (int k = 0; k < m.integer.size(); ++k) {
            const QChar c = m.integer[k];
            if (c == u'9' || c == u'0') {
                if (digit >= pad) {
                    body += whole[digit - pad];
                    started = true;
                } else if (firstZero >= 0 && digit >= firstZero) {
                    body += QLatin1Char('0');
                    started = true;
                } else {
                    body += QLatin1Char(' ');
                }
                ++digit;
            } else {
                body += started ? c : QLatin1Char(' ');
            }
        }
        if (m.point) {
            body += m.pointChar;
            frac = frac.leftJustified(m.fraction.size(), QLatin1Char('0'), true);
            if (m.fm) {
                // FM drops the trailing zeros of 9 positions
                int keep = int(frac.size());
                while (keep > 0 && m.fraction[keep - 1] == u'9' && frac[keep - 1] == u'0')
                    --keep;
                frac.truncate(keep);
            }
            body += frac;
        }
        // the sign and $ go right before the first character shown
        int lead = 0;
        while (lead < body.size() && body[lead] == u' ')
            ++lead;
        QString prefix = m.dollar ? QStringLiteral("$") : QString();
        if (m.sign == Model::Default)
            prefix.prepend(negative ? QLatin1Char('-') : QLatin1Char(' '));
        else if (m.sign == Model::LeadingS)
            prefix.prepend(negative ? QLatin1Char('-') : QLatin1Char('+'));
        body = body.left(lead) + prefix + body.mid(lead);
        switch (m.sign) {
        case Model::TrailingS:
            body += negative ? QLatin1Char('-') : QLatin1Char('+');
            break;
        case Model::TrailingMI:
            body += negative ? QLatin1Char('-') : QLatin1Char(' ');
            break;
        case Model::Brackets:
            // the bracket goes right before the first character shown
            body = body.left(lead) + (negative ? QLatin1Char('<') : QLatin1Char(' ')) + body.mid(lead)
                + (negative ? QLatin1Char('>') : QLatin1Char(' '));
            break;
        default:
            break;
        }
        if (m.fm)
            body = body.trimmed();
        *out = body;
        return true;
    }
    // EEEE: sign and width as for the digits
    QString prefix = m.dollar ? QStringLiteral("$") : QString();
    if (m.sign == Model::Default || m.sign == Model::LeadingS)
        prefix.prepend(negative ? QLatin1Char('-') : (m.sign == Model::LeadingS ? QLatin1Char('+') : QLatin1Char(' ')));
    body = prefix + body;
    if (m.sign == Model::TrailingS)
        body += negative ? QLatin1Char('-') : QLatin1Char('+');
    else if (m.sign == Model::TrailingMI)
        body += negative ? QLatin1Char('-') : QLatin1Char(' ');
    else if (m.sign == Model::Brackets)
        body = negative ? QLatin1Char('<') + body + QLatin1Char('>') : QLatin1Char(' ') + body + QLatin1Char(' ');
    *out = m.fm ? body.trimmed() : body.rightJustified(format.size() + 2, QLatin1Char(' '));
    return true;
}

bool readOracleNumber(const QString &text, const QString &format, const NumberSymbols &symbols, OracleDecimal *out,
                      OracleError *error)
{
    Model m;
    if (!parseModel(format, symbols, &m, error))
        return false;
    const char *unread = m.roman != Model::NoRoman ? "RN" : m.eeee ? "EEEE" : m.blankZero ? "B" : nullptr;
    if (unread) {
        *error = OracleError::make(3001, QStringLiteral("unimplemented feature: number format element %1 in TO_NUMBER")
                                             .arg(QLatin1String(unread)));
        return false;
    }
    const auto invalid = [error] {
        *error = OracleError::make(1722, QStringLiteral("invalid number"));
        return false;
    };
    QString t = text.trimmed();
    if (m.hexDigits > 0) {
        // hexadecimal digits of either case, no more than the model has places
        if (t.isEmpty() || t.size() > m.hexDigits + m.integer.size())
            return invalid();
        OracleDecimal d = OracleDecimal::fromInt(0);
        for (const QChar c : std::as_const(t)) {
            bool ok = false;
            const int digit = QStringView(&c, 1).toInt(&ok, 16);
            if (!ok)
                return invalid();
            d = d * OracleDecimal::fromInt(16) + OracleDecimal::fromInt(digit);
        }
        *out = d;
        return true;
    }
    bool negative = false;
    // the sign where the model has it
    switch (m.sign) {
    case Model::Default:
        if (t.startsWith(QLatin1Char('-'))) {
            negative = true;
            t.remove(0, 1);
        }
        break;
    case Model::LeadingS:
    case Model::TrailingS: {
        const QChar c = t.isEmpty() ? QChar() : m.sign == Model::LeadingS ? t.front() : t.back();
        if (c != u'+' && c != u'-')
            return invalid();
        negative = c == u'-';
        t.remove(m.sign == Model::LeadingS ? 0 : t.size() - 1, 1);
        break;
    }
    case Model::TrailingMI:
        if (t.endsWith(QLatin1Char('-'))) {
            negative = true;
            t.chop(1);
        }
        break;
    case Model::Brackets:
        if (t.startsWith(QLatin1Char('<')) && t.endsWith(QLatin1Char('>')) && t.size() > 1) {
            negative = true;
            t = t.mid(1, t.size() - 2);
        }
        break;
    }
    if (m.dollar) {
        if (!t.startsWith(QLatin1Char('$')))
            return invalid();
        t.remove(0, 1);
    }
    // the digits against the model's positions, outward from the point
    const QChar point = m.point ? m.pointChar : QChar();
    const qsizetype at = m.point ? t.indexOf(point) : -1;
    const QString whole = at < 0 ? t : t.left(at);
    const QString fraction = at < 0 ? QString() : t.mid(at + 1);
    if (fraction.size() > m.fraction.size() || (whole.isEmpty() && fraction.isEmpty()))
        return invalid();
    std::string digits = negative ? "-" : "";
    qsizetype k = m.integer.size() - 1;
    for (qsizetype j = whole.size() - 1; j >= 0; --j, --k) {
        if (k < 0)
            return invalid();
        const QChar c = whole[j], model = m.integer[k];
        const bool digitPlace = model == u'9' || model == u'0';
        if (digitPlace ? !c.isDigit() : c != model)
            return invalid();
    }
    for (const QChar c : whole) {
        if (c.isDigit())
            digits += char(c.unicode());
    }
    if (!fraction.isEmpty()) {
        digits += '.';
        for (const QChar c : fraction) {
            if (!c.isDigit())
                return invalid();
            digits += char(c.unicode());
        }
    }
    const std::optional<OracleDecimal> d = OracleDecimal::fromText(digits);
    if (!d)
        return invalid();
    *out = *d;
    return true;
}

} // namespace hostdb
