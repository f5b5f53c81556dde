#include "hostdb/translate/Routines.h"

// The package routines the database offers, and their names in statements.

namespace hostdb {

namespace {

struct Routine
{
    const char *name;
    bool procedure;
};

const Routine routines[] = {
    {"KORVO.PKG_KORVO.GET_EMPRESA", false},
    {"KORVO.PKG_KORVO.GET_NO_INSERT", false},
    {"KORVO.PKG_KORVO.GET_NO_UPDATE", false},
    {"KORVO.PKG_KORVO.GET_NO_DELETE", false},
    {"KORVO.PKG_ERRO.MENSAGEM_ERRO", false},
    {"KORVO.PKG_KORVO.SET_EMPRESA", true},
    {"KORVO.SET_NLS_PARAMETERS", true},
    {"KORVO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", true},
    {"KORVO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", true},
};

const Routine *findRoutine(const QString &name)
{
    for (const Routine &r : routines) {
        if (name == QLatin1String(r.name))
            return &r;
    }
    return nullptr;
}

} // namespace

bool isPackageFunction(const QString &qualifiedName)
{
    const Routine *r = findRoutine(qualifiedName.toUpper());
    return r && !r->procedure;
}

bool isPackageProcedure(const QString &qualifiedName)
{
    const Routine *r = findRoutine(qualifiedName.toUpper());
    return r && r->procedure;
}

QString sqlFunctionName(const QString &qualifiedName)
{
    QString s = qualifiedName.toUpper();
    s.replace(QLatin1Char('.'), QLatin1String("__"));
    return s;
}

QStringList packageFunctions()
{
    QStringList out;
    for (const Routine &r : routines) {
        if (!r.procedure)
            out << QLatin1String(r.name);
    }
    return out;
}

namespace detail {

void mapNames(Nodes &nodes)
{
    for (int i = 0; i < nodes.size(); ++i) {
        Node &n = nodes[i];
        if (n.group) {
            mapNames(n.kids);
            continue;
        }
        if (n.tok.kind != Token::Word)
            continue;
        // Longest dotted chain of plain words starting here (at most three).
        QStringList parts{n.tok.text.toUpper()};
        int j = i + 1;
        while (parts.size() < 3 && j + 1 < nodes.size() && nodes[j].isOp(".")
               && nodes[j + 1].isWordKind()) {
            parts << nodes[j + 1].tok.text.toUpper();
            j += 2;
        }
        bool mapped = false;
        for (int len = parts.size(); len >= 2 && !mapped; --len) {
            const QString name = parts.mid(0, len).join(QLatin1Char('.'));
            const Routine *r = findRoutine(name);
            if (!r || r->procedure)
                continue;
            const int end = i + 2 * (len - 1) + 1;
            nodes.remove(i + 1, end - i - 1);
            nodes[i].tok.text = sqlFunctionName(name);
            if (i + 1 >= nodes.size() || !nodes[i + 1].group)
                nodes.insert(i + 1, emptyGroup());
            mapped = true;
        }
        if (mapped)
            continue;
        const bool qualified = i > 0 && nodes[i - 1].isOp(".");
        // Before the insert below, which moves the list and leaves n dangling.
        if (!qualified && n.isWord("MINUS"))
            n.tok.text = QStringLiteral("EXCEPT");
        if (!qualified && n.isWord("SYSDATE") && (i + 1 >= nodes.size() || !nodes[i + 1].group))
            nodes.insert(i + 1, emptyGroup());
    }
}

} // namespace detail

} // namespace hostdb
