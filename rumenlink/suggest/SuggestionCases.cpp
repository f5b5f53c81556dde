#include "rumenlink/suggest/SuggestionCases.h"

#include "rumenlink/suggest/TextFileError.h"

#include <QFile>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace suggest {

QList<CaseCatalogue> readCases(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        failAtLine(path, 0, file.errorString());
    QList<CaseCatalogue> catalogues;
    QTextStream in(&file);
    int number = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++number;
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            catalogues << CaseCatalogue{line.mid(1, line.size() - 2), {}, {}};
            continue;
        }
        const qsizetype bar = line.lastIndexOf(u'|');
        if (bar < 0)
            failAtLine(path, number, u"no | between the two columns"_s);
        if (catalogues.isEmpty())
            failAtLine(path, number, u"a row before the first [catalogue]"_s);
        const QString left = line.left(bar).trimmed();
        const QString right = line.mid(bar + 1).trimmed();
        CaseCatalogue &catalogue = catalogues.last();
        if (left.startsWith(u'=')) {
            catalogue.codes << TraceCode{left.mid(1).trimmed(), right};
        } else {
            const bool byMeaning = right.startsWith(u'~');
            const QString code = byMeaning ? right.mid(1) : right;
            catalogue.rows << CaseRow{left, code == u"-"_s ? QString() : code, byMeaning, number};
            const bool known = code == u"-"_s
                || std::any_of(catalogue.codes.cbegin(), catalogue.codes.cend(),
                               [&](const TraceCode &c) { return c.code == code; });
            if (!known)
                failAtLine(path, number, u"expected code %1 is not among the codes above"_s.arg(code));
        }
    }
    return catalogues;
}

CaseMeasure measureCases(const QList<CaseCatalogue> &catalogues, Thresholds thresholds)
{
    CaseMeasure m;
    for (const CaseCatalogue &catalogue : catalogues) {
        const Suggester suggester(catalogue.codes, thresholds);
        for (const CaseRow &row : catalogue.rows) {
            ++m.rows;
            m.withCounterpart += !row.expected.isEmpty();
            m.byMeaning += row.byMeaning;
            const Suggestion s = suggester.suggest(row.description);
            if (s.isNone()) {
                if (!row.expected.isEmpty())
                    m.missed << u"%1: %2, expected %3"_s.arg(catalogue.name, row.description, row.expected);
                continue;
            }
            ++m.made;
            if (s.code == row.expected) {
                ++m.right;
                m.rightByMeaning += row.byMeaning;
            }
            else
                m.wrong << u"%1: %2 -> %3 (%4), expected %5"_s.arg(catalogue.name, row.description, s.code)
                               .arg(s.score, 0, 'f', 2)
                               .arg(row.expected.isEmpty() ? u"none"_s : row.expected);
        }
    }
    return m;
}

} // namespace suggest
