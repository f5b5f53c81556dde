#pragma once

// The thesaurus and the case table are read line by line; a fault names the
// file and the line, as a compiler does.

#include <QString>

#include <stdexcept>

namespace suggest {

[[noreturn]] inline void failAtLine(const QString &path, int line, const QString &what)
{
    using namespace Qt::StringLiterals;
    throw std::runtime_error(u"%1:%2: %3"_s.arg(path).arg(line).arg(what).toStdString());
}

} // namespace suggest
