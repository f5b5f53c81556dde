#include "platform/db/SqlTrace.h"

#include "platform/db/SqlParams.h"
#include "platform/db/SqlText.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

namespace korvo {

Q_LOGGING_CATEGORY(lcSql, "korvo.sql", QtInfoMsg)

namespace {

const QString hidden = QStringLiteral("***");

// The password of SET ROLE ... IDENTIFIED BY (ALTER USER, CREATE USER too).
const QRegularExpression &identifiedBy()
{
    static const QRegularExpression pattern(QStringLiteral(R"(\bIDENTIFIED\s+BY\s+("[^"]*"|[^\s;]+))"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

QString milliseconds(qint64 ns)
{
    return QString::number(double(ns) / 1e6, 'f', 3) + QStringLiteral(" ms");
}

QString rowCount(int rows, const char *what)
{
    return QString::number(rows) + (rows == 1 ? QStringLiteral(" row ") : QStringLiteral(" rows "))
           + QLatin1String(what);
}

} // namespace

bool SqlTrace::isSecretParameter(const QString &name)
{
    for (const char *word : {"password", "passwd", "pwd", "senha", "secret"}) {
        if (name.contains(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString SqlTrace::maskedStatement(const QString &sql)
{
    QString masked = sql;
    QRegularExpressionMatch match;
    qsizetype from = 0;
    while ((match = identifiedBy().match(masked, from)).hasMatch()) {
        masked.replace(match.capturedStart(1), match.capturedLength(1), hidden);
        from = match.capturedStart(1) + hidden.size();
    }
    return masked;
}

QString SqlTrace::shownValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("NULL");
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::QChar: {
        return sql::quoteLiteral(value.toString());
    }
    case QMetaType::QByteArray:
        return QStringLiteral("<%1 bytes>").arg(value.toByteArray().size());
    case QMetaType::QDate:
        return u'\'' + value.toDate().toString(Qt::ISODate) + u'\'';
    case QMetaType::QDateTime:
        return u'\'' + value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + u'\'';
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', 15);
    default:
        return value.toString();
    }
}

void SqlTrace::begin(const QString &sql)
{
    m_sql = sql;
    m_values.clear();
    m_select = false;
    m_rows = -1;
    m_elapsedNs = -1;
    m_clock.start();
}

void SqlTrace::noteRead(int count)
{
    m_select = true;
    m_rows = qMax(m_rows, 0) + count;
    m_elapsedNs = m_clock.nsecsElapsed();
}

void SqlTrace::noteChanged(int rowsChanged)
{
    m_rows = rowsChanged;
    m_elapsedNs = m_clock.nsecsElapsed();
}

void SqlTrace::write(const QString &error)
{
    m_on = false;
    const qint64 elapsed = error.isEmpty() && m_elapsedNs >= 0 ? m_elapsedNs : m_clock.nsecsElapsed();

    // The secrets of this statement, kept out of every part of the entry.
    QStringList secrets;
    const QString statement = maskedStatement(m_sql);
    QRegularExpressionMatchIterator words = identifiedBy().globalMatch(m_sql);
    while (words.hasNext())
        secrets << words.next().captured(1);

    QStringList binds;
    const QList<SqlParamToken> tokens = sqlParamTokens(m_sql);
    for (qsizetype i = 0; i < tokens.size() && i < m_values.size(); ++i) {
        const QString &name = tokens.at(i).name;
        if (isSecretParameter(name)) {
            binds << u':' + name + QStringLiteral(" = ") + hidden;
            const QString secret = m_values.at(i).toString();
            if (!secret.isEmpty())
                secrets << secret;
        } else {
            binds << u':' + name + QStringLiteral(" = ") + shownValue(m_values.at(i));
        }
    }

    QString outcome;
    if (!error.isEmpty())
        outcome = QStringLiteral("failed");
    else if (m_select)
        outcome = rowCount(m_rows, "read");
    else if (m_rows >= 0)
        outcome = rowCount(m_rows, "changed");
    else
        outcome = QStringLiteral("done");

    QString entry = outcome + QStringLiteral(", ") + milliseconds(elapsed) + QStringLiteral(": ")
                    + QString(statement).replace(u'\n', u' ');
    if (!binds.isEmpty())
        entry += QStringLiteral(" | ") + binds.join(QStringLiteral(", "));
    if (!error.isEmpty())
        entry += QStringLiteral(" | error: ") + error;
    // Wherever else a secret shows (the database's text may quote it).
    for (const QString &secret : std::as_const(secrets))
        entry.replace(secret, hidden);
    qCDebug(lcSql).noquote() << entry;
    m_sql.clear();
    m_values.clear();
}

} // namespace korvo
