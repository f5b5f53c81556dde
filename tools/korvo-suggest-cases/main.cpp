// korvo-suggest-cases: precision and coverage of the link suggester on a
// case table (tests/rumenlink/suggestion-cases.txt).
//
//   korvo-suggest-cases FILE            the shipped thresholds, and every
//                                       wrong or missing suggestion
//   korvo-suggest-cases FILE --sweep    precision and coverage for a grid of
//                                       minimum scores and margins
//   korvo-suggest-cases FILE --explain  each row's two best candidates

#include "rumenlink/suggest/SuggestionCases.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <exception>

using namespace Qt::StringLiterals;

namespace {

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QString percent(double value) { return QString::number(100.0 * value, 'f', 1) + u'%'; }

void report(const QList<suggest::CaseCatalogue> &catalogues)
{
    const suggest::Thresholds thresholds;
    const suggest::CaseMeasure m = suggest::measureCases(catalogues, thresholds);
    out() << "minimum " << thresholds.minimum << ", margin " << thresholds.margin << '\n'
          << m.rows << " rows, " << m.withCounterpart << " with a counterpart, " << m.made << " suggestions, "
          << m.right << " right\n"
          << "precision " << percent(m.precision()) << ", coverage " << percent(m.coverage()) << " ("
          << percent(m.wordCoverage()) << " of the " << m.withCounterpart - m.byMeaning
          << " rows sharing a word with their code)\n";
    for (const QString &line : m.wrong)
        out() << "wrong:  " << line << '\n';
    for (const QString &line : m.missed)
        out() << "missed: " << line << '\n';
}

// Every row with its two best candidates, for reading why.
void explain(const QList<suggest::CaseCatalogue> &catalogues)
{
    for (const suggest::CaseCatalogue &catalogue : catalogues) {
        const suggest::Suggester suggester(catalogue.codes);
        const auto codeOf = [&](int i) { return i < 0 ? u"-"_s : catalogue.codes.at(i).code; };
        for (const suggest::CaseRow &row : catalogue.rows) {
            const suggest::Ranking r = suggester.rank(row.description);
            out() << catalogue.name << '\t' << row.description << '\t'
                  << (row.expected.isEmpty() ? u"-"_s : row.expected) << '\t' << codeOf(r.best) << ' '
                  << QString::number(r.bestScore, 'f', 2) << '\t' << codeOf(r.second) << ' '
                  << QString::number(r.secondScore, 'f', 2) << '\t'
                  << (suggester.suggest(row.description).isNone() ? "abstains" : "") << '\n';
        }
    }
}

void sweep(const QList<suggest::CaseCatalogue> &catalogues)
{
    out() << "minimum\tmargin\tprecision\tcoverage\tword coverage\twrong\n";
    for (int minimum = 30; minimum <= 80; minimum += 5) {
        for (int margin = 0; margin <= 25; margin += 5) {
            const suggest::Thresholds t{minimum / 100.0, margin / 100.0};
            const suggest::CaseMeasure m = suggest::measureCases(catalogues, t);
            out() << t.minimum << '\t' << t.margin << '\t' << percent(m.precision()) << '\t'
                  << percent(m.coverage()) << '\t' << percent(m.wordCoverage()) << '\t' << m.made - m.right << '\n';
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Measures the link suggester on a table of cases."_s);
    parser.addHelpOption();
    parser.addPositionalArgument(u"file"_s, u"the case table"_s);
    parser.addOption({u"sweep"_s, u"precision and coverage over a grid of thresholds"_s});
    parser.addOption({u"explain"_s, u"each row with its two best candidates and their scores"_s});
    parser.process(app);
    if (parser.positionalArguments().size() != 1) {
        QTextStream(stderr) << "korvo-suggest-cases: give the case table's file (see --help)\n";
        return 2;
    }
    try {
        const auto catalogues = suggest::readCases(parser.positionalArguments().constFirst());
        if (parser.isSet(u"sweep"_s))
            sweep(catalogues);
        else if (parser.isSet(u"explain"_s))
            explain(catalogues);
        else
            report(catalogues);
    } catch (const std::exception &e) {
        QTextStream(stderr) << "korvo-suggest-cases: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
