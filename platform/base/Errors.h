#pragma once

#include <QString>
#include <QVariantList>

#include <stdexcept>

namespace korvo {

// Base of every error the module raises itself. what() is the UTF-8 message.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

    // What failed, in the user's words ("the breed link of row 03 was not
    // saved"), shown above the message. The message itself stays the
    // database's own, so that its user's text can still be looked up.
    QString context() const { return m_context; }
    void setContext(const QString &context) { m_context = context; }

private:
    QString m_message;
    QString m_context;
};

// A statement the database refused. message() is the database's own text
// (for Oracle-style errors "ORA-nnnnn: ..."); the statement and its bound
// values travel with it for whoever shows or records the failure.
class DatabaseError : public Error
{
public:
    DatabaseError(const QString &message, const QString &statement = {},
                  const QVariantList &binds = {})
        : Error(message), m_statement(statement), m_binds(binds) {}
    QString statement() const { return m_statement; }
    QVariantList binds() const { return m_binds; }

private:
    QString m_statement;
    QVariantList m_binds;
};

// A value that cannot be converted as asked (a text that is no number...).
class ConversionError : public Error
{
public:
    using Error::Error;
};

// The "silent abort": ends an event handler quietly. The guard swallows it;
// no hook and no message box ever sees it.
class SilentAbort
{
};

} // namespace korvo
