#include "hostdb/functions/TextFunctions.h"

#include "hostdb/OracleFunctions.h"
#include "hostdb/OracleNumbers.h"
#include "hostdb/functions/SqliteGlue.h"

#include <QList>
#include <QVarLengthArray>

#include <sqlite3.h>

namespace hostdb {

QString oracleUpper(const QString &text)
{
    QList<uint> ucs4 = text.toUcs4();
    for (uint &c : ucs4)
        c = QChar::toUpper(char32_t(c));
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(ucs4.constData()), ucs4.size());
}

QString oracleLower(const QString &text)
{
    QList<uint> ucs4 = text.toUcs4();
    for (uint &c : ucs4)
        c = QChar::toLower(char32_t(c));
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(ucs4.constData()), ucs4.size());
}

namespace {

void fnPad(sqlite3_context *ctx, int argc, sqlite3_value **argv, bool right)
{
    if (anyNull(argc, argv, argc)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString pad = argc > 2 ? textOf(argv[2]) : QStringLiteral(" ");
    resultText(ctx, oraclePad(textOf(argv[0]), int(sqlite3_value_double(argv[1])), pad, right));
}

void fnRpad(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    fnPad(ctx, argc, argv, true);
}

void fnLpad(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    fnPad(ctx, argc, argv, false);
}

// SUBSTR(text, position [, length]) as Oracle counts: position 0 is 1, a
// negative position counts from the end, an empty result is NULL.
void fnSubstr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv, argc)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString text = textOf(argv[0]);
    qint64 position = sqlite3_value_int64(argv[1]);
    if (position == 0)
        position = 1;
    if (position < 0)
        position = text.size() + position + 1;
    if (position < 1 || position > text.size()) {
        sqlite3_result_null(ctx);
        return;
    }
    qint64 length = text.size() - position + 1;
    if (argc > 2) {
        const double wanted = sqlite3_value_double(argv[2]);
        if (wanted < 1) {
            sqlite3_result_null(ctx);
            return;
        }
        length = std::min<qint64>(length, qint64(wanted));
    }
    resultText(ctx, text.mid(int(position - 1), int(length)));
}

// TRIM / LTRIM / RTRIM of blanks (or of the characters given): an empty
// result is NULL.
void trim(sqlite3_context *ctx, int argc, sqlite3_value **argv, bool left, bool right)
{
    if (anyNull(argc, argv, argc)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString text = textOf(argv[0]);
    const QString set = argc > 1 ? textOf(argv[1]) : QStringLiteral(" ");
    int from = 0, to = int(text.size());
    while (left && from < to && set.contains(text.at(from)))
        ++from;
    while (right && to > from && set.contains(text.at(to - 1)))
        --to;
    resultText(ctx, text.mid(from, to - from));
}

void fnTrim(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    trim(ctx, argc, argv, true, true);
}

void fnLtrim(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    trim(ctx, argc, argv, true, false);
}

void fnRtrim(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    trim(ctx, argc, argv, false, true);
}

struct SessionFormat
{
    QString (*dateFormat)(void *);
    void *context;
};

// a || b || c: NULL operands count as the empty text; numbers as Oracle
// writes them (0.5 is ".5"), a DATE in the session's format.
void fnConcat(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    QString out;
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_subtype(argv[i]) == dateSubtype && sqlite3_value_type(argv[i]) == SQLITE_TEXT) {
            const auto *f = static_cast<const SessionFormat *>(sqlite3_user_data(ctx));
            out += formatOracleDate(fromStoredDate(reinterpret_cast<const char *>(sqlite3_value_text(argv[i])),
                                                   sqlite3_value_bytes(argv[i])),
                                    f->dateFormat(f->context));
            continue;
        }
        switch (sqlite3_value_type(argv[i])) {
        case SQLITE_NULL:
            break;
        case SQLITE_INTEGER:
            out += QString::number(sqlite3_value_int64(argv[i]));
            break;
        case SQLITE_FLOAT:
            out += QLatin1String(oracleNumberText(sqlite3_value_double(argv[i])));
            break;
        default:
            out += textOf(argv[i]);
        }
    }
    resultText(ctx, out);
}

// INSTR(text, search [, position [, occurrence]]): a negative position
// counts from the end and searches backwards; occurrence must be positive.
void fnInstr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv, argc)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString text = textOf(argv[0]);
    const QString search = textOf(argv[1]);
    const qint64 position = argc > 2 ? qint64(std::trunc(sqlite3_value_double(argv[2]))) : 1;
    const qint64 occurrence = argc > 3 ? qint64(std::trunc(sqlite3_value_double(argv[3]))) : 1;
    if (occurrence < 1) {
        resultError(ctx, OracleError::make(1428, QStringLiteral("argument '%1' is out of range").arg(occurrence)));
        return;
    }
    if (position == 0 || search.isEmpty() || qAbs(position) > text.size()) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    qsizetype at = position > 0 ? position - 1 : text.size() + position;
    for (qint64 found = 0;;) {
        at = position > 0 ? text.indexOf(search, at) : text.lastIndexOf(search, at);
        if (at < 0) {
            sqlite3_result_int(ctx, 0);
            return;
        }
        if (++found == occurrence) {
            sqlite3_result_int64(ctx, at + 1);
            return;
        }
        at += position > 0 ? 1 : -1;
        if (at < 0) {
            sqlite3_result_int(ctx, 0);
            return;
        }
    }
}

// TRANSLATE(text, from, to): each character of from becomes the one at the
// same place in to, or goes when to is shorter.
void fnTranslate(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv, argc)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QList<uint> text = textOf(argv[0]).toUcs4();
    const QList<uint> from = textOf(argv[1]).toUcs4();
    const QList<uint> to = textOf(argv[2]).toUcs4();
    QList<uint> out;
    for (uint c : text) {
        const qsizetype k = from.indexOf(c);
        if (k < 0)
            out.append(c);
        else if (k < to.size())
            out.append(to[k]);
    }
    resultText(ctx, QString::fromUcs4(reinterpret_cast<const char32_t *>(out.constData()), out.size()));
}

// INITCAP: the first letter of each word in upper case, the others in
// lower case; words are runs of letters and digits.
void fnInitcap(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    QList<uint> text = textOf(argv[0]).toUcs4();
    bool start = true;
    for (uint &c : text) {
        const bool inWord = QChar::isLetterOrNumber(char32_t(c));
        c = inWord && start ? QChar::toUpper(char32_t(c)) : QChar::toLower(char32_t(c));
        start = !inWord;
    }
    resultText(ctx, QString::fromUcs4(reinterpret_cast<const char32_t *>(text.constData()), text.size()));
}

// CHR(n): the character whose code in the database character set (UTF-8)
// is n, its bytes written as one number (CHR(50089) is 'é').
void fnChr(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    quint64 n = quint64(std::trunc(std::fabs(sqlite3_value_double(argv[0]))));
    QByteArray bytes;
    do {
        bytes.prepend(char(n & 0xff));
        n >>= 8;
    } while (n);
    if (bytes.size() > 4) {
        resultError(ctx, OracleError::make(1426, QStringLiteral("numeric overflow")));
        return;
    }
    const QByteArray u = bytes;
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

// HOSTDB_TRIM(text, c, how): TRIM(LEADING | TRAILING | BOTH c FROM text),
// c one character (ORA-30001).
void fnTrimCharacter(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv, 2)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString c = textOf(argv[1]);
    if (c.toUcs4().size() != 1) {
        resultError(ctx, OracleError::make(30001, QStringLiteral("trim set should have only one character")));
        return;
    }
    const QString how = textOf(argv[2]);
    trim(ctx, 2, argv, how != u"TRAILING", how != u"LEADING");
}

// ASCII(text): the code of its first character in the database character
// set (UTF-8), its bytes read as one number, as CHR writes them.
void fnAscii(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const QByteArray text = textOf(argv[0]).toUtf8();
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || text.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    qint64 code = uchar(text[0]);
    for (int i = 1; i < text.size() && (uchar(text[i]) & 0xC0) == 0x80; ++i)
        code = code << 8 | uchar(text[i]);
    sqlite3_result_int64(ctx, code);
}

// LENGTH(text) in characters; a number counts its Oracle text.
void fnLength(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    if (type == SQLITE_FLOAT) {
        sqlite3_result_int64(ctx, oracleNumberText(sqlite3_value_double(argv[0])).size());
        return;
    }
    const auto *p = sqlite3_value_text(argv[0]);
    const int n = sqlite3_value_bytes(argv[0]);
    qint64 characters = 0;
    for (int i = 0; i < n; ++i)
        characters += (p[i] & 0xC0) != 0x80;
    if (characters == 0)
        sqlite3_result_null(ctx);
    else
        sqlite3_result_int64(ctx, characters);
}

// The case of a Latin-1 letter (the alphabet of the host's Portuguese and
// Spanish text), or -1 where the full tables must decide (ÿ and µ have their
// capitals outside Latin-1).
int latin1Upper(int c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return c - 0x20;
    return c == 0xFF || c == 0xB5 ? -1 : c;
}

int latin1Lower(int c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 0x20;
    return c;
}

// Changes the case of UTF-8 text of Latin-1 letters byte by byte into out
// (as long as text); false when the text holds anything else.
bool changeLatin1(const unsigned char *text, int length, unsigned char *out, int (*change)(int))
{
    for (int i = 0; i < length; ++i) {
        const unsigned char b = text[i];
        if (b < 0x80) {
            out[i] = static_cast<unsigned char>(change(b));
            continue;
        }
        // two bytes, 110000xx 10xxxxxx: U+0080 to U+00FF
        if ((b != 0xC2 && b != 0xC3) || i + 1 == length || (text[i + 1] & 0xC0) != 0x80)
            return false;
        const int c = change(((b & 0x03) << 6) | (text[i + 1] & 0x3F));
        if (c < 0x80)
            return false;
        out[i] = static_cast<unsigned char>(0xC0 | (c >> 6));
        out[++i] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    }
    return true;
}

// UPPER and LOWER run over every row a search scans: text of Latin-1
// letters (nearly all the host's text) changes byte by byte straight into
// the result; only other text goes through QString's full case tables.
template <QString (*change)(const QString &), int (*changeLatin1Letter)(int)>
void fnCase(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_FLOAT) {
        resultText(ctx, textOf(argv[0]));
        return;
    }
    const auto *text = sqlite3_value_text(argv[0]);
    const int length = sqlite3_value_bytes(argv[0]);
    if (length == 0) {
        sqlite3_result_null(ctx);
        return;
    }
    // copied into the result's own buffer, which SQLite keeps from row to
    // row: no allocation per row for the usual short text
    QVarLengthArray<unsigned char, 256> out(length);
    if (changeLatin1(text, length, out.data(), changeLatin1Letter)) {
        sqlite3_result_text(ctx, reinterpret_cast<const char *>(out.constData()), length, SQLITE_TRANSIENT);
        return;
    }
    resultText(ctx, change(QString::fromUtf8(reinterpret_cast<const char *>(text), length)));
}

// REPLACE(text, search [, replacement]): a NULL (empty) search leaves the
// text, a NULL replacement removes what is found.
void fnReplace(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    QString text = textOf(argv[0]);
    const QString search = sqlite3_value_type(argv[1]) == SQLITE_NULL ? QString() : textOf(argv[1]);
    const QString with = argc > 2 && sqlite3_value_type(argv[2]) != SQLITE_NULL ? textOf(argv[2]) : QString();
    if (!search.isEmpty())
        text.replace(search, with);
    resultText(ctx, text);
}

} // namespace

void registerTextFunctions(sqlite3 *db, QString (*dateFormat)(void *), void *context)
{
    auto *format = new SessionFormat{dateFormat, context};
    const auto freeFormat = [](void *p) { delete static_cast<SessionFormat *>(p); };
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    for (int argc : {2, 3}) {
        sqlite3_create_function_v2(db, "RPAD", argc, det, nullptr, fnRpad, nullptr, nullptr, nullptr);
        sqlite3_create_function_v2(db, "LPAD", argc, det, nullptr, fnLpad, nullptr, nullptr, nullptr);
    }
    // the session's date format holds for a run of a statement: constant
    // parts the engine computes once per run stay right
    sqlite3_create_function_v2(db, "HOSTDB_CONCAT", -1, det, format, fnConcat, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "CONCAT", 2, det, format, fnConcat, nullptr, nullptr, freeFormat);
    for (int argc : {2, 3, 4})
        sqlite3_create_function_v2(db, "INSTR", argc, det, nullptr, fnInstr, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "TRANSLATE", 3, det, nullptr, fnTranslate, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "INITCAP", 1, det, nullptr, fnInitcap, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "CHR", 1, det, nullptr, fnChr, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "HOSTDB_TRIM", 3, det, nullptr, fnTrimCharacter, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "ASCII", 1, det, nullptr, fnAscii, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "LENGTH", 1, det, nullptr, fnLength, nullptr, nullptr, nullptr);
    for (int argc : {2, 3})
        sqlite3_create_function_v2(db, "SUBSTR", argc, det, nullptr, fnSubstr, nullptr, nullptr, nullptr);
    for (int argc : {1, 2}) {
        sqlite3_create_function_v2(db, "TRIM", argc, det, nullptr, fnTrim, nullptr, nullptr, nullptr);
        sqlite3_create_function_v2(db, "LTRIM", argc, det, nullptr, fnLtrim, nullptr, nullptr, nullptr);
        sqlite3_create_function_v2(db, "RTRIM", argc, det, nullptr, fnRtrim, nullptr, nullptr, nullptr);
    }
    sqlite3_create_function_v2(db, "UPPER", 1, det, nullptr, fnCase<oracleUpper, latin1Upper>, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "LOWER", 1, det, nullptr, fnCase<oracleLower, latin1Lower>, nullptr, nullptr, nullptr);
    for (int argc : {2, 3})
        sqlite3_create_function_v2(db, "REPLACE", argc, det, nullptr, fnReplace, nullptr, nullptr, nullptr);
}

} // namespace hostdb
