// The link suggester over catalogues of 10 000 and 100 000 rows against a
// code table of 1 000 codes, side by side with the least a plain Qt program
// does for the same job: each description folded (case, blanks) and looked
// up among the codes' descriptions in a QHash, which finds only the exact
// ones.
//
// The catalogues are made here: each row is a code's description written as
// clerks write it (as is, upper case, a letter changed, words swapped,
// filler added, a word abbreviated) or, one row in ten, words of no code.
// The counters give the share of rows suggested and how many of those are
// the code the row was made from.
//
// From the database: all suggestions of the breed tab on a hostdb
// catalogue (korvo-hostdb --catalogue-rows N) against the same two
// statements read bare through the driver.
//
//   build/default/bench/suggest/bench_suggest --benchmark_min_time=1s

#include "bench/BenchHost.h"
#include "rumenlink/MappingTabs.h"
#include "rumenlink/TabSuggestions.h"
#include "rumenlink/suggest/Suggester.h"

#include <QCoreApplication>
#include <QHash>
#include <QRandomGenerator>

#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int codeCount = 1000;

QStringList wordPool(int count, quint32 seed)
{
    static const char16_t *const syllables[] = {u"ba", u"ne", u"lo", u"ri", u"ta", u"gu", u"ze", u"ra", u"mo",
                                                u"cho", u"pã", u"sé", u"ção", u"lin", u"dor", u"ver", u"can",
                                                u"tro", u"fi", u"xa", u"bru", u"mé", u"sol", u"pi"};
    QRandomGenerator rng(seed);
    QStringList words;
    while (words.size() < count) {
        QString word;
        const int parts = 2 + int(rng.bounded(3));
        for (int i = 0; i < parts; ++i)
            word += QString::fromUtf16(syllables[rng.bounded(int(std::size(syllables)))]);
        word[0] = word[0].toUpper();
        if (!words.contains(word))
            words << word;
    }
    return words;
}

suggest::TraceCodes makeCodes()
{
    const QStringList pool = wordPool(600, 1);
    suggest::TraceCodes codes;
    QSet<QString> seen;
    QRandomGenerator rng{3};
    while (codes.size() < codeCount) {
        QStringList words{pool[rng.bounded(600)], pool[rng.bounded(600)]};
        if (rng.bounded(3) == 0)
            words << pool[rng.bounded(600)].toLower();
        const QString description = words.join(u' ');
        if (!seen.contains(description)) {
            seen.insert(description);
            codes << suggest::TraceCode{u"C%1"_s.arg(codes.size(), 4, 10, QLatin1Char('0')), description};
        }
    }
    return codes;
}

struct Catalogue
{
    QList<suggest::CatalogueRow> rows;
    QStringList expected;   // the code each row was made from; empty for none
};

Catalogue makeCatalogue(const suggest::TraceCodes &codes, int size)
{
    const QStringList strangers = wordPool(200, 2);
    QRandomGenerator rng{quint32(size)};
    Catalogue c;
    for (int r = 0; r < size; ++r) {
        const int code = int(rng.bounded(int(codes.size())));
        QStringList words = codes.at(code).description.split(u' ');
        QString expected = codes.at(code).code;
        QString &word = words[rng.bounded(int(words.size()))];
        switch (rng.bounded(10)) {
        case 4: words = {words.join(u' ').toUpper()}; break;
        case 5: word[1 + rng.bounded(int(word.size()) - 1)] = u'k'; break;
        case 6: std::reverse(words.begin(), words.end()); break;
        case 7: words << u"P.O. de"_s << u"- lote %1"_s.arg(r % 50); break;
        case 8: word = word.left(4) + u'.'; break;
        case 9:
            words = {strangers[rng.bounded(200)], strangers[rng.bounded(200)]};
            expected.clear();
            break;
        default: break;
        }
        c.rows << suggest::CatalogueRow{QString::number(r), words.join(u' '), false};
        c.expected << expected;
    }
    return c;
}

const suggest::TraceCodes &codes()
{
    static const suggest::TraceCodes table = makeCodes();
    return table;
}

const Catalogue &catalogue(int size)
{
    static std::map<int, Catalogue> made;
    auto found = made.find(size);
    if (found == made.end())
        found = made.emplace(size, makeCatalogue(codes(), size)).first;
    return found->second;
}

void BM_Suggest(benchmark::State &state)
{
    const Catalogue &c = catalogue(int(state.range(0)));
    QList<suggest::RowSuggestion> out;
    for (auto _ : state) {
        const suggest::Suggester suggester(codes());
        out = suggest::suggestLinks(c.rows, suggester);
        benchmark::DoNotOptimize(out);
    }
    int made = 0, right = 0;
    for (qsizetype i = 0; i < out.size(); ++i) {
        made += !out[i].suggestion.isNone();
        right += !out[i].suggestion.isNone() && out[i].suggestion.code == c.expected[i];
    }
    state.counters["suggested"] = double(made) / double(out.size());
    state.counters["right"] = made ? double(right) / made : 0.0;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The plain program: exact descriptions only.
void BM_ExactLookup(benchmark::State &state)
{
    const Catalogue &c = catalogue(int(state.range(0)));
    int found = 0;
    for (auto _ : state) {
        QHash<QString, QString> byDescription;
        for (const suggest::TraceCode &code : codes())
            byDescription.insert(code.description.toCaseFolded().simplified(), code.code);
        found = 0;
        for (const suggest::CatalogueRow &row : c.rows)
            found += byDescription.contains(row.description.toCaseFolded().simplified());
        benchmark::DoNotOptimize(found);
    }
    state.counters["suggested"] = double(found) / double(c.rows.size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_Suggest)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactLookup)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// From the database: the breed tab's rows and codes read through
// "Data_Base" and suggested, against the two statements read bare.
struct TabFixture : BenchDatabase
{
    explicit TabFixture(int rows)
        : BenchDatabase(options(rows), u"bench-suggest-%1"_s.arg(rows))
    {
    }
    static hostdb::CreateOptions options(int rows)
    {
        hostdb::CreateOptions o;
        o.demo = true;
        o.catalogueRows = rows;
        return o;
    }
};

std::map<int, std::unique_ptr<TabFixture>> tabFixtures;

TabFixture &tabFixture(int rows)
{
    auto &f = tabFixtures[rows];
    if (!f)
        f = std::make_unique<TabFixture>(rows);
    return *f;
}

const MappingTab &breed() { return mappingTabs().at(1); }

void BM_SuggestTab(benchmark::State &state)
{
    TabFixture &f = tabFixture(int(state.range(0)));
    const std::unique_ptr<korvo::Database> database = f.attach();
    for (auto _ : state)
        benchmark::DoNotOptimize(tabsuggestions::suggestLinks(breed()));
    database->detach();
}

// The reading alone: what the suggestions add to it is the difference.
void BM_ReadTab(benchmark::State &state)
{
    TabFixture &f = tabFixture(int(state.range(0)));
    const std::unique_ptr<korvo::Database> database = f.attach();
    for (auto _ : state) {
        benchmark::DoNotOptimize(tabsuggestions::readCodes(breed()));
        benchmark::DoNotOptimize(tabsuggestions::readRows(breed()));
    }
    database->detach();
}

void BM_SuggestTabBare(benchmark::State &state)
{
    TabFixture &f = tabFixture(int(state.range(0)));
    for (auto _ : state) {
        f.readBare(breed().searchSql(), codeCount, 2);
        f.readBare(breed().selectSql, int(state.range(0)) + 10, 6);
    }
}

BENCHMARK(BM_SuggestTab)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTab)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SuggestTabBare)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tabFixtures.clear();
    return 0;
}
