#pragma once

#include <QList>
#include <QString>

#include <utility>

namespace contracts {

// The namespace roots the contract files refer to as {name}: the service
// stack's placeholder namespace, its data-contract, arrays and message
// roots, and the partners' hosts. One table, so that every info string and
// SOAP action built from them follows a change in one place.
class NamespaceRoots
{
public:
    // The services' usual values.
    static NamespaceRoots standard();

    QString value(const QString &name) const;   // empty when unknown
    bool contains(const QString &name) const;
    void set(const QString &name, const QString &value);
    const QList<std::pair<QString, QString>> &entries() const { return m_entries; }

    // Replaces every {name} of a template by its root; returns false and
    // names the culprit when a root is unknown or a brace is unclosed.
    bool expand(const QString &templ, QString *result, QString *error) const;

private:
    QList<std::pair<QString, QString>> m_entries;
};

} // namespace contracts
