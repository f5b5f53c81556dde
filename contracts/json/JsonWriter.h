#pragma once

#include "contracts/json/UDeDadosParaJSON.h"
#include "platform/base/Errors.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QVariant>

#include <utility>

namespace contracts::json {

// A value that cannot be written as the kind its mapping asks for.
class JsonMappingError : public korvo::Error
{
public:
    using Error::Error;
};

// One dataset row: column names with their values, in column order. Names
// are matched without regard to case (the database returns them in upper
// case; several tables list them in lower case).
class DataRow
{
public:
    DataRow() = default;
    DataRow(std::initializer_list<std::pair<QString, QVariant>> columns) : m_columns(columns) {}

    // Any record with count(), fieldName(i) and value(i), as QSqlRecord.
    template<typename Record>
    static DataRow fromRecord(const Record &record)
    {
        DataRow row;
        for (int i = 0; i < record.count(); ++i)
            row.append(record.fieldName(i), record.value(i));
        return row;
    }

    void append(const QString &column, const QVariant &value) { m_columns.append({column, value}); }
    int indexOf(const QString &column) const;   // first match ignoring case; -1 when absent
    QVariant value(int index) const { return m_columns.at(index).second; }
    int count() const { return int(m_columns.size()); }

private:
    QList<std::pair<QString, QVariant>> m_columns;
};

// Turns a row into a JSON object by a mapping table, field by field in
// table order:
// - the JSON field is the mapping's API name; where both names of a mapping
//   are empty (the tables keyed by JSON name) it is the key, and the source
//   column is the column of that name;
// - a field whose source column is blank or empty, or absent from the row,
//   or whose value is NULL, is written as null;
// - tpString: the text (a date as yyyy-MM-dd, a date-time as
//   yyyy-MM-ddTHH:mm:ss); tpInteger: a whole number; tpNumeric: a number;
//   tpMoney: a number rounded half away from zero to two decimals;
//   tpBoolean: true/false (from a Boolean, a number, or a text 1/0, S/N,
//   T/F, true/false); tpDate: "yyyy-MM-dd"; tpDateTime:
//   "yyyy-MM-ddTHH:mm:ss". A value that does not convert throws
//   JsonMappingError naming the field;
// - a JSON name that repeats keeps the last value, at its first place.
// The fields in table order, as (JSON name, value) pairs.
QList<std::pair<QString, QJsonValue>> jsonFields(const TMapeamento &table, const DataRow &row);

// The object as compact JSON text with its fields in table order, as
// integrations that compare payloads expect.
QByteArray toJsonText(const TMapeamento &table, const DataRow &row);

// The same fields as a QJsonObject, for reading them by name; QJsonObject
// keeps its keys sorted, so its text is not in table order.
QJsonObject toJson(const TMapeamento &table, const DataRow &row);

// The JSON value of one value as a kind (null for a null value).
QJsonValue jsonValue(TJSONTipoCampo kind, const QVariant &value, const QString &field);

} // namespace contracts::json
