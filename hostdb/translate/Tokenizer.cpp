#include "hostdb/Translator.h"

#include <optional>

// Oracle SQL into tokens. Each reader takes the token that starts at sql[i]
// and leaves i just past it.

namespace hostdb {

namespace {

bool isWordStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$')
        || c == QLatin1Char('#');
}

bool startsAt(const QString &sql, int i, char first, char second)
{
    return sql.at(i) == QLatin1Char(first) && i + 1 < sql.size() && sql.at(i + 1) == QLatin1Char(second);
}

bool startsBind(const QString &sql, int i)
{
    return sql.at(i) == QLatin1Char(':') && i + 1 < sql.size() && isWordChar(sql.at(i + 1));
}

bool startsNumber(const QString &sql, int i)
{
    const QChar c = sql.at(i);
    return c.isDigit() || (c == QLatin1Char('.') && i + 1 < sql.size() && sql.at(i + 1).isDigit());
}

Token token(Token::Kind kind, const QString &text)
{
    Token t;
    t.kind = kind;
    t.text = text;
    return t;
}

Token readSpace(const QString &sql, int &i)
{
    const int start = i;
    while (i < sql.size() && sql.at(i).isSpace())
        ++i;
    return token(Token::Space, sql.mid(start, i - start));
}

// -- to the end of the line
Token readLineComment(const QString &sql, int &i)
{
    const int start = i;
    while (i < sql.size() && sql.at(i) != QLatin1Char('\n'))
        ++i;
    return token(Token::Comment, sql.mid(start, i - start));
}

// /* to */, or to the end of the statement
Token readBlockComment(const QString &sql, int &i)
{
    const int start = i;
    const int close = sql.indexOf(QLatin1String("*/"), i + 2);
    i = close < 0 ? int(sql.size()) : close + 2;
    return token(Token::Comment, sql.mid(start, i - start));
}

// A 'string' or a "quoted identifier", the quote doubled inside; unclosed,
// Oracle's error for it (in *error, when given).
std::optional<Token> readQuoted(const QString &sql, int &i, OracleError *error)
{
    const int n = sql.size();
    const QChar c = sql.at(i);
    ++i;
    QString content;
    bool closed = false;
    while (i < n) {
        if (sql.at(i) == c) {
            if (i + 1 < n && sql.at(i + 1) == c) {
                content += c;
                i += 2;
                continue;
            }
            ++i;
            closed = true;
            break;
        }
        content += sql.at(i++);
    }
    if (!closed) {
        if (error) {
            *error = c == QLatin1Char('\'')
                ? OracleError::make(1756, QStringLiteral("quoted string not properly terminated"))
                : OracleError::make(1740, QStringLiteral("missing double quote in identifier"));
        }
        return std::nullopt;
    }
    return token(c == QLatin1Char('\'') ? Token::String : Token::Quoted, content);
}

bool startsAlternativeQuote(const QString &sql, int i)
{
    return (sql.at(i) == QLatin1Char('q') || sql.at(i) == QLatin1Char('Q')) && i + 2 < sql.size()
        && sql.at(i + 1) == QLatin1Char('\'') && !sql.at(i + 2).isSpace();
}

// q'[...]': the text up to the closing delimiter and a quote, quotes
// inside taken as written; [ { ( < close with ] } ) >, any other
// character with itself.
std::optional<Token> readAlternativeQuoted(const QString &sql, int &i, OracleError *error)
{
    static const QString opening = QStringLiteral("[{(<"), closing = QStringLiteral("]})>");
    const QChar open = sql.at(i + 2);
    const qsizetype pair = opening.indexOf(open);
    const QChar close = pair < 0 ? open : closing.at(pair);
    const int from = i + 3;
    for (int k = from; k + 1 < sql.size(); ++k) {
        if (sql.at(k) == close && sql.at(k + 1) == QLatin1Char('\'')) {
            i = k + 2;
            return token(Token::String, sql.mid(from, k - from));
        }
    }
    if (error)
        *error = OracleError::make(1756, QStringLiteral("quoted string not properly terminated"));
    return std::nullopt;
}

// :name, the name without its colon
Token readBind(const QString &sql, int &i)
{
    const int start = i;
    ++i;
    while (i < sql.size() && isWordChar(sql.at(i)))
        ++i;
    return token(Token::Bind, sql.mid(start + 1, i - start - 1));
}

Token readWord(const QString &sql, int &i)
{
    const int start = i;
    while (i < sql.size() && isWordChar(sql.at(i)))
        ++i;
    return token(Token::Word, sql.mid(start, i - start));
}

// Digits, a fraction, an exponent.
Token readNumber(const QString &sql, int &i)
{
    const int n = sql.size();
    const int start = i;
    while (i < n && sql.at(i).isDigit())
        ++i;
    if (i < n && sql.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < n && sql.at(i).isDigit())
            ++i;
    }
    if (i + 1 < n && (sql.at(i) == QLatin1Char('e') || sql.at(i) == QLatin1Char('E'))
        && (sql.at(i + 1).isDigit()
            || ((sql.at(i + 1) == QLatin1Char('+') || sql.at(i + 1) == QLatin1Char('-'))
                && i + 2 < n && sql.at(i + 2).isDigit()))) {
        i += 2;
        while (i < n && sql.at(i).isDigit())
            ++i;
    }
    return token(Token::Number, sql.mid(start, i - start));
}

// One character, or one of Oracle's two-character operators (^= is <>).
Token readOperator(const QString &sql, int &i)
{
    static const char *const twoChar[] = {"<>", "<=", ">=", "!=", "||", ":=", "=>", "^="};
    Token t = token(Token::Op, sql.at(i));
    int length = 1;
    if (i + 1 < sql.size()) {
        const QString two = sql.mid(i, 2);
        for (const char *op : twoChar) {
            if (two == QLatin1String(op)) {
                t.text = two == QLatin1String("^=") ? QStringLiteral("<>") : two;
                length = 2;
                break;
            }
        }
    }
    i += length;
    return t;
}

} // namespace

QList<Token> tokenize(const QString &sql, OracleError *error)
{
    QList<Token> out;
    int i = 0;
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        const int start = i;
        Token t;
        if (c.isSpace()) {
            t = readSpace(sql, i);
        } else if (startsAt(sql, i, '-', '-')) {
            t = readLineComment(sql, i);
        } else if (startsAt(sql, i, '/', '*')) {
            t = readBlockComment(sql, i);
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || startsAlternativeQuote(sql, i)) {
            const std::optional<Token> quoted = c == QLatin1Char('\'') || c == QLatin1Char('"')
                ? readQuoted(sql, i, error) : readAlternativeQuoted(sql, i, error);
            if (!quoted)
                return {};
            t = *quoted;
        } else if (startsBind(sql, i)) {
            t = readBind(sql, i);
        } else if (isWordStart(c)) {
            t = readWord(sql, i);
        } else if (startsNumber(sql, i)) {
            t = readNumber(sql, i);
        } else {
            t = readOperator(sql, i);
        }
        t.start = start;
        out.append(t);
    }
    return out;
}

} // namespace hostdb
