/*
 * Reads the text of a contract description and fills in the unit's settings, its list of ports
 * with their operations, and its list of types. parse() checks the encoding, keeps the decoded
 * text in m_text and walks it line by line: an unindented line is handed to the parser for its
 * keyword, an indented one belongs to the block that m_block names. The block parsers work on
 * ports.last() or types.last(), so a detail line depends on the line that opened its block having
 * been stored already. The unit line has to come first, and a namespace alias has to be declared
 * before a line uses it. Problems go to fail() with a line number, and the code after such a call
 * relies on its not returning. Member types and the names held for duplicate checks are views, so
 * the text behind them has to stay unchanged while they are in use.
 */
#include "contracts/services/ContractParser.h"
#include "contracts/services/ShownText.h"

#include "platform/soap/Registry.h"

#include <QRegularExpression>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>

using namespace korvo::soap;

namespace contracts {

namespace {

// --- tokens ----------------------------------------------------------------------

// Splits on blanks outside quotes ('...' or "..."); the outer quotes of a
// quoted stretch are dropped, inner ones of the other kind kept.
bool splitTokens(QStringView text, QStringList *tokens, QString *error)
{
    // A token without quotes is copied whole; one holding a quoted stretch
    // is assembled piece by piece.
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (true) {
        while (i < n && text[i].isSpace())
            ++i;
        if (i == n)
            return true;
        // The first pass only looks for the end of the token or a quote. Without a quote the token
        // is one stretch of the text and needs a single copy.
        const qsizetype start = i;
        bool quoted = false;
        while (i < n && !text[i].isSpace()) {
            if (text[i] == QLatin1Char('"') || text[i] == QLatin1Char('\'')) {
                quoted = true;
                break;
            }
            ++i;
        }
        if (!quoted) {
            tokens->append(text.sliced(start, i - start).toString());
            continue;
        }
        // What stands before the first quote is kept, and quoted and bare pieces are then added
        // until a blank outside quotes. For example info="a b"c becomes the one token info=a bc.
        QString current = text.sliced(start, i - start).toString();
        while (i < n && !text[i].isSpace()) {
            const QChar c = text[i];
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                // Only the same kind of quote closes the stretch, so 'say "x"' keeps its double
                // quotes. Blanks up to the closing quote are passed over by this jump and do not
                // end the token.
                const qsizetype close = text.indexOf(c, i + 1);
                if (close < 0) {
                    *error = QStringLiteral("unclosed quote");
                    // Tokens found before the unclosed quote stay in the list, so a caller must
                    // not use the list after false.
                    return false;
                }
                current += text.sliced(i + 1, close - i - 1);
                i = close + 1;
            } else {
                current += c;
                ++i;
            }
        }
        // The token is added even when it is empty: a bare pair of quotes counts as a token of its
        // own.
        tokens->append(current);
    }
}

// Splits on commas outside quotes and braces.
QVarLengthArray<QStringView, 8> splitTopLevel(QStringView text, QChar sep)
{
    QVarLengthArray<QStringView, 8> parts;
    QChar quote;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Inside quotes only the matching quote matters; braces, separators and the other kind of
        // quote are plain text there. A null QChar in quote means that no quote is open.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('{')) {
            ++depth;
        } else if (c == QLatin1Char('}')) {
            --depth;
        } else if (c == sep && depth == 0) {
            // The parts are views into text, trimmed at both ends. With a comma as separator, "a :
            // X {info='p,q' flags=1}, b : Y" gives two parts, as the first comma lies within
            // braces and quotes.
            parts.append(text.mid(start, i - start).trimmed());
            start = i + 1;
        }
    }
    const QStringView last = text.mid(start).trimmed();
    // Empty text gives no parts at all, but a trailing separator gives an empty last part. "a :
    // X," therefore yields two parts, and parseOp() refuses the second as malformed.
    if (!last.isEmpty() || !parts.isEmpty())
        parts.append(last);
    return parts;
}

// trimmed() without the call: blanks are nearly always ASCII.
inline QStringView trimmedView(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].isSpace())
        ++b;
    while (e > b && s[e - 1].isSpace())
        --e;
    return s.sliced(b, e - b);
}

// An op, method or param line: not a member even inside a record.
inline bool isDetailLine(QStringView s)
{
    // front() needs a character, so the empty view is ruled out first.
    if (s.isEmpty())
        return false;
    // The blank after the word is part of the test: "op: Integer" is still a member named op,
    // while "op : Integer" is taken for an operation line. The switch on the first letter spares
    // most members the comparison of texts.
    switch (s.front().unicode()) {
    case u'o': return s.startsWith(u"op ");
    case u'm': return s.startsWith(u"method ");
    case u'p': return s.startsWith(u"param ");
    default: return false;
    }
}

// Where the bytes stop being UTF-8: the offset of the first byte of the
// first malformed sequence (overlong forms, surrogates and code points past
// U+10FFFF included), or -1 when they are UTF-8 throughout.
qsizetype invalidUtf8At(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        // Eight ASCII bytes at a time: nearly the whole of a file.
        quint64 word;
        // The mask picks the top bit of each of the eight bytes, so a zero result means that all
        // are ASCII. Byte order makes no difference to that, and memcpy allows an address that is
        // not aligned for a quint64.
        if (n - i >= 8 && (memcpy(&word, p + i, 8), (word & 0x8080808080808080ULL) == 0)) {
            i += 8;
            continue;
        }
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        char32_t code = 0, least = 0;
        // The lead byte gives the length, the first bits of the code point and the least value
        // that needs this length. A continuation byte in the lead position, such as 0x80, matches
        // none of the patterns and is reported at once.
        if ((c & 0xE0) == 0xC0)
            length = 2, code = c & 0x1F, least = 0x80;
        else if ((c & 0xF0) == 0xE0)
            length = 3, code = c & 0x0F, least = 0x800;
        else if ((c & 0xF8) == 0xF0)
            length = 4, code = c & 0x07, least = 0x10000;
        else
            return i;
        // A sequence cut off by the end of the data counts as malformed; this also keeps the loop
        // below from reading past the end.
        if (n - i < length)
            return i;
        for (int k = 1; k < length; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return i;
            // Each continuation byte adds six bits. For C3 A9 the code starts as 3 and becomes (3
            // << 6) | 0x29 = 0xE9, which is at least 0x80 and so accepted.
            code = (code << 6) | (p[i + k] & 0x3F);
        }
        // Comparing with least finds the overlong forms: C0 80 decodes to 0, below the 0x80 that a
        // sequence of two bytes must reach.
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return i;
        i += length;
    }
    return -1;
}

// Equal texts; names of one list mostly differ in their last characters.
inline bool sameText(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = a.size(); i-- > 0;) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

// ASCII letters and the underscore only; an accented letter makes a name malformed, even though
// the file itself may hold any UTF-8.
bool isIdentifierStart(char16_t u)
{
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || u == u'_';
}

bool isIdentifierChar(char16_t u)
{
    return isIdentifierStart(u) || (u >= u'0' && u <= u'9');
}

// [A-Za-z_][A-Za-z0-9_]*
bool isIdentifier(QStringView s)
{
    if (s.isEmpty() || !isIdentifierStart(s.front().unicode()))
        return false;
    for (const QChar c : s) {
        if (!isIdentifierChar(c.unicode()))
            return false;
    }
    return true;
}

// Gives s.size() when nothing but blanks follow, so callers have to check the bound before they
// read the character.
qsizetype skipSpace(QStringView s, qsizetype i)
{
    while (i < s.size() && s.at(i).isSpace())
        ++i;
    return i;
}

// Returns i itself when no identifier starts there; callers compare the result with the position
// they passed to tell "none" from a name.
qsizetype identifierEnd(QStringView s, qsizetype i)
{
    if (i >= s.size() || !isIdentifierStart(s.at(i).unicode()))
        return i;
    while (i < s.size() && isIdentifierChar(s.at(i).unicode()))
        ++i;
    return i;
}

// The pieces of one parameter as views into the text given to parseParam(); they are valid only as
// long as that text, and parseOp() copies what it keeps. extra is what stands between the braces,
// without them, and has a meaning only when hasExtra is set.
struct ParsedParam
{
    Direction direction = Direction::In;
    QStringView name, type, extra;
    bool hasExtra = false;
};

// [in-out |out ]<name> : <Type> [{<extra>}], without the direction word when
// withDirection is false.
bool parseParam(QStringView s, bool withDirection, ParsedParam *p)
{
    qsizetype i = 0;
    // Set again on each call because parseOp() may try the same struct twice, and a failed first
    // try may have left Out or InOut behind.
    p->direction = Direction::In;
    if (withDirection) {
        if (s.startsWith(u"in-out"))
            p->direction = Direction::InOut, i = 6;
        else if (s.startsWith(u"out"))
            p->direction = Direction::Out, i = 3;
        else
            return false;
        // A direction word has to be followed by a blank. Without this test "output : string"
        // would be read as an out parameter named put.
        if (i >= s.size() || !s.at(i).isSpace())
            return false;
        i = skipSpace(s, i);
    }
    qsizetype end = identifierEnd(s, i);
    // For "out : string" the direction word is followed by the colon, so no name is found here.
    // The caller's second try, without a direction, then reads an ordinary parameter that is named
    // out.
    if (end == i)
        return false;
    p->name = s.mid(i, end - i);
    i = skipSpace(s, end);
    if (i >= s.size() || s.at(i) != QLatin1Char(':'))
        return false;
    i = skipSpace(s, i + 1);
    end = identifierEnd(s, i);
    if (end == i)
        return false;
    p->type = s.mid(i, end - i);
    i = skipSpace(s, end);
    p->hasExtra = false;
    if (i == s.size())
        return true;
    // After the type only one braced part may follow, and it has to reach to the end of the text;
    // anything else makes the parameter malformed.
    if (s.at(i) != QLatin1Char('{') || !s.endsWith(QLatin1Char('}')) || s.size() - i < 2)
        return false;
    p->extra = s.mid(i + 1, s.size() - i - 2);
    p->hasExtra = true;
    return true;
}


} // namespace

// Returns false for a name that is already there. Short lists are searched one by one; once
// shortList names are held they are copied to m_many, and from then on only that set is used. A
// non-empty m_many is the sign of the change, so it must not be filled earlier. The names are
// stored as views: the caller keeps their text alive until clear() or the end of this object.
bool SeenNames::insert(QStringView name)
{
    if (m_many.isEmpty()) {
        for (const QStringView seen : std::as_const(m_few)) {
            if (sameText(seen, name))
                return false;
        }
        m_few.append(name);
        // The name just added is in m_few by now, so the copy below takes it along and no name is
        // lost in the change.
        if (m_few.size() == shortList) {
            m_many.reserve(4 * shortList);
            for (const QStringView seen : std::as_const(m_few))
                m_many.insert(seen);
        }
        return true;
    }
    if (m_many.contains(name))
        return false;
    m_many.insert(name);
    return true;
}

// Both containers have to be emptied: names left in m_many would keep insert() away from the short
// list and report names of an earlier block as repeated.
void SeenNames::clear()
{
    m_few.clear();
    if (!m_many.isEmpty())
        m_many.clear();
}

// Reads the tokens from "from" up to, but without, "to" as key=value pairs; a negative "to" means
// up to the end. Callers whose line ends in another form, such as "of <Type>" or a list of values,
// pass the position where that part starts.
KeyValues ContractParser::keyValues(const QStringList &tokens, qsizetype from, int line,
                                   std::initializer_list<QStringView> allowed, qsizetype to) const
{
    KeyValues result;
    if (to < 0)
        to = tokens.size();
    for (qsizetype i = from; i < to; ++i) {
        const QString &token = tokens.at(i);
        const int eq = int(token.indexOf(QLatin1Char('=')));
        // Refuses both a token without an equals sign (-1) and one with an empty key (0). Only the
        // first sign divides, so info=a=b has the key info and the value a=b.
        if (eq <= 0)
            fail(line, QStringLiteral("expected key=value, found \"%1\"").arg(shown(token)));
        const QStringView key = QStringView(token).left(eq);
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
            fail(line, QStringLiteral("unknown key \"%1\"").arg(shown(key)));
        // A repeated key is an error rather than a replacement, so neither of two values is
        // dropped silently.
        if (result.contains(key))
            fail(line, QStringLiteral("key \"%1\" given twice").arg(shown(key)));
        result.pairs.append({key, QStringView(token).mid(eq + 1)});
    }
    return result;
}

// Passes a template through m_roots and turns a failure there into an error at the given line.
QString ContractParser::expand(const QString &templ, int line) const
{
    QString result, error;
    if (!m_roots.expand(templ, &result, &error))
        fail(line, error);
    return result;
}

// Looks up the expanded URI of an alias. Only ns lines already read are known here, so an ns line
// has to stand above the lines that use its alias.
QString ContractParser::nsOf(const QString &alias, int line) const
{
    if (alias.isEmpty())
        fail(line, QStringLiteral("missing ns="));
    const auto it = m_ns.constFind(alias);
    // The iterator is dereferenced right below, which is valid only because fail() does not return
    // for an unknown alias.
    if (it == m_ns.cend())
        fail(line, QStringLiteral("unknown namespace alias \"%1\"").arg(shown(alias)));
    return *it;
}

void ContractParser::parse(const QByteArray &bytes)
{
    // A byte that is no UTF-8 would become U+FFFD and a wrong name in the
    // registries: refused, with its line.
    if (const qsizetype bad = invalidUtf8At(bytes); bad >= 0) {
        // The guard for offset 0 is needed because lastIndexOf() takes -1 as "from the last
        // character". Where no line break precedes, its -1 plus 1 gives 0, the start of the text.
        // With a line break at offset 2 and a bad byte at 5, the line starts at 3 and the column
        // is 3, counted in bytes.
        const qsizetype lineStart = bad > 0 ? bytes.lastIndexOf('\n', bad - 1) + 1 : 0;
        fail(int(bytes.first(bad).count('\n')) + 1,
             QStringLiteral("not UTF-8: byte 0x%1 at column %2")
                 .arg(int(uchar(bytes.at(bad))), 2, 16, QLatin1Char('0'))
                 .arg(bad - lineStart + 1));
    }
    // From here on the views taken from the lines point into m_text, and the member types keep
    // doing so after parsing; changing m_text would leave them dangling.
    m_text = QString::fromUtf8(bytes);
    // Lines are taken one by one from the text, without a list of them.
    const QStringView all(m_text);
    qsizetype next = 0;   // start of the next line; past the end when none
    auto takeLine = [&all, &next]() {
        const qsizetype end = all.indexOf(QLatin1Char('\n'), next);
        const QStringView l = end < 0 ? all.sliced(next) : all.sliced(next, end - next);
        // One past the size marks the end, because next == size still stands for a last, empty
        // line. For "a\n" the size is 2: the first call sets next to 2, the second returns an
        // empty line and sets it to 3.
        next = end < 0 ? all.size() + 1 : end + 1;
        return l;
    };
    for (int n = 0; next <= all.size(); ++n) {
        const int line = n + 1;
        QStringView text = takeLine();
        if (text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        // A comment starts with # outside quotes; most lines have no #.
        if (text.contains(QLatin1Char('#'))) {
            QChar quote;
            // A # within quotes stays, so a quoted value may contain one. The quote state starts
            // anew on each line.
            for (int i = 0; i < text.size(); ++i) {
                const QChar c = text.at(i);
                if (!quote.isNull()) {
                    if (c == quote)
                        quote = QChar();
                } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                    quote = c;
                } else if (c == QLatin1Char('#')) {
                    text.truncate(i);
                    break;
                }
            }
        }
        const QStringView trimmed = trimmedView(text);
        if (trimmed.isEmpty())
            continue;
        // at(0) is valid because the trimmed text is not empty. Any leading blank, space or tab,
        // makes the line a detail of the open block; the depth plays no part.
        const bool indented = text.at(0).isSpace();
        // Member lines, the bulk of a file, are read in place.
        if (indented && m_block == Block::Record && !isDetailLine(trimmed)) {
            parseMember(trimmed, line);
            continue;
        }
        // The line in place; a copy only when an operation's parameter list
        // runs over several lines.
        QStringView body = trimmed;
        QString joined;
        if (body.startsWith(u"op ") && body.count(QLatin1Char('(')) > body.count(QLatin1Char(')'))) {
            joined = body.toString();
            // Lines are added until the parentheses balance or the text ends. "op Find(" starts
            // with one open, and a later line ") -> Item" brings it to zero.
            qsizetype open = body.count(QLatin1Char('(')) - body.count(QLatin1Char(')'));
            while (open > 0 && next <= all.size()) {
                // Counting the extra lines here keeps the numbers of the lines that follow right;
                // errors in the operation itself are reported at its first line.
                ++n;
                const QStringView more = trimmedView(takeLine());
                open += more.count(QLatin1Char('(')) - more.count(QLatin1Char(')'));
                joined += QLatin1Char(' ') + more;
            }
            body = joined;
        }
        // A member list is reused for the lines instead of building a new one, so its contents
        // last only until the next line that comes this far.
        QStringList &tokens = m_tokens;
        tokens.clear();
        QString error;
        const int blank = int(body.indexOf(QLatin1Char(' ')));
        const QStringView keyword = blank < 0 ? QStringView(body) : QStringView(body).left(blank);

        if (unit.isEmpty() && keyword != QLatin1String("unit"))
            fail(line, QStringLiteral("the file must start with a unit line"));

        if (!indented) {
            if (keyword == QLatin1String("op") || keyword == QLatin1String("method")
                || keyword == QLatin1String("param"))
                fail(line, QStringLiteral("\"%1\" must be indented under its block").arg(shown(keyword)));
            if (!splitTokens(body, &tokens, &error))
                fail(line, error);
            // Each unindented line closes the open block, and only the parsers for ports, records
            // and enumerations open a new one. Indented lines after ns, array, text or element
            // therefore end in the error at the bottom of the loop.
            m_block = Block::None;
            if (keyword == QLatin1String("unit")) parseUnit(tokens, line);
            else if (keyword == QLatin1String("ns")) {
                // Aliases may hold dots and hyphens, unlike the names that isIdentifier() accepts.
                // The pattern is static so that it is built once and not for each ns line.
                static const QRegularExpression alias(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.-]*$"));
                if (tokens.size() != 3 || !alias.match(tokens.at(1)).hasMatch())
                    fail(line, QStringLiteral("expected: ns <alias> <uri>"));
                if (m_ns.contains(tokens.at(1)))
                    fail(line, QStringLiteral("namespace alias \"%1\" declared twice").arg(shown(tokens.at(1))));
                m_ns.insert(tokens.at(1), expand(tokens.at(2), line));
            }
            else if (keyword == QLatin1String("port")) parsePort(tokens, line);
            else if (keyword == QLatin1String("record")) parseRecord(tokens, line);
            else if (keyword == QLatin1String("envelope")) parseShaped(tokens, body, TypeDecl::Shape::Envelope, line);
            else if (keyword == QLatin1String("page")) parseShaped(tokens, body, TypeDecl::Shape::Page, line);
            else if (keyword == QLatin1String("element")) parseElement(tokens, line);
            else if (keyword == QLatin1String("array")) parseArray(tokens, line);
            else if (keyword == QLatin1String("enum")) parseEnum(tokens, line);
            else if (keyword == QLatin1String("text")) parseText(tokens, line);
            else fail(line, QStringLiteral("unknown declaration \"%1\"").arg(shown(keyword)));
            continue;
        }

        if (keyword == QLatin1String("op")) {
            // Block::Op is allowed too: the first operation of a port changes the block from Port
            // to Op, and the next op line finds it that way.
            if (m_block != Block::Port && m_block != Block::Op)
                fail(line, QStringLiteral("an operation outside a port"));
            parseOp(body.mid(2).trimmed().toString(), line);
        } else if (keyword == QLatin1String("method") || keyword == QLatin1String("param")) {
            // Block::Op is set only after parseOp() has stored an operation, so the parsers called
            // below may use ports.last().ops.last() without looking for an empty list.
            if (m_block != Block::Op)
                fail(line, QStringLiteral("\"%1\" outside an operation").arg(shown(keyword)));
            if (!splitTokens(body, &tokens, &error))
                fail(line, error);
            if (keyword == QLatin1String("method"))
                parseMethod(tokens, line);
            else
                parseParamInfo(tokens, line);
        } else if (m_block == Block::Record) {
            parseMember(trimmed, line);
        } else if (m_block == Block::Enum) {
            if (!splitTokens(body, &tokens, &error))
                fail(line, error);
            addEnumValues(tokens, line);
        } else {
            fail(line, QStringLiteral("indented line outside a port, record or enumeration"));
        }
    }
    // This has to wait for the end of the text, since an enum line may stop at its equals sign and
    // leave the values to indented lines below.
    for (const auto &t : std::as_const(types)) {
        if (t.kind == TypeDecl::Kind::Enum && t.values.isEmpty())
            fail(t.line, QStringLiteral("enumeration %1 has no values").arg(shown(t.cls)));
    }
    // Reached with an empty unit when the text holds nothing but blanks and comments, as such
    // lines never get to the check in the loop. There is no line to point to, hence 0.
    if (unit.isEmpty())
        fail(0, QStringLiteral("no unit line"));
}

void ContractParser::parseUnit(const QStringList &tokens, int line)
{
    // unit also serves as the mark that a unit line has been read; parse() tests it in the same
    // way before it accepts other lines.
    if (!unit.isEmpty())
        fail(line, QStringLiteral("a second unit line"));
    if (tokens.size() < 2 || !isIdentifier(tokens.at(1)))
        fail(line, QStringLiteral("expected: unit <Name> order=<n> memberflags=<rule>"));
    unit = tokens.at(1);
    const auto kv = keyValues(tokens, 2, line, {u"order", u"pairs",
                                                u"memberflags"});
    bool ok = false;
    order = kv.value(u"order").toInt(&ok);
    // ok covers text that is no number, the comparison covers zero and negative numbers.
    if (!ok || order <= 0)
        fail(line, QStringLiteral("order= must be a positive number"));
    const QString p = kv.value(u"pairs", QStringLiteral("off"));
    if (p != QLatin1String("on") && p != QLatin1String("off"))
        fail(line, QStringLiteral("pairs= must be on or off"));
    // Changes how later record lines choose their default XML name and element class, see
    // parseRecord().
    pairs = p == QLatin1String("on");
    const QString mf = kv.value(u"memberflags");
    if (mf == QLatin1String("datacontract")) memberFlags = MemberFlags::DataContract;
    else if (mf == QLatin1String("ravex")) memberFlags = MemberFlags::Ravex;
    else if (mf == QLatin1String("plain")) memberFlags = MemberFlags::Plain;
    else if (mf == QLatin1String("explicit")) memberFlags = MemberFlags::Explicit;
    else fail(line, QStringLiteral("memberflags= must be datacontract, ravex, plain or explicit"));
}

void ContractParser::parsePort(const QStringList &tokens, int line)
{
    if (tokens.size() < 2 || !isIdentifier(tokens.at(1)))
        fail(line, QStringLiteral("expected: port <Name> guid=... ns=... encoding=... action=... style=... details=..."));
    const auto kv = keyValues(tokens, 2, line,
                              {u"guid", u"ns", u"encoding",
                               u"action", u"style", u"details"});
    // Checked before any value is used, so that the message names the key that is missing instead
    // of complaining about an empty value.
    for (const QStringView required : {u"guid", u"ns", u"encoding", u"action", u"style", u"details"}) {
        if (!kv.contains(required))
            fail(line, QStringLiteral("missing %1=").arg(required));
    }
    PortDecl port;
    port.line = line;
    port.name = tokens.at(1);
    port.guid = QUuid::fromString(kv.value(u"guid"));
    // fromString() gives a null QUuid for text it cannot read, so malformed text shows up here.
    if (port.guid.isNull())
        fail(line, QStringLiteral("malformed guid"));
    port.ns = nsOf(kv.value(u"ns"), line);
    port.encoding = kv.value(u"encoding");
    port.action = expand(kv.value(u"action"), line);
    const QString style = kv.value(u"style");
    if (style != QLatin1String("document") && style != QLatin1String("rpc"))
        fail(line, QStringLiteral("style= must be document or rpc"));
    port.document = style == QLatin1String("document");
    const QString details = kv.value(u"details");
    if (details == QLatin1String("none")) port.details = Details::None;
    else if (details == QLatin1String("datacontract")) port.details = Details::DataContract;
    else if (details == QLatin1String("explicit")) port.details = Details::Explicit;
    else fail(line, QStringLiteral("details= must be none, datacontract or explicit"));
    ports.append(port);
    // The name is taken from the stored port, because the set keeps a view and the local port ends
    // with this call. When the list grows, its strings move but their character buffers stay where
    // they are.
    if (!m_portNames.insert(ports.last().name))
        fail(line, QStringLiteral("port %1 declared twice").arg(shown(port.name)));
    m_block = Block::Port;
    // Operation names need to be unique only within one port, so the names of the block before are
    // dropped here.
    m_blockNames.clear();
}

// Takes the text after the word op, joined to one line if it ran over several. In "Find(id :
// Integer) -> Item" the parentheses are at 4 and 17, the 12 characters between them are the
// parameters, and Item is the result. Without an arrow, op.result stays unset.
void ContractParser::parseOp(const QString &text, int line)
{
    // Name(params) [-> Type]
    const int open = int(text.indexOf(QLatin1Char('(')));
    // The last closing parenthesis is taken, so that one inside a quoted info value does not cut
    // the parameter list short.
    const int close = int(text.lastIndexOf(QLatin1Char(')')));
    if (open <= 0 || close < open)
        fail(line, QStringLiteral("expected: op <Name>(<parameters>) [-> <Type>]"));
    OpDecl op;
    op.line = line;
    op.name = text.left(open).trimmed();
    if (!isIdentifier(op.name))
        fail(line, QStringLiteral("malformed operation name \"%1\"").arg(shown(op.name)));
    const QString rest = text.mid(close + 1).trimmed();
    if (!rest.isEmpty()) {
        if (!rest.startsWith(QLatin1String("->")))
            fail(line, QStringLiteral("expected -> <Type> after the parameters"));
        op.result = rest.mid(2).trimmed();
        if (!isIdentifier(op.result))
            fail(line, QStringLiteral("malformed result type \"%1\"").arg(shown(op.result)));
    }
    const QStringView inner = QStringView(text).mid(open + 1, close - open - 1).trimmed();
    if (!inner.isEmpty()) {
        SeenNames names;   // views into text
        for (const QStringView part : splitTopLevel(inner, QLatin1Char(','))) {
            ParsedParam m;
            // The order of the two tries matters: read without a direction first, "out total :
            // Integer" would fail at total, and "out : string" can be told from it only once the
            // direction form has failed.
            if (!parseParam(part, true, &m) && !parseParam(part, false, &m))
                fail(line, QStringLiteral("malformed parameter \"%1\"").arg(shown(part)));
            ParamDecl p;
            p.direction = m.direction;
            p.name = m.name.toString();
            p.type = m.type.toString();
            if (m.hasExtra) {
                const QStringView ex = m.extra.trimmed();
                // Three cases: no braces leave p.reg at its default, {noreg} sets None, and info
                // with flags sets Explicit. In the last case both keys are required.
                if (ex == QLatin1String("noreg")) {
                    p.reg = ParamDecl::Reg::None;
                } else {
                    QStringList tokens;
                    QString error;
                    if (!splitTokens(ex, &tokens, &error))
                        fail(line, error);
                    const auto kv = keyValues(tokens, 0, line, {u"info", u"flags"});
                    bool ok = false;
                    p.flags = kv.value(u"flags").toInt(&ok);
                    if (!ok || !kv.contains(u"info"))
                        fail(line, QStringLiteral("expected {noreg} or {info=\"...\" flags=<n>}"));
                    p.reg = ParamDecl::Reg::Explicit;
                    p.info = kv.value(u"info");
                    checkInfo(p.info, line);
                }
            }
            if (!names.insert(m.name))
                fail(line, QStringLiteral("parameter %1 given twice").arg(shown(p.name)));
            // p may be moved from here, since the set of names holds views into text and not into
            // p.
            op.params.append(std::move(p));
        }
    }
    auto &port = ports.last();
    port.ops.append(std::move(op));
    // As with ports, the operation is stored first and the view for the duplicate check is taken
    // from the stored name.
    if (!m_blockNames.insert(port.ops.last().name))
        fail(line, QStringLiteral("operation %1 declared twice").arg(shown(port.ops.last().name)));
    m_block = Block::Op;
}

void ContractParser::parseMethod(const QStringList &tokens, int line)
{
    auto &port = ports.last();
    if (port.details != Details::Explicit)
        fail(line, QStringLiteral("method lines need details=explicit"));
    auto &op = port.ops.last();
    // An operation takes one method line at most, and it has to precede the param lines;
    // parseParamInfo() holds the other half of this rule through hasMethod.
    if (op.hasMethod || !op.paramInfos.isEmpty())
        fail(line, QStringLiteral("one method line, before the param lines"));
    const auto kv = keyValues(tokens, 1, line, {u"info", u"flags"});
    bool ok = false;
    op.methodFlags = kv.value(u"flags").toInt(&ok);
    if (!ok)
        fail(line, QStringLiteral("flags= must be a number"));
    op.methodInfo = kv.value(u"info");
    checkInfo(op.methodInfo, line);
    op.hasMethod = true;
}

void ContractParser::parseParamInfo(const QStringList &tokens, int line)
{
    auto &port = ports.last();
    if (port.details != Details::Explicit)
        fail(line, QStringLiteral("param lines need details=explicit"));
    auto &op = port.ops.last();
    if (!op.hasMethod)
        fail(line, QStringLiteral("a param line before the method line"));
    // An equals sign in the second token means that the name was left out and the keys begin
    // there; without this test info=... would be taken for the name.
    if (tokens.size() < 2 || tokens.at(1).contains(QLatin1Char('=')))
        fail(line, QStringLiteral("expected: param <name> info='...' flags=<n>"));
    const auto kv = keyValues(tokens, 2, line, {u"info", u"flags"});
    bool ok = false;
    // ok is written while the last but one field is filled and is tested below, before p is
    // stored.
    ParamInfoDecl p{tokens.at(1), kv.value(u"info"), kv.value(u"flags").toInt(&ok), line};
    if (!ok)
        fail(line, QStringLiteral("flags= must be a number"));
    checkInfo(p.info, line);
    op.paramInfos.append(p);
}

// Also does the common part for envelopes and pages, which pass in keysTo the position of "of" so
// that it and the payload type are not read as keys. It leaves the new type at types.last() and
// the block open for members.
void ContractParser::parseRecord(const QStringList &tokens, int line, qsizetype keysTo)
{
    if (tokens.size() < 2 || !isIdentifier(tokens.at(1)))
        fail(line, QStringLiteral("expected: record <Class> ns=<alias> [xml=] [base=] [element=]"));
    const auto kv = keyValues(tokens, 2, line, {u"ns", u"xml",
                                                u"base", u"element"}, keysTo);
    TypeDecl t;
    t.kind = TypeDecl::Kind::Record;
    t.line = line;
    t.cls = tokens.at(1);
    t.ns = nsOf(kv.value(u"ns"), line);
    // In a unit of type and element pairs the type class is the XML name
    // followed by 2.
    QString defaultXml = t.cls;
    // With pairs on, the class Item2 gets the XML name Item and, from that, the element class Item
    // as well. An xml= key replaces the default, and the element class then follows the given
    // name.
    if (pairs && defaultXml.endsWith(QLatin1Char('2')) && defaultXml.size() > 1)
        defaultXml.chop(1);
    t.xml = kv.value(u"xml", defaultXml);
    t.base = kv.value(u"base");
    if (kv.contains(u"element")) {
        t.element = kv.value(u"element");
        // element=- says that this type has no element class, which is the way to opt out of the
        // automatic one in a unit with pairs on.
        if (t.element == QLatin1String("-"))
            t.element.clear();
    } else if (pairs) {
        t.element = t.xml;
    }
    // With pairs on this also catches a class without the final 2: Item would get Item as its
    // element class too, and the two would collide.
    if (!t.element.isEmpty() && t.element == t.cls)
        fail(line, QStringLiteral("the element class must differ from the type class %1").arg(shown(t.cls)));
    t.members.reserve(16);   // the usual size; the list goes away after the build
    types.append(std::move(t));
    m_block = Block::Record;
    m_blockNames.clear();
}

void ContractParser::parseShaped(const QStringList &tokens, QStringView body, TypeDecl::Shape shape, int line)
{
    // envelope <Class> ns=<alias> [xml=] [element=] of <PayloadType>
    // page <Class> ns=<alias> [xml=] [element=] of <ItemArray>
    const bool envelope = shape == TypeDecl::Shape::Envelope;
    // "of" has to be the last token but one. In "page P ns=a of Items" there are five tokens and
    // "of" is at 3, so the keys run from 2 up to, but without, 3.
    const qsizetype of = tokens.indexOf(QStringLiteral("of"));
    if (tokens.size() < 4 || of != tokens.size() - 2 || !isIdentifier(tokens.last())) {
        fail(line, envelope ? QStringLiteral("expected: envelope <Class> ns=<alias> [xml=] [element=] of <PayloadType>")
                            : QStringLiteral("expected: page <Class> ns=<alias> [xml=] [element=] of <ItemArray>"));
    }
    if (memberFlags != MemberFlags::DataContract)
        fail(line, QStringLiteral("envelopes and pages need memberflags=datacontract"));
    parseRecord(tokens, line, of);
    m_block = Block::None;   // the members are fixed: no member lines follow
    // The reference holds only while nothing is added to types, which is so for the rest of this
    // method.
    TypeDecl &t = types.last();
    // parseRecord() accepts base= for records, so it has to be refused here, after the shared part
    // has run.
    if (!t.base.isEmpty())
        fail(line, QStringLiteral("base= on an envelope or page"));
    t.shape = shape;
    // Member types are views that outlive the build: the payload's into the
    // file text (the line's last word), the fixed ones into literals.
    qsizetype start = body.size();
    // The payload type is cut from body and not taken from tokens, whose strings are replaced with
    // the next lines. body lies in m_text here, because only op lines are joined into a temporary
    // string.
    while (start > 0 && !body[start - 1].isSpace())
        --start;
    const QStringView payload = body.sliced(start);
    // Adds straight to the list without the duplicate check of addMember(), as the fixed names
    // within each shape differ from one another.
    auto member = [&](QStringView name, QStringView type) {
        MemberDecl d;
        d.line = line;
        d.name = name.toString();
        d.type = type;
        t.members.append(std::move(d));
    };
    if (envelope) {
        member(u"CodigoMensagem", u"Integer");
        member(u"DataRetorno", u"string");
        member(u"Mensagem", u"string");
        member(u"Objeto", payload);
        member(u"Status", u"Boolean");
    } else {
        member(u"Itens", payload);
        member(u"NumeroTotalDeRegistro", u"Integer");
    }
}

// Reads a member in place, without splitting it into tokens. For Total: Integer (3) item="Row" the
// name is Total, the type Integer, the flags 3 and the item name Row. The mark and the item part
// are both optional, but have to come in this order.
void ContractParser::parseMember(QStringView text, int line)
{
    // <name>: <Type> [(<n>)|(req)] [item="<name>"|item=-]
    auto malformed = [&]() { fail(line, QStringLiteral("malformed member \"%1\"").arg(shown(text))); };
    const QStringView all = text;
    const qsizetype colon = all.indexOf(QLatin1Char(':'));
    // Covers a missing colon as well as a line that starts with one and so has no name.
    if (colon <= 0)
        malformed();
    MemberDecl d;
    d.line = line;
    const QStringView name = trimmedView(all.first(colon));
    QStringView rest = trimmedView(all.sliced(colon + 1));
    qsizetype end = 0;
    // Only a space ends the type. A tab after it would stay part of the type and make
    // isIdentifier() refuse the line.
    while (end < rest.size() && rest[end] != QLatin1Char(' '))
        ++end;
    const QStringView type = rest.first(end);
    rest = end < rest.size() ? trimmedView(rest.sliced(end + 1)) : QStringView();
    if (!isIdentifier(name) || !isIdentifier(type))
        malformed();
    d.name = name.toString();
    d.type = type;
    if (rest.isEmpty()) {
        // The usual member: a name and a type.
        addMember(std::move(d), name, line);
        return;
    }
    if (rest.startsWith(QLatin1Char('('))) {
        const int close = int(rest.indexOf(QLatin1Char(')')));
        if (close < 0)
            malformed();
        const QStringView mark = rest.mid(1, close - 1);
        // Both forms set marked; (req) leaves d.flags untouched, while a number in the parentheses
        // is stored there, so (0) and (req) take different paths.
        d.marked = true;
        if (mark != QLatin1String("req")) {
            bool ok = false;
            d.flags = mark.toInt(&ok);
            // The signs are tested on the text because toInt() accepts them: +3 would pass as 3,
            // and -0 would get by the comparison with zero.
            if (!ok || *d.flags < 0 || mark.startsWith(QLatin1Char('+')) || mark.startsWith(QLatin1Char('-')))
                malformed();
        }
        rest = rest.mid(close + 1).trimmed();
    }
    if (rest.startsWith(QLatin1String("item="))) {
        const QStringView item = rest.mid(5);
        if (item == QLatin1String("-")) {
            // item=- is kept apart from a missing item part, which leaves d.item at its default. A
            // quoted name may hold blanks but no further double quote, hence the count of two.
            d.item = MemberDecl::Item::None;
        } else if (item.size() >= 2 && item.startsWith(QLatin1Char('"')) && item.endsWith(QLatin1Char('"'))
                   && item.count(QLatin1Char('"')) == 2) {
            d.item = MemberDecl::Item::Named;
            d.itemName = item.mid(1, item.size() - 2).toString();
        } else {
            malformed();
        }
        // The item part takes up all that is left of the line, so nothing may follow it.
        rest = QStringView();
    }
    // Catches leftovers that are neither a mark nor an item part, for example a second word after
    // the type.
    if (!rest.isEmpty())
        malformed();
    addMember(std::move(d), name, line);
}

// The name comes as a separate view into the file text, because d.name is moved away with d while
// the set goes on holding its view.
void ContractParser::addMember(MemberDecl &&d, QStringView name, int line)
{
    if (!m_blockNames.insert(name))
        fail(line, QStringLiteral("member %1 given twice").arg(shown(d.name)));
    types.last().members.append(std::move(d));
}

void ContractParser::parseArray(const QStringList &tokens, int line)
{
    // array <Class> ns=<alias> [xml=<Xml>] of <ItemType>
    const int of = int(tokens.indexOf(QStringLiteral("of")));
    // "of" has to be the last token but one, which leaves exactly one token for the item type and
    // ends the keys before it. A missing "of" gives -1 and fails the comparison, as there are at
    // least four tokens.
    if (tokens.size() < 4 || of != tokens.size() - 2 || !isIdentifier(tokens.at(1)))
        fail(line, QStringLiteral("expected: array <Class> ns=<alias> [xml=<Xml>] of <ItemType>"));
    const auto kv = keyValues(tokens, 2, line, {u"ns", u"xml"}, of);
    TypeDecl t;
    t.kind = TypeDecl::Kind::Array;
    t.line = line;
    t.cls = tokens.at(1);
    t.ns = nsOf(kv.value(u"ns"), line);
    t.xml = kv.value(u"xml", t.cls);
    t.item = tokens.last();
    types.append(std::move(t));
}

void ContractParser::parseEnum(const QStringList &tokens, int line)
{
    // enum <Class> ns=<alias> [xml=<Xml>] = v0 v1 ...
    // Long lists go on on indented lines below.
    const int eq = int(tokens.indexOf(QStringLiteral("=")));
    // The equals sign has to be a token of its own, with blanks around it. In "enum Color ns=a =
    // Red Green" it is at 3, the lowest place that leaves room for the class and one key; the
    // values start at 4.
    if (tokens.size() < 3 || eq < 3 || !isIdentifier(tokens.at(1)))
        fail(line, QStringLiteral("expected: enum <Class> ns=<alias> [xml=<Xml>] = <values>"));
    const auto kv = keyValues(tokens, 2, line, {u"ns", u"xml"}, eq);
    TypeDecl t;
    t.kind = TypeDecl::Kind::Enum;
    t.line = line;
    t.cls = tokens.at(1);
    t.ns = nsOf(kv.value(u"ns"), line);
    t.xml = kv.value(u"xml", t.cls);
    types.append(std::move(t));
    m_block = Block::Enum;
    // Has to come before the values of this line are added, or they would be compared with the
    // names of the block before.
    m_blockNames.clear();
    addEnumValues(tokens.mid(eq + 1), line);
}

// Serves both the enum line and the indented lines after it, so duplicates are found across lines.
// types.last() is still the same enumeration then, since any unindented line would have closed the
// block.
void ContractParser::addEnumValues(const QStringList &values, int line)
{
    auto &e = types.last();
    for (const auto &v : values) {
        e.values.append(v);
        // A view into the stored value's buffer, shared with it.
        if (!m_blockNames.insert(e.values.last()))
            fail(line, QStringLiteral("enumeration value %1 given twice").arg(shown(v)));
    }
}

// A text type has no details of its own: class, namespace and XML name are all there is, and the
// XML name is the class name unless xml= gives another.
void ContractParser::parseText(const QStringList &tokens, int line)
{
    if (tokens.size() < 2 || !isIdentifier(tokens.at(1)))
        fail(line, QStringLiteral("expected: text <Class> ns=<alias> [xml=<Xml>]"));
    const auto kv = keyValues(tokens, 2, line, {u"ns", u"xml"});
    TypeDecl t;
    t.kind = TypeDecl::Kind::Text;
    t.line = line;
    t.cls = tokens.at(1);
    t.ns = nsOf(kv.value(u"ns"), line);
    t.xml = kv.value(u"xml", t.cls);
    types.append(std::move(t));
}

// The line takes no keys, so ns and xml are not set for this kind. base holds the type class here,
// whereas for a record it holds the value of base=; readers have to look at kind first. The type
// class is not looked up at this point.
void ContractParser::parseElement(const QStringList &tokens, int line)
{
    // element <Class> of <TypeClass>
    if (tokens.size() != 4 || tokens.at(2) != QLatin1String("of")
        || !isIdentifier(tokens.at(1)))
        fail(line, QStringLiteral("expected: element <Class> of <TypeClass>"));
    TypeDecl t;
    t.kind = TypeDecl::Kind::Element;
    t.line = line;
    t.cls = tokens.at(1);
    t.base = tokens.at(3);
    types.append(std::move(t));
}


} // namespace contracts
