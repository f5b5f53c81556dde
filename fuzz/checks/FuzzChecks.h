#pragma once

// What each fuzz target checks on one input. A check returns an empty text
// when the input passed, else what went wrong; a crash or a sanitizer report
// is a failure too. The libFuzzer entry and the replay test share them.

#include <QByteArrayView>
#include <QList>
#include <QString>

namespace korvo::fuzz {

using Check = QString (*)(QByteArrayView input);

struct Target
{
    const char *name; // also the folder of its corpus and kept inputs
    Check check;
};

QString checkTranslator(QByteArrayView input);
QString checkSqlParams(QByteArrayView input);
QString checkSearchSql(QByteArrayView input);
QString checkContract(QByteArrayView input);
QString checkCriteria(QByteArrayView input);
QString checkHostFunctions(QByteArrayView input);

// Every target, in the order scripts/fuzz runs them.
const QList<Target> &targets();
Check findCheck(const char *name);

} // namespace korvo::fuzz
