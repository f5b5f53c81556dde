#pragma once

// The statement as a tree: its tokens without spaces and comments, each
// parenthesis a group of its own, so a rewrite never looks inside a string
// or steps across a subquery by accident. Also the few cuts and joins every
// rewrite makes.

#include "hostdb/Translator.h"

#include <functional>

namespace hostdb::detail {

struct Node
{
    Token tok;
    bool group = false; // "( kids )"
    QList<Node> kids;

    bool isWord(const char *w) const
    {
        return !group && tok.kind == Token::Word
            && tok.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    bool isOp(const char *op) const
    {
        return !group && tok.kind == Token::Op && tok.text == QLatin1String(op);
    }
    bool isWordKind() const { return !group && tok.kind == Token::Word; }
};

using Nodes = QList<Node>;

Node wordNode(const QString &w);
Node opNode(const QString &op);
Node numberNode(qint64 v);
Node stringNode(const QString &text);
Node emptyGroup();
Node groupNode(const Nodes &kids);
// Appends the function's name to *out and returns its argument group.
Node callNode(const QString &function, const QList<Nodes> &args, Nodes *out);
// function(args...) as nodes.
Nodes callOf(const QString &function, const QList<Nodes> &args);
// nodes[from, to) becomes function(nodes[from, to)); returns the change in
// the number of nodes.
int wrapInCall(Nodes &nodes, int from, int to, const QString &function);
// Each SELECT of a compound query (UNION, INTERSECT, MINUS, EXCEPT) through
// rewrite, the set operators and what precedes the first SELECT kept.
void eachSelect(Nodes &nodes, const std::function<Nodes(const Nodes &)> &rewrite);

// Groups tokens[i...] until the closing parenthesis (nested) or the end;
// on a parenthesis out of place sets *error.
bool buildTree(const QList<Token> &tokens, int &i, Nodes &out, bool nested, OracleError *error);

bool isClauseWord(const Node &n);
bool isSetOperator(const Node &n);
QList<Nodes> splitAtWord(const Nodes &nodes, const char *word, bool respectBetween);
QList<Nodes> splitAtComma(const Nodes &nodes);
Nodes joinWith(const QList<Nodes> &parts, const Node &sep);

// The dotted name at nodes[k...] ("schema.table"), its parts upper case
// unless quoted; k moves past it.
QStringList dottedNameAt(const Nodes &nodes, int &k);
// The name a select-list item or a column target gives its column: its last
// word, upper case unless quoted; empty when it ends otherwise.
QString itemName(const Nodes &item);
// A select-list item without its alias ("expr AS x", "expr x").
void dropAlias(Nodes &item);

} // namespace hostdb::detail
