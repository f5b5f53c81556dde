#include "data/U_FuncoesBanco.h"

#include "platform/app/Application.h"
#include "platform/base/AsciiCase.h"
#include "platform/base/Errors.h"
#include "platform/db/Query.h"

#include <QCoreApplication>

namespace {

QString lookupStatement(const QString &Tabela, const QString &Campos, const QString &CampoChave,
                        const QString &Condicao)
{
    QString sql = QStringLiteral("SELECT ") + Campos + QStringLiteral(" FROM ") + Tabela
                  + QStringLiteral(" WHERE ") + CampoChave + QStringLiteral(" = :1");
    if (!Condicao.isEmpty())
        sql += QStringLiteral("\nAND (") + Condicao + QStringLiteral(")");
    return sql;
}

QString asText(const QVariant &value)
{
    return korvo::Application::textOf(value);
}

} // namespace

QString Registro::value(const QString &name) const
{
    const int i = indexOf(name);
    return i < 0 ? QString() : m_fields.at(i).value;
}

int Registro::indexOf(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString NomeEmpresa(double Codigo)
{
    if (Codigo <= 0)
        return QStringLiteral("<Todas>");
    korvo::Query query;
    query.setSqlText(QStringLiteral(
        "select RAZAO_SOCIAL NOME from KORVO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"));
    query.setParam(QStringLiteral("empresa"), Codigo);
    query.open();
    if (query.isEmpty())
        return {};
    return korvo::asciiUpper(asText(query.value(QStringLiteral("NOME"))));
}

QImage LogotipoEmpresa()
{
    try {
        korvo::Query query;
        query.setSql({QStringLiteral("SELECT LOGOTIPO FROM KORVO_FIS.EMPRESA"),
                      QStringLiteral(" WHERE CODIGO_EMPRESA = KORVO.PKG_KORVO.GET_EMPRESA")});
        query.open();
        if (query.isEmpty())
            return {};
        const QVariant blob = query.value(QStringLiteral("LOGOTIPO"));
        if (blob.isNull())
            return {};
        return QImage::fromData(blob.toByteArray());
    } catch (...) {
        return {};
    }
}

QVariant BuscaValor(const QString &Tabela, const QString &Campos, const QString &CampoChave,
                    const QString &Condicao, const QVariant &Chave)
{
    korvo::Query query;
    query.setSqlText(lookupStatement(Tabela, Campos, CampoChave, Condicao));
    query.setParam(QStringLiteral("1"), QVariant(asText(Chave)));
    query.open();
    if (query.isEmpty())
        return {};
    return query.value(0);
}

std::optional<Registro> BuscaRegistro(const QString &Tabela, const QString &Campos,
                                      const QString &CampoChave, const QString &Condicao,
                                      const QVariant &Chave)
{
    korvo::Query query;
    query.setSqlText(lookupStatement(Tabela, Campos, CampoChave, Condicao));
    query.setParam(QStringLiteral("1"), Chave);
    query.open();
    if (query.isEmpty())
        return std::nullopt;
    QList<RegistroCampo> fields;
    for (int i = 0; i < query.fieldCount(); ++i)
        fields.append({query.fieldName(i), query.fieldType(i), asText(query.value(i))});
    return Registro(std::move(fields));
}

QVariant EmpresaAtual()
{
    korvo::Query query;
    query.setSqlText(QStringLiteral("select KORVO.PKG_KORVO.Get_Empresa EMPRESA from dual"));
    query.open();
    const QVariant value = query.isEmpty() ? QVariant() : query.value(QStringLiteral("EMPRESA"));
    return QVariant(value.isNull() ? 0 : value.toInt());
}

QDateTime DataHoraServidor()
{
    korvo::Query query;
    query.setSqlText(QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL"));
    query.open();
    return query.value(QStringLiteral("Data")).toDateTime();
}

QString ParametrosSessaoBDE()
{
    const QString marker = QStringLiteral("*BDE*");
    QString lines;
    {
        korvo::Query query;
        query.setSqlText(QStringLiteral(
            "select * from korvo.korvo_session where name like '*BDE*%' order by n_value"));
        query.open();
        query.first();
        while (!query.isEmpty() && !query.eof()) {
            QString name = asText(query.value(QStringLiteral("NAME")));
            name.remove(marker, Qt::CaseSensitive);
            lines += name + QLatin1Char('=') + asText(query.value(QStringLiteral("C_VALUE")))
                     + QStringLiteral("\r\n");
            query.next();
        }
    }
    korvo::Query remove;
    remove.setSqlText(QStringLiteral("delete korvo.korvo_session where name like '*BDE*%'"));
    remove.execSql();
    return lines;
}

bool variantToBool(const QVariant &value)
{
    const auto fail = [&] {
        return korvo::ConversionError(
            QCoreApplication::translate("Module", "Não foi possível converter o valor \"%1\" em lógico.")
                .arg(value.isNull() ? QStringLiteral("Null") : value.toString()));
    };
    if (value.isNull())
        throw fail();
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
    case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::Char:
    case QMetaType::SChar: case QMetaType::UChar:
        return value.toLongLong() != 0;
    case QMetaType::Double: case QMetaType::Float:
        return value.toDouble() != 0.0;
    case QMetaType::QDateTime: case QMetaType::QDate: {
        // A date-time is its count of days since 30/12/1899: only that
        // very moment is false.
        const QDateTime moment = value.toDateTime();
        return QDateTime(QDate(1899, 12, 30), QTime(0, 0), moment.timeSpec()).msecsTo(moment) != 0;
    }
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        bool ok = false;
        const double number = text.toDouble(&ok);
        if (!ok)
            throw fail();
        return number != 0.0;
    }
    default:
        throw fail();
    }
}

QVariant IIF(const QVariant &Condicao, const QVariant &ValorVerdadeiro, const QVariant &ValorFalso)
{
    return variantToBool(Condicao) ? ValorVerdadeiro : ValorFalso;
}
