#include "TraceFile.h"

#include <QDateTime>
#include <QLoggingCategory>

namespace {

QFile *traceFile = nullptr;
QtMessageHandler previousHandler = nullptr;

void writeEntry(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (traceFile && context.category && qstrcmp(context.category, "korvo.sql") == 0) {
        const QString line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz "))
                             + message + u'\n';
        traceFile->write(line.toUtf8());
        traceFile->flush();
        return;
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

bool TraceFile::open(const QString &path, QString *error)
{
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        *error = m_file.errorString();
        return false;
    }
    traceFile = &m_file;
    previousHandler = qInstallMessageHandler(writeEntry);
    QLoggingCategory::setFilterRules(QStringLiteral("korvo.sql.debug=true"));
    return true;
}

TraceFile::~TraceFile()
{
    if (traceFile != &m_file)
        return;
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previousHandler);
    traceFile = nullptr;
}
