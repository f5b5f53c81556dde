#pragma once

#include "rumenlink/suggest/Suggester.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace suggest {

// A table of cases the suggester is measured on: per catalogue, the codes
// of its traceability table and host descriptions with the code a clerk
// would link (none when the catalogue row has no counterpart). The file:
//
//   [Raça]                      a catalogue
//   =NEL | Nelore               a code and its description
//   Nelore P.O. | NEL           a host description and the expected code
//   Búfalo | -                  one with no counterpart
//   Boi | ~MC                   one linked by meaning alone, sharing no
//                               word with its code's description
//   # a comment
struct CaseRow
{
    QString description;
    QString expected;   // empty: no counterpart
    bool byMeaning = false;
    int line = 0;
};

struct CaseCatalogue
{
    QString name;
    TraceCodes codes;
    QList<CaseRow> rows;
};

// Throws std::runtime_error naming the file and line it cannot read.
QList<CaseCatalogue> readCases(const QString &path);

// Precision: right suggestions over suggestions made. Coverage: rows with a
// right suggestion over rows that have a counterpart.
struct CaseMeasure
{
    int rows = 0;
    int withCounterpart = 0;
    int byMeaning = 0;          // of those, linked by meaning alone
    int made = 0;
    int right = 0;
    QStringList wrong;    // "catalogue: description -> code (score), expected X"
    QStringList missed;   // rows with a counterpart and no suggestion

    double precision() const { return made ? double(right) / made : 1.0; }
    int rightByMeaning = 0;
    double coverage() const { return withCounterpart ? double(right) / withCounterpart : 1.0; }
    // Over the rows that share a word with their code.
    double wordCoverage() const
    {
        const int rows = withCounterpart - byMeaning;
        return rows ? double(right - rightByMeaning) / rows : 1.0;
    }
};

CaseMeasure measureCases(const QList<CaseCatalogue> &catalogues, Thresholds thresholds);

} // namespace suggest
