#include "Report.h"

#include "contracts/Contracts.h"
#include "contracts/json/JsonTables.h"
#include "contracts/services/ContractUnit.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace korvo::soap;

namespace contracts::tool {

QStringList aligned(const QList<QStringList> &rows)
{
    QList<int> widths;
    for (const auto &row : rows) {
        for (int i = 0; i < row.size(); ++i) {
            if (widths.size() <= i)
                widths.append(0);
            widths[i] = std::max(widths[i], int(row.at(i).size()));
        }
    }
    QStringList lines;
    for (const auto &row : rows) {
        QString line;
        for (int i = 0; i < row.size(); ++i) {
            if (i + 1 < row.size())
                line += row.at(i).leftJustified(widths[i]) + QStringLiteral("  ");
            else
                line += row.at(i);
        }
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        lines.append(line);
    }
    return lines;
}

namespace {

QString flagsText(const std::optional<int> &flags)
{
    return flags ? QString::number(*flags) : QStringLiteral("none");
}

QJsonValue flagsJson(const std::optional<int> &flags)
{
    return flags ? QJsonValue(*flags) : QJsonValue(QJsonValue::Null);
}

QString kindName(TypeKind kind)
{
    switch (kind) {
    case TypeKind::Record: return QStringLiteral("record");
    case TypeKind::Array: return QStringLiteral("array");
    case TypeKind::Enum: return QStringLiteral("enumeration");
    case TypeKind::Text: return QStringLiteral("text");
    }
    return {};
}

QString directionText(Direction d)
{
    switch (d) {
    case Direction::In: return {};
    case Direction::InOut: return QStringLiteral("in-out ");
    case Direction::Out: return QStringLiteral("out ");
    }
    return {};
}

QString shortKind(Call::Kind kind)
{
    return Call::kindName(kind).mid(8);   // without "Register"
}

} // namespace

Report listUnits(const Runtime &rt)
{
    Report r;
    QList<QStringList> rows;
    QStringList header{QStringLiteral("order"), QStringLiteral("unit"), QStringLiteral("port types")};
    for (int k = 0; k < Call::KindCount; ++k)
        header.append(shortKind(Call::Kind(k)));
    rows.append(header);
    QJsonArray units;
    QList<int> totals(Call::KindCount, 0);
    for (const auto &unit : registeredUnits()) {
        QList<int> counts(Call::KindCount, 0);
        for (const auto &call : rt.log.calls()) {
            if (call.unit == unit->name())
                ++counts[call.kind];
        }
        QStringList ports;
        for (const auto &p : unit->portTypes())
            ports.append(p->name());
        QStringList row{QString::number(unit->order()), unit->name(), ports.join(QStringLiteral(", "))};
        QJsonObject counted;
        for (int k = 0; k < Call::KindCount; ++k) {
            row.append(QString::number(counts[k]));
            counted.insert(Call::kindName(Call::Kind(k)), counts[k]);
            totals[k] += counts[k];
        }
        rows.append(row);
        units.append(QJsonObject{{QStringLiteral("order"), unit->order()},
                                 {QStringLiteral("unit"), unit->name()},
                                 {QStringLiteral("portTypes"), QJsonArray::fromStringList(ports)},
                                 {QStringLiteral("calls"), counted}});
    }
    QStringList total{QString(), QStringLiteral("total"), QString()};
    for (int k = 0; k < Call::KindCount; ++k)
        total.append(QString::number(totals[k]));
    rows.append(total);
    r.lines = aligned(rows);
    r.json = QJsonDocument(QJsonObject{{QStringLiteral("units"), units}});
    return r;
}

Report portType(const Runtime &rt, const QString &name)
{
    Report r;
    const InterfaceEntry *e = rt.inv.find(name);
    if (!e) {
        r.error = QStringLiteral("no port type %1 is registered").arg(name);
        return r;
    }
    const PortType *pt = e->portType;
    const QString style = e->document ? QStringLiteral("document") : QStringLiteral("rpc");
    r.lines = aligned({
        {QStringLiteral("port type"), pt->name()},
        {QStringLiteral("unit"), pt->unit()},
        {QStringLiteral("guid"), pt->guid().toString(QUuid::WithBraces).toUpper()},
        {QStringLiteral("namespace"), e->ns},
        {QStringLiteral("encoding"), QLatin1Char('"') + e->encoding + QLatin1Char('"')},
        {QStringLiteral("action"), QLatin1Char('"') + e->actionPattern + QLatin1Char('"')},
        {QStringLiteral("style"), style},
        {QStringLiteral("operations"), QString::number(pt->operations().size())},
    });
    QJsonArray ops;
    int no = 0;
    for (const auto &op : pt->operations()) {
        ++no;
        QStringList params;
        QJsonArray paramsJson;
        for (const auto &p : op.parameters) {
            params.append(directionText(p.direction) + p.name + QStringLiteral(": ") + p.type.name());
            paramsJson.append(QJsonObject{{QStringLiteral("name"), p.name},
                                          {QStringLiteral("type"), p.type.name()},
                                          {QStringLiteral("direction"),
                                           p.direction == Direction::In ? QStringLiteral("in")
                                           : p.direction == Direction::InOut ? QStringLiteral("in-out")
                                                                             : QStringLiteral("out")}});
        }
        const QString result = op.result ? op.result->name() : QString();
        r.lines.append(QString());
        r.lines.append(QStringLiteral("%1. %2(%3)%4").arg(no).arg(op.name, params.join(QStringLiteral(", ")),
                                                          result.isEmpty() ? QString() : QStringLiteral(" -> ") + result));
        QList<QStringList> rows;
        rows.append({QStringLiteral("   action"), QLatin1Char('"') + e->soapAction(op.name) + QLatin1Char('"')});
        QJsonObject opJson{{QStringLiteral("no"), no},
                           {QStringLiteral("name"), op.name},
                           {QStringLiteral("soapAction"), e->soapAction(op.name)},
                           {QStringLiteral("style"), style},
                           {QStringLiteral("parameters"), paramsJson},
                           {QStringLiteral("result"), result.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(result)}};
        if (const MethodEntry *m = e->method(op.name)) {
            rows.append({QStringLiteral("   method"), QLatin1Char('\'') + m->info + QLatin1Char('\''),
                         QStringLiteral("flags ") + QString::number(m->flags)});
            opJson.insert(QStringLiteral("methodInfo"),
                          QJsonObject{{QStringLiteral("info"), m->info}, {QStringLiteral("flags"), m->flags}});
        }
        QJsonArray paramInfos;
        for (const ParamEntry *p : e->paramsOf(op.name)) {
            rows.append({QStringLiteral("   param ") + p->parameter, QLatin1Char('\'') + p->info + QLatin1Char('\''),
                         QStringLiteral("flags ") + QString::number(p->flags)});
            paramInfos.append(QJsonObject{{QStringLiteral("parameter"), p->parameter},
                                          {QStringLiteral("info"), p->info},
                                          {QStringLiteral("flags"), p->flags}});
        }
        opJson.insert(QStringLiteral("paramInfo"), paramInfos);
        r.lines.append(aligned(rows));
        ops.append(opJson);
    }
    r.json = QJsonDocument(QJsonObject{{QStringLiteral("portType"), pt->name()},
                                       {QStringLiteral("unit"), pt->unit()},
                                       {QStringLiteral("guid"), pt->guid().toString(QUuid::WithBraces).toUpper()},
                                       {QStringLiteral("namespace"), e->ns},
                                       {QStringLiteral("encoding"), e->encoding},
                                       {QStringLiteral("actionPattern"), e->actionPattern},
                                       {QStringLiteral("style"), style},
                                       {QStringLiteral("operations"), ops}});
    return r;
}

Report typeLookup(const Runtime &rt, const QString &ns, const QString &xmlName)
{
    Report r;
    const TypeEntry *e = rt.rem.find(ns, xmlName);
    if (!e) {
        r.error = QStringLiteral("no type is registered under %1 %2").arg(ns, xmlName);
        return r;
    }
    const TypeDesc *t = e->type;
    QList<QStringList> head{
        {QStringLiteral("class"), t->qualifiedName()},
        {QStringLiteral("kind"), kindName(t->kind())},
        {QStringLiteral("namespace"), e->ns},
        {QStringLiteral("name"), e->name},
        {QStringLiteral("external name"), e->externalName.isEmpty() ? QStringLiteral("(none)") : e->externalName},
    };
    QJsonObject json{{QStringLiteral("class"), t->qualifiedName()},
                     {QStringLiteral("kind"), kindName(t->kind())},
                     {QStringLiteral("namespace"), e->ns},
                     {QStringLiteral("name"), e->name},
                     {QStringLiteral("externalName"), e->externalName}};
    if (t->kind() == TypeKind::Record) {
        const auto *cls = static_cast<const RecordClass *>(t);
        if (cls->base())
            head.append({QStringLiteral("base"), cls->base()->className()});
        head.append({QStringLiteral("members"), QString::number(cls->memberCount())});
        json.insert(QStringLiteral("base"), cls->base() ? QJsonValue(cls->base()->className()) : QJsonValue());
    } else if (t->kind() == TypeKind::Array) {
        head.append({QStringLiteral("item"), static_cast<const ArrayType *>(t)->item().name()});
        json.insert(QStringLiteral("item"), static_cast<const ArrayType *>(t)->item().name());
    } else if (t->kind() == TypeKind::Enum) {
        const auto &values = static_cast<const EnumType *>(t)->values();
        head.append({QStringLiteral("values"), QString::number(values.size())});
        json.insert(QStringLiteral("values"), QJsonArray::fromStringList(values));
    }
    r.lines = aligned(head);
    if (t->kind() == TypeKind::Record) {
        QList<QStringList> rows{{QStringLiteral("   member"), QStringLiteral("type"),
                                 QStringLiteral("flags"), QStringLiteral("item name")}};
        QJsonArray members;
        // Members from the root class down, as the record holds them.
        std::vector<const RecordClass *> chain;
        for (const RecordClass *c = static_cast<const RecordClass *>(t); c; c = c->base())
            chain.insert(chain.begin(), c);
        for (const RecordClass *c : chain) {
            for (const auto &m : c->ownMembers()) {
                const QString info = rt.rem.externalPropInfo(c, m.name);
                const QString item = info.isEmpty() ? QString() : infoValue(info, QStringLiteral("ArrayItemName"));
                rows.append({QStringLiteral("   ") + m.name, m.type.name(), flagsText(m.flags), item});
                members.append(QJsonObject{{QStringLiteral("name"), m.name},
                                           {QStringLiteral("type"), m.type.name()},
                                           {QStringLiteral("declaredBy"), c->className()},
                                           {QStringLiteral("flags"), flagsJson(m.flags)},
                                           {QStringLiteral("itemName"), info.isEmpty() ? QJsonValue() : QJsonValue(item)}});
            }
        }
        r.lines.append(aligned(rows));
        json.insert(QStringLiteral("members"), members);
    }
    const auto all = rt.rem.findAll(ns, xmlName);
    if (all.size() > 1) {
        r.lines.append(QString());
        r.lines.append(QStringLiteral("also registered under this name (shadowed):"));
        QJsonArray shadowed;
        for (int i = 1; i < all.size(); ++i) {
            r.lines.append(QStringLiteral("   ") + all.at(i)->type->qualifiedName());
            shadowed.append(all.at(i)->type->qualifiedName());
        }
        json.insert(QStringLiteral("shadowed"), shadowed);
    }
    r.json = QJsonDocument(json);
    return r;
}

Report calls(const Runtime &rt)
{
    Report r;
    QList<QStringList> rows;
    QJsonArray array;
    int seq = 0;
    for (const auto &call : rt.log.calls()) {
        ++seq;
        // No sequence number in the text: one inserted call leaves the
        // other lines of a diff unchanged.
        rows.append({call.unit, call.toString()});
        array.append(QJsonObject{{QStringLiteral("seq"), seq},
                                 {QStringLiteral("unit"), call.unit},
                                 {QStringLiteral("call"), Call::kindName(call.kind)},
                                 {QStringLiteral("args"), QJsonArray::fromStringList(call.args)}});
    }
    r.lines = aligned(rows);
    r.json = QJsonDocument(array);
    return r;
}

Report maps()
{
    Report r;
    QJsonArray tables;
    for (const auto &t : json::allTables()) {
        if (!t.table)
            continue;
        r.lines.append(QStringLiteral("%1.%2 (%3 entries)").arg(t.unit, t.name).arg(t.table->count()));
        QList<QStringList> rows{{QStringLiteral("   #"), QStringLiteral("key"), QStringLiteral("column"),
                                 QStringLiteral("JSON field"), QStringLiteral("kind")}};
        QJsonArray entries;
        for (int i = 0; i < t.table->count(); ++i) {
            const auto &m = t.table->mapping(i);
            auto shown = [](const QString &s) -> QString { return QLatin1Char('"') + s + QLatin1Char('"'); };
            rows.append({QStringLiteral("   ") + QString::number(i + 1), shown(t.table->key(i)),
                         shown(m.NomeColunaDataSet()), shown(m.NomeColunaAPI()),
                         json::tipoCampoName(m.TipoDoCampoJSON())});
            entries.append(QJsonObject{{QStringLiteral("key"), t.table->key(i)},
                                       {QStringLiteral("column"), m.NomeColunaDataSet()},
                                       {QStringLiteral("api"), m.NomeColunaAPI()},
                                       {QStringLiteral("kind"), json::tipoCampoName(m.TipoDoCampoJSON())}});
        }
        r.lines.append(aligned(rows));
        r.lines.append(QString());
        tables.append(QJsonObject{{QStringLiteral("unit"), t.unit},
                                  {QStringLiteral("table"), t.name},
                                  {QStringLiteral("entries"), entries}});
    }
    r.json = QJsonDocument(tables);
    return r;
}

Report roots()
{
    Report r;
    QList<QStringList> rows;
    QJsonObject json;
    const NamespaceRoots standard = NamespaceRoots::standard();
    for (const auto &[name, value] : standard.entries()) {
        rows.append({QLatin1Char('{') + name + QLatin1Char('}'), value});
        json.insert(name, value);
    }
    r.lines = aligned(rows);
    r.json = QJsonDocument(json);
    return r;
}

} // namespace contracts::tool
