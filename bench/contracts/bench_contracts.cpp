// Registration at load. The whole contract set: built from its tables and
// registered, against the registration calls alone and against reading the
// files. The reader: parsing, building and registering a generated
// data-contract unit shaped like the large ones (type and element pairs,
// arrays, enumerations, operations with derived details), sized by its
// number of record members.

#include "contracts/services/EmbeddedUnits.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace contracts;
using korvo::soap::Runtime;

namespace {

// About 18 members per type class; for every 1,000 members: 55 type classes
// (110 classes with their elements), 46 arrays, 23 enumerations and 28
// operations. That is the proportion of the full set (about 10,000
// members, 1,100 record classes, 460 other types, 281 operations).
QByteArray generatedUnit(int members)
{
    const int records = std::max(1, members / 18);
    const int scale = std::max(1, members / 1000);
    QByteArray text = "unit Big order=5 pairs=on memberflags=datacontract\n"
                      "ns svc {svc}\nns car {dc}Carga\nns dud {dc}DUD.WebService\nns arr {ms-arrays}\n"
                      "port IBig guid={84AE44A1-D31A-3469-0250-07F89224BC94} ns=svc encoding=\"utf-8\" "
                      "action=\"{svc}IBig/%operationName%\" style=document details=datacontract\n";
    for (int o = 0; o < 28 * scale; ++o) {
        text += "  op Op" + QByteArray::number(o) + "(codigo: string, protocolo: Integer, item: R"
                + QByteArray::number(o % records) + "x2, lista: ArrayOfRec" + QByteArray::number(o % records)
                + ", estado: Enum" + QByteArray::number(o % (23 * scale)) + ") -> R0x2\n";
    }
    int written = 0;
    for (int r = 0; r < records; ++r) {
        text += "record R" + QByteArray::number(r) + "x2 ns=car\n";
        for (int m = 0; m < 18 && written < members; ++m, ++written) {
            const QByteArray name = "  Campo" + QByteArray::number(m);
            switch (m % 6) {
            case 0: text += name + ": string\n"; break;
            case 1: text += name + ": Integer\n"; break;
            case 2: text += name + ": TXSDateTime\n"; break;
            case 3: text += name + ": Enum" + QByteArray::number(r % (23 * scale)) + "\n"; break;
            case 4: text += name + ": ArrayOfRec" + QByteArray::number((r + 1) % records) + "\n"; break;
            default: text += name + ": R" + QByteArray::number((r + 1) % records) + "x2\n"; break;
            }
        }
    }
    for (int a = 0; a < records; ++a)
        text += "array ArrayOfRec" + QByteArray::number(a) + " ns=car of R" + QByteArray::number(a) + "x2\n";
    for (int e = 0; e < 23 * scale; ++e)
        text += "enum Enum" + QByteArray::number(e) + " ns=car = A B C D E F G\n";
    return text;
}

void loadAndRegister(benchmark::State &state)
{
    const int members = int(state.range(0));
    const QByteArray text = generatedUnit(members);
    const NamespaceRoots roots = NamespaceRoots::standard();
    for (auto _ : state) {
        auto rt = std::make_unique<Runtime>();
        ContractUnit::registerWith(ContractUnit::load(QStringLiteral("big.wsc"), text, roots), *rt);
        benchmark::DoNotOptimize(rt->log.size());
        state.PauseTiming();
        rt.reset();
        state.ResumeTiming();
    }
    state.counters["members"] = members;
    state.counters["time_per_1000_members"] = benchmark::Counter(
        double(state.iterations()) * double(members) / 1000.0,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void loadOnly(benchmark::State &state)
{
    const int members = int(state.range(0));
    const QByteArray text = generatedUnit(members);
    const NamespaceRoots roots = NamespaceRoots::standard();
    for (auto _ : state) {
        auto unit = ContractUnit::load(QStringLiteral("big.wsc"), text, roots);
        benchmark::DoNotOptimize(unit->steps().size());
        state.PauseTiming();
        unit.reset();
        state.ResumeTiming();
    }
    state.counters["members"] = members;
}

void registerOnly(benchmark::State &state)
{
    const int members = int(state.range(0));
    const auto unit = ContractUnit::load(QStringLiteral("big.wsc"), generatedUnit(members), NamespaceRoots::standard());
    for (auto _ : state) {
        auto rt = std::make_unique<Runtime>();
        ContractUnit::registerWith(unit, *rt);
        benchmark::DoNotOptimize(rt->log.size());
        state.PauseTiming();
        rt.reset();
        state.ResumeTiming();
    }
    state.counters["members"] = members;
    state.counters["calls"] = double(unit->steps().size());
}

// Long lists: one enumeration of n values on one line (130,000 values make
// a line of 1 MB), one record of n members and one operation of n
// parameters. Every name is checked against the others of its list, by
// hash, so the reading time grows with n, not with its square: read the
// BigO line and compare the two sizes.
QByteArray longLists(int n)
{
    QByteArray text = "unit Long order=1 memberflags=plain\nns n urn:n\n"
                      "port P guid={11111111-2222-3333-4444-555555555555} ns=n encoding=\"\" action=\"\" "
                      "style=rpc details=none\n  op X(";
    for (int i = 0; i < n; ++i)
        text += (i ? ", p" : "p") + QByteArray::number(i) + ": string";
    text += ")\nenum E ns=n =";
    for (int i = 0; i < n; ++i)
        text += " Valor" + QByteArray::number(i);
    text += "\nrecord R ns=n\n";
    for (int i = 0; i < n; ++i)
        text += "  Campo" + QByteArray::number(i) + ": string\n";
    return text;
}

void longListsLoad(benchmark::State &state)
{
    const QByteArray text = longLists(int(state.range(0)));
    const NamespaceRoots roots = NamespaceRoots::standard();
    for (auto _ : state) {
        auto unit = ContractUnit::load(QStringLiteral("long.wsc"), text, roots);
        benchmark::DoNotOptimize(unit->memberCount());
        state.PauseTiming();
        unit.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
    state.counters["MB"] = double(text.size()) / 1e6;
}

// The whole contract set as the module loads it: units built from the
// tables written at build time, then registered.
void contractSetLoadAndRegister(benchmark::State &state)
{
    for (auto _ : state) {
        auto rt = std::make_unique<Runtime>();
        registerUnits(loadEmbeddedUnits(), *rt);
        benchmark::DoNotOptimize(rt->log.size());
        state.PauseTiming();
        rt.reset();
        state.ResumeTiming();
    }
}

// The same registration calls alone, the units built beforehand: the
// baseline the load is measured against.
void contractSetRegisterOnly(benchmark::State &state)
{
    const UnitList units = loadEmbeddedUnits();
    for (auto _ : state) {
        auto rt = std::make_unique<Runtime>();
        registerUnits(units, *rt);
        benchmark::DoNotOptimize(rt->log.size());
        state.PauseTiming();
        rt.reset();
        state.ResumeTiming();
    }
}

// The whole set read from its files (the reader at load, as before the
// tables).
void contractSetReadAndRegister(benchmark::State &state)
{
    const NamespaceRoots roots = NamespaceRoots::standard();
    for (auto _ : state) {
        auto rt = std::make_unique<Runtime>();
        registerUnits(readEmbeddedUnits(roots), *rt);
        benchmark::DoNotOptimize(rt->log.size());
        state.PauseTiming();
        rt.reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(loadAndRegister)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(loadOnly)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(registerOnly)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(contractSetLoadAndRegister)->Unit(benchmark::kMillisecond);
BENCHMARK(contractSetRegisterOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(contractSetReadAndRegister)->Unit(benchmark::kMillisecond);
BENCHMARK(longListsLoad)->Arg(13000)->Arg(130000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
