#pragma once

#include "platform/soap/Types.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace korvo::soap {

// One registration call, kept with its arguments as text in declared order,
// so that the whole sequence can be shown and compared.
struct Call
{
    enum Kind {
        RegisterInterface,
        RegisterDefaultSOAPAction,
        RegisterInvokeOptions,
        RegisterMethodInfo,
        RegisterParamInfo,
        RegisterXSClass,
        RegisterXSInfo,
        RegisterExternalPropName,
    };
    static constexpr int KindCount = RegisterExternalPropName + 1;
    static QString kindName(Kind kind);

    Kind kind;
    QString unit;        // the contract unit that made the call
    QStringList args;

    QString toString() const;   // Kind("arg", "arg", ...)
};

// Info strings: "[Key="value", Key2="value"]".
QList<std::pair<QString, QString>> parseInfo(const QString &info);   // throws SoapError
QString infoValue(const QString &info, const QString &key);           // empty when absent
QString makeInfo(const QList<std::pair<QString, QString>> &pairs);

enum class InvokeOption { Document };
enum class MultiRefOption { Default };

// --- invocation registry -------------------------------------------------------

struct MethodEntry
{
    QString operation;
    QString externalName;
    QString info;
    int flags = 0;
};

struct ParamEntry
{
    QString operation;
    QString parameter;
    QString externalName;
    QString info;
    int flags = 0;
};

struct InterfaceEntry
{
    const PortType *portType = nullptr;
    QString ns;
    QString encoding;
    QString documentation;
    QString externalName;
    QString actionPattern;
    bool actionRegistered = false;
    bool document = false;               // ioDocument; otherwise RPC, encoded
    std::vector<MethodEntry> methods;    // in registration order
    std::vector<ParamEntry> params;      // in registration order

    QString soapAction(const QString &operation) const;
    const MethodEntry *method(const QString &operation) const;
    QList<const ParamEntry *> paramsOf(const QString &operation) const;
};

class CallLog;

// Learns port types, their namespace, SOAP action, style and the XML names of
// their operations' parameters and results.
class InvokableRegistry
{
public:
    explicit InvokableRegistry(CallLog *log = nullptr) : m_log(log) {}

    void RegisterInterface(const PortType *portType, const QString &ns, const QString &encoding,
                           const QString &documentation = {}, const QString &externalName = {});
    void RegisterDefaultSOAPAction(const PortType *portType, const QString &pattern);
    void RegisterInvokeOptions(const PortType *portType, InvokeOption option);
    void RegisterMethodInfo(const PortType *portType, const QString &operation,
                            const QString &externalName, const QString &info, int flags);
    void RegisterParamInfo(const PortType *portType, const QString &operation,
                           const QString &parameter, const QString &externalName,
                           const QString &info, int flags);

    // Look-ups.
    const InterfaceEntry *find(const QString &portTypeName) const;
    const InterfaceEntry *find(const PortType *portType) const;
    const std::vector<std::unique_ptr<InterfaceEntry>> &interfaces() const { return m_entries; }

private:
    InterfaceEntry &entryFor(const PortType *portType, const char *call);

    CallLog *m_log;
    std::vector<std::unique_ptr<InterfaceEntry>> m_entries;
    QHash<const PortType *, InterfaceEntry *> m_byType;
    QHash<QString, InterfaceEntry *> m_byName;   // first registered wins
};

// --- remotable-type registry ---------------------------------------------------

struct TypeEntry
{
    const TypeDesc *type = nullptr;
    QString ns;
    QString name;          // the class's own name
    QString externalName;  // the XML name where it differs from the class name
    bool isClass = false;  // RegisterXSClass rather than RegisterXSInfo

    QString xmlName() const { return externalName.isEmpty() ? name : externalName; }
};

struct ExternalProp
{
    const RecordClass *record = nullptr;
    QString member;
    QString info;
};

// Learns the XML namespace and name of every record, array, enumeration and
// named text type, and the item names of record members of array type.
class RemotableClassRegistry
{
public:
    explicit RemotableClassRegistry(CallLog *log = nullptr) : m_log(log) {}

    void RegisterXSClass(const RecordClass *cls, const QString &ns, const QString &name = {},
                         const QString &externalName = {}, bool scalar = false,
                         MultiRefOption multiRef = MultiRefOption::Default);
    void RegisterXSInfo(const TypeDesc *type, const QString &ns, const QString &name = {},
                        const QString &externalName = {});
    void RegisterExternalPropName(const RecordClass *cls, const QString &member, const QString &info);
    // Room for this many more registrations of each kind, so that a large
    // unit does not grow the indexes step by step.
    void reserve(qsizetype moreTypes, qsizetype moreProps);

    // The first type registered under this namespace and XML name (the
    // external name where one was given, else the name); null when none.
    const TypeEntry *find(const QString &ns, const QString &xmlName) const;
    // Every type registered under this namespace and XML name, in order.
    QList<const TypeEntry *> findAll(const QString &ns, const QString &xmlName) const;
    // The first registration of a type; null when it was never registered.
    const TypeEntry *entryOf(const TypeDesc *type) const;
    // The info registered for a member (declared by cls itself); empty when none.
    QString externalPropInfo(const RecordClass *cls, const QString &member) const;
    const std::vector<std::unique_ptr<TypeEntry>> &entries() const { return m_entries; }
    const std::vector<ExternalProp> &externalProps() const { return m_props; }

private:
    void add(std::unique_ptr<TypeEntry> entry);

    CallLog *m_log;
    std::vector<std::unique_ptr<TypeEntry>> m_entries;
    std::vector<ExternalProp> m_props;
    // (XML name, ns): first registered; the name first, as keys mostly
    // share their namespace and differ by name.
    QHash<std::pair<QString, QString>, const TypeEntry *> m_first;
    QHash<const TypeDesc *, const TypeEntry *> m_byType;
    QHash<std::pair<const RecordClass *, QString>, QString> m_propInfo;
};

// The sequence of every registration call, in order.
class CallLog
{
public:
    void setUnit(const QString &unit) { m_unit = unit; }   // the unit now registering
    QString unit() const { return m_unit; }
    void append(Call::Kind kind, QStringList args);
    void reserve(size_t more) { m_calls.reserve(m_calls.size() + more); }
    const std::vector<Call> &calls() const { return m_calls; }
    int size() const { return int(m_calls.size()); }

private:
    QString m_unit;
    std::vector<Call> m_calls;
};

// Both registries with the one call log they share, and the descriptors
// (port types and types) they refer to, kept alive as long as they are.
class Runtime
{
public:
    Runtime() : inv(&log), rem(&log) {}
    Runtime(const Runtime &) = delete;
    Runtime &operator=(const Runtime &) = delete;

    void keepAlive(std::shared_ptr<const void> owner) { m_owned.push_back(std::move(owner)); }

    CallLog log;
    InvokableRegistry inv;
    RemotableClassRegistry rem;

private:
    std::vector<std::shared_ptr<const void>> m_owned;
};

// The process-wide registries, created on first use and never torn down
// before the process ends.
Runtime &runtime();
inline InvokableRegistry &InvRegistry() { return runtime().inv; }
inline RemotableClassRegistry &RemClassRegistry() { return runtime().rem; }

} // namespace korvo::soap
