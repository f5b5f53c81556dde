#pragma once

#include "contracts/services/ContractParser.h"
#include "contracts/services/ContractUnit.h"

#include <QHash>

#include <optional>

namespace contracts {

// Builds a unit from its declarations: declares every class, resolves
// every name inside the unit, and lays out the registration calls.
class UnitBuilder
{
public:
    UnitBuilder(const ContractParser &p, ContractUnit &unit) : m_p(p), m_unit(unit) {}
    void build();

private:
    struct Declared { const korvo::soap::TypeDesc *type; QString ns; QString xml; int line; };

    [[noreturn]] void fail(int line, const QString &what) const { m_p.fail(line, what); }
    korvo::soap::TypeRef resolve(QStringView name, int line) const;
    QString itemXmlName(const korvo::soap::TypeRef &item) const;
    std::optional<int> defaultFlags(const korvo::soap::TypeRef &type) const;
    void addStep(korvo::soap::Call::Kind kind, const korvo::soap::PortType *port,
                 const korvo::soap::TypeDesc *type, const QString &a = {}, const QString &b = {},
                 const QString &c = {}, int flags = 0)
    {
        m_unit.m_steps.emplace_back(ContractUnit::Step{kind, port, type, a, b, c, flags});
    }
    void emitRecord(const korvo::soap::RecordClass *cls, const TypeDecl &decl);
    void emitDerivedDetails(const korvo::soap::PortType *port, const OpDecl &op);

    const ContractParser &m_p;
    ContractUnit &m_unit;
    QHash<QStringView, Declared> m_declared;   // keys: the class names the types hold
    QHash<const korvo::soap::TypeDesc *, Declared> m_byType;
};

} // namespace contracts
