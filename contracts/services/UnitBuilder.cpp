/*
 * Converts a parser's declarations into the unit's descriptors and its ordered list of
 * registration steps. The build runs in passes: create and index the classes, resolve bases,
 * members and array items, reject inheritance loops, create the port types, and lastly emit the
 * steps. Later passes rely on earlier ones, because names can be resolved once the classes are
 * indexed and the steps read namespaces and XML names settled during resolution. Two indexes, by
 * class name and by descriptor pointer, hold separate copies of the same entry and have to be kept
 * in step.
 */
#include "contracts/services/UnitBuilder.h"
#include "contracts/services/ShownText.h"

#include <QSet>

using namespace korvo::soap;

namespace contracts {

namespace {

// The built-in types by name, looked up without making a string.
std::optional<Builtin> builtinFromView(QStringView name)
{
    struct Table
    {
        std::vector<std::pair<QString, Builtin>> names;
        qsizetype shortest = 0, longest = 0;
        QString firstLetters;
    };
    // Built once, on the first call, and shared afterwards. The loop steps through the numeric
    // values from String to XmlDocument, so a built-in placed outside that range would not be
    // found.
    static const Table t = [] {
        Table t;
        for (int b = int(Builtin::String); b <= int(Builtin::XmlDocument); ++b) {
            const QString text = builtinName(Builtin(b));
            t.names.emplace_back(text, Builtin(b));
            // Zero stands for "no length yet", so the first name sets the minimum.
            t.shortest = t.shortest ? std::min(t.shortest, text.size()) : text.size();
            t.longest = std::max(t.longest, text.size());
            if (!t.firstLetters.contains(text.front()))
                t.firstLetters += text.front();
        }
        return t;
    }();
    // The length test has to come first: an empty name is shorter than any entry and returns
    // before front() is called on it.
    const auto &table = t.names;
    // Most names are declared classes: a length outside the built-ins'
    // range, or a first letter none of them has, settles it at once.
    if (name.size() < t.shortest || name.size() > t.longest || !t.firstLetters.contains(name.front()))
        return std::nullopt;
    for (const auto &[text, builtin] : table) {
        if (text.size() == name.size() && text.front() == name.front() && QStringView(text) == name)
            return builtin;
    }
    return std::nullopt;
}

// "[Key="value", ...]", as makeInfo writes it, in one allocation.
QString infoOf(std::initializer_list<std::pair<QStringView, QStringView>> pairs)
{
    // Counts two brackets, two characters for each separator between pairs, and three for the =
    // and quotes of a pair. ReturnName with AResult gives 2 + 0 + 10 + 7 + 3 = 22. The count has
    // to match what is written below exactly, as the output pointer is not bounds-checked, and the
    // list needs at least one pair.
    qsizetype size = 2 + 2 * (qsizetype(pairs.size()) - 1);
    for (const auto &[k, v] : pairs)
        size += k.size() + v.size() + 3;
    QString info(size, Qt::Uninitialized);
    QChar *out = info.data();
    auto put = [&out](QStringView s) {
        std::copy(s.begin(), s.end(), out);
        out += s.size();
    };
    *out++ = QLatin1Char('[');
    bool first = true;
    for (const auto &[k, v] : pairs) {
        if (!first)
            put(u", ");
        first = false;
        put(k);
        put(u"=\"");
        put(v);
        *out++ = QLatin1Char('"');
    }
    *out++ = QLatin1Char(']');
    return info;
}

} // namespace

// Looks among the built-ins first and then among the unit's own classes, so declare() in build()
// has to refuse a class with a built-in's name: it could not be reached from here. An unknown name
// fails with the line that used it.
TypeRef UnitBuilder::resolve(QStringView name, int line) const
{
    if (const auto b = builtinFromView(name))
        return TypeRef::of(*b);
    const auto it = m_declared.constFind(name);
    if (it == m_declared.cend())
        fail(line, QStringLiteral("unresolved type %1").arg(shown(name)));
    return TypeRef::of(it->type);
}

// Gives the element name for the items of an array: a declared type's XML name as indexed, or the
// XML Schema name of a built-in, such as "int" for Integer. Built-ins without a case here give an
// empty string.
QString UnitBuilder::itemXmlName(const TypeRef &item) const
{
    if (item.type) {
        const auto it = m_byType.constFind(item.type);
        return it == m_byType.cend() ? QString() : it->xml;
    }
    switch (item.builtin) {
    case Builtin::Integer: return QStringLiteral("int");
    case Builtin::String:
    case Builtin::WideString: return QStringLiteral("string");
    case Builtin::Variant: return QStringLiteral("anyType");
    case Builtin::SmallInt: return QStringLiteral("short");
    case Builtin::Byte: return QStringLiteral("unsignedByte");
    case Builtin::Int64: return QStringLiteral("long");
    case Builtin::Boolean: return QStringLiteral("boolean");
    case Builtin::Double: return QStringLiteral("double");
    case Builtin::Decimal: return QStringLiteral("decimal");
    case Builtin::DateTime: return QStringLiteral("dateTime");
    default: return QString();
    }
}

// The flags a member carries when its line gives none; no value: no flags word.
std::optional<int> UnitBuilder::defaultFlags(const TypeRef &type) const
{
    // Enumerations are declared types but count as values here. Under DataContract an enumeration
    // member is thus Optional without Nillable, and under Ravex it has no flags word, while a
    // record member gets Optional and Nillable, or Optional alone.
    const bool value = type.isValue() || (type.type && type.type->kind() == TypeKind::Enum);
    switch (m_p.memberFlags) {
    case MemberFlags::DataContract:
        return value ? ElementFlag::Optional : ElementFlag::Optional | ElementFlag::Nillable;
    case MemberFlags::Ravex:
        if (value)
            return std::nullopt;
        return ElementFlag::Optional;
    case MemberFlags::Plain:
    // build() rejects an unmarked member in Explicit mode before asking for defaults, so this case
    // just completes the switch.
    case MemberFlags::Explicit:
        break;
    }
    return std::nullopt;
}

// Emits the class registration first and then one step for each array member whose items need a
// name. The XML name is passed on when it differs from the class name; otherwise an empty string
// stands for "same as the class".
void UnitBuilder::emitRecord(const RecordClass *cls, const TypeDecl &decl)
{
    const Declared &d = *m_byType.constFind(cls);
    addStep(Call::RegisterXSClass, nullptr, cls, d.ns, cls->className(),
             d.xml == cls->className() ? QString() : d.xml);
    int index = 0;
    for (const auto &m : cls->ownMembers()) {
        // Descriptor and declaration are paired by position, because build() adds one member for
        // each declared one, in order. The index has to advance before the checks that skip a
        // member.
        const MemberDecl &md = decl.members.at(index++);
        if (!m.type.type || m.type.type->kind() != TypeKind::Array)
            continue;
        const auto *array = static_cast<const ArrayType *>(m.type.type);
        // A byte stream is one element of raw bytes: it has no items.
        if (md.item == MemberDecl::Item::None || array->isByteStream())
            continue;
        // A name given on the member's line wins over the one derived from the item type. An array
        // of Integer with no such name yields [ArrayItemName="int"].
        const QString item = md.item == MemberDecl::Item::Named ? md.itemName : itemXmlName(array->item());
        addStep(Call::RegisterExternalPropName, nullptr, cls, m.name,
                 infoOf({{u"ArrayItemName", item}}));
    }
}

// Derives the registrations of one operation from its types, for ports with details=datacontract.
// The result is named after the operation: Obter returns ObterResult, and the method info reads
// [ReturnName="ObterResult"]. The same name is used for the result's own step below, so the two
// have to stay equal.
void UnitBuilder::emitDerivedDetails(const PortType *port, const OpDecl &opDecl)
{
    const Operation *op = port->operation(opDecl.name);
    const QString resultName = op->name + QStringLiteral("Result");
    addStep(Call::RegisterMethodInfo, port, nullptr, op->name,
             infoOf({{u"ReturnName", resultName}}), QString(), 5);

    // Fills in the info and flags for a type, or returns false when the type needs no
    // registration. Records and arrays carry their namespace with flags 4, arrays adding the item
    // name; enumerations and byte streams carry the namespace with flags 0; text has empty info
    // and flags 4.
    auto derived = [this](const TypeRef &type, QString *info, int *flags) -> bool {
        // DateTime is a built-in that does need a step, so it is picked out before the built-in
        // test turns the others away.
        if (type.isText() || type.builtin == Builtin::DateTime) {
            *info = QString();
            *flags = 4;
            return true;
        }
        if (type.isBuiltin())
            return false;   // integers, Boolean, decimals, doubles, variants
        const Declared &d = *m_byType.constFind(type.type);
        *flags = 4;
        switch (type.type->kind()) {
        case TypeKind::Enum:
            *flags = 0;
            break;
        case TypeKind::Array: {
            const auto *array = static_cast<const ArrayType *>(type.type);
            if (array->isByteStream()) {
                *flags = 0;
            } else {
                *info = infoOf({{u"Namespace", d.ns}, {u"ArrayItemName", itemXmlName(array->item())}});
                return true;
            }
            break;
        }
        case TypeKind::Text:
            *info = QString();
            return true;
        case TypeKind::Record:
            break;
        }
        *info = infoOf({{u"Namespace", d.ns}});
        return true;
    };

    // Parameters and their declarations match by index, since build() appends one for the other in
    // the same order.
    for (int i = 0; i < op->parameters.size(); ++i) {
        const Parameter &p = op->parameters.at(i);
        const ParamDecl &pd = opDecl.params.at(i);
        QString info;
        int flags = 0;
        // A parameter marked None is skipped even if its type would give a registration; an
        // explicit one uses the info and flags from its line unchanged and bypasses the
        // derivation.
        if (pd.reg == ParamDecl::Reg::None)
            continue;
        if (pd.reg == ParamDecl::Reg::Explicit) {
            info = pd.info;
            flags = pd.flags;
        } else if (!derived(p.type, &info, &flags)) {
            continue;
        }
        addStep(Call::RegisterParamInfo, port, nullptr, op->name, p.name, info, flags);
    }
    if (op->result) {
        QString info;
        int flags = 4;
        if (derived(*op->result, &info, &flags)) {
            addStep(Call::RegisterParamInfo, port, nullptr, op->name, resultName, info, 4);
        }
    }
}

void UnitBuilder::build()
{
    ContractUnit &u = m_unit;
    u.m_name = m_p.unit;
    u.m_file = m_p.file();
    u.m_order = m_p.order;

    // Declare every class first, so that members may name types declared
    // further down (and records may hold themselves).
    auto declare = [this](std::unique_ptr<TypeDesc> type, const QString &ns, const QString &xml, int line) {
        // Checks the name, then indexes the class and hands its ownership to the unit. The raw
        // pointer is taken before the move and stays valid after it, because moving a unique_ptr
        // does not move the object; the indexes and steps depend on that.
        const QString name = type->className();
        if (builtinFromView(name))
            fail(line, QStringLiteral("%1 is a built-in type name").arg(shown(name)));
        if (m_declared.contains(name))
            fail(line, QStringLiteral("class %1 declared twice (first at line %2)").arg(shown(name)).arg(m_declared.value(name).line));
        const Declared d{type.get(), ns, xml, line};
        m_declared.insert(name, d);
        m_byType.insert(type.get(), d);
        m_unit.m_types.push_back(std::move(type));
    };
    const QString unit = m_p.unit;
    // A record can bring an element class with it, so one declaration makes at most two classes.
    m_declared.reserve(m_p.types.size() * 2);
    m_byType.reserve(m_p.types.size() * 2);
    for (const auto &t : m_p.types) {
        switch (t.kind) {
        case TypeDecl::Kind::Record:
            declare(std::make_unique<RecordClass>(unit, t.cls), t.ns, t.xml, t.line);
            // The extra element class shares the record's namespace, XML name and line; its base
            // is set in the next pass.
            if (!t.element.isEmpty())
                declare(std::make_unique<RecordClass>(unit, t.element), t.ns, t.xml, t.line);
            break;
        case TypeDecl::Kind::Element:
            // Namespace and XML name stay empty for now: they come from the type class, which may
            // be declared further down.
            declare(std::make_unique<RecordClass>(unit, t.cls), QString(), QString(), t.line);
            break;
        case TypeDecl::Kind::Array:
            // The item type is a placeholder until the next pass, so an array may name a class
            // declared after it.
            declare(std::make_unique<ArrayType>(unit, t.cls, TypeRef()), t.ns, t.xml, t.line);
            break;
        case TypeDecl::Kind::Enum:
            declare(std::make_unique<EnumType>(unit, t.cls, t.values), t.ns, t.xml, t.line);
            break;
        case TypeDecl::Kind::Text:
            declare(std::make_unique<TextType>(unit, t.cls), t.ns, t.xml, t.line);
            break;
        }
    }

    // Also rejects names that resolve to something other than a record, such as a built-in or an
    // enumeration. The const_cast is valid because declare() was given objects created as
    // non-const.
    auto recordNamed = [this](const QString &name, int line) -> RecordClass * {
        const TypeRef ref = resolve(name, line);
        if (!ref.record())
            fail(line, QStringLiteral("%1 is not a record class").arg(shown(name)));
        return const_cast<RecordClass *>(ref.record());
    };

    // Resolve bases, members and items.
    for (const auto &t : m_p.types) {
        switch (t.kind) {
        case TypeDecl::Kind::Record: {
            auto *cls = recordNamed(t.cls, t.line);
            if (!t.base.isEmpty())
                cls->setBase(recordNamed(t.base, t.line));
            cls->reserveMembers(t.members.size());
            for (const auto &md : t.members) {
                Member m;
                m.name = md.name;
                m.type = resolve(md.type, md.line);
                // The test is on marked and not on whether flags has a value: a marked member with
                // no flags value keeps that and gets no default.
                if (md.marked)
                    m.flags = md.flags;
                else if (m_p.memberFlags == MemberFlags::Explicit)
                    fail(md.line, QStringLiteral("member %1 needs its flags: (n) or (req)").arg(shown(md.name)));
                else
                    m.flags = defaultFlags(m.type);
                // Whether item= is allowed can be decided here at the earliest, once the type name
                // has been resolved.
                const bool isArray = m.type.type && m.type.type->kind() == TypeKind::Array;
                if (md.item != MemberDecl::Item::Default && !isArray)
                    fail(md.line, QStringLiteral("item= on %1, which is not an array").arg(shown(md.name)));
                cls->addMember(std::move(m));
            }
            // The first member of a page is taken as its items, so its type is checked after the
            // members have been added.
            if (t.shape == TypeDecl::Shape::Page) {
                const TypeRef items = cls->ownMembers().constFirst().type;
                if (!items.type || items.type->kind() != TypeKind::Array)
                    fail(t.line, QStringLiteral("the items of page %1 must be an array type").arg(shown(t.cls)));
            }
            if (!t.element.isEmpty())
                recordNamed(t.element, t.line)->setBase(cls);
            break;
        }
        case TypeDecl::Kind::Element: {
            auto *type = recordNamed(t.base, t.line);
            auto *element = recordNamed(t.cls, t.line);
            element->setBase(type);
            // Copies the type class's namespace and XML name to the element. Both indexes are
            // updated because each holds its own copy; emission reads the one keyed by pointer.
            const Declared typeDecl = m_byType.value(type);
            Declared d = m_declared.value(t.cls);
            d.ns = typeDecl.ns;
            d.xml = typeDecl.xml;
            m_declared.insert(t.cls, d);
            m_byType.insert(element, d);
            break;
        }
        case TypeDecl::Kind::Array: {
            const TypeRef item = resolve(t.item, t.line);
            auto *array = const_cast<ArrayType *>(static_cast<const ArrayType *>(m_declared.value(t.cls).type));
            array->setItem(item);
            break;
        }
        default:
            break;
        }
    }
    // A class may not be its own base, directly or not.
    for (const auto &t : m_p.types) {
        // Runs after the previous pass has set the bases, so the chains are complete.
        if (t.kind != TypeDecl::Kind::Record)
            continue;
        const RecordClass *cls = resolve(t.cls, t.line).record();
        // Remembers the classes met on the way up, since a loop would otherwise keep the walk from
        // ending. With A based on B and B on A, the walk visits A, B and then A again, and fails
        // at A's line.
        QSet<const RecordClass *> seen;
        for (const RecordClass *c = cls; c; c = c->base()) {
            if (seen.contains(c))
                fail(t.line, QStringLiteral("%1 derives from itself").arg(shown(t.cls)));
            seen.insert(c);
        }
    }

    // Port types and their operations.
    for (const auto &pd : m_p.ports) {
        auto port = std::make_unique<PortType>(unit, pd.name, pd.guid);
        for (const auto &od : pd.ops) {
            Operation op;
            op.name = od.name;
            // A parameter has no line of its own, so an unresolved type is reported at the
            // operation's line.
            for (const auto &par : od.params)
                op.parameters.append({par.name, resolve(par.type, od.line), par.direction});
            if (!od.result.isEmpty())
                op.result = resolve(od.result, od.line);
            // Details in braces are read by the derived route alone, so on other ports they are
            // refused here instead of being silently dropped.
            if (pd.details != Details::DataContract) {
                for (const auto &par : od.params) {
                    if (par.reg != ParamDecl::Reg::Derived)
                        fail(od.line, QStringLiteral("{...} on a parameter needs details=datacontract"));
                }
            }
            if (pd.details == Details::Explicit && !od.hasMethod)
                fail(od.line, QStringLiteral("operation %1 needs a method line (details=explicit)").arg(shown(od.name)));
            port->addOperation(op);
        }
        u.m_ports.push_back(std::move(port));
    }

    // The registration sequence: port types, operation details, types.
    size_t expected = size_t(m_p.ports.size()) * 3;
    // An upper estimate for reserving, not a rule. An operation counts its parameters, its
    // parameter lines, and two more for the method and the result; a type counts its members and
    // two class registrations. One port with a single three-parameter operation gives 3 + 3 + 0 +
    // 2 = 8.
    for (const auto &pd : m_p.ports) {
        for (const auto &od : pd.ops)
            expected += size_t(od.params.size()) + size_t(od.paramInfos.size()) + 2;
    }
    for (const auto &t : m_p.types)
        expected += 2 + size_t(t.members.size());
    u.m_steps.reserve(expected);
    // Port declarations and port types share an index. The interface steps of the whole unit come
    // first, so an operation's details follow the registration of its port.
    for (int i = 0; i < m_p.ports.size(); ++i) {
        const auto &pd = m_p.ports.at(i);
        const PortType *port = u.m_ports[size_t(i)].get();
        addStep(Call::RegisterInterface, port, nullptr, pd.ns, pd.encoding);
        addStep(Call::RegisterDefaultSOAPAction, port, nullptr, pd.action);
        if (pd.document)
            addStep(Call::RegisterInvokeOptions, port, nullptr);
    }
    for (int i = 0; i < m_p.ports.size(); ++i) {
        const auto &pd = m_p.ports.at(i);
        const PortType *port = u.m_ports[size_t(i)].get();
        for (const auto &od : pd.ops) {
            // With details set to None, an operation is in the descriptor but emits no step.
            if (pd.details == Details::DataContract) {
                emitDerivedDetails(port, od);
            } else if (pd.details == Details::Explicit) {
                addStep(Call::RegisterMethodInfo, port, nullptr, od.name, od.methodInfo, QString(), od.methodFlags);
                // The result has no name in the declaration, so it is read from the method info. A
                // parameter line may use that name if the operation returns something; other names
                // have to match a declared parameter.
                const QString returnName = infoValue(od.methodInfo, QStringLiteral("ReturnName"));
                for (const auto &pi : od.paramInfos) {
                    bool known = pi.name == returnName && !od.result.isEmpty();
                    for (const auto &par : od.params)
                        known = known || par.name == pi.name;
                    if (!known)
                        fail(pi.line, QStringLiteral("%1 is neither a parameter nor the result of %2").arg(shown(pi.name), shown(od.name)));
                    addStep(Call::RegisterParamInfo, port, nullptr, od.name, pi.name, pi.info, pi.flags);
                }
            }
        }
    }
    for (const auto &t : m_p.types) {
        // The lookups go unchecked because the first pass indexed each of these declarations or
        // failed.
        const TypeDesc *type = m_declared.constFind(t.cls)->type;
        const Declared &d = *m_byType.constFind(type);
        switch (t.kind) {
        case TypeDecl::Kind::Record:
            emitRecord(static_cast<const RecordClass *>(type), t);
            // Follows its record at once and shares the namespace and XML name. For a record class
            // TPedido with XML name Pedido and element class Pedido, the record's step passes
            // "Pedido" as the differing name and the element's step passes an empty string.
            if (!t.element.isEmpty()) {
                const TypeDesc *element = m_declared.value(t.element).type;
                addStep(Call::RegisterXSClass, nullptr, element, d.ns, t.element,
                         d.xml == t.element ? QString() : d.xml);
            }
            break;
        case TypeDecl::Kind::Element:
            addStep(Call::RegisterXSClass, nullptr, type, d.ns, t.cls, d.xml == t.cls ? QString() : d.xml);
            break;
        // Arrays, enumerations and text types end up here and follow the same rule for the XML
        // name.
        default:
            addStep(Call::RegisterXSInfo, nullptr, type, d.ns, t.cls, d.xml == t.cls ? QString() : d.xml);
            break;
        }
    }
}

} // namespace contracts
