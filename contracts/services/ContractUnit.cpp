/*
 * Turns contract text into a loaded unit and later replays that unit's registration calls into a
 * runtime. Loading parses the text into declarations, then the builder converts them into
 * descriptors and a step list, both stored in the unit. Registration walks the steps in stored
 * order and passes raw pointers to the unit's descriptors, so the runtime is given a share of the
 * unit first. Unit lists are sorted and checked separately, since registering a list keeps the
 * order it is given.
 */
#include "contracts/services/ContractUnit.h"
#include "contracts/services/ShownText.h"

#include "contracts/ContractError.h"
#include "contracts/services/ContractParser.h"
#include "contracts/services/UnitBuilder.h"

#include <QSet>

#include <algorithm>

using namespace korvo::soap;

namespace contracts {

// --- ContractUnit ----------------------------------------------------------------

int ContractUnit::memberCount() const
{
    int n = 0;
    for (const auto &t : m_types) {
        // The kind test is what makes the cast to RecordClass valid; inherited members are not
        // counted, as ownMembers() is read class by class.
        if (t->kind() == TypeKind::Record)
            n += int(static_cast<const RecordClass *>(t.get())->ownMembers().size());
    }
    return n;
}

const TypeDesc *ContractUnit::type(const QString &className) const
{
    for (const auto &t : m_types) {
        if (t->className() == className)
            return t.get();
    }
    return nullptr;
}

const PortType *ContractUnit::portType(const QString &name) const
{
    for (const auto &p : m_ports) {
        if (p->name() == name)
            return p.get();
    }
    return nullptr;
}

std::shared_ptr<ContractUnit> ContractUnit::load(const QString &fileName, const QByteArray &text,
                                                 const NamespaceRoots &roots)
{
    // The parser has to outlive build(): member types are string views into the text it holds.
    ContractParser parser(fileName, roots);
    parser.parse(text);
    auto unit = std::make_shared<ContractUnit>();
    try {
        UnitBuilder(parser, *unit).build();
    } catch (const korvo::soap::SoapError &e) {
        throw ContractError(fileName, 0, e.message());
    }
    return unit;
}

void ContractUnit::registerWith(const std::shared_ptr<const ContractUnit> &unit, Runtime &runtime)
{
    runtime.keepAlive(unit);
    runtime.log.setUnit(unit->name());
    runtime.log.reserve(unit->m_steps.size());
    // Each comparison adds 0 or 1, so one pass gives both sizes to reserve before the calls begin.
    qsizetype types = 0, props = 0;
    for (const auto &s : unit->m_steps) {
        types += s.kind == Call::RegisterXSClass || s.kind == Call::RegisterXSInfo;
        props += s.kind == Call::RegisterExternalPropName;
    }
    runtime.rem.reserve(types, props);
    auto &inv = runtime.inv;
    auto &rem = runtime.rem;
    for (const auto &s : unit->m_steps) {
        switch (s.kind) {
        case Call::RegisterInterface: inv.RegisterInterface(s.port, s.a, s.b, QString(), QString()); break;
        case Call::RegisterDefaultSOAPAction: inv.RegisterDefaultSOAPAction(s.port, s.a); break;
        case Call::RegisterInvokeOptions: inv.RegisterInvokeOptions(s.port, InvokeOption::Document); break;
        case Call::RegisterMethodInfo: inv.RegisterMethodInfo(s.port, s.a, QString(), s.b, s.flags); break;
        case Call::RegisterParamInfo: inv.RegisterParamInfo(s.port, s.a, s.b, QString(), s.c, s.flags); break;
        // The builder makes this kind of step, and RegisterExternalPropName steps, with record
        // classes alone, which the static casts depend on.
        case Call::RegisterXSClass:
            rem.RegisterXSClass(static_cast<const RecordClass *>(s.type), s.a, s.b, s.c);
            break;
        case Call::RegisterXSInfo: rem.RegisterXSInfo(s.type, s.a, s.b, s.c); break;
        case Call::RegisterExternalPropName:
            rem.RegisterExternalPropName(static_cast<const RecordClass *>(s.type), s.a, s.b);
            break;
        }
    }
    runtime.log.setUnit(QString());
}

// --- unit lists --------------------------------------------------------------------

void sortUnits(UnitList &units)
{
    // Sorting puts equal orders side by side, so comparing neighbours finds a repeat. Orders 3, 1,
    // 3 become 1, 3, 3 and fail at i = 2; the stable sort makes the error name the later-given
    // file first.
    std::stable_sort(units.begin(), units.end(),
                     [](const auto &a, const auto &b) { return a->order() < b->order(); });
    for (size_t i = 1; i < units.size(); ++i) {
        if (units[i]->order() == units[i - 1]->order()) {
            throw ContractError(units[i]->fileName(), 0,
                                QStringLiteral("unit order %1 is also used by %2")
                                    .arg(units[i]->order()).arg(units[i - 1]->fileName()));
        }
    }
    // Names are not in sorted order here, so repeats need a set.
    QSet<QString> names;
    for (const auto &u : units) {
        if (names.contains(u->name()))
            throw ContractError(u->fileName(), 0, QStringLiteral("unit %1 declared twice").arg(shown(u->name())));
        names.insert(u->name());
    }
}

void registerUnits(const UnitList &units, Runtime &runtime)
{
    for (const auto &u : units)
        ContractUnit::registerWith(u, runtime);
}

} // namespace contracts
