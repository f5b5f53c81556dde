#include "hostdb/translate/Emitter.h"

namespace hostdb::detail {

namespace {

class Emitter
{
public:
    SqlText text;

    void emit(const Nodes &nodes)
    {
        for (const Node &n : nodes) {
            if (n.group) {
                put(QStringLiteral("("), Sep::OpenParen);
                emit(n.kids);
                put(QStringLiteral(")"), Sep::CloseParen);
            } else {
                emitToken(n.tok);
            }
        }
    }

private:
    enum class Sep { Wordish, Op, OpenParen, CloseParen, Tight };
    Sep last = Sep::Tight;

    void put(const QString &s, Sep kind)
    {
        bool space = false;
        if (kind == Sep::Wordish)
            space = last == Sep::Wordish || last == Sep::CloseParen;
        else if (kind == Sep::Op)
            space = last == Sep::Op;
        else if (kind == Sep::OpenParen)
            space = false;
        if (space && !text.sql.isEmpty())
            text.sql += QLatin1Char(' ');
        text.sql += s;
        last = kind;
    }

    void emitToken(const Token &t)
    {
        switch (t.kind) {
        case Token::Word:
            put(t.text.toUpper(), Sep::Wordish);
            break;
        case Token::Quoted: {
            QString s = t.text;
            s.replace(QLatin1Char('"'), QLatin1String("\"\""));
            put(QLatin1Char('"') + s + QLatin1Char('"'), Sep::Wordish);
            break;
        }
        case Token::String:
            if (t.text.isEmpty()) {
                put(QStringLiteral("NULL"), Sep::Wordish); // Oracle: '' is NULL
            } else {
                QString s = t.text;
                s.replace(QLatin1Char('\''), QLatin1String("''"));
                put(QLatin1Char('\'') + s + QLatin1Char('\''), Sep::Wordish);
            }
            break;
        case Token::Number:
            put(t.text, Sep::Wordish);
            break;
        case Token::Bind: {
            const QString name = t.text.toUpper();
            int index = text.binds.indexOf(name);
            if (index < 0) {
                text.binds.append(name);
                index = text.binds.size() - 1;
            }
            put(QLatin1Char('?') + QString::number(index + 1), Sep::Wordish);
            break;
        }
        case Token::Op:
            if (t.text == QLatin1String(",") || t.text == QLatin1String(".")
                || t.text == QLatin1String(";"))
                put(t.text, Sep::Tight);
            else
                put(t.text, Sep::Op);
            break;
        case Token::Space:
        case Token::Comment:
            break;
        }
    }
};

} // namespace

SqlText emitNodes(const Nodes &nodes)
{
    Emitter e;
    e.emit(nodes);
    return e.text;
}

} // namespace hostdb::detail
