#pragma once

#include "platform/base/Errors.h"

namespace contracts {

// A contract file embedded in the build that cannot be loaded: a malformed
// line, an unresolved type name, a duplicate. Carries the file and line.
class ContractError : public korvo::Error
{
public:
    ContractError(const QString &file, int line, const QString &what)
        : korvo::Error(line > 0 ? QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(what)
                                : QStringLiteral("%1: %2").arg(file, what)),
          m_file(file), m_line(line) {}
    QString file() const { return m_file; }
    int line() const { return m_line; }

private:
    QString m_file;
    int m_line;
};

} // namespace contracts
