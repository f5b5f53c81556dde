#include "hostdb/OracleRegexp.h"

#include "hostdb/functions/SqliteGlue.h"

#include <sqlite3.h>

#include <cmath>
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

QString translatePattern(const QString &p, const Options &o, bool *anchored, OracleError *error)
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
                *anchored = *anchored || e == QLatin1Char('A');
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
            *anchored = *anchored || c == QLatin1Char('^');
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

OracleRegexp oracleRegexp(const QString &pattern, const QString &matchParameter, OracleError *error)
{
    Options o;
    if (!readOptions(matchParameter, &o, error))
        return {};
    if (pattern.toUtf8().size() > 512) {
        *error = OracleError::make(12733, QStringLiteral("regular expression too long"));
        return {};
    }
    OracleRegexp out;
    const QString translated = translatePattern(pattern, o, &out.anchored, error);
    if (error->isError())
        return {};
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (o.caseless)
        options |= QRegularExpression::CaseInsensitiveOption;
    if (o.dotAll)
        options |= QRegularExpression::DotMatchesEverythingOption;
    if (o.multiline)
        options |= QRegularExpression::MultilineOption;
    out.re = QRegularExpression(translated, options);
    if (!out.re.isValid()) {
        *error = notTaken(QStringLiteral("the form \"%1\" (%2)").arg(pattern, out.re.errorString()));
        return {};
    }
    out.re.optimize();
    return out;
}

namespace {

struct Compiled
{
    QString pattern;
    QString parameter;
    OracleRegexp regexp;
};

void freeCompiled(void *p)
{
    delete static_cast<Compiled *>(p);
}

// One call's arguments, by name: which are given is the function's.
struct Call
{
    sqlite3_context *ctx;
    int argc;
    sqlite3_value **argv;

    bool has(int k) const { return k >= 0 && k < argc; }
    bool nullAt(int k) const { return has(k) && isNull(argv[k]); }
    QString text(int k) const { return has(k) && !isNull(argv[k]) ? textOf(argv[k]) : QString(); }
    // A whole number argument (a fraction is cut, as Oracle does).
    qint64 number(int k, qint64 otherwise) const
    {
        return has(k) ? qint64(std::trunc(sqlite3_value_double(argv[k]))) : otherwise;
    }
};

// The pattern at argv[patternAt] with the match parameter, compiled once
// while the statement keeps them the same; null with the error set.
const OracleRegexp *compiled(const Call &c, int patternAt, int parameterAt, std::unique_ptr<Compiled> *local)
{
    const QString pattern = c.text(patternAt), parameter = c.text(parameterAt);
    if (auto *kept = static_cast<Compiled *>(sqlite3_get_auxdata(c.ctx, patternAt));
        kept && kept->pattern == pattern && kept->parameter == parameter)
        return &kept->regexp;
    OracleError error;
    auto made = std::make_unique<Compiled>(Compiled{pattern, parameter, oracleRegexp(pattern, parameter, &error)});
    if (error.isError()) {
        resultError(c.ctx, error);
        return nullptr;
    }
    *local = std::make_unique<Compiled>(*made);
    sqlite3_set_auxdata(c.ctx, patternAt, made.release(), freeCompiled);
    return &(*local)->regexp;
}

// Code points and QString's UTF-16 offsets: Oracle counts characters.
qsizetype offsetOf(const QString &text, qint64 characters)
{
    qsizetype k = 0;
    for (; k < text.size() && characters > 0; --characters)
        k += text.at(k).isHighSurrogate() && k + 1 < text.size() ? 2 : 1;
    return characters > 0 ? -1 : k;
}

qint64 charactersTo(const QString &text, qsizetype offset)
{
    qint64 n = 0;
    for (qsizetype k = 0; k < offset; ++k)
        n += text.at(k).isLowSurrogate() ? 0 : 1;
    return n;
}

// The matches from character position (from 1), as Oracle walks them:
// each search goes on where the last match ended; visit returns false to
// stop. A match of no characters, where engines differ on where to go
// next, and an anchor when the search starts after the text's start, are
// refused (false, with the error set).
template <typename Visit>
bool walkMatches(const Call &c, const OracleRegexp &r, const QString &text, qint64 position, Visit visit)
{
    qsizetype from = offsetOf(text, position - 1);
    if (from < 0)
        return true;
    if (r.anchored && from > 0) {
        resultError(c.ctx, notTaken(QStringLiteral("an anchor with a position after the first")));
        return false;
    }
    while (from <= text.size()) {
        const QRegularExpressionMatch m = r.re.match(text, from);
        if (!m.hasMatch())
            return true;
        if (m.capturedLength(0) == 0) {
            resultError(c.ctx, notTaken(QStringLiteral("a match of no characters")));
            return false;
        }
        from = m.capturedEnd(0);
        if (!visit(m))
            return true;
    }
    return true;
}

// The occurrence-th match (from 1); *found false when there are fewer.
bool findMatch(const Call &c, const OracleRegexp &r, const QString &text, qint64 position, qint64 occurrence,
               QRegularExpressionMatch *out, bool *found)
{
    *found = false;
    qint64 n = 0;
    return walkMatches(c, r, text, position, [&](const QRegularExpressionMatch &m) {
        if (++n < occurrence)
            return true;
        *out = m;
        *found = true;
        return false;
    });
}

bool checkRange(const Call &c, qint64 v, qint64 lowest)
{
    if (v >= lowest)
        return true;
    resultError(c.ctx, argumentOutOfRange(QString::number(v)));
    return false;
}

// REGEXP_LIKE: NULL when the text or the pattern is NULL.
void fnRegexpLike(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const Call c{ctx, argc, argv};
    if (c.nullAt(0) || c.nullAt(1)) {
        sqlite3_result_null(ctx);
        return;
    }
    std::unique_ptr<Compiled> local;
    if (const OracleRegexp *r = compiled(c, 1, 2, &local))
        sqlite3_result_int(ctx, r->re.match(c.text(0)).hasMatch() ? 1 : 0);
}

// REGEXP_COUNT(source, pattern [, position [, match_parameter]])
void fnRegexpCount(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const Call c{ctx, argc, argv};
    if (c.nullAt(0) || c.nullAt(1) || c.nullAt(2)) {
        sqlite3_result_null(ctx);
        return;
    }
    const qint64 position = c.number(2, 1);
    if (!checkRange(c, position, 1))
        return;
    std::unique_ptr<Compiled> local;
    const OracleRegexp *r = compiled(c, 1, 3, &local);
    if (!r)
        return;
    qint64 count = 0;
    if (!walkMatches(c, *r, c.text(0), position, [&count](const QRegularExpressionMatch &) { return ++count, true; }))
        return;
    sqlite3_result_int64(ctx, count);
}

// REGEXP_INSTR(source, pattern [, position [, occurrence [, return_option
// [, match_parameter [, subexpression]]]]]): 0 when there is none.
void fnRegexpInstr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const Call c{ctx, argc, argv};
    for (int k = 0; k < argc; ++k) {
        if (k != 5 && c.nullAt(k)) {
            sqlite3_result_null(ctx);
            return;
        }
    }
    const qint64 position = c.number(2, 1), occurrence = c.number(3, 1), option = c.number(4, 0),
                 group = c.number(6, 0);
    if (!checkRange(c, position, 1) || !checkRange(c, occurrence, 1) || !checkRange(c, option, 0)
        || !checkRange(c, group, 0))
        return;
    if (group > 9 || option > 1) {
        resultError(ctx, argumentOutOfRange(QString::number(group > 9 ? group : option)));
        return;
    }
    std::unique_ptr<Compiled> local;
    const OracleRegexp *r = compiled(c, 1, 5, &local);
    if (!r)
        return;
    const QString text = c.text(0);
    QRegularExpressionMatch m;
    bool found = false;
    if (!findMatch(c, *r, text, position, occurrence, &m, &found))
        return;
    if (!found || group > r->re.captureCount() || m.capturedStart(int(group)) < 0) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    const qsizetype at = option == 0 ? m.capturedStart(int(group)) : m.capturedEnd(int(group));
    sqlite3_result_int64(ctx, charactersTo(text, at) + 1);
}

// REGEXP_SUBSTR(source, pattern [, position [, occurrence
// [, match_parameter [, subexpression]]]]): NULL when there is none.
void fnRegexpSubstr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const Call c{ctx, argc, argv};
    for (int k = 0; k < argc; ++k) {
        if (k != 4 && c.nullAt(k)) {
            sqlite3_result_null(ctx);
            return;
        }
    }
    const qint64 position = c.number(2, 1), occurrence = c.number(3, 1), group = c.number(5, 0);
    if (!checkRange(c, position, 1) || !checkRange(c, occurrence, 1) || !checkRange(c, group, 0))
        return;
    if (group > 9) {
        resultError(ctx, argumentOutOfRange(QString::number(group)));
        return;
    }
    std::unique_ptr<Compiled> local;
    const OracleRegexp *r = compiled(c, 1, 4, &local);
    if (!r)
        return;
    QRegularExpressionMatch m;
    bool found = false;
    if (!findMatch(c, *r, c.text(0), position, occurrence, &m, &found))
        return;
    const QString part = found && group <= r->re.captureCount() ? m.captured(int(group)) : QString();
    if (part.isEmpty()) {
        sqlite3_result_null(ctx); // an empty text is NULL
        return;
    }
    const QByteArray u = part.toUtf8();
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

// The replacement text with \1..\9 taken from the match; "\\" is one
// backslash; any other backslash stays as written.
bool expand(const Call &c, const QString &replacement, const QRegularExpressionMatch &m, QString *out)
{
    for (qsizetype k = 0; k < replacement.size(); ++k) {
        const QChar ch = replacement.at(k);
        if (ch != QLatin1Char('\\') || k + 1 >= replacement.size()) {
            *out += ch;
            continue;
        }
        const QChar next = replacement.at(k + 1);
        if (next.isDigit() && next != QLatin1Char('0')) {
            *out += m.captured(next.digitValue());
            ++k;
        } else if (next == QLatin1Char('\\')) {
            *out += next;
            ++k;
        } else {
            resultError(c.ctx, notTaken(QStringLiteral("the replacement's escape \\") + next));
            return false;
        }
    }
    return true;
}

// REGEXP_REPLACE(source, pattern [, replacement [, position [, occurrence
// [, match_parameter]]]]): occurrence 0 (the default) replaces every match.
void fnRegexpReplace(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const Call c{ctx, argc, argv};
    if (c.nullAt(0) || c.nullAt(3) || c.nullAt(4)) {
        sqlite3_result_null(ctx);
        return;
    }
    if (c.nullAt(1)) {
        resultError(ctx, notTaken(QStringLiteral("a NULL pattern")));
        return;
    }
    const qint64 position = c.number(3, 1), occurrence = c.number(4, 0);
    if (!checkRange(c, position, 1) || !checkRange(c, occurrence, 0))
        return;
    std::unique_ptr<Compiled> local;
    const OracleRegexp *r = compiled(c, 1, 5, &local);
    if (!r)
        return;
    const QString text = c.text(0), replacement = c.text(2);
    QString out;
    qsizetype copied = 0;
    qint64 n = 0;
    bool expanded = true;
    const bool walked = walkMatches(c, *r, text, position, [&](const QRegularExpressionMatch &m) {
        if (occurrence != 0 && ++n < occurrence)
            return true;
        out += QStringView(text).mid(copied, m.capturedStart(0) - copied);
        expanded = expand(c, replacement, m, &out);
        copied = m.capturedEnd(0);
        return expanded && occurrence == 0;
    });
    if (!walked || !expanded)
        return;
    out += QStringView(text).mid(copied);
    if (out.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray u = out.toUtf8();
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

} // namespace

void registerRegexpFunctions(sqlite3 *db)
{
    const struct
    {
        const char *name;
        int fewest, most;
        void (*function)(sqlite3_context *, int, sqlite3_value **);
    } functions[] = {
        {"REGEXP_LIKE", 2, 3, fnRegexpLike},
        {"REGEXP_COUNT", 2, 4, fnRegexpCount},
        {"REGEXP_INSTR", 2, 7, fnRegexpInstr},
        {"REGEXP_SUBSTR", 2, 6, fnRegexpSubstr},
        {"REGEXP_REPLACE", 2, 6, fnRegexpReplace},
    };
    for (const auto &f : functions) {
        for (int argc = f.fewest; argc <= f.most; ++argc)
            sqlite3_create_function_v2(db, f.name, argc, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, f.function,
                                       nullptr, nullptr, nullptr);
    }
}

} // namespace hostdb
