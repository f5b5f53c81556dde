#pragma once

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QString>
#include <QVariantList>

namespace korvo {

// The statement trace: category "korvo.sql", at debug level, off unless
// turned on (QT_LOGGING_RULES="korvo.sql.debug=true", or korvo-host --trace).
Q_DECLARE_LOGGING_CATEGORY(lcSql)

// One statement's entry in the trace, written once when the statement is
// done: the statement, its bound values, the rows read or changed, the time
// from sending it to its last row, and the database's error if it failed.
// Secrets never reach the entry: a value bound to a password parameter and
// the word after IDENTIFIED BY are shown as ***, also inside the error.
//
// With the trace off, every call is one test of a flag: no clock, no text.
class SqlTrace
{
public:
    SqlTrace() = default;
    explicit SqlTrace(const QString &sql) { start(sql); }
    ~SqlTrace() { finish(); }
    SqlTrace(const SqlTrace &) = delete;
    SqlTrace &operator=(const SqlTrace &) = delete;

    // A new statement; an entry still open is written first.
    void start(const QString &sql)
    {
        finish();
        m_on = lcSql().isDebugEnabled();
        if (m_on)
            begin(sql);
    }
    // The values bound, in the order the parameters appear in the text.
    void bound(const QVariantList &values)
    {
        if (m_on)
            m_values = values;
    }
    // count more rows read (a select).
    void read(int count)
    {
        if (m_on)
            noteRead(count);
    }
    // Executed; rows changed as the driver reports them (-1: not known).
    void executed(int rowsChanged)
    {
        if (m_on)
            noteChanged(rowsChanged);
    }
    // Refused by the database (or never sent): the entry with the error.
    void failed(const QString &error)
    {
        if (m_on)
            write(error);
    }
    // Done: the entry is written (once).
    void finish()
    {
        if (m_on)
            write({});
    }

    // What the trace shows of a statement and of a bound value.
    static QString maskedStatement(const QString &sql);
    static bool isSecretParameter(const QString &name);
    static QString shownValue(const QVariant &value);

private:
    void begin(const QString &sql);
    void noteRead(int count);
    void noteChanged(int rowsChanged);
    void write(const QString &error);

    bool m_on = false;
    bool m_select = false;
    QString m_sql;
    QVariantList m_values;
    QElapsedTimer m_clock;
    qint64 m_elapsedNs = 0;
    int m_rows = -1;
};

} // namespace korvo
