#pragma once

#include <QSqlDatabase>
#include <QString>

namespace korvo {

// One transaction on the connection behind a database alias: begun when
// made, rolled back when it goes out of scope uncommitted, so a failure half
// way leaves nothing written.
class Transaction
{
public:
    // Throws DatabaseError when the alias is unknown or the database refuses
    // to begin.
    explicit Transaction(const QString &alias);
    ~Transaction();

    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Throws DatabaseError when the database refuses; the transaction is
    // then rolled back.
    void commit();
    void rollback();

private:
    QSqlDatabase m_connection;
    bool m_open = false;
};

} // namespace korvo
