// filter: opens the criteria filter dialog over --sql as a list window would
// and, when confirmed, prints the filtered statement and its row count.

#include "Gallery.h"

#include "framework/C_FiltroGlobal2.h"
#include "framework/CriteriaStatement.h"
#include "platform/app/Application.h"
#include "platform/base/Errors.h"
#include "platform/db/Query.h"

namespace {

using namespace Qt::StringLiterals;

const QString rowOption = u"row"_s;

// A statement without the anchors is wrapped the way list windows hold
// theirs, so its fields can be named in the filter.
QStringList listStatement(const QString &sql)
{
    if (sql.contains(korvo::sql::WhereAnchor))
        return sql.split(u'\n');
    return {u"SELECT * FROM ("_s, sql, u")"_s, korvo::sql::WhereAnchor, korvo::sql::OrderByAnchor};
}

// The rows a list window would copy in: "CONECTOR;CAMPO;OPERADOR;VALOR1;VALOR2".
void fillCriteria(korvo::Query &table, const QStringList &rows)
{
    table.open();
    for (const QString &row : rows) {
        const QStringList values = row.split(u';');
        table.append();
        for (int c = 0; c < table.fieldCount() && c < values.size(); ++c)
            table.setValue(table.fieldName(c), values.at(c));
        table.post();
    }
}

int runFilter(gallery::Context &context)
{
    if (!gallery::requireSql(context))
        return 2;
    const gallery::DialogScreenshot screenshot(context);

    int status = 0;
    try {
        korvo::Query mainTable;
        mainTable.setObjectName(u"MainTable"_s);
        mainTable.setSql(listStatement(context.value(u"sql"_s)));
        mainTable.open();
        TF_FiltroGlobal2 dialog;
        fillCriteria(*dialog.Q_Criterio, context.parser.values(rowOption));
        try {
            dialog.Filtro(mainTable);
        } catch (const korvo::SilentAbort &) {
        }
        if (dialog.OK)
            gallery::out() << mainTable.sqlText() << "\n-- " << mainTable.recordCount() << " rows\n";
        else if (!screenshot.asked())
            gallery::out() << "not applied\n";
    } catch (...) {
        gallery::err() << "korvo-gallery: " << korvo::Application::messageOf(std::current_exception()) << '\n';
        status = 1;
    }
    if (!screenshot.saved())
        status = 1;
    return status;
}

const gallery::Registrar filter{{
    u"filter"_s, u"criteria filter dialog over --sql; prints the filtered statement"_s,
    {gallery::option(rowOption, u"CONECTOR;CAMPO;OPERADOR;VALOR1;VALOR2"_s,
                     u"a criteria row to start from (repeatable)"_s)},
    runFilter}};

} // namespace
