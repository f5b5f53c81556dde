#include "fuzz/checks/FuzzChecks.h"
#include "fuzz/checks/StatementShape.h"

#include "hostdb/Translator.h"
#include "search/SearchSql.h"

namespace korvo::fuzz {

namespace {

using namespace korvo::search;

const QStringList comparisons{
    QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
    QStringLiteral("="),        QStringLiteral("<"),        QStringLiteral("<="),
    QStringLiteral(">"),        QStringLiteral(">="),       QStringLiteral("<>"),
};

struct Search
{
    CaseMode mode;
    QString op;
    QString value;
};

// What a dialog sends after a search, a sort on another column and a second
// search, as the window keeps its statement (one entry per line it wrote).
QString statementAfter(const Search &first, const Search &second)
{
    const QString field = QStringLiteral("RAZAO_SOCIAL");
    QStringList lines = wrappedStatement(
        QStringLiteral("select codigo_fornecedor, razao_social from korvo_mat.fornecedor"), field);
    replaceCondition(lines, searchCondition(field, first.op, first.value, first.mode));
    replaceSort(lines, QStringLiteral("CODIGO_FORNECEDOR"));
    replaceCondition(lines, searchCondition(field, second.op, second.value, second.mode));
    return lines.join(u'\n');
}

// The harmless value a typed one is compared with: empty stays empty (it
// is NULL to the database), anything else is one plain letter.
QString plain(const QString &typed)
{
    return trimBlanks(typed).isEmpty() ? QString() : QStringLiteral("x");
}

} // namespace

// Input: one byte choosing the first search's case mode and comparison, one
// the second's, then the two typed values separated by a NUL.
QString checkSearchSql(QByteArrayView input)
{
    if (input.size() < 2)
        return {};
    const auto pick = [](uchar b, const QString &value) {
        return Search{CaseMode(b % 3), comparisons.at((b / 3) % comparisons.size()), value};
    };
    const QByteArrayView values = input.sliced(2);
    const qsizetype nul = values.indexOf('\0');
    const QString typed1 = QString::fromUtf8(nul < 0 ? values : values.first(nul));
    const QString typed2 = nul < 0 ? QString() : QString::fromUtf8(values.sliced(nul + 1));

    const Search first = pick(uchar(input[0]), typed1);
    const Search second = pick(uchar(input[1]), typed2);
    const Search plainFirst{first.mode, first.op, plain(typed1)};
    const Search plainSecond{second.mode, second.op, plain(typed2)};
    const QString sent = statementAfter(first, second);
    const QString expected = statementAfter(plainFirst, plainSecond);
    QString problem = compareShapes(expected, sent);
    if (!problem.isEmpty())
        return QStringLiteral("typed text changed the statement: ") + problem;

    const hostdb::Translation translated = hostdb::translate(sent);
    const hostdb::Translation reference = hostdb::translate(expected);
    if (translated.kind != reference.kind)
        return QStringLiteral("the database reads the statement otherwise: ") + translated.error.text;
    problem = compareShapes(reference.sql.sql, translated.sql.sql);
    if (!problem.isEmpty())
        return QStringLiteral("typed text changed the translated statement: ") + problem;

    for (PatternMode mode : {PatternMode::Contains, PatternMode::StartsWith, PatternMode::EndsWith})
        wordSearchPattern(typed1, mode);
    return {};
}

} // namespace korvo::fuzz
