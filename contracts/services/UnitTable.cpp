#include "contracts/services/ContractUnit.h"
#include "contracts/services/UnitTable.h"

using namespace korvo::soap;

namespace contracts {

namespace {

// Texts of the pool as strings that point into it: no copy, no allocation.
class Pool
{
public:
    explicit Pool(const char16_t *pool) : m_pool(pool) {}
    QString operator()(TableText t) const
    {
        return t.size ? QString::fromRawData(reinterpret_cast<const QChar *>(m_pool + t.offset), qsizetype(t.size))
                      : QString();
    }

private:
    const char16_t *m_pool;
};

} // namespace

std::shared_ptr<ContractUnit> ContractUnit::fromTable(const UnitTable &table)
{
    const Pool text(table.pool);
    auto unit = std::make_shared<ContractUnit>();
    unit->m_name = text(table.name);
    unit->m_file = text(table.file);
    unit->m_order = table.order;

    const QString &name = unit->m_name;
    auto &types = unit->m_types;
    types.reserve(table.types.size());
    for (const TableType &t : table.types) {
        switch (TypeKind(t.kind)) {
        case TypeKind::Record: types.push_back(std::make_unique<RecordClass>(name, text(t.className))); break;
        case TypeKind::Array: types.push_back(std::make_unique<ArrayType>(name, text(t.className), TypeRef())); break;
        case TypeKind::Text: types.push_back(std::make_unique<TextType>(name, text(t.className))); break;
        case TypeKind::Enum: {
            QStringList values;
            values.reserve(t.count);
            for (const TableText &v : table.values.subspan(t.first, t.count))
                values.append(text(v));
            types.push_back(std::make_unique<EnumType>(name, text(t.className), std::move(values)));
            break;
        }
        }
    }
    auto ref = [&types](TableTypeRef r) {
        return r >= 0 ? TypeRef::of(types[size_t(r)].get()) : TypeRef::of(Builtin(-r));
    };
    for (size_t i = 0; i < table.types.size(); ++i) {
        const TableType &t = table.types[i];
        if (TypeKind(t.kind) == TypeKind::Array) {
            static_cast<ArrayType *>(types[i].get())->setItem(ref(t.item));
        } else if (TypeKind(t.kind) == TypeKind::Record) {
            auto *cls = static_cast<RecordClass *>(types[i].get());
            if (t.base != kNoType)
                cls->setBase(static_cast<const RecordClass *>(types[size_t(t.base)].get()));
            cls->reserveMembers(t.count);
            for (const TableMember &m : table.members.subspan(t.first, t.count)) {
                cls->addMember(Member{text(m.name), ref(m.type),
                                      m.flags == kNoFlags ? std::nullopt : std::optional<int>(m.flags)});
            }
        }
    }

    for (const TablePort &p : table.ports) {
        const QUuid guid(p.guid1, p.guid2, p.guid3, p.guid4[0], p.guid4[1], p.guid4[2], p.guid4[3],
                         p.guid4[4], p.guid4[5], p.guid4[6], p.guid4[7]);
        auto port = std::make_unique<PortType>(name, text(p.name), guid);
        for (const TableOp &o : table.ops.subspan(p.firstOp, p.opCount)) {
            Operation op;
            op.name = text(o.name);
            op.parameters.reserve(o.paramCount);
            for (const TableParam &par : table.params.subspan(o.firstParam, o.paramCount))
                op.parameters.append(Parameter{text(par.name), ref(par.type), Direction(par.direction)});
            if (o.result != kNoType)
                op.result = ref(o.result);
            port->addOperation(std::move(op));
        }
        unit->m_ports.push_back(std::move(port));
    }

    auto &steps = unit->m_steps;
    steps.reserve(table.steps.size());
    for (const TableStep &s : table.steps) {
        steps.push_back(Step{Call::Kind(s.kind), s.port >= 0 ? unit->m_ports[size_t(s.port)].get() : nullptr,
                             s.type != kNoType ? types[size_t(s.type)].get() : nullptr,
                             text(s.a), text(s.b), text(s.c), s.flags});
    }
    return unit;
}

} // namespace contracts
