// Every statement the module sends to the host's database, run on the small
// known data set, with what Oracle answers: column names, column types, rows,
// and for changes the number of rows changed and the table afterwards.

#include "hostdb/testing/TempHostDb.h"
#include "rowcompare.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using hostdb::TempHostDb;
using hostdbtest::sameValue;
using hostdbtest::show;

namespace {

constexpr int I = QMetaType::LongLong;
constexpr int S = QMetaType::QString;
constexpr int D = QMetaType::Double;
constexpr int T = QMetaType::QDateTime;
constexpr int B = QMetaType::QByteArray;
// Default-constructed and therefore invalid, with isNull() true. It marks a cell where the
// expected answer is SQL NULL.
const QVariant null;

// Wraps the cells of one row in a single QVariant, so that a list of rows stays a list of lists.
// QVariantList{row({1, 2})} has one element, not two, and statement() gets the cells back with
// toList().
QVariant row(const QVariantList &values)
{
    return QVariant(values);
}

// Decodes the literal explicitly as UTF-8, since column names and values such as "Razão Social"
// contain accented letters. This file therefore has to be saved as UTF-8, or those comparisons
// fail.
QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

// A data-driven test: statement_data() fills a table and Qt Test runs statement() once for each
// row of it. statement() constructs its own TempHostDb, and the expectations count on that. One
// row empties parametro_ordem_compra_gado, for instance, while a later one expects to change two
// records in the same table.
class tst_HostStatements : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds the data function by its name, the test's name plus "_data", so the two have
    // to be renamed together.
    void statement_data();
    void statement();
};

// Builds the table. Each newRow() must stream its values in the order of the addColumn() calls and
// with exactly those types, which is why empty cells are written out as QStringList() or
// QList<int>(). Rows that change data leave columns, types and rows empty, because statement()
// looks at them just for queries.
void tst_HostStatements::statement_data()
{
    // Statements run beforehand, in list order, on the same database as the statement under test.
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QString>("sql");
    // Keys are placeholder names without the colon; statement() puts it in front. The key "1" thus
    // serves the placeholder :1.
    QTest::addColumn<QVariantMap>("binds");
    QTest::addColumn<QStringList>("columns");
    // One type code per result column, in the order of "columns". It is compared even when the
    // result has no rows.
    QTest::addColumn<QList<int>>("types");
    QTest::addColumn<QVariantList>("rows"); // each a QVariantList; empty with checkRows false: not compared
    // False is for results whose content can't be written down here. statement() then still checks
    // column names and types and asks for at least one row.
    QTest::addColumn<bool>("checkRows");
    // Zero or more is the expected numRowsAffected(). The PL/SQL blocks in this table expect 0,
    // even those that write rows, so their effect is checked through "after".
    QTest::addColumn<int>("changed");       // -1: a query
    QTest::addColumn<QString>("after");     // a query run afterwards ...
    QTest::addColumn<QVariantList>("afterRows"); // ... and its rows

    // Typed empty values, so that the streamed cells match the declared column types.
    const QStringList none;
    const QVariantMap noBinds;

    // --- the data module's own login and the session statements
    QTest::newRow("session: NLS settings")
        << none << s("BEGIN KORVO.SET_NLS_PARAMETERS; END;") << noBinds << QStringList() << QList<int>()
        << QVariantList() << true << 0 << QString() << QVariantList();
    // The company is bound as a double, 2.0, and has to come back as 2. A block returns no rows,
    // so the value is read afterwards through Get_Empresa on the same TempHostDb.
    QTest::newRow("session: SET_EMPRESA with a floating-point company")
        << none << s("BEGIN KORVO.PKG_KORVO.SET_EMPRESA(:empresa); END;")
        << QVariantMap{{s("empresa"), 2.0}} << QStringList() << QList<int>() << QVariantList() << true << 0
        << s("select KORVO.PKG_KORVO.Get_Empresa EMPRESA from dual") << QVariantList{row({2})};

    // --- shared database routines
    QTest::newRow("NomeEmpresa")
        << none << s("select RAZAO_SOCIAL NOME from KORVO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa")
        << QVariantMap{{s("empresa"), 2.0}} << QStringList{s("NOME")} << QList<int>{S}
        << QVariantList{row({s("Frigorífico Vale do Ivinhema S.A.")})} << true << -1 << QString() << QVariantList();
    // Without a matching row the query still succeeds and still reports NOME as text, so an
    // unknown company shows up as zero rows and not as an error.
    QTest::newRow("NomeEmpresa: unknown company")
        << none << s("select RAZAO_SOCIAL NOME from KORVO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa")
        << QVariantMap{{s("empresa"), 7.0}} << QStringList{s("NOME")} << QList<int>{S} << QVariantList()
        << true << -1 << QString() << QVariantList();
    // The statement has no bind: the company comes from GET_EMPRESA, which is 1 when no setup has
    // changed it (see EmpresaAtual below). The image bytes are not compared, just that a row comes
    // back and that the column is a byte array.
    QTest::newRow("LogotipoEmpresa: logo of the current company")
        << none << s("SELECT LOGOTIPO FROM KORVO_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = KORVO.PKG_KORVO.GET_EMPRESA")
        << noBinds << QStringList{s("LOGOTIPO")} << QList<int>{B} << QVariantList() << false << -1
        << QString() << QVariantList();
    // The lookup returns the internal id together with the description: the text code ANG gives id
    // 2, the value that raca.id_tb_raca holds for Angus in Q_Raca below.
    QTest::newRow("BuscaRegistro: breed code")
        << none << s("SELECT ID_TB_RACA, DESCRICAO FROM KORVO_PEC.TB_RACA WHERE CODIGO = :1")
        << QVariantMap{{s("1"), s("ANG")}} << QStringList{s("ID_TB_RACA"), s("DESCRICAO")} << QList<int>{I, S}
        << QVariantList{row({2, s("Angus")})} << true << -1 << QString() << QVariantList();
    // The same lookup with nothing but the letter case changed. Since ANG finds a row and ang does
    // not, callers have to pass the code exactly as it is stored.
    QTest::newRow("BuscaRegistro: code is case-sensitive")
        << none << s("SELECT ID_TB_RACA, DESCRICAO FROM KORVO_PEC.TB_RACA WHERE CODIGO = :1")
        << QVariantMap{{s("1"), s("ang")}} << QStringList{s("ID_TB_RACA"), s("DESCRICAO")} << QList<int>{I, S}
        << QVariantList() << true << -1 << QString() << QVariantList();
    // Oracle treats the zero-length string as NULL, but a blank is a real value. The comparison is
    // therefore carried out and simply matches no CODIGO, unlike the null key further down.
    QTest::newRow("BuscaRegistro: a code of one blank is no code")
        << none << s("SELECT ID_TB_RACA, DESCRICAO FROM KORVO_PEC.TB_RACA WHERE CODIGO = :1")
        << QVariantMap{{s("1"), s(" ")}} << QStringList{s("ID_TB_RACA"), s("DESCRICAO")} << QList<int>{I, S}
        << QVariantList() << true << -1 << QString() << QVariantList();
    // The extra condition goes on a line of its own after the key comparison, and both must hold.
    // Code 02 has the description "Abate de emergência", which begins with "Abate", so the row
    // with id 2 is found.
    QTest::newRow("BuscaRegistro: with a condition line")
        << none << s("SELECT ID_TB_MOTIVO, DESCRICAO FROM KORVO_PEC.TB_MOTIVO WHERE CODIGO = :1\nAND (DESCRICAO LIKE 'Abate%')")
        << QVariantMap{{s("1"), s("02")}} << QStringList{s("ID_TB_MOTIVO"), s("DESCRICAO")} << QList<int>{I, S}
        << QVariantList{row({2, s("Abate de emergência")})} << true << -1 << QString() << QVariantList();
    // CODIGO_FORNECEDOR is a number (the supplier search below returns it as I), while the key is
    // bound as the text "1004". Oracle converts the text for the comparison, so text holding a
    // number works as a key.
    QTest::newRow("BuscaValor: supplier name by code as text")
        << none << s("SELECT RAZAO_SOCIAL FROM KORVO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :1")
        << QVariantMap{{s("1"), s("1004")}} << QStringList{s("RAZAO_SOCIAL")} << QList<int>{S}
        << QVariantList{row({s("Pecuária Três Lagoas Ltda")})} << true << -1 << QString() << QVariantList();
    // A null QString is bound as NULL, and "column = NULL" is not true for any row in SQL. The
    // result is empty without an error.
    QTest::newRow("BuscaValor: empty key is null and finds nothing")
        << none << s("SELECT RAZAO_SOCIAL FROM KORVO_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :1")
        << QVariantMap{{s("1"), QString()}} << QStringList{s("RAZAO_SOCIAL")} << QList<int>{S} << QVariantList()
        << true << -1 << QString() << QVariantList();
    // No setup here, so this pins the starting state: company 1. Other rows build on it, such as
    // the logo query and grava_inconsistencia, which picks up the pending records of company 1.
    QTest::newRow("EmpresaAtual")
        << none << s("select KORVO.PKG_KORVO.Get_Empresa EMPRESA from dual") << noBinds
        << QStringList{s("EMPRESA")} << QList<int>{I} << QVariantList{row({1})} << true << -1 << QString()
        << QVariantList();
    QTest::newRow("EmpresaAtual: no company set")
        << QStringList{s("BEGIN KORVO.PKG_KORVO.SET_EMPRESA(NULL); END;")}
        << s("select KORVO.PKG_KORVO.Get_Empresa EMPRESA from dual") << noBinds << QStringList{s("EMPRESA")}
        << QList<int>{S} << QVariantList{row({null})} << true << -1 << QString() << QVariantList();
    // SYSDATE differs on every run, so the value is not compared. The alias is quoted and keeps
    // its mixed case as "Data", whereas an unquoted alias such as EMPRESA above comes back in
    // capitals.
    QTest::newRow("DataHoraServidor")
        << none << s("SELECT SYSDATE \"Data\" FROM DUAL") << noBinds << QStringList{s("Data")} << QList<int>{T}
        << QVariantList() << false << -1 << QString() << QVariantList();

    // Two names that match LIKE '*BDE*%' and two that just miss it. The asterisk is an ordinary
    // character in LIKE, so '*bde*LANGUAGE' fails on letter case and 'X*BDE*OTHER' fails because
    // the pattern is tied to the start of the name.
    const QStringList sessionRows{
        s("insert into korvo.korvo_session values ('*BDE*USER NAME', 'OPERADOR', 2)"),
        s("insert into korvo.korvo_session values ('*BDE*LANGUAGE', '1', 1)"),
        s("insert into korvo.korvo_session values ('*bde*LANGUAGE', '3', 0)"),
        s("insert into korvo.korvo_session values ('X*BDE*OTHER', 'x', 3)")};
    // The records are inserted with n_value 2 before 1 and expected as 1 before 2, which shows
    // that the ORDER BY works. N_VALUE is expected as Double although the stored values are whole
    // numbers.
    QTest::newRow("ParametrosSessaoBDE: read")
        << sessionRows << s("select * from korvo.korvo_session where name like '*BDE*%' order by n_value") << noBinds
        << QStringList{s("NAME"), s("C_VALUE"), s("N_VALUE")} << QList<int>{S, S, D}
        << QVariantList{row({s("*BDE*LANGUAGE"), s("1"), 1}), row({s("*BDE*USER NAME"), s("OPERADOR"), 2})}
        << true << -1 << QString() << QVariantList();
    // Oracle accepts DELETE without FROM. Two of the four records go, and the query afterwards
    // shows that the near misses stay; '*' sorts before 'X'.
    QTest::newRow("ParametrosSessaoBDE: delete")
        << sessionRows << s("delete korvo.korvo_session where name like '*BDE*%'") << noBinds << QStringList()
        << QList<int>() << QVariantList() << true << 2
        << s("select name from korvo.korvo_session order by name")
        << QVariantList{row({s("*bde*LANGUAGE")}), row({s("X*BDE*OTHER")})};

    // --- the parameters window: mapping queries and their modify statements
    const QStringList mapCols{s("ID_QUALIDADE_CARCACA"), s("DESCRICAO_QUALIDADE_CARCACA"), s("ID_TB_ACABAMENTO"),
                              s("CODIGO_RUMENLINK"), s("DESCRICAO_RUMENLINK")};
    // The left join keeps grades 4 and 5, which have no link, with null in the joined columns.
    // ID_TB_ACABAMENTO is still reported as an integer column, because the type belongs to the
    // column and not to the cell.
    QTest::newRow("Q_Qualidade")
        << none
        << s("SELECT qc.id_qualidade_carcaca, qc.descricao AS descricao_qualidade_carcaca, qc.id_tb_acabamento, ta.codigo AS codigo_rumenlink, ta.descricao As descricao_rumenlink FROM korvo_pec.qualidade_carcaca qc LEFT JOIN korvo_pec.tb_acabamento ta ON qc.id_tb_acabamento = ta.id_tb_acabamento ORDER BY qc.id_qualidade_carcaca")
        << noBinds << mapCols << QList<int>{I, S, I, S, S}
        << QVariantList{row({1, s("Magra - gordura ausente"), 1, s("1"), s("Magra")}),
                        row({2, s("Escassa - 1 a 3 mm"), 2, s("2"), s("Escassa")}),
                        row({3, s("Mediana - 3 a 6 mm"), 3, s("3"), s("Mediana")}),
                        row({4, s("Uniforme - 6 a 10 mm"), null, null, null}),
                        row({5, s("Excessiva - acima de 10 mm"), null, null, null})}
        << true << -1 << QString() << QVariantList();
    // Records 3 and 4 have no link at all, while record 6 holds the link 99, which has no partner
    // in tb_raca. Code and description are null in both cases, so a null code does not prove that
    // ID_TB_RACA is null too.
    QTest::newRow("Q_Raca: null link and vanished link read empty")
        << none
        << s("SELECT r.id_raca, r.codigo_raca, r.descricao AS descricao_raca, r.id_tb_raca, tr.codigo AS codigo_rumenlink, tr.descricao AS descricao_rumenlink FROM korvo_pec.raca r LEFT JOIN korvo_pec.tb_raca tr ON r.id_tb_raca = tr.id_tb_raca ORDER BY r.id_raca")
        << noBinds
        << QStringList{s("ID_RACA"), s("CODIGO_RACA"), s("DESCRICAO_RACA"), s("ID_TB_RACA"), s("CODIGO_RUMENLINK"), s("DESCRICAO_RUMENLINK")}
        << QList<int>{I, S, S, I, S, S}
        << QVariantList{row({1, s("01"), s("Nelore"), 1, s("NEL"), s("Nelore")}),
                        row({2, s("02"), s("Angus"), 2, s("ANG"), s("Angus")}),
                        row({3, s("03"), s("Brahman"), null, null, null}),
                        row({4, s("04"), s("Senepol"), null, null, null}),
                        row({5, s("05"), s("Cruzamento Industrial"), 5, s("CRU"), s("Cruzamento Industrial")}),
                        row({6, s("06"), s("Guzerá"), 99, null, null})}
        << true << -1 << QString() << QVariantList();
    // The filter is on t, the left table, so types without a link stay in the result. The same
    // kind of condition on tc in the WHERE clause would drop records 2 and 4, where the joined
    // columns are null.
    QTest::newRow("Q_Tipificacao: active rows only")
        << none
        << s("SELECT t.id_tipificacao_carcaca, t.descricao AS descricao_tipificacao, t.id_tb_conformacao, tc.codigo AS codigo_rumenlink, tc.descricao AS descricao_rumenlink FROM korvo_pec.tipificacao_carcaca t LEFT JOIN korvo_pec.tb_conformacao tc ON t.id_tb_conformacao = tc.id_tb_conformacao WHERE t.ativo = 1 ORDER BY t.id_tipificacao_carcaca")
        << noBinds
        << QStringList{s("ID_TIPIFICACAO_CARCACA"), s("DESCRICAO_TIPIFICACAO"), s("ID_TB_CONFORMACAO"), s("CODIGO_RUMENLINK"), s("DESCRICAO_RUMENLINK")}
        << QList<int>{I, S, I, S, S}
        << QVariantList{row({1, s("Convexa"), 1, s("C"), s("Convexa")}), row({2, s("Subconvexa"), null, null, null}),
                        row({3, s("Retilínea"), 3, s("R"), s("Retilínea")}), row({4, s("Subretilínea"), null, null, null})}
        << true << -1 << QString() << QVariantList();
    // The codes sort as text, with digits before letters: D2, D4, D6, D8 and then DL. That puts id
    // 1, the youngest age group, last, so the row order can't be used as an age order.
    QTest::newRow("Q_Idade: ordered by code as text")
        << none
        << s("SELECT i.id_idade, i.codigo_idade, i.descricao AS descricao_idade, i.id_tb_maturidade, tm.codigo AS codigo_rumenlink, tm.descricao AS descricao_rumenlink FROM korvo_pec.idade i LEFT JOIN korvo_pec.tb_maturidade tm ON i.id_tb_maturidade = tm.id_tb_maturidade ORDER BY i.codigo_idade")
        << noBinds
        << QStringList{s("ID_IDADE"), s("CODIGO_IDADE"), s("DESCRICAO_IDADE"), s("ID_TB_MATURIDADE"), s("CODIGO_RUMENLINK"), s("DESCRICAO_RUMENLINK")}
        << QList<int>{I, S, S, I, S, S}
        << QVariantList{row({2, s("D2"), s("2 dentes - 24 a 30 meses"), 2, s("2"), s("Dois dentes")}),
                        row({3, s("D4"), s("4 dentes - 30 a 36 meses"), null, null, null}),
                        row({4, s("D6"), s("6 dentes - 36 a 42 meses"), null, null, null}),
                        row({5, s("D8"), s("8 dentes - acima de 42 meses"), null, null, null}),
                        row({1, s("DL"), s("Dentes de leite - até 24 meses"), 1, s("0"), s("Dentes de leite")})}
        << true << -1 << QString() << QVariantList();
    // The link ids differ from the records' own ids here: species 1 points to category 2 and
    // species 2 to category 3. A join on the wrong id column would therefore give visibly wrong
    // codes.
    QTest::newRow("Q_Especie")
        << none
        << s("SELECT e.id_especie_gado, e.descricao AS descricao_especie, e.id_tb_categoria, tc.codigo AS codigo_rumenlink, tc.descricao AS descricao_rumenlink FROM korvo_pec.especie_gado e LEFT JOIN korvo_pec.tb_categoria tc ON e.id_tb_categoria = tc.id_tb_categoria WHERE e.ativo = 1 ORDER BY e.id_especie_gado")
        << noBinds
        << QStringList{s("ID_ESPECIE_GADO"), s("DESCRICAO_ESPECIE"), s("ID_TB_CATEGORIA"), s("CODIGO_RUMENLINK"), s("DESCRICAO_RUMENLINK")}
        << QList<int>{I, S, I, S, S}
        << QVariantList{row({1, s("Boi"), 2, s("MC"), s("Macho castrado")}), row({2, s("Vaca"), 3, s("FE"), s("Fêmea")}),
                        row({3, s("Novilha"), null, null, null}), row({4, s("Touro"), null, null, null})}
        << true << -1 << QString() << QVariantList();
    QTest::newRow("Q_Destino")
        << none
        << s("SELECT d.id_tipificacao_gado, d.descricao AS descricao_destino, d.id_tb_destino, td.codigo AS codigo_rumenlink, td.descricao AS descricao_rumenlink FROM korvo_pec.tipificacao_gado d LEFT JOIN korvo_pec.tb_destino td ON d.id_tb_destino = td.id_tb_destino WHERE d.ativo = 1 ORDER BY d.id_tipificacao_gado")
        << noBinds
        << QStringList{s("ID_TIPIFICACAO_GADO"), s("DESCRICAO_DESTINO"), s("ID_TB_DESTINO"), s("CODIGO_RUMENLINK"), s("DESCRICAO_RUMENLINK")}
        << QList<int>{I, S, I, S, S}
        << QVariantList{row({1, s("Mercado Interno"), 1, s("MI"), s("Mercado interno")}),
                        row({2, s("Exportação Lista TRACES"), 2, s("UE"), s("União Europeia")}),
                        row({3, s("Exportação China"), null, null, null}), row({4, s("Halal"), null, null, null})}
        << true << -1 << QString() << QVariantList();
    // Sorted by the text code, which yields the ids 2, 3, 1, 4, 5. The linked codes "01" and "02"
    // are text as well and have to keep their leading zero.
    QTest::newRow("Q_MotivoEntradaDIF")
        << none
        << s("SELECT m.id_motivo_entrada_dif, m.codigo_motivo_entrada_dif, m.descricao_motivo_entrada_dif AS descricao_motivo, m.id_tb_motivo, tm.codigo AS codigo_rumenlink, tm.descricao AS descricao_rumenlink FROM korvo_pec.motivo_entrada_dif m LEFT JOIN korvo_pec.tb_motivo tm ON m.id_tb_motivo = tm.id_tb_motivo ORDER BY m.codigo_motivo_entrada_dif")
        << noBinds
        << QStringList{s("ID_MOTIVO_ENTRADA_DIF"), s("CODIGO_MOTIVO_ENTRADA_DIF"), s("DESCRICAO_MOTIVO"), s("ID_TB_MOTIVO"), s("CODIGO_RUMENLINK"), s("DESCRICAO_RUMENLINK")}
        << QList<int>{I, S, S, I, S, S}
        << QVariantList{row({2, s("AE"), s("Abate de emergência mediato"), 2, s("02"), s("Abate de emergência")}),
                        row({3, s("AI"), s("Abate de emergência imediato"), null, null, null}),
                        row({1, s("AN"), s("Abate normal"), 1, s("01"), s("Abate normal")}),
                        row({4, s("CC"), s("Animal caído ou contundido"), null, null, null}),
                        row({5, s("MC"), s("Morte no curral"), null, null, null})}
        << true << -1 << QString() << QVariantList();

    // One update statement of the parameters window with what is needed to test it. The loop below
    // makes two test rows from each entry, and everything refers to the record with id 4.
    struct Modify
    {
        // key and link are bind names without the colon. check reads the link of record 4 back,
        // and linkRow4 gives that record link 1 in advance.
        const char *name, *sql, *key, *link, *check, *linkRow4;
        // Serves twice, as the value bound to the link and as the value that check must return.
        QVariant newLink;
    };
    // In all seven mapping queries above, record 4 has a null link. Writing newLink is therefore a
    // real change from null to a value. If the data set ever links record 4, these entries lose
    // that property.
    const Modify modifies[] = {
        {"UPD_Qualidade", "UPDATE korvo_pec.qualidade_carcaca SET id_tb_acabamento = :id_tb_acabamento WHERE id_qualidade_carcaca = :old_id_qualidade_carcaca",
         "old_id_qualidade_carcaca", "id_tb_acabamento", "select id_tb_acabamento from korvo_pec.qualidade_carcaca where id_qualidade_carcaca = 4", "update korvo_pec.qualidade_carcaca set id_tb_acabamento = 1 where id_qualidade_carcaca = 4", 5},
        {"UPD_Raca", "UPDATE korvo_pec.raca SET id_tb_raca = :id_tb_raca WHERE id_raca = :old_id_raca",
         "old_id_raca", "id_tb_raca", "select id_tb_raca from korvo_pec.raca where id_raca = 4", "update korvo_pec.raca set id_tb_raca = 1 where id_raca = 4", 4},
        {"UPD_Tipificacao", "UPDATE korvo_pec.tipificacao_carcaca SET id_tb_conformacao = :id_tb_conformacao WHERE id_tipificacao_carcaca = :old_id_tipificacao_carcaca",
         "old_id_tipificacao_carcaca", "id_tb_conformacao", "select id_tb_conformacao from korvo_pec.tipificacao_carcaca where id_tipificacao_carcaca = 4", "update korvo_pec.tipificacao_carcaca set id_tb_conformacao = 1 where id_tipificacao_carcaca = 4", 4},
        {"UPD_Idade", "UPDATE korvo_pec.idade SET id_tb_maturidade = :id_tb_maturidade WHERE id_idade = :old_id_idade",
         "old_id_idade", "id_tb_maturidade", "select id_tb_maturidade from korvo_pec.idade where id_idade = 4", "update korvo_pec.idade set id_tb_maturidade = 1 where id_idade = 4", 4},
        {"UPD_Especie", "UPDATE korvo_pec.especie_gado SET id_tb_categoria = :id_tb_categoria WHERE id_especie_gado = :old_id_especie_gado",
         "old_id_especie_gado", "id_tb_categoria", "select id_tb_categoria from korvo_pec.especie_gado where id_especie_gado = 4", "update korvo_pec.especie_gado set id_tb_categoria = 1 where id_especie_gado = 4", 1},
        {"UPD_Destino", "UPDATE korvo_pec.tipificacao_gado SET id_tb_destino = :id_tb_destino WHERE id_tipificacao_gado = :old_id_tipificacao_gado",
         "old_id_tipificacao_gado", "id_tb_destino", "select id_tb_destino from korvo_pec.tipificacao_gado where id_tipificacao_gado = 4", "update korvo_pec.tipificacao_gado set id_tb_destino = 1 where id_tipificacao_gado = 4", 4},
        {"UPD_MotivoEntradaDIF", "UPDATE korvo_pec.motivo_entrada_dif SET id_tb_motivo = :id_tb_motivo WHERE id_motivo_entrada_dif = :old_id_motivo_entrada_dif",
         "old_id_motivo_entrada_dif", "id_tb_motivo", "select id_tb_motivo from korvo_pec.motivo_entrada_dif where id_motivo_entrada_dif = 4", "update korvo_pec.motivo_entrada_dif set id_tb_motivo = 1 where id_motivo_entrada_dif = 4", 4},
    };
    // The first test row goes from null to newLink, the second from 1 to null. The second needs
    // linkRow4 as its setup: without it the link would be null already, and reading null
    // afterwards would not show that the update had cleared anything.
    for (const Modify &m : modifies) {
        // Record 4 is bound as the key, so exactly one record must change, and check has to return
        // the link that was just written.
        QTest::newRow(m.name)
            << none << s(m.sql) << QVariantMap{{s(m.key), 4}, {s(m.link), m.newLink}} << QStringList() << QList<int>()
            << QVariantList() << true << 1 << s(m.check) << QVariantList{row({m.newLink})};
        // The validator writes the link from text; the empty text clears it.
        QTest::newRow(qPrintable(s(m.name) + s(": empty text clears the link")))
            << QStringList{s(m.linkRow4)}
            << s(m.sql) << QVariantMap{{s(m.key), 4}, {s(m.link), QString()}} << QStringList() << QList<int>()
            << QVariantList() << true << 1 << s(m.check) << QVariantList{row({null})};
    }

    // --- search statements of the mapping tabs
    QTest::newRow("search: breed codes")
        << none << s("SELECT tr.codigo AS \"Código\", tr.descricao AS \"Descrição\" FROM korvo_pec.tb_raca tr ORDER BY tr.codigo ASC")
        << noBinds << QStringList{s("Código"), s("Descrição")} << QList<int>{S, S}
        << QVariantList{row({s("ANG"), s("Angus")}), row({s("BRA"), s("Brahman")}), row({s("CRU"), s("Cruzamento Industrial")}),
                        row({s("GIR"), s("Gir")}), row({s("HER"), s("Hereford")}), row({s("NEL"), s("Nelore")}),
                        row({s("SEN"), s("Senepol")}), row({s("TAB"), s("Tabapuã")})}
        << true << -1 << QString() << QVariantList();
    // The tab's query is wrapped in SELECT * FROM (...), so the outer condition has to use the
    // quoted aliases and not the table's column names. Upper() turns "Mediana" into "MEDIANA",
    // which contains MEDIA. The two anchors are SQL comments and have no effect on the result.
    QTest::newRow("search: finish codes, word search with Contendo and Maiúsculas")
        << none
        << s("SELECT * FROM (\nSELECT ta.codigo AS \"Código\", ta.descricao AS \"Descrição\" FROM korvo_pec.tb_acabamento ta ORDER BY ta.codigo ASC\n)\n/* Clausula WHERE */\nWHERE Upper(\"Descrição\") LIKE '%MEDIA%' \n/* Clausula ORDER BY */")
        << noBinds << QStringList{s("Código"), s("Descrição")} << QList<int>{S, S}
        << QVariantList{row({s("3"), s("Mediana")})} << true << -1 << QString() << QVariantList();
    // Without Upper() on the column the letter case counts: "Nelore" does not contain "nelore", so
    // the result is empty although the breed exists.
    QTest::newRow("search: lower-case pattern against Idêntico finds nothing")
        << none
        << s("SELECT * FROM (\nSELECT tr.codigo AS \"Código\", tr.descricao AS \"Descrição\" FROM korvo_pec.tb_raca tr ORDER BY tr.codigo ASC\n)\n/* Clausula WHERE */\nWHERE \"Descrição\" LIKE '%nelore%' \n/* Clausula ORDER BY */")
        << noBinds << QStringList{s("Código"), s("Descrição")} << QList<int>{S, S} << QVariantList() << true << -1
        << QString() << QVariantList();

    // "AND ATIVO = 1" stands after the ORDER BY anchor but still belongs to the WHERE clause,
    // since the anchor is a comment. This holds as long as no real ORDER BY comes in between. BOI,
    // NOVILHA and TOURO contain an O; VACA does not.
    QTest::newRow("multi-select search with the active flag")
        << none
        << s("SELECT T.*  FROM (\nselect 0 sel, e.id_especie_gado, e.descricao, e.ativo from korvo_pec.especie_gado e\n) T \n/* Clausula WHERE */\nWHERE Upper(\"DESCRICAO\") LIKE '%O%' \n/* Clausula ORDER BY */\n AND ATIVO = 1 ")
        << noBinds << QStringList{s("SEL"), s("ID_ESPECIE_GADO"), s("DESCRICAO"), s("ATIVO")} << QList<int>{I, I, S, I}
        << QVariantList{row({0, 1, s("Boi"), 1}), row({0, 3, s("Novilha"), 1}), row({0, 4, s("Touro"), 1})}
        << true << -1 << QString() << QVariantList();
    QTest::newRow("older search: where and a title-click sort")
        << none
        << s("select codigo_raca, descricao from korvo_pec.raca where descricao like '%r%' order by \"DESCRICAO\" DESC /* ORDER DESC */")
        << noBinds << QStringList{s("CODIGO_RACA"), s("DESCRICAO")} << QList<int>{S, S}
        << QVariantList{row({s("01"), s("Nelore")}), row({s("06"), s("Guzerá")}), row({s("05"), s("Cruzamento Industrial")}),
                        row({s("03"), s("Brahman")})}
        << true << -1 << QString() << QVariantList();

    // --- the monitoring supplier
    QTest::newRow("Q_Fornecedor: outer join and first row")
        << none
        << s("select p.niceplanet_fornecedor ,f.razao_social nome_fornecedor from korvo_pec.parametro_ordem_compra_gado p ,korvo_mat.fornecedor f where f.codigo_fornecedor(+) = p.niceplanet_fornecedor and rownum = 1")
        << noBinds << QStringList{s("NICEPLANET_FORNECEDOR"), s("NOME_FORNECEDOR")} << QList<int>{I, S}
        << QVariantList{row({1003, s("Planeta Verde Monitoramento Socioambiental Ltda")})} << true << -1 << QString()
        << QVariantList();
    // The (+) is on the supplier's side, so the parameters record survives without a partner and
    // its name is null. The setup gives all parameters records the same code, so it doesn't matter
    // which one rownum = 1 picks.
    QTest::newRow("Q_Fornecedor: code without supplier keeps the row")
        << QStringList{s("update korvo_pec.parametro_ordem_compra_gado set niceplanet_fornecedor = 4242")}
        << s("select p.niceplanet_fornecedor ,f.razao_social nome_fornecedor from korvo_pec.parametro_ordem_compra_gado p ,korvo_mat.fornecedor f where f.codigo_fornecedor(+) = p.niceplanet_fornecedor and rownum = 1")
        << noBinds << QStringList{s("NICEPLANET_FORNECEDOR"), s("NOME_FORNECEDOR")} << QList<int>{I, S}
        << QVariantList{row({4242, null})} << true << -1 << QString() << QVariantList();
    // The outer join preserves records of the parameters table, not of the supplier table. With no
    // parameters record there is nothing to preserve, so the result is empty and not a single row
    // of nulls.
    QTest::newRow("Q_Fornecedor: empty parameters table")
        << QStringList{s("delete korvo_pec.parametro_ordem_compra_gado")}
        << s("select p.niceplanet_fornecedor ,f.razao_social nome_fornecedor from korvo_pec.parametro_ordem_compra_gado p ,korvo_mat.fornecedor f where f.codigo_fornecedor(+) = p.niceplanet_fornecedor and rownum = 1")
        << noBinds << QStringList{s("NICEPLANET_FORNECEDOR"), s("NOME_FORNECEDOR")} << QList<int>{I, S}
        << QVariantList() << true << -1 << QString() << QVariantList();
    // The quoted alias "Razão Social" contains a blank and an accent and has to be spelled
    // identically in the WHERE and ORDER BY clauses. Código is an integer here, unlike the text
    // codes of the mapping searches.
    QTest::newRow("supplier search")
        << none
        << s("SELECT * FROM (\n select * from (select f.codigo_fornecedor \"Código\", f.razao_social \"Razão Social\" from korvo_mat.fornecedor f order by 1) \n)\n/* Clausula WHERE */\nWHERE Upper(\"Razão Social\") LIKE '%LAGOAS%' \n/* Clausula ORDER BY */\nORDER BY \"Razão Social\"")
        << noBinds << QStringList{s("Código"), s("Razão Social")} << QList<int>{I, S}
        << QVariantList{row({1004, s("Pecuária Três Lagoas Ltda")})} << true << -1 << QString() << QVariantList();
    // The update has no WHERE clause, so the parameters of both companies get the supplier, not
    // just those of the current one. Hence two changed records, and 1002 in both afterwards.
    QTest::newRow("supplier saved into every parameters row")
        << none << s(" update korvo_pec.parametro_ordem_compra_gado \n   set niceplanet_fornecedor = :niceplanet_fornecedor ")
        << QVariantMap{{s("niceplanet_fornecedor"), 1002}} << QStringList() << QList<int>() << QVariantList() << true << 2
        << s("select codigo_empresa, niceplanet_fornecedor from korvo_pec.parametro_ordem_compra_gado order by 1")
        << QVariantList{row({1, 1002}), row({2, 1002})};

    // --- list-and-edit base window
    QTest::newRow("record permissions")
        << none
        << s("SELECT NVL(korvo.pkg_korvo.get_NO_INSERT,0) NO_INSERT, NVL(korvo.pkg_korvo.get_NO_UPDATE,0) NO_UPDATE, NVL(korvo.pkg_korvo.get_NO_DELETE,0) NO_DELETE from DUAL")
        << noBinds << QStringList{s("NO_INSERT"), s("NO_UPDATE"), s("NO_DELETE")} << QList<int>{I, I, I}
        << QVariantList{row({0, 0, 0})} << true << -1 << QString() << QVariantList();
    // The three flags get different values, 1, null and 2, so mixed-up columns would be noticed.
    // The null has to arrive as 0, and the value 2 has to come through as it is, so a flag is not
    // limited to 0 and 1.
    QTest::newRow("record permissions: null reads through NVL as 0")
        << QStringList{s("update korvo.permissao_registro set no_insert = 1, no_update = null, no_delete = 2")}
        << s("SELECT NVL(korvo.pkg_korvo.get_NO_INSERT,0) NO_INSERT, NVL(korvo.pkg_korvo.get_NO_UPDATE,0) NO_UPDATE, NVL(korvo.pkg_korvo.get_NO_DELETE,0) NO_DELETE from DUAL")
        << noBinds << QStringList{s("NO_INSERT"), s("NO_UPDATE"), s("NO_DELETE")} << QList<int>{I, I, I}
        << QVariantList{row({1, 0, 2})} << true << -1 << QString() << QVariantList();
    // An expression without an alias is named after its own text in Oracle, so the column is
    // called "1".
    QTest::newRow("dummy main query")
        << none << s("select 1 from dual") << noBinds << QStringList{s("1")} << QList<int>{I} << QVariantList{row({1})}
        << true << -1 << QString() << QVariantList();
    // The sort follows both anchors on a line of its own. The order expected is by description,
    // from Senepol down to Angus, so the codes come out as 04, 01, 06, 05, 03, 02.
    QTest::newRow("title-click sort appended after the anchors")
        << none
        << s("select codigo_raca, descricao from korvo_pec.raca\n/* Clausula WHERE */\n/* Clausula ORDER BY */\nORDER BY \"DESCRICAO\" DESC")
        << noBinds << QStringList{s("CODIGO_RACA"), s("DESCRICAO")} << QList<int>{S, S}
        << QVariantList{row({s("04"), s("Senepol")}), row({s("01"), s("Nelore")}), row({s("06"), s("Guzerá")}),
                        row({s("05"), s("Cruzamento Industrial")}), row({s("03"), s("Brahman")}), row({s("02"), s("Angus")})}
        << true << -1 << QString() << QVariantList();

    // --- criteria filter dialog
    QTest::newRow("criteria table")
        << none
        << s("select rpad(' ',2) conector, rpad(' ',30) campo, rpad(' ',15) operador, rpad(' ',40) valor1, rpad(' ',40) valor2 from dual where 1 = 0")
        << noBinds << QStringList{s("CONECTOR"), s("CAMPO"), s("OPERADOR"), s("VALOR1"), s("VALOR2")}
        << QList<int>{S, S, S, S, S} << QVariantList() << true << -1 << QString() << QVariantList();
    // Common beginning of the filter statements. It ends in a line break, so that the appended
    // anchor and conditions start on a new line.
    const QString main = s("select codigo_fornecedor, razao_social, data_cadastro from korvo_mat.fornecedor\n");
    // Inside an SQL literal a quote is written twice, in the setup as well as in the filter; the
    // value read back has a single one. The new supplier is inserted without a date, so
    // DATA_CADASTRO is null while its column type stays T.
    QTest::newRow("filter: IGUAL on text with a quote inside")
        << QStringList{s("insert into korvo_mat.fornecedor (codigo_fornecedor, razao_social) values (9, 'Fazenda D''Ávila Ltda')")}
        << main + s("/* Clausula WHERE */\nWHERE \n  \"RAZAO_SOCIAL\" = 'Fazenda D''Ávila Ltda'\n/* Clausula ORDER BY */\nORDER BY \"CODIGO_FORNECEDOR\"")
        << noBinds << QStringList{s("CODIGO_FORNECEDOR"), s("RAZAO_SOCIAL"), s("DATA_CADASTRO")} << QList<int>{I, S, T}
        << QVariantList{row({9, s("Fazenda D'Ávila Ltda"), null})} << true << -1 << QString() << QVariantList();
    // Supplier 1001 passes by its date, 10 February at 08:00, 1003 and 1004 by the IN list, and
    // 1005 by its null date. Supplier 1002, on 29 February, lies past the upper bound, which is
    // midnight at the start of the 28th. Oracle accepts the slashes in the value although the mask
    // has hyphens.
    QTest::newRow("filter: ENTRE on a date with TO_DATE masks, OR, DENTRO, NULO")
        << QStringList{s("update korvo_mat.fornecedor set data_cadastro = to_date('10/02/2020 08:00:00', 'DD/MM/YYYY HH24:MI:SS') where codigo_fornecedor = 1001"),
                       s("update korvo_mat.fornecedor set data_cadastro = to_date('29/02/2020', 'DD/MM/YYYY') where codigo_fornecedor = 1002"),
                       s("update korvo_mat.fornecedor set data_cadastro = null where codigo_fornecedor = 1005")}
        << main + s("/* Clausula WHERE */\nWHERE \n  \"DATA_CADASTRO\" BETWEEN TO_DATE('01/02/2020','DD-MM-YYYY') AND TO_DATE('28/02/2020','DD-MM-YYYY')\nOR  \"CODIGO_FORNECEDOR\" IN (1003,1004)\nOR  \"DATA_CADASTRO\" IS NULL \n/* Clausula ORDER BY */\nORDER BY \"CODIGO_FORNECEDOR\"")
        << noBinds << QStringList{s("CODIGO_FORNECEDOR"), s("RAZAO_SOCIAL"), s("DATA_CADASTRO")} << QList<int>{I, S, T}
        << QVariantList{row({1001, s("Agropecuária Boa Vista Ltda"), QDateTime(QDate(2020, 2, 10), QTime(8, 0))}),
                        row({1003, s("Planeta Verde Monitoramento Socioambiental Ltda"), QDateTime(QDate(2017, 9, 30), QTime(9, 0))}),
                        row({1004, s("Pecuária Três Lagoas Ltda"), QDateTime(QDate(2017, 10, 1), QTime(9, 0))}),
                        row({1005, s("Transportadora Rodobov Ltda"), null})}
        << true << -1 << QString() << QVariantList();
    // Oracle still has to parse the whole statement and describe its columns, so a wrong condition
    // would fail at exec(), while 1 = 0 keeps any data from being returned.
    QTest::newRow("filter: trial open adds an always-false condition")
        << none << main + s("/* Clausula WHERE */\nWHERE \n  \"RAZAO_SOCIAL\" LIKE '%Ltda%'\nAND 1 = 0") << noBinds
        << QStringList{s("CODIGO_FORNECEDOR"), s("RAZAO_SOCIAL"), s("DATA_CADASTRO")} << QList<int>{I, S, T}
        << QVariantList() << true << -1 << QString() << QVariantList();

    // --- accounting inconsistencies and the error window
    const QStringList pending{
        s("insert into korvo_fis.inconsistencia_pendente values (1, to_date('02/03/2024','DD/MM/YYYY'), 77, 'Nota Fiscal', 'NF 12', 'Conta não informada')"),
        s("insert into korvo_fis.inconsistencia_pendente values (1, to_date('01/03/2024','DD/MM/YYYY'), 78, 'Romaneio', 'ROM 3', 'Centro de custo inativo')"),
        s("insert into korvo_fis.inconsistencia_pendente values (2, to_date('01/03/2024','DD/MM/YYYY'), 79, 'Nota Fiscal', 'NF 13', 'Outra empresa')")};
    // Of the three pending records the two of company 1 are copied and that of company 2 is left
    // out. Sorting by date puts 1 March (78) before 2 March (77), the reverse of the insertion
    // order. The error text appears twice per row, once from i.* and once from the substr()
    // column.
    QTest::newRow("grava_inconsistencia: pending rows of the current company")
        << pending << s("BEGIN  KORVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;") << noBinds << QStringList()
        << QList<int>() << QVariantList() << true << 0
        << s("select i.*, substr(i.descricao_erro,1,250) descricao from korvo_fis.inconsistencia_contabilizacao i order by data, especie")
        << QVariantList{row({1, QDateTime(QDate(2024, 3, 1), QTime(0, 0)), 78, s("Romaneio"), s("ROM 3"), s("Centro de custo inativo"), s("Centro de custo inativo")}),
                        row({1, QDateTime(QDate(2024, 3, 2), QTime(0, 0)), 77, s("Nota Fiscal"), s("NF 12"), s("Conta não informada"), s("Conta não informada")})};
    // The setup first runs grava_inconsistencia so that the work table has content; otherwise a
    // count of 0 afterwards would prove nothing. The count is needed because the block itself
    // reports 0 changed rows.
    QTest::newRow("zera_inconsistencia and DELETE empty the work table")
        << pending + QStringList{s("BEGIN KORVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;")}
        << s("BEGIN  KORVO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE KORVO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;")
        << noBinds << QStringList() << QList<int>() << QVariantList() << true << 0
        << s("select count(*) from korvo_fis.inconsistencia_contabilizacao") << QVariantList{row({0})};
    // The raw Oracle error goes in as a bind value, so quotes in it need no escaping. The
    // ORA-00001 text, constraint name included, is replaced by a message for the user.
    QTest::newRow("mensagem_erro: known pattern")
        << none << s("select korvo.pkg_erro.mensagem_erro(:1) mensagem from dual")
        << QVariantMap{{s("1"), s("ORA-00001: unique constraint (KORVO_PEC.PK_RACA) violated")}}
        << QStringList{s("MENSAGEM")} << QList<int>{S} << QVariantList{row({s("Registro já cadastrado. Verifique os dados informados.")})}
        << true << -1 << QString() << QVariantList();
    // A text that matches no known pattern is returned unchanged, so messages that are already
    // readable can go through the same function.
    QTest::newRow("mensagem_erro: unknown text comes back raw")
        << none << s("select korvo.pkg_erro.mensagem_erro(:1) mensagem from dual")
        << QVariantMap{{s("1"), s("Código Rumenlink para Raça não localizado. Verifique.")}}
        << QStringList{s("MENSAGEM")} << QList<int>{S} << QVariantList{row({s("Código Rumenlink para Raça não localizado. Verifique.")})}
        << true << -1 << QString() << QVariantList();
}

// Runs one table row: setup, prepare, bind, execute, then the check of either the change count or
// the result, and last the optional look at the tables. The QVERIFY and QCOMPARE macros return
// from the function on failure, so later steps can rely on the earlier ones.
void tst_HostStatements::statement()
{
    // QFETCH looks a column up by the variable's name and type, so both have to agree with the
    // addColumn() calls.
    QFETCH(QStringList, setup);
    QFETCH(QString, sql);
    QFETCH(QVariantMap, binds);
    QFETCH(QStringList, columns);
    QFETCH(QList<int>, types);
    QFETCH(QVariantList, rows);
    QFETCH(bool, checkRows);
    QFETCH(int, changed);
    QFETCH(QString, after);
    QFETCH(QVariantList, afterRows);

    // Declared before the query so that it is destroyed after it: q must be gone before its
    // connection is.
    TempHostDb db;
    // The order matters, since a later setup statement may need an earlier one, as when
    // grava_inconsistencia processes the pending records inserted before it. std::as_const keeps
    // the loop from detaching the shared list.
    for (const QString &statement : std::as_const(setup))
        db.exec(statement);

    QSqlQuery q(db.database());
    QVERIFY(q.prepare(sql));
    // Binding is by name, so the map's alphabetical order of keys is irrelevant. The key "empresa"
    // becomes ":empresa".
    for (auto it = binds.cbegin(); it != binds.cend(); ++it)
        q.bindValue(QLatin1Char(':') + it.key(), it.value());
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));

    // Zero belongs to this branch too, for the blocks. Just -1 marks a query, and isSelect() has
    // to agree with the table in both branches.
    if (changed >= 0) {
        QVERIFY(!q.isSelect());
        QCOMPARE(q.numRowsAffected(), changed);
    } else {
        QVERIFY(q.isSelect());
        // Taken after exec() and before the first next(), so the column description is available
        // for empty results as well.
        const QSqlRecord rec = q.record();
        QStringList names;
        QList<int> actualTypes;
        for (int i = 0; i < rec.count(); ++i) {
            names << rec.fieldName(i);
            actualTypes << rec.field(i).metaType().id();
        }
        // Names and types are compared before the values, so that names[c] and types[c] in the
        // loop below refer to columns known to match.
        QCOMPARE(names, columns);
        QCOMPARE(actualTypes, types);
        int n = 0;
        while (q.next()) {
            if (checkRows) {
                // Must come before rows[n]: a surplus row would otherwise read past the end of the
                // expected list.
                QVERIFY2(n < rows.size(), qPrintable(QStringLiteral("unexpected row %1").arg(n)));
                const QVariantList expected = rows[n].toList();
                for (int c = 0; c < expected.size(); ++c) {
                    // The last three texts go into one arg() call, which replaces them in a single
                    // pass. A database value that happens to contain something like %4 is
                    // therefore not taken for a placeholder.
                    QVERIFY2(sameValue(q.value(c), expected[c]),
                             qPrintable(QStringLiteral("row %1 column %2: %3, expected %4")
                                            .arg(n).arg(names[c], show(q.value(c)), show(expected[c]))));
                    // Expected numbers are written as plain int while the database returns
                    // LongLong, so the type is checked against types[c] and not against the
                    // expected cell. Null cells are exempt; their column type was compared above.
                    if (!q.value(c).isNull())
                        QCOMPARE(q.value(c).typeId(), types[c]);
                }
            }
            ++n;
        }
        // The loop catches surplus rows, this catches missing ones: with three expected and two
        // returned, the loop passes and the count fails. The cast is needed because size() is not
        // an int and QCOMPARE wants equal types.
        if (checkRows)
            QCOMPARE(n, int(rows.size()));
        else
            QVERIFY(n > 0);
    }

    // An empty text means there is nothing to look at afterwards. Otherwise the query runs on the
    // same TempHostDb and so sees what the tested statement did.
    if (!after.isEmpty()) {
        const QList<QVariantList> actual = db.rows(after);
        // Compared first, because the loop indexes afterRows by the actual row number.
        QCOMPARE(actual.size(), afterRows.size());
        for (int r = 0; r < actual.size(); ++r) {
            const QVariantList expected = afterRows[r].toList();
            // There is no list of column names for this query, so the width is checked here; it
            // also keeps actual[r][c] within range.
            QCOMPARE(actual[r].size(), expected.size());
            for (int c = 0; c < expected.size(); ++c)
                QVERIFY2(sameValue(actual[r][c], expected[c]),
                         qPrintable(QStringLiteral("after, row %1 column %2: %3, expected %4")
                                        .arg(r).arg(c).arg(show(actual[r][c]), show(expected[c]))));
        }
    }
}

// Supplies main() with a QCoreApplication, so the test runs without a display. The .moc include
// below is required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_HostStatements)
#include "tst_hoststatements.moc"
