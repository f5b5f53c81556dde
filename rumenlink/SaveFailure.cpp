#include "rumenlink/SaveFailure.h"

#include "platform/base/Errors.h"

#include <QRegularExpression>

namespace {

int oracleCode(const QString &text)
{
    static const QRegularExpression ora(QStringLiteral("ORA-(\\d{5})"));
    const QRegularExpressionMatch match = ora.match(text);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

} // namespace

QString SaveFailure::reason(const QString &databaseText)
{
    switch (oracleCode(databaseText)) {
    case 54:      // resource busy (NOWAIT, or a lock that outlasted the wait)
    case 60:      // deadlock
    case 30006:   // resource busy (WAIT timeout)
        return tr("o banco de dados está ocupado: outro usuário está gravando os mesmos dados. "
                  "Tente de novo em instantes.");
    case 16000:   // open for read-only access
    case 372:     // file cannot be modified at this time
    case 1552:
        return tr("o banco de dados está aberto somente para leitura.");
    case 1031:    // insufficient privileges
        return tr("o seu usuário não tem permissão para gravar estes dados.");
    case 3113:
    case 3114:
    case 3135:
        return tr("a conexão com o banco de dados foi perdida.");
    default:
        return {};
    }
}

void SaveFailure::explain(korvo::Error &error, const QString &whatFailed, const QString &which)
{
    const QString why = reason(error.message());
    QString context = why.isEmpty() ? whatFailed : whatFailed + u' ' + why;
    if (!which.isEmpty())
        context += u'\n' + which;
    error.setContext(context);
}
