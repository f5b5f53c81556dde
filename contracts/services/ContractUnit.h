#pragma once

#include "contracts/services/Namespaces.h"
#include "platform/soap/Registry.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace contracts {

struct UnitTable;

// One contract unit loaded from its declarative file: its port types and
// types (owned here, unit-local names), and the registration calls it makes
// at load, in order.
class ContractUnit
{
public:
    // One registration call to make; see register().
    struct Step
    {
        korvo::soap::Call::Kind kind;
        const korvo::soap::PortType *port = nullptr;
        const korvo::soap::TypeDesc *type = nullptr;
        QString a, b, c;
        int flags = 0;
    };

    QString name() const { return m_name; }
    QString fileName() const { return m_file; }
    int order() const { return m_order; }
    const std::vector<std::unique_ptr<korvo::soap::PortType>> &portTypes() const { return m_ports; }
    const std::vector<std::unique_ptr<korvo::soap::TypeDesc>> &types() const { return m_types; }
    const std::vector<Step> &steps() const { return m_steps; }
    int memberCount() const;   // members declared by the unit's record classes

    const korvo::soap::TypeDesc *type(const QString &className) const;   // null when absent
    const korvo::soap::PortType *portType(const QString &name) const;

    // Makes the unit's registration calls, in order, with the runtime's
    // registries. The runtime keeps the unit alive.
    static void registerWith(const std::shared_ptr<const ContractUnit> &unit,
                             korvo::soap::Runtime &runtime);

    // Parses a contract file; throws ContractError (file and line) on any
    // malformed line, unknown namespace root or unresolved type name.
    static std::shared_ptr<ContractUnit> load(const QString &fileName, const QByteArray &text,
                                              const NamespaceRoots &roots);

    // The unit from the tables written at build time from its file: the
    // same descriptors and calls as load() gives with the standard roots,
    // without reading the file.
    static std::shared_ptr<ContractUnit> fromTable(const UnitTable &table);

private:
    friend class UnitBuilder;
    QString m_name;
    QString m_file;
    int m_order = 0;
    std::vector<std::unique_ptr<korvo::soap::PortType>> m_ports;
    std::vector<std::unique_ptr<korvo::soap::TypeDesc>> m_types;
    std::vector<Step> m_steps;
};

using UnitList = std::vector<std::shared_ptr<const ContractUnit>>;

// Sorts by unit order; throws ContractError on a repeated order or name.
void sortUnits(UnitList &units);
// Registers the units in the given order.
void registerUnits(const UnitList &units, korvo::soap::Runtime &runtime);

} // namespace contracts
