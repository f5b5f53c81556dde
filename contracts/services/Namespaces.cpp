/*
 * Keeps a small ordered table of namespace roots and replaces {name} references in templates with
 * their values. Lookups scan the list from the front, and set() keeps names unique, so the first
 * match is the sole one.
 */
#include "contracts/services/Namespaces.h"
#include "contracts/services/ShownText.h"

namespace contracts {

NamespaceRoots NamespaceRoots::standard()
{
    NamespaceRoots roots;
    roots.set(QStringLiteral("svc"), QStringLiteral("http://tempuri.org/"));
    roots.set(QStringLiteral("dc"), QStringLiteral("http://schemas.datacontract.org/2004/07/"));
    roots.set(QStringLiteral("ms-arrays"),
              QStringLiteral("http://schemas.microsoft.com/2003/10/Serialization/Arrays"));
    roots.set(QStringLiteral("ms-message"), QStringLiteral("http://schemas.microsoft.com/Message"));
    // Partner hosts, without a trailing slash; the files add the paths.
    roots.set(QStringLiteral("partner.ravex"), QStringLiteral("http://www.ravex.com.br"));
    roots.set(QStringLiteral("partner.safetrace"), QStringLiteral("http://www.safetrace.com.br"));
    roots.set(QStringLiteral("partner.pamcard"), QStringLiteral("http://webservice.pamcard.com.br"));
    return roots;
}

QString NamespaceRoots::value(const QString &name) const
{
    for (const auto &[k, v] : m_entries) {
        if (k == name)
            return v;
    }
    return {};
}

bool NamespaceRoots::contains(const QString &name) const
{
    for (const auto &entry : m_entries) {
        if (entry.first == name)
            return true;
    }
    return false;
}

void NamespaceRoots::set(const QString &name, const QString &value)
{
    // A known name gets its new value in place and keeps its position; an unknown one goes to the
    // end.
    for (auto &entry : m_entries) {
        if (entry.first == name) {
            entry.second = value;
            return;
        }
    }
    m_entries.append({name, value});
}

bool NamespaceRoots::expand(const QString &templ, QString *result, QString *error) const
{
    // The text is gathered in a local, so *result stays untouched when expansion fails. A }
    // outside a reference is copied as it stands.
    QString out;
    int i = 0;
    while (i < templ.size()) {
        const int open = int(templ.indexOf(QLatin1Char('{'), i));
        if (open < 0) {
            out += templ.mid(i);
            break;
        }
        out += templ.mid(i, open - i);
        const int close = int(templ.indexOf(QLatin1Char('}'), open));
        if (close < 0) {
            *error = QStringLiteral("unclosed { in %1").arg(shown(templ));
            return false;
        }
        // For "{svc}Op", open is 0 and close is 4, so the name is the 3 characters from index 1,
        // and scanning resumes at 5 with "Op".
        const QString name = templ.mid(open + 1, close - open - 1);
        // Asks contains() rather than testing for an empty value, since a root may be known and
        // empty.
        if (!contains(name)) {
            *error = QStringLiteral("unknown namespace root {%1}").arg(shown(name));
            return false;
        }
        // The inserted value is not scanned again, so braces inside a root stay literal.
        out += value(name);
        i = close + 1;
    }
    *result = out;
    return true;
}

} // namespace contracts
