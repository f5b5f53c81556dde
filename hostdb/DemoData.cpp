#include "hostdb/DemoData.h"

#include "hostdb/Schema.h"
#include "hostdb/Session.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QStringList>

#include <sqlite3.h>

#include <cmath>

namespace hostdb {

namespace {

struct Code
{
    int id;
    const char *codigo;
    const char *descricao;
};

bool insert(Session &s, const QString &sql, const QVariantList &values, OracleError *error)
{
    SqlText text{sql, {}};
    Binds binds;
    for (int i = 0; i < values.size(); ++i) {
        const QString name = QString::number(i + 1);
        text.binds << name;
        binds.insert(name, values[i]);
    }
    return s.run(text, binds, nullptr, error);
}

bool insertCodes(Session &s, const char *table, const char *key,
                 std::initializer_list<Code> codes, OracleError *error)
{
    const QString sql = QStringLiteral("INSERT INTO KORVO_PEC.%1 (%2, CODIGO, DESCRICAO) VALUES (?1, ?2, ?3)")
                            .arg(QLatin1String(table), QLatin1String(key));
    for (const Code &c : codes) {
        if (!insert(s, sql, {c.id, QString::fromUtf8(c.codigo), QString::fromUtf8(c.descricao)}, error))
            return false;
    }
    return true;
}

// A company logo: a round emblem on a coloured band, drawn pixel by pixel so
// no font or windowing system is needed.
QByteArray logo(QRgb band, QRgb emblem)
{
    QImage image(96, 48, QImage::Format_ARGB32);
    image.fill(qRgb(255, 255, 255));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const double dx = x - 24.0, dy = y - 24.0;
            const double r = std::sqrt(dx * dx + dy * dy);
            if (r < 20)
                image.setPixel(x, y, r < 14 ? emblem : band);
            else if (x > 48 && (y % 12) < 6)
                image.setPixel(x, y, band);
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

const char *const supplierPrefixes[] = {"Agropecuária", "Fazenda", "Pecuária", "Agro", "Sítio",
                                        "Cabanha", "Estância", "Agrícola e Pecuária"};
const char *const supplierNames[] = {"São José", "Santa Rita", "Rio Verde", "Boa Esperança",
                                     "Três Irmãos", "Água Limpa", "Santa Luzia", "Bom Jardim",
                                     "Primavera", "Ouro Branco", "Serra Azul", "Campo Belo",
                                     "Nossa Senhora Aparecida", "Vale do Sol", "Paraíso"};
const char *const supplierSuffixes[] = {"Ltda", "S.A.", "EIRELI", "Ltda ME"};
const struct {
    const char *city;
    const char *uf;
} cities[] = {{"Campo Grande", "MS"}, {"Dourados", "MS"}, {"Naviraí", "MS"}, {"Cuiabá", "MT"},
              {"Rondonópolis", "MT"}, {"Goiânia", "GO"}, {"Rio Verde", "GO"}, {"Araçatuba", "SP"},
              {"Presidente Prudente", "SP"}, {"Marabá", "PA"}, {"Araguaína", "TO"}};

bool addSupplier(Session &s, qint64 code, const QString &name, const QString &fantasy,
                 const QString &city, const QString &uf, OracleError *error)
{
    const QDateTime registered(QDate(2015, 1, 1).addDays(code % 3000), QTime(9, 0));
    return insert(s,
                  QStringLiteral("INSERT INTO KORVO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, "
                                 "NOME_FANTASIA, CNPJ, CIDADE, UF, ATIVO, DATA_CADASTRO) "
                                 "VALUES (?1, ?2, ?3, ?4, ?5, ?6, 1, ?7)"),
                  {code, name, fantasy, cnpj(((12345678 + code * 7919) % 100000000) * 10000 + 1), city, uf, registered},
                  error);
}

} // namespace

QString cnpj(qint64 base12)
{
    QString digits = QStringLiteral("%1").arg(base12 % 1000000000000LL, 12, 10, QLatin1Char('0'));
    auto check = [](const QString &d) {
        static const int w13[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
        const int offset = 13 - int(d.size());
        int sum = 0;
        for (int i = 0; i < d.size(); ++i)
            sum += d.at(i).digitValue() * w13[i + offset];
        const int r = sum % 11;
        return r < 2 ? 0 : 11 - r;
    };
    digits += QString::number(check(digits));
    digits += QString::number(check(digits));
    return QStringLiteral("%1.%2.%3/%4-%5")
        .arg(digits.mid(0, 2), digits.mid(2, 3), digits.mid(5, 3), digits.mid(8, 4), digits.mid(12, 2));
}

bool fillBaseData(Session &s, OracleError *error)
{
    if (!execScript(s.db(), "BEGIN", error))
        return false;
    auto ok = [&]() -> bool {
        // Traceability code tables.
        if (!insertCodes(s, "TB_ACABAMENTO", "ID_TB_ACABAMENTO",
                         {{1, "1", "Magra"}, {2, "2", "Escassa"}, {3, "3", "Mediana"},
                          {4, "4", "Uniforme"}, {5, "5", "Excessiva"}},
                         error)
            || !insertCodes(s, "TB_RACA", "ID_TB_RACA",
                            {{1, "NEL", "Nelore"}, {2, "ANG", "Angus"}, {3, "BRA", "Brahman"},
                             {4, "SEN", "Senepol"}, {5, "CRU", "Cruzamento Industrial"},
                             {6, "TAB", "Tabapuã"}, {7, "GIR", "Gir"}, {8, "HER", "Hereford"}},
                            error)
            || !insertCodes(s, "TB_CONFORMACAO", "ID_TB_CONFORMACAO",
                            {{1, "C", "Convexa"}, {2, "SC", "Subconvexa"}, {3, "R", "Retilínea"},
                             {4, "SR", "Subretilínea"}, {5, "CC", "Côncava"}},
                            error)
            || !insertCodes(s, "TB_MATURIDADE", "ID_TB_MATURIDADE",
                            {{1, "0", "Dentes de leite"}, {2, "2", "Dois dentes"},
                             {3, "4", "Quatro dentes"}, {4, "6", "Seis dentes"},
                             {5, "8", "Oito dentes"}},
                            error)
            || !insertCodes(s, "TB_CATEGORIA", "ID_TB_CATEGORIA",
                            {{1, "MI", "Macho inteiro"}, {2, "MC", "Macho castrado"},
                             {3, "FE", "Fêmea"}, {4, "NO", "Novilha"}},
                            error)
            || !insertCodes(s, "TB_DESTINO", "ID_TB_DESTINO",
                            {{1, "MI", "Mercado interno"}, {2, "UE", "União Europeia"},
                             {3, "CN", "China"}, {4, "HL", "Halal"}, {5, "HT", "Cota Hilton"}},
                            error)
            || !insertCodes(s, "TB_MOTIVO", "ID_TB_MOTIVO",
                            {{1, "01", "Abate normal"}, {2, "02", "Abate de emergência"},
                             {3, "03", "Animal caído ou contundido"}, {4, "04", "Morte no curral"},
                             {5, "05", "Retorno à propriedade"}},
                            error))
            return false;

        // Host catalogues: some links set, some not, one pointing to a
        // traceability row that no longer exists (99).
        const QVariant none;
        struct Row
        {
            QString sql;
            QVariantList values;
        };
        const QList<Row> rows = {
            {QStringLiteral("INSERT INTO KORVO_PEC.QUALIDADE_CARCACA VALUES (?1, ?2, ?3)"), {1, QStringLiteral("Magra - gordura ausente"), 1}},
            {QStringLiteral("INSERT INTO KORVO_PEC.QUALIDADE_CARCACA VALUES (?1, ?2, ?3)"), {2, QStringLiteral("Escassa - 1 a 3 mm"), 2}},
            {QStringLiteral("INSERT INTO KORVO_PEC.QUALIDADE_CARCACA VALUES (?1, ?2, ?3)"), {3, QStringLiteral("Mediana - 3 a 6 mm"), 3}},
            {QStringLiteral("INSERT INTO KORVO_PEC.QUALIDADE_CARCACA VALUES (?1, ?2, ?3)"), {4, QStringLiteral("Uniforme - 6 a 10 mm"), none}},
            {QStringLiteral("INSERT INTO KORVO_PEC.QUALIDADE_CARCACA VALUES (?1, ?2, ?3)"), {5, QStringLiteral("Excessiva - acima de 10 mm"), none}},

            {QStringLiteral("INSERT INTO KORVO_PEC.RACA VALUES (?1, ?2, ?3, ?4)"), {1, QStringLiteral("01"), QStringLiteral("Nelore"), 1}},
            {QStringLiteral("INSERT INTO KORVO_PEC.RACA VALUES (?1, ?2, ?3, ?4)"), {2, QStringLiteral("02"), QStringLiteral("Angus"), 2}},
            {QStringLiteral("INSERT INTO KORVO_PEC.RACA VALUES (?1, ?2, ?3, ?4)"), {3, QStringLiteral("03"), QStringLiteral("Brahman"), none}},
            {QStringLiteral("INSERT INTO KORVO_PEC.RACA VALUES (?1, ?2, ?3, ?4)"), {4, QStringLiteral("04"), QStringLiteral("Senepol"), none}},
            {QStringLiteral("INSERT INTO KORVO_PEC.RACA VALUES (?1, ?2, ?3, ?4)"), {5, QStringLiteral("05"), QStringLiteral("Cruzamento Industrial"), 5}},
            {QStringLiteral("INSERT INTO KORVO_PEC.RACA VALUES (?1, ?2, ?3, ?4)"), {6, QStringLiteral("06"), QStringLiteral("Guzerá"), 99}},

            {QStringLiteral("INSERT INTO KORVO_PEC.TIPIFICACAO_CARCACA VALUES (?1, ?2, ?3, ?4)"), {1, QStringLiteral("Convexa"), 1, 1}},
            {QStringLiteral("INSERT INTO KORVO_PEC.TIPIFICACAO_CARCACA VALUES (?1, ?2, ?3, ?4)"), {2, QStringLiteral("Subconvexa"), 1, none}},
            {QStringLiteral("INSERT INTO KORVO_PEC.TIPIFICACAO_CARCACA VALUES (?1, ?2, ?3, ?4)"), {3, QStringLiteral("Retilínea"), 1, 3}},
            {QStringLiteral("INSERT INTO KORVO_PEC.TIPIFICACAO_CARCACA VALUES (?1, ?2, ?3, ?4)"), {4, QStringLiteral("Subretilínea"), 1, none}},
            {QStringLiteral("INSERT INTO KORVO_PEC.TIPIFICACAO_CARCACA VALUES (?1, ?2, ?3, ?4)"), {5, QStringLiteral("Côncava (tabela antiga)"), 0, 5}},

            {QStringLiteral("INSERT INTO KORVO_PEC.IDADE VALUES (?1, ?2, ?3, ?4)"), {1, QStringLiteral("DL"), QStringLiteral("Dentes de leite - até 24 meses"), 1}},
            {QStringLiteral("INSERT INTO KORVO_PEC.IDADE VALUES (?1, ?2, ?3, ?4)"), {2, QStringLiteral("D2"), QStringLiteral("2 dentes - 24 a 30 meses"), 2}},
            {QStringLiteral("INSERT INTO KORVO_PEC.IDADE VALUES (?1, ?2, ?3, ?4)"), {3, QStringLiteral("D4"), QStringLiteral("4 dentes - 30 a 36 meses"), none}},
            {QStringLiteral("INSERT INTO KORVO_PEC.IDADE VALUES (?1, ?2, ?3, ?4)"), {4, QStringLiteral("D6"), QStringLiteral("6 dentes - 36 a 42 meses"), none}},
            {QStringLiteral("INSERT INTO KORVO_PEC.IDADE VALUES (?1, ?2, ?3, ?4)"), {5, QStringLiteral("D8"), QStringLiteral("8 dentes - acima de 42 meses"), none}},

            {QStringLiteral("INSERT INTO KORVO_PEC.ESPECIE_GADO VALUES (?1, ?2, ?3, ?4)"), {1, QStringLiteral("Boi"), 1, 2}},
            {QStringLiteral("INSERT INTO KORVO_PEC.ESPECIE_GADO VALUES (?1, ?2, ?3, ?4)"), {2, QStringLiteral("Vaca"), 1, 3}},
            {QStringLiteral("INSERT INTO KORVO_PEC.ESPECIE_GADO VALUES (?1, ?2, ?3, ?4)"), {3, QStringLiteral("Novilha"), 1, none}},
            {QStringLiteral("INSERT INTO KORVO_PEC.ESPECIE_GADO VALUES (?1, ?2, ?3, ?4)"), {4, QStringLiteral("Touro"), 1, none}},
            {QStringLiteral("INSERT INTO KORVO_PEC.ESPECIE_GADO VALUES (?1, ?2, ?3, ?4)"), {5, QStringLiteral("Bubalino"), 0, none}},

            {QStringLiteral("INSERT INTO KORVO_PEC.TIPIFICACAO_GADO VALUES (?1, ?2, ?3, ?4)"), {1, QStringLiteral("Mercado Interno"), 1, 1}},
            {QStringLiteral("INSERT INTO KORVO_PEC.TIPIFICACAO_GADO VALUES (?1, ?2, ?3, ?4)"), {2, QStringLiteral("Exportação Lista TRACES"), 1, 2}},
            {QStringLiteral("INSERT INTO KORVO_PEC.TIPIFICACAO_GADO VALUES (?1, ?2, ?3, ?4)"), {3, QStringLiteral("Exportação China"), 1, none}},
            {QStringLiteral("INSERT INTO KORVO_PEC.TIPIFICACAO_GADO VALUES (?1, ?2, ?3, ?4)"), {4, QStringLiteral("Halal"), 1, none}},
            {QStringLiteral("INSERT INTO KORVO_PEC.TIPIFICACAO_GADO VALUES (?1, ?2, ?3, ?4)"), {5, QStringLiteral("Exportação Geral"), 0, 3}},

            {QStringLiteral("INSERT INTO KORVO_PEC.MOTIVO_ENTRADA_DIF VALUES (?1, ?2, ?3, ?4)"), {1, QStringLiteral("AN"), QStringLiteral("Abate normal"), 1}},
            {QStringLiteral("INSERT INTO KORVO_PEC.MOTIVO_ENTRADA_DIF VALUES (?1, ?2, ?3, ?4)"), {2, QStringLiteral("AE"), QStringLiteral("Abate de emergência mediato"), 2}},
            {QStringLiteral("INSERT INTO KORVO_PEC.MOTIVO_ENTRADA_DIF VALUES (?1, ?2, ?3, ?4)"), {3, QStringLiteral("AI"), QStringLiteral("Abate de emergência imediato"), none}},
            {QStringLiteral("INSERT INTO KORVO_PEC.MOTIVO_ENTRADA_DIF VALUES (?1, ?2, ?3, ?4)"), {4, QStringLiteral("CC"), QStringLiteral("Animal caído ou contundido"), none}},
            {QStringLiteral("INSERT INTO KORVO_PEC.MOTIVO_ENTRADA_DIF VALUES (?1, ?2, ?3, ?4)"), {5, QStringLiteral("MC"), QStringLiteral("Morte no curral"), none}},

            {QStringLiteral("INSERT INTO KORVO_FIS.EMPRESA VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"),
             {1, QStringLiteral("Frigorífico Korvo Carnes Ltda"), QStringLiteral("Korvo Carnes"), cnpj(451239870001LL),
              QStringLiteral("Campo Grande"), QStringLiteral("MS"), logo(qRgb(128, 0, 0), qRgb(230, 180, 40))}},
            {QStringLiteral("INSERT INTO KORVO_FIS.EMPRESA VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"),
             {2, QStringLiteral("Frigorífico Vale do Ivinhema S.A."), QStringLiteral("Vale do Ivinhema"), cnpj(76543210001LL),
              QStringLiteral("Naviraí"), QStringLiteral("MS"), logo(qRgb(0, 80, 40), qRgb(250, 250, 250))}},

            {QStringLiteral("UPDATE KORVO.PARAMETRO_SERVIDOR SET VALOR = ?1 WHERE NOME = 'EMPRESA_PADRAO'"), {1}},
            {QStringLiteral("INSERT INTO KORVO_PEC.PARAMETRO_ORDEM_COMPRA_GADO VALUES (?1, ?2, ?3)"), {1, 30, 1003}},
            {QStringLiteral("INSERT INTO KORVO_PEC.PARAMETRO_ORDEM_COMPRA_GADO VALUES (?1, ?2, ?3)"), {2, 28, 1003}},
        };
        for (const Row &r : rows) {
            if (!insert(s, r.sql, r.values, error))
                return false;
        }
        const struct {
            int code;
            const char *name;
            const char *fantasy;
            const char *city;
            const char *uf;
        } suppliers[] = {
            {1001, "Agropecuária Boa Vista Ltda", "Boa Vista", "Campo Grande", "MS"},
            {1002, "Fazenda Santa Helena Agropecuária S.A.", "Santa Helena", "Cuiabá", "MT"},
            {1003, "Planeta Verde Monitoramento Socioambiental Ltda", "Planeta Verde", "Goiânia", "GO"},
            {1004, "Pecuária Três Lagoas Ltda", "Três Lagoas", "Três Lagoas", "MS"},
            {1005, "Transportadora Rodobov Ltda", "Rodobov", "Araçatuba", "SP"},
        };
        for (const auto &f : suppliers) {
            if (!addSupplier(s, f.code, QString::fromUtf8(f.name), QString::fromUtf8(f.fantasy),
                             QString::fromUtf8(f.city), QString::fromUtf8(f.uf), error))
                return false;
        }
        return true;
    }();
    if (!ok) {
        sqlite3_exec(s.db(), "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return execScript(s.db(), "COMMIT", error);
}

bool fillSuppliers(Session &s, int count, OracleError *error)
{
    QVariantList row;
    qint64 next = 2000;
    {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(s.db(), "SELECT MAX(CODIGO_FORNECEDOR) FROM KORVO_MAT.FORNECEDOR", -1, &stmt, nullptr);
        if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) != SQLITE_NULL)
            next = std::max<qint64>(next, sqlite3_column_int64(stmt, 0) + 1);
        sqlite3_finalize(stmt);
    }
    if (!execScript(s.db(), "BEGIN", error))
        return false;
    const int prefixes = int(std::size(supplierPrefixes));
    const int names = int(std::size(supplierNames));
    const int suffixes = int(std::size(supplierSuffixes));
    const int cityCount = int(std::size(cities));
    for (int i = 0; i < count; ++i) {
        const qint64 code = next + i;
        const qint64 n = code - 2000;
        // Distinct names from the parts; a number only once they run out.
        const QString base = QString::fromUtf8(supplierNames[(n / prefixes) % names]);
        const QString name = QStringLiteral("%1 %2 %3")
                                 .arg(QString::fromUtf8(supplierPrefixes[n % prefixes]), base,
                                      QString::fromUtf8(supplierSuffixes[(n / (prefixes * names)) % suffixes]));
        const auto &city = cities[(code / 3) % cityCount];
        const QString unique = n >= prefixes * names * suffixes ? QStringLiteral(" %1").arg(code) : QString();
        if (!addSupplier(s, code, name + unique, base, QString::fromUtf8(city.city),
                         QString::fromUtf8(city.uf), error)) {
            sqlite3_exec(s.db(), "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    }
    return execScript(s.db(), "COMMIT", error);
}

bool fillCatalogues(Session &s, int count, OracleError *error)
{
    struct Catalogue
    {
        const char *table, *key, *code, *description, *active, *link, *trace;
    };
    static const Catalogue catalogues[] = {
        {"QUALIDADE_CARCACA", "ID_QUALIDADE_CARCACA", nullptr, "DESCRICAO", nullptr, "ID_TB_ACABAMENTO",
         "TB_ACABAMENTO"},
        {"RACA", "ID_RACA", "CODIGO_RACA", "DESCRICAO", nullptr, "ID_TB_RACA", "TB_RACA"},
        {"TIPIFICACAO_CARCACA", "ID_TIPIFICACAO_CARCACA", nullptr, "DESCRICAO", "ATIVO", "ID_TB_CONFORMACAO",
         "TB_CONFORMACAO"},
        {"IDADE", "ID_IDADE", "CODIGO_IDADE", "DESCRICAO", nullptr, "ID_TB_MATURIDADE", "TB_MATURIDADE"},
        {"ESPECIE_GADO", "ID_ESPECIE_GADO", nullptr, "DESCRICAO", "ATIVO", "ID_TB_CATEGORIA", "TB_CATEGORIA"},
        {"TIPIFICACAO_GADO", "ID_TIPIFICACAO_GADO", nullptr, "DESCRICAO", "ATIVO", "ID_TB_DESTINO", "TB_DESTINO"},
        {"MOTIVO_ENTRADA_DIF", "ID_MOTIVO_ENTRADA_DIF", "CODIGO_MOTIVO_ENTRADA_DIF", "DESCRICAO_MOTIVO_ENTRADA_DIF",
         nullptr, "ID_TB_MOTIVO", "TB_MOTIVO"},
    };
    if (!execScript(s.db(), "BEGIN", error))
        return false;
    for (const Catalogue &c : catalogues) {
        // Keys after the highest one; a third of the rows unlinked, the rest
        // linked to the traceability codes in turn; one in ten inactive.
        QStringList columns{QLatin1String(c.key)};
        QStringList values{QStringLiteral("b.k + n.i")};
        const auto fill = [&](const char *column, const char *value) {
            if (column) {
                columns << QLatin1String(column);
                values << QLatin1String(value);
            }
        };
        fill(c.code, "printf('G%07d', n.i)");
        fill(c.description, "'Gerado ' || n.i");
        fill(c.active, "CASE WHEN n.i % 10 = 0 THEN 0 ELSE 1 END");
        fill(c.link, "CASE WHEN n.i % 3 = 0 THEN NULL ELSE t.id END");
        // One pass of arg(): the % of the values is never read as a marker.
        const QByteArray sql =
            QStringLiteral("INSERT INTO KORVO_PEC.%1 (%2) "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %3), "
                           "b(k, codes) AS (SELECT (SELECT IFNULL(MAX(%4), 0) FROM KORVO_PEC.%1), "
                           "(SELECT COUNT(*) FROM KORVO_PEC.%5)), "
                           "t(id, pos) AS (SELECT %6, ROW_NUMBER() OVER (ORDER BY %6) - 1 FROM KORVO_PEC.%5) "
                           "SELECT %7 FROM n CROSS JOIN b LEFT JOIN t ON t.pos = n.i % MAX(1, b.codes)")
                .arg(QLatin1String(c.table), columns.join(QStringLiteral(", ")), QString::number(count),
                     QLatin1String(c.key), QLatin1String(c.trace), QLatin1String(c.link),
                     values.join(QStringLiteral(", ")))
                .toUtf8();
        if (!execScript(s.db(), sql.constData(), error)) {
            sqlite3_exec(s.db(), "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    }
    return execScript(s.db(), "COMMIT", error);
}

bool fillDemoExtras(Session &s, OracleError *error)
{
    if (!fillSuppliers(s, 25, error))
        return false;
    const QString sql = QStringLiteral(
        "INSERT INTO KORVO_FIS.INCONSISTENCIA_PENDENTE VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    const QDateTime day(QDate::currentDate(), QTime(0, 0));
    return insert(s, sql,
                  {1, day.addDays(-2), 48213, QStringLiteral("Nota Fiscal de Entrada"),
                   QStringLiteral("NF 000.104.557"),
                   QStringLiteral("Conta contábil não informada para o CFOP 1101 - compra de gado para abate.")},
                  error)
        && insert(s, sql,
                  {1, day.addDays(-1), 48290, QStringLiteral("Romaneio de Abate"),
                   QStringLiteral("ROM 2291"),
                   QStringLiteral("Centro de custo inativo na data do lançamento (CTB_ONLINE).")},
                  error);
}

} // namespace hostdb
