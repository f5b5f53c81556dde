#include "contracts/json/JsonWriter.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace contracts::json {

int DataRow::indexOf(const QString &column) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).first.compare(column, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

namespace {

[[noreturn]] void refuse(const QString &field, const QVariant &value, const char *kind)
{
    throw JsonMappingError(QStringLiteral("%1: \"%2\" is not %3")
                               .arg(field, value.toString(), QLatin1String(kind)));
}

bool isText(const QVariant &v)
{
    return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray;
}

// A number as exact decimal text: texts as given (dot or comma), doubles in
// their shortest round-trip form.
QString decimalText(const QVariant &value, const QString &field)
{
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    QString text;
    if (isText(value)) {
        text = value.toString().trimmed();
    } else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        text = QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    } else {
        bool ok = false;
        const qlonglong n = value.toLongLong(&ok);
        if (!ok || value.typeId() == QMetaType::Bool)
            refuse(field, value, "a number");
        text = QString::number(n);
    }
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    if (!re.match(text).hasMatch())
        refuse(field, value, "a number");
    return text;
}

// Rounds decimal text half away from zero to two decimals.
double roundMoney(const QString &decimal)
{
    QString t = decimal;
    const bool negative = t.startsWith(QLatin1Char('-'));
    if (negative || t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);
    QString whole = t.section(QLatin1Char('.'), 0, 0);
    QString frac = t.section(QLatin1Char('.'), 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    frac = frac.leftJustified(3, QLatin1Char('0'));
    qlonglong cents = whole.toLongLong() * 100 + frac.left(2).toLongLong();
    if (frac.at(2) >= QLatin1Char('5'))
        ++cents;
    const double value = double(cents) / 100.0;
    return negative ? -value : value;
}

QDateTime asDateTime(const QVariant &value, const QString &field)
{
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    if (isText(value)) {
        const QString t = value.toString().trimmed();
        QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
        if (!dt.isValid())
            dt = QDate::fromString(t, Qt::ISODate).startOfDay();
        if (!dt.isValid())
            dt = QDate::fromString(t, QStringLiteral("dd/MM/yyyy")).startOfDay();
        if (dt.isValid())
            return dt;
    }
    refuse(field, value, "a date");
}

} // namespace

QJsonValue jsonValue(TJSONTipoCampo kind, const QVariant &value, const QString &field)
{
    if (!value.isValid() || value.isNull())
        return QJsonValue(QJsonValue::Null);
    switch (kind) {
    case TJSONTipoCampo::tpString:
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().toString(Qt::ISODate);
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        if (value.typeId() == QMetaType::Double)
            return QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
        return value.toString();
    case TJSONTipoCampo::tpInteger: {
        const QString text = decimalText(value, field);
        if (text.contains(QLatin1Char('.'))) {
            // A whole number held as a decimal (Oracle NUMBER) is accepted.
            const QString frac = text.section(QLatin1Char('.'), 1);
            if (!frac.isEmpty() && frac.count(QLatin1Char('0')) != frac.size())
                refuse(field, value, "a whole number");
        }
        return QJsonValue(text.section(QLatin1Char('.'), 0, 0).toLongLong());
    }
    case TJSONTipoCampo::tpNumeric:
        return QJsonValue(decimalText(value, field).toDouble());
    case TJSONTipoCampo::tpMoney:
        return QJsonValue(roundMoney(decimalText(value, field)));
    case TJSONTipoCampo::tpBoolean: {
        if (value.typeId() == QMetaType::Bool)
            return value.toBool();
        if (isText(value)) {
            const QString t = value.toString().trimmed().toLower();
            if (t == QLatin1String("1") || t == QLatin1String("s") || t == QLatin1String("t")
                || t == QLatin1String("true"))
                return true;
            if (t == QLatin1String("0") || t == QLatin1String("n") || t == QLatin1String("f")
                || t == QLatin1String("false"))
                return false;
            refuse(field, value, "true or false");
        }
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok)
            refuse(field, value, "true or false");
        return d != 0.0;
    }
    case TJSONTipoCampo::tpDate:
        return asDateTime(value, field).date().toString(Qt::ISODate);
    case TJSONTipoCampo::tpDateTime:
        return asDateTime(value, field).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    }
    return QJsonValue(QJsonValue::Null);
}

QList<std::pair<QString, QJsonValue>> jsonFields(const TMapeamento &table, const DataRow &row)
{
    QList<std::pair<QString, QJsonValue>> fields;
    fields.reserve(table.count());
    for (int i = 0; i < table.count(); ++i) {
        const TDeDadosParaJSON &m = table.mapping(i);
        QString field = m.NomeColunaAPI();
        QString column = m.NomeColunaDataSet();
        if (field.isEmpty() && column.isEmpty()) {
            field = table.key(i);
            column = table.key(i);
        }
        QJsonValue value(QJsonValue::Null);
        if (!column.trimmed().isEmpty()) {
            const int c = row.indexOf(column);
            if (c >= 0)
                value = jsonValue(m.TipoDoCampoJSON(), row.value(c), field);
        }
        const auto same = std::find_if(fields.begin(), fields.end(),
                                       [&](const auto &f) { return f.first == field; });
        if (same != fields.end())
            same->second = value;
        else
            fields.append({field, value});
    }
    return fields;
}

namespace {

// One value as compact JSON text, escaped by Qt's own writer.
QByteArray compact(const QJsonValue &value)
{
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

} // namespace

QByteArray toJsonText(const TMapeamento &table, const DataRow &row)
{
    QByteArray text("{");
    const auto fields = jsonFields(table, row);
    for (const auto &[name, value] : fields) {
        if (text.size() > 1)
            text += ',';
        text += compact(name) + ':' + compact(value);
    }
    return text + '}';
}

QJsonObject toJson(const TMapeamento &table, const DataRow &row)
{
    QJsonObject object;
    const auto fields = jsonFields(table, row);
    for (const auto &[name, value] : fields)
        object.insert(name, value);
    return object;
}

} // namespace contracts::json
