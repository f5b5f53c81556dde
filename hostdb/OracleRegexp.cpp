#include "hostdb/OracleRegexp.h"

#include <sqlite3.h>

#include <memory>

namespace hostdb {

namespace {

OracleError notTaken(const QString &what)
{
    return OracleError::make(3001, QStringLiteral("unimplemented feature: %1 in a regular expression").arg(what));
}

struct Options
{
    bool caseless = false;
    bool dotAll = false;
    bool multiline = false;
    bool blanksIgnored = false;
};

// 'i' 'c' 'n' 'm' 'x'; of 'i' and 'c' the last one written wins.
bool readOptions(const QString &parameter, Options *out, OracleError *error)
{
    for (const QChar c : parameter) {
        switch (c.unicode()) {
        case 'i': out->caseless = true; break;
        case 'c': out->caseless = false; break;
        case 'n': out->dotAll = true; break;
        case 'm': out->multiline = true; break;
        case 'x': out->blanksIgnored = true; break;
        default:
            *error = OracleError::make(1760, QStringLiteral("illegal argument for function"));
            return false;
        }
    }
    return true;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
        || c == QLatin1Char('\f') || c == QLatin1Char('\v');
}

// A bracket expression from pattern[i] ('['): written for PCRE, which
// reads a backslash in it as an escape and ']' first as the end.
bool translateBracket(const QString &p, qsizetype &i, bool blanksIgnored, QString *out, OracleError *error)
{
    QString body;
    qsizetype k = i + 1;
    if (k < p.size() && p[k] == QLatin1Char('^')) {
        body += QLatin1Char('^');
        ++k;
    }
    bool first = true;
    for (; k < p.size(); ++k, first = false) {
        const QChar c = p[k];
        if (c == QLatin1Char(']') && !first)
            break;
        if (c == QLatin1Char('[') && k + 1 < p.size()) {
            const QChar kind = p[k + 1];
            if (kind == QLatin1Char('=') || kind == QLatin1Char('.')) {
                *error = notTaken(kind == QLatin1Char('=') ? QStringLiteral("an equivalence class")
                                                           : QStringLiteral("a collating element"));
                return false;
            }
            if (kind == QLatin1Char(':')) {
                const qsizetype close = p.indexOf(QStringLiteral(":]"), k + 2);
                if (close < 0) {
                    *error = OracleError::make(12729, QStringLiteral("invalid character class in regular expression"));
                    return false;
                }
                static const QStringList classes{QStringLiteral("alpha"), QStringLiteral("digit"), QStringLiteral("alnum"),
                                                 QStringLiteral("upper"), QStringLiteral("lower"), QStringLiteral("space"),
                                                 QStringLiteral("punct"), QStringLiteral("cntrl"), QStringLiteral("print"),
                                                 QStringLiteral("graph"), QStringLiteral("xdigit"), QStringLiteral("blank")};
                const QString name = p.mid(k + 2, close - k - 2);
                if (!classes.contains(name)) {
                    *error = OracleError::make(12729, QStringLiteral("invalid character class in regular expression"));
                    return false;
                }
                body += QStringLiteral("[:") + name + QStringLiteral(":]");
                k = close + 1;
                continue;
            }
        }
        if (c == QLatin1Char('\\')) {
            *error = notTaken(QStringLiteral("a backslash in brackets"));
            return false;
        }
        if (blanksIgnored && isBlank(c)) {
            *error = notTaken(QStringLiteral("a blank in brackets with 'x'"));
            return false;
        }
        if (c == QLatin1Char('-') && !first && k + 1 < p.size() && p[k + 1] != QLatin1Char(']')
            && body.size() > 0 && p[k + 1] < p[k - 1]) {
            *error = OracleError::make(12728, QStringLiteral("invalid range in regular expression"));
            return false;
        }
        // PCRE reads '[' '^' ']' as more than a character here
        if (c == QLatin1Char(']') || c == QLatin1Char('[') || (c == QLatin1Char('^') && body.isEmpty()))
            body += QLatin1Char('\\');
        body += c;
    }
    if (k >= p.size()) {
        *error = OracleError::make(12726, QStringLiteral("unmatched bracket in regular expression"));
        return false;
    }
    *out += QLatin1Char('[') + body + QLatin1Char(']');
    i = k;
    return true;
}

bool isQuantifierStart(QChar c)
{
    return c == QLatin1Char('*') || c == QLatin1Char('+') || c == QLatin1Char('?') || c == QLatin1Char('{');
}

// A quantifier at p[i]: written as is, with one '?' after it (lazy); a
// second quantifier on it (PCRE's possessive a*+) is not taken.
bool translateQuantifier(const QString &p, qsizetype &i, QString *out, OracleError *error)
{
    if (p[i] == QLatin1Char('{')) {
        static const QRegularExpression interval(QStringLiteral("\\A\\{(\\d+)(,(\\d*))?\\}"));
        const QRegularExpressionMatch m = interval.match(QStringView(p).mid(i));
        if (!m.hasMatch()) {
            *error = notTaken(QStringLiteral("a '{' that starts no interval"));
            return false;
        }
        if (!m.captured(3).isEmpty() && m.captured(3).toLongLong() < m.captured(1).toLongLong()) {
            *error = OracleError::make(12732, QStringLiteral("invalid interval value in regular expression"));
            return false;
        }
        *out += m.captured(0);
        i += m.capturedLength(0) - 1;
    } else {
        *out += p[i];
    }
    if (i + 1 < p.size() && p[i + 1] == QLatin1Char('?')) {
        *out += QLatin1Char('?');
        ++i;
    }
    if (i + 1 < p.size() && isQuantifierStart(p[i + 1])) {
        *error = notTaken(QStringLiteral("a quantifier on a quantifier"));
        return false;
    }
    return true;
}

QString translatePattern(const QString &p, const Options &o, OracleError *error)
{
    QString out;
    int depth = 0, groups = 0;
    bool atomBefore = false; // something a quantifier may repeat
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (o.blanksIgnored && isBlank(c))
            continue;
        switch (c.unicode()) {
        case '\\': {
            if (i + 1 >= p.size()) {
                *error = notTaken(QStringLiteral("a trailing backslash"));
                return {};
            }
            const QChar e = p[++i];
            if (e.isDigit() && e != QLatin1Char('0')) {
                if (e.digitValue() > groups) {
                    *error = OracleError::make(12727, QStringLiteral("invalid back reference in regular expression"));
                    return {};
                }
                out += QLatin1Char('\\') + e;
            } else if (QStringLiteral("dDwWsSA").contains(e)) {
                out += QLatin1Char('\\') + e;
            } else if (e == QLatin1Char('Z')) {
                out += QStringLiteral("\\Z");
            } else if (e == QLatin1Char('z')) {
                out += QStringLiteral("\\z");
            } else if (!e.isLetterOrNumber() && e.unicode() < 128) {
                out += QLatin1Char('\\') + e; // a literal character
            } else {
                *error = notTaken(QStringLiteral("the escape \\") + e);
                return {};
            }
            atomBefore = true;
            break;
        }
        case '[':
            if (!translateBracket(p, i, o.blanksIgnored, &out, error))
                return {};
            atomBefore = true;
            break;
        case '(':
            if (i + 1 < p.size() && p[i + 1] == QLatin1Char('?')) {
                *error = notTaken(QStringLiteral("'(?'"));
                return {};
            }
            ++depth;
            ++groups;
            out += c;
            atomBefore = false;
            break;
        case ')':
            if (--depth < 0) {
                *error = OracleError::make(12725, QStringLiteral("unmatched parentheses in regular expression"));
                return {};
            }
            out += c;
            atomBefore = true;
            break;
        case '*':
        case '+':
        case '?':
        case '{':
            if (!atomBefore) {
                *error = notTaken(QStringLiteral("a quantifier with nothing before it"));
                return {};
            }
            if (!translateQuantifier(p, i, &out, error))
                return {};
            atomBefore = false;
            break;
        case '$':
            // without 'm', only the end of the text (PCRE's $ also takes a
            // last line break)
            out += o.multiline ? QStringLiteral("$") : QStringLiteral("\\z");
            atomBefore = false;
            break;
        case '|':
        case '^':
            out += c;
            atomBefore = false;
            break;
        case '.':
            out += c;
            atomBefore = true;
            break;
        case '}':
        case ']':
            out += QLatin1Char('\\') + c;
            atomBefore = true;
            break;
        case '#':
        case ' ':
            out += QLatin1Char('\\') + c; // literal whatever PCRE's options
            atomBefore = true;
            break;
        default:
            out += c;
            atomBefore = true;
        }
    }
    if (depth != 0) {
        *error = OracleError::make(12725, QStringLiteral("unmatched parentheses in regular expression"));
        return {};
    }
    return out;
}

} // namespace

QRegularExpression oracleRegexp(const QString &pattern, const QString &matchParameter, OracleError *error)
{
    Options o;
    if (!readOptions(matchParameter, &o, error))
        return {};
    if (pattern.toUtf8().size() > 512) {
        *error = OracleError::make(12733, QStringLiteral("regular expression too long"));
        return {};
    }
    const QString translated = translatePattern(pattern, o, error);
    if (error->isError())
        return {};
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (o.caseless)
        options |= QRegularExpression::CaseInsensitiveOption;
    if (o.dotAll)
        options |= QRegularExpression::DotMatchesEverythingOption;
    if (o.multiline)
        options |= QRegularExpression::MultilineOption;
    QRegularExpression re(translated, options);
    if (!re.isValid()) {
        *error = notTaken(QStringLiteral("the form \"%1\" (%2)").arg(pattern, re.errorString()));
        return {};
    }
    re.optimize();
    return re;
}

namespace {

struct Compiled
{
    QString pattern;
    QString parameter;
    QRegularExpression re;
};

void freeCompiled(void *p)
{
    delete static_cast<Compiled *>(p);
}

QString textOf(sqlite3_value *v)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

// REGEXP_LIKE: NULL when the text or the pattern is NULL; the compiled
// pattern is kept with the statement while it stays the same.
void fnRegexpLike(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString pattern = textOf(argv[1]);
    const QString parameter = argc > 2 && sqlite3_value_type(argv[2]) != SQLITE_NULL ? textOf(argv[2]) : QString();
    auto *kept = static_cast<Compiled *>(sqlite3_get_auxdata(ctx, 1));
    if (!kept || kept->pattern != pattern || kept->parameter != parameter) {
        OracleError error;
        auto compiled = std::make_unique<Compiled>(Compiled{pattern, parameter, oracleRegexp(pattern, parameter, &error)});
        if (error.isError()) {
            const QByteArray u = error.text.toUtf8();
            sqlite3_result_error(ctx, u.constData(), int(u.size()));
            return;
        }
        kept = compiled.release();
        sqlite3_set_auxdata(ctx, 1, kept, freeCompiled);
        kept = static_cast<Compiled *>(sqlite3_get_auxdata(ctx, 1));
        if (!kept) { // the engine could not keep it
            OracleError again;
            const bool found = oracleRegexp(pattern, parameter, &again).match(textOf(argv[0])).hasMatch();
            sqlite3_result_int(ctx, found ? 1 : 0);
            return;
        }
    }
    sqlite3_result_int(ctx, kept->re.match(textOf(argv[0])).hasMatch() ? 1 : 0);
}

} // namespace

void registerRegexpFunctions(sqlite3 *db)
{
    for (int argc : {2, 3})
        sqlite3_create_function_v2(db, "REGEXP_LIKE", argc, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnRegexpLike,
                                   nullptr, nullptr, nullptr);
}

} // namespace hostdb
