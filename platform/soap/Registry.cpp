/*
 * Keeps what the SOAP layer knows about port types and data types, and answers look-ups by pointer
 * or by name. The Register calls validate their arguments, store an entry and, when a log is
 * attached, append the call as text; a call that is rejected throws SoapError before it is logged.
 * A port type has to go through RegisterInterface before its action, options, methods or
 * parameters can be added, whereas types may come in any order. Entries live on the heap and are
 * owned by vectors, while the hashes hold plain pointers to them. The info string helpers read and
 * build the small key and value lists that registrations carry.
 */
#include "platform/soap/Registry.h"

#include <utility>

namespace korvo::soap {

namespace {

// Backslashes are doubled first; in the other order, the backslash put before each quote would
// itself be doubled. The text a"b becomes "a\"b".
QString quoted(const QString &s)
{
    QString escaped = s;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

} // namespace

// --- calls -----------------------------------------------------------------------

QString Call::kindName(Kind kind)
{
    switch (kind) {
    case RegisterInterface: return QStringLiteral("RegisterInterface");
    case RegisterDefaultSOAPAction: return QStringLiteral("RegisterDefaultSOAPAction");
    case RegisterInvokeOptions: return QStringLiteral("RegisterInvokeOptions");
    case RegisterMethodInfo: return QStringLiteral("RegisterMethodInfo");
    case RegisterParamInfo: return QStringLiteral("RegisterParamInfo");
    case RegisterXSClass: return QStringLiteral("RegisterXSClass");
    case RegisterXSInfo: return QStringLiteral("RegisterXSInfo");
    case RegisterExternalPropName: return QStringLiteral("RegisterExternalPropName");
    }
    // Reached just for a number outside the enumeration, which gives an empty name.
    return {};
}

QString Call::toString() const
{
    QStringList parts;
    parts.reserve(args.size());
    for (const auto &a : args)
        parts.append(quoted(a));
    return kindName(kind) + QLatin1Char('(') + parts.join(QLatin1String(", ")) + QLatin1Char(')');
}

void CallLog::append(Call::Kind kind, QStringList args)
{
    // The unit is copied at this moment, so a later setUnit affects later calls and leaves the
    // ones already logged alone.
    m_calls.push_back(Call{kind, m_unit, std::move(args)});
}

// --- info strings ----------------------------------------------------------------

QList<std::pair<QString, QString>> parseInfo(const QString &info)
{
    QList<std::pair<QString, QString>> result;
    // An empty string means no pairs and is not an error; other text must have the brackets.
    if (info.isEmpty())
        return result;
    auto fail = [&info]() {
        return SoapError(QStringLiteral("malformed info string: %1").arg(info));
    };
    if (!info.startsWith(QLatin1Char('[')) || !info.endsWith(QLatin1Char(']')))
        throw fail();
    // Here i is the start of the next key and end the index of the closing bracket. In [A="x",
    // B="y"] end is 13: the first round finds the equals sign at 2 and the closing quote at 5,
    // then skips the separator to 8; the second finds them at 9 and 12 and leaves i at 13, which
    // ends the loop.
    int i = 1;
    const int end = int(info.size()) - 1;
    while (i < end) {
        const int eq = int(info.indexOf(QLatin1Char('='), i));
        if (eq < 0 || eq >= end || eq + 1 >= end || info.at(eq + 1) != QLatin1Char('"'))
            throw fail();
        const QString k = info.mid(i, eq - i).trimmed();
        // The search starts after the opening quote, so an empty value is accepted. There is no
        // escape form: a value runs to the next quote, and may hold commas, equals signs or
        // brackets.
        const int close = int(info.indexOf(QLatin1Char('"'), eq + 2));
        if (k.isEmpty() || close < 0 || close > end)
            throw fail();
        result.append({k, info.mid(eq + 2, close - eq - 2)});
        i = close + 1;
        if (i < end) {
            // The separator is exactly a comma and one space, although spaces around a key are
            // trimmed.
            if (info.mid(i, 2) != QLatin1String(", "))
                throw fail();
            i += 2;
        }
    }
    return result;
}

QString infoValue(const QString &info, const QString &k)
{
    // The whole string is parsed before the first comparison, so a malformed tail throws even if
    // the wanted key comes early. With duplicate keys the first wins, and a key with an empty
    // value looks the same as an absent one.
    for (const auto &[name, value] : parseInfo(info)) {
        if (name == k)
            return value;
    }
    return {};
}

QString makeInfo(const QList<std::pair<QString, QString>> &pairs)
{
    // Returns an empty string, not a pair of brackets, which parseInfo reads back as an empty
    // list.
    if (pairs.isEmpty())
        return {};
    QStringList parts;
    for (const auto &[k, v] : pairs)
        parts.append(k + QLatin1Char('=') + QLatin1Char('"') + v + QLatin1Char('"'));
    return QLatin1Char('[') + parts.join(QLatin1String(", ")) + QLatin1Char(']');
}

// --- invocation registry ---------------------------------------------------------

QString InterfaceEntry::soapAction(const QString &operation) const
{
    // Works on a copy, since replace changes the string in place and the pattern serves every
    // operation. With the pattern urn:%operationName% the operation Add gives urn:Add; a pattern
    // without the placeholder gives the same action for all operations.
    QString action = actionPattern;
    action.replace(QLatin1String("%operationName%"), operation);
    return action;
}

// The result points into the methods vector, so registering another method for this interface may
// invalidate it. If an operation was registered more than once, the first entry is returned.
const MethodEntry *InterfaceEntry::method(const QString &operation) const
{
    for (const auto &m : methods) {
        if (m.operation == operation)
            return &m;
    }
    return nullptr;
}

QList<const ParamEntry *> InterfaceEntry::paramsOf(const QString &operation) const
{
    // As with method, the pointers are into a vector and may not outlive the next
    // RegisterParamInfo on this interface. The list keeps registration order.
    QList<const ParamEntry *> result;
    for (const auto &p : params) {
        if (p.operation == operation)
            result.append(&p);
    }
    return result;
}

// Enforces that RegisterInterface came first, and names the offending call in the error. A null
// port type is never a key, so it fails here as well; callers can therefore dereference portType
// once this has returned.
InterfaceEntry &InvokableRegistry::entryFor(const PortType *portType, const char *call)
{
    InterfaceEntry *entry = m_byType.value(portType);
    if (!entry) {
        throw SoapError(QStringLiteral("%1: port type %2 is not registered")
                            .arg(QLatin1String(call),
                                 portType ? portType->name() : QStringLiteral("(null)")));
    }
    return *entry;
}

void InvokableRegistry::RegisterInterface(const PortType *portType, const QString &ns,
                                          const QString &encoding, const QString &documentation,
                                          const QString &externalName)
{
    if (!portType)
        throw SoapError(QStringLiteral("RegisterInterface: no port type"));
    if (m_byType.contains(portType))
        throw SoapError(QStringLiteral("RegisterInterface: %1 registered twice").arg(portType->name()));
    auto entry = std::make_unique<InterfaceEntry>();
    entry->portType = portType;
    entry->ns = ns;
    entry->encoding = encoding;
    entry->documentation = documentation;
    entry->externalName = externalName;
    // The hashes take the plain pointer before the entry is moved into the vector. Moving a
    // unique_ptr does not move the object, so the pointer stays valid, also when the vector grows.
    m_byType.insert(portType, entry.get());
    // A second port type with the same name is still registered, but can be found by its pointer
    // only.
    if (!m_byName.contains(portType->name()))
        m_byName.insert(portType->name(), entry.get());
    m_entries.push_back(std::move(entry));
    if (m_log) {
        m_log->append(Call::RegisterInterface,
                      {portType->name(), ns, encoding, documentation, externalName});
    }
}

void InvokableRegistry::RegisterDefaultSOAPAction(const PortType *portType, const QString &pattern)
{
    auto &entry = entryFor(portType, "RegisterDefaultSOAPAction");
    // A repeated call replaces the earlier pattern, while the log keeps both calls.
    entry.actionPattern = pattern;
    entry.actionRegistered = true;
    if (m_log)
        m_log->append(Call::RegisterDefaultSOAPAction, {portType->name(), pattern});
}

void InvokableRegistry::RegisterInvokeOptions(const PortType *portType, InvokeOption option)
{
    auto &entry = entryFor(portType, "RegisterInvokeOptions");
    entry.document = option == InvokeOption::Document;
    if (m_log)
        m_log->append(Call::RegisterInvokeOptions, {portType->name(), QStringLiteral("ioDocument")});
}

void InvokableRegistry::RegisterMethodInfo(const PortType *portType, const QString &operation,
                                           const QString &externalName, const QString &info,
                                           int flags)
{
    auto &entry = entryFor(portType, "RegisterMethodInfo");
    // Has to follow entryFor, which has ruled out a null port type.
    if (!portType->operation(operation)) {
        throw SoapError(QStringLiteral("RegisterMethodInfo: %1 has no operation %2")
                            .arg(portType->name(), operation));
    }
    entry.methods.push_back({operation, externalName, info, flags});
    if (m_log) {
        m_log->append(Call::RegisterMethodInfo,
                      {portType->name(), operation, externalName, info, QString::number(flags)});
    }
}

void InvokableRegistry::RegisterParamInfo(const PortType *portType, const QString &operation,
                                          const QString &parameter, const QString &externalName,
                                          const QString &info, int flags)
{
    auto &entry = entryFor(portType, "RegisterParamInfo");
    if (!portType->operation(operation)) {
        throw SoapError(QStringLiteral("RegisterParamInfo: %1 has no operation %2")
                            .arg(portType->name(), operation));
    }
    // Just the operation is checked against the port type; the parameter name is stored as given.
    entry.params.push_back({operation, parameter, externalName, info, flags});
    if (m_log) {
        m_log->append(Call::RegisterParamInfo, {portType->name(), operation, parameter,
                                                externalName, info, QString::number(flags)});
    }
}

const InterfaceEntry *InvokableRegistry::find(const QString &portTypeName) const
{
    return m_byName.value(portTypeName);
}

const InterfaceEntry *InvokableRegistry::find(const PortType *portType) const
{
    return m_byType.value(portType);
}

// --- remotable-type registry -----------------------------------------------------

void RemotableClassRegistry::add(std::unique_ptr<TypeEntry> entry)
{
    // Taken before the move at the end, which leaves entry empty.
    const TypeEntry *e = entry.get();
    // One hash look-up per index: the first registration keeps the slot.
    const TypeEntry *&first = m_first[std::pair<QString, QString>{e->xmlName(), e->ns}];
    if (!first)
        first = e;
    // A separate index with its own rule: a type registered again under another name stays
    // findable by that name, but entryOf keeps answering with its first registration.
    const TypeEntry *&byType = m_byType[e->type];
    if (!byType)
        byType = e;
    m_entries.push_back(std::move(entry));
}

void RemotableClassRegistry::RegisterXSClass(const RecordClass *cls, const QString &ns,
                                             const QString &name, const QString &externalName,
                                             bool scalar, MultiRefOption)
{
    if (!cls)
        throw SoapError(QStringLiteral("RegisterXSClass: no class"));
    auto entry = std::make_unique<TypeEntry>();
    entry->type = cls;
    entry->ns = ns;
    // The resolved name is stored and logged, so leaving the name out and passing the class name
    // explicitly produce the same entry and the same log line.
    entry->name = name.isEmpty() ? cls->className() : name;
    entry->externalName = externalName;
    entry->isClass = true;
    if (m_log) {
        m_log->append(Call::RegisterXSClass,
                      {cls->className(), ns, entry->name, externalName,
                       scalar ? QStringLiteral("true") : QStringLiteral("false"),
                       QStringLiteral("ocDefault")});
    }
    // Comes after the logging because the move gives the entry away, and the log still reads its
    // name. The scalar flag goes to the log and is not kept in the entry.
    add(std::move(entry));
}

void RemotableClassRegistry::RegisterXSInfo(const TypeDesc *type, const QString &ns,
                                            const QString &name, const QString &externalName)
{
    // Records are turned away here, so isClass is true for exactly the entries whose type is a
    // record.
    if (!type || type->kind() == TypeKind::Record)
        throw SoapError(QStringLiteral("RegisterXSInfo: not an array, enumeration or text type"));
    auto entry = std::make_unique<TypeEntry>();
    entry->type = type;
    entry->ns = ns;
    entry->name = name.isEmpty() ? type->className() : name;
    entry->externalName = externalName;
    if (m_log)
        m_log->append(Call::RegisterXSInfo, {type->className(), ns, entry->name, externalName});
    add(std::move(entry));
}

void RemotableClassRegistry::RegisterExternalPropName(const RecordClass *cls, const QString &member,
                                                      const QString &info)
{
    if (!cls)
        throw SoapError(QStringLiteral("RegisterExternalPropName: no class"));
    bool found = false;
    // Inherited members are not searched: an item name has to be registered with the class that
    // declares the member.
    for (const auto &m : cls->ownMembers()) {
        if (m.name == member) {
            found = true;
            break;
        }
    }
    if (!found) {
        throw SoapError(QStringLiteral("RegisterExternalPropName: %1 has no member %2")
                            .arg(cls->className(), member));
    }
    m_props.push_back({cls, member, info});
    // Insert overwrites, so here the last registration wins, unlike the type indexes where the
    // first does. The list filled just above keeps them all.
    m_propInfo.insert({cls, member}, info);
    if (m_log)
        m_log->append(Call::RegisterExternalPropName, {cls->className(), member, info});
}

// Both arguments are additions to what is already held, not totals. Growing the entries vector
// leaves the TypeEntry pointers held by the hashes intact.
void RemotableClassRegistry::reserve(qsizetype moreTypes, qsizetype moreProps)
{
    m_entries.reserve(m_entries.size() + size_t(moreTypes));
    m_props.reserve(m_props.size() + size_t(moreProps));
    m_first.reserve(m_first.size() + moreTypes);
    m_byType.reserve(m_byType.size() + moreTypes);
    m_propInfo.reserve(m_propInfo.size() + moreProps);
}

const TypeEntry *RemotableClassRegistry::find(const QString &ns, const QString &xmlName) const
{
    // The key is XML name first and namespace second, the reverse of the parameter order, and must
    // match the order used in add.
    return m_first.value({xmlName, ns});
}

QList<const TypeEntry *> RemotableClassRegistry::findAll(const QString &ns, const QString &xmlName) const
{
    // For reports: every entry under the key, in registration order.
    QList<const TypeEntry *> result;
    // The hash settles the absent case at once, so the scan over all entries is made just when
    // there is something to find.
    if (!m_first.contains({xmlName, ns}))
        return result;
    for (const auto &e : m_entries) {
        if (e->ns == ns && e->xmlName() == xmlName)
            result.append(e.get());
    }
    return result;
}

const TypeEntry *RemotableClassRegistry::entryOf(const TypeDesc *type) const
{
    return m_byType.value(type);
}

QString RemotableClassRegistry::externalPropInfo(const RecordClass *cls, const QString &member) const
{
    // The match is on this exact class, without trying its bases, so callers pass the declaring
    // class.
    return m_propInfo.value({cls, member});
}

Runtime &runtime()
{
    // A function-local static is built by the first call, so code that registers during static
    // initialisation in other units finds it ready whatever the order of those units.
    static Runtime instance;
    return instance;
}

} // namespace korvo::soap
