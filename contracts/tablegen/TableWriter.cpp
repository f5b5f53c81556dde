#include "contracts/tablegen/TableWriter.h"

#include "contracts/services/UnitTable.h"

#include <QFileInfo>
#include <QHash>
#include <QTextStream>

using namespace korvo::soap;

namespace contracts {

namespace {

// One unit's texts, each stored once, and the C++ literal that holds them.
class StringPool
{
public:
    QString ref(const QString &s)
    {
        if (s.isEmpty())
            return QStringLiteral("{0, 0}");
        auto it = m_offsets.constFind(s);
        if (it == m_offsets.cend()) {
            it = m_offsets.insert(s, quint32(m_text.size()));
            m_text += s;
        }
        return QStringLiteral("{%1, %2}").arg(*it).arg(s.size());
    }

    // u"..." pieces of at most a line each; non-ASCII as universal names.
    QString literal() const
    {
        QString out = QStringLiteral("u\"");
        int column = 0;
        const auto codePoints = m_text.toUcs4();
        for (const char32_t c : codePoints) {
            if (column >= 100) {
                out += QStringLiteral("\"\n    u\"");
                column = 0;
            }
            if (c == U'"' || c == U'\\') {
                out += QLatin1Char('\\') + QChar(char16_t(c));
                column += 2;
            } else if (c >= 0x20 && c < 0x7f) {
                out += QChar(char16_t(c));
                ++column;
            } else if (c <= 0xffff) {
                out += QStringLiteral("\\u%1").arg(quint32(c), 4, 16, QLatin1Char('0'));
                column += 6;
            } else {
                out += QStringLiteral("\\U%1").arg(quint32(c), 8, 16, QLatin1Char('0'));
                column += 10;
            }
        }
        return out + QLatin1Char('"');
    }

private:
    QString m_text;
    QHash<QString, quint32> m_offsets;
};

QString typeRef(const TypeRef &t, const QHash<const TypeDesc *, int> &index)
{
    return t.type ? QString::number(index.value(t.type)) : QString::number(-int(t.builtin));
}

// "constexpr T name[] = {rows};", or nothing when there are no rows.
QString array(const char *type, const char *name, const QStringList &rows)
{
    if (rows.isEmpty())
        return QString();
    return QStringLiteral("constexpr %1 %2[] = {\n    %3,\n};\n")
        .arg(QLatin1String(type), QLatin1String(name), rows.join(QStringLiteral(",\n    ")));
}

QString span(const char *type, const char *name, const QStringList &rows)
{
    return rows.isEmpty() ? QStringLiteral("std::span<const %1>()").arg(QLatin1String(type))
                          : QStringLiteral("std::span<const %1>(%2)").arg(QLatin1String(type), QLatin1String(name));
}

} // namespace

QString writeUnitTables(const UnitList &units)
{
    QString out;
    QTextStream s(&out);
    s << "// Written at build time by korvo-wscgen from the contract files; edit those.\n"
         "#include \"contracts/services/UnitTable.h\"\n\n"
         "namespace contracts {\n\nnamespace {\n";
    QStringList tables;
    int n = 0;
    for (const auto &unit : units) {
        StringPool pool;
        QHash<const TypeDesc *, int> index;
        for (size_t i = 0; i < unit->types().size(); ++i)
            index.insert(unit->types()[i].get(), int(i));

        QStringList types, members, values, ports, ops, params, steps;
        for (const auto &t : unit->types()) {
            QString base = QStringLiteral("kNoType"), item = base;
            qsizetype first = 0, count = 0;
            switch (t->kind()) {
            case TypeKind::Record: {
                const auto *cls = static_cast<const RecordClass *>(t.get());
                if (cls->base())
                    base = QString::number(index.value(cls->base()));
                first = members.size();
                count = cls->ownMembers().size();
                for (const Member &m : cls->ownMembers()) {
                    members.append(QStringLiteral("{%1, %2, %3}").arg(pool.ref(m.name), typeRef(m.type, index),
                                                                      m.flags ? QString::number(*m.flags)
                                                                              : QStringLiteral("kNoFlags")));
                }
                break;
            }
            case TypeKind::Array:
                item = typeRef(static_cast<const ArrayType *>(t.get())->item(), index);
                break;
            case TypeKind::Enum:
                first = values.size();
                count = static_cast<const EnumType *>(t.get())->values().size();
                for (const QString &v : static_cast<const EnumType *>(t.get())->values())
                    values.append(pool.ref(v));
                break;
            case TypeKind::Text:
                break;
            }
            types.append(QStringLiteral("{%1, %2, %3, %4, %5, %6}")
                             .arg(int(t->kind())).arg(pool.ref(t->className()), base, item)
                             .arg(first).arg(count));
        }
        QHash<const PortType *, int> portIndex;
        for (const auto &p : unit->portTypes()) {
            portIndex.insert(p.get(), int(ports.size()));
            const QUuid g = p->guid();
            QStringList tail;
            for (const uchar b : g.data4)
                tail.append(QString::number(b));
            const qsizetype firstOp = ops.size();
            for (const Operation &op : p->operations()) {
                const qsizetype firstParam = params.size();
                for (const Parameter &par : op.parameters) {
                    params.append(QStringLiteral("{%1, %2, %3}").arg(pool.ref(par.name), typeRef(par.type, index))
                                      .arg(int(par.direction)));
                }
                ops.append(QStringLiteral("{%1, %2, %3, %4}").arg(pool.ref(op.name)).arg(firstParam)
                               .arg(op.parameters.size())
                               .arg(op.result ? typeRef(*op.result, index) : QStringLiteral("kNoType")));
            }
            ports.append(QStringLiteral("{%1, %2u, %3, %4, {%5}, %6, %7}")
                             .arg(pool.ref(p->name())).arg(g.data1).arg(g.data2).arg(g.data3)
                             .arg(tail.join(QStringLiteral(", "))).arg(firstOp).arg(ops.size() - firstOp));
        }
        for (const auto &st : unit->steps()) {
            steps.append(QStringLiteral("{%1, %2, %3, %4, %5, %6, %7}")
                             .arg(int(st.kind)).arg(st.port ? portIndex.value(st.port) : -1)
                             .arg(st.type ? QString::number(index.value(st.type)) : QStringLiteral("kNoType"),
                                  pool.ref(st.a), pool.ref(st.b), pool.ref(st.c))
                             .arg(st.flags));
        }
        const QString name = pool.ref(unit->name());
        const QString file = pool.ref(QFileInfo(unit->fileName()).fileName());

        s << "\n// " << unit->name() << "\nnamespace u" << n << " {\n"
          << array("TableType", "types", types) << array("TableMember", "members", members)
          << array("TableText", "values", values) << array("TablePort", "ports", ports)
          << array("TableOp", "ops", ops) << array("TableParam", "params", params)
          << array("TableStep", "steps", steps)
          << "constexpr char16_t pool[] =\n    " << pool.literal() << ";\n} // namespace u" << n << "\n";
        const QString u = QStringLiteral("u%1::").arg(n);
        auto sp = [&u](const char *type, const char *arrayName, const QStringList &rows) {
            return span(type, qPrintable(u + QLatin1String(arrayName)), rows);
        };
        tables.append(QStringLiteral("{%1, %2, %3, %4pool,\n     %5,\n     %6,\n     %7,\n     %8,\n     %9,\n     %10,\n     %11}")
                          .arg(name, file).arg(unit->order()).arg(u)
                          .arg(sp("TableType", "types", types), sp("TableMember", "members", members),
                               sp("TableText", "values", values), sp("TablePort", "ports", ports),
                               sp("TableOp", "ops", ops), sp("TableParam", "params", params),
                               sp("TableStep", "steps", steps)));
        ++n;
    }
    s << "\n} // namespace\n\nstd::span<const UnitTable> builtUnitTables()\n{\n"
         "    static constexpr UnitTable tables[] = {\n    "
      << tables.join(QStringLiteral(",\n    ")) << ",\n    };\n    return tables;\n}\n\n} // namespace contracts\n";
    return out;
}

} // namespace contracts
