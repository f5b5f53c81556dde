#pragma once

#include "platform/db/Query.h"

#include <QVariant>

#include <functional>

// A write that never overwrites another clerk's change unseen. In one
// transaction on "Data_Base" the stored value is read and locked (the check
// statement selects it FOR UPDATE) and compared with what this window read;
// the write runs, and the transaction commits, only when they match.
namespace checkedwrite {

struct Check
{
    QString sql;                   // SELECT <value> FROM ... FOR UPDATE: one row, one column
    QList<korvo::Param> params;
};

struct Outcome
{
    enum Kind { Written, Changed, Gone };
    Kind kind = Written;
    QVariant stored;   // what the database holds now, when Changed
};

// Database errors are thrown (korvo::DatabaseError); nothing is written then.
Outcome writeIfUnchanged(const Check &check, const QVariant &expected, const std::function<void()> &write);

// Two stored values are the same link: both null, or equal as numbers or as
// texts (a key read back as a number or as its text is the same key).
bool sameValue(const QVariant &a, const QVariant &b);

} // namespace checkedwrite
