// The thirteen JSON mapping tables: every entry in order, their build and
// their release.

#include "contracts/json/JsonTables.h"
#include "contracts/json/UMapeamentoDadosParaJSON.h"
#include "contracts/json/U_MapeamentoDadosPlugBoleto.h"

#include <QSet>
#include <QTest>

using namespace contracts::json;

namespace {

// Checks the mapping tables by turning an entry into one short line of text and comparing it with
// a hand-written list. kindCode supplies the letter for the value kind, compact assembles the
// line, and tableNamed finds the table named by the tag of the current data row. The tables are
// shared variables, filled by buildAllTables and emptied by freeAllTables; the fixture calls these
// around a test, so a test body can use the tables at once. Further tests cover build order,
// object identity, release and the setters of a single mapping.
QString kindCode(TJSONTipoCampo kind)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // here when a kind is added. The letters must stay distinct, or two kinds would look equal in
    // the expected lists: tpDate takes D, so tpDateTime uses T.
    switch (kind) {
    case TJSONTipoCampo::tpString: return QStringLiteral("S");
    case TJSONTipoCampo::tpNumeric: return QStringLiteral("N");
    case TJSONTipoCampo::tpInteger: return QStringLiteral("I");
    case TJSONTipoCampo::tpBoolean: return QStringLiteral("B");
    case TJSONTipoCampo::tpDate: return QStringLiteral("D");
    case TJSONTipoCampo::tpDateTime: return QStringLiteral("T");
    case TJSONTipoCampo::tpMoney: return QStringLiteral("M");
    }
    // Reached when the value is none of the enumerators above. No expected entry contains a
    // question mark, so such a kind fails the comparison in everyEntry.
    return QStringLiteral("?");
}

// One entry in the compact notation of the expected tables:
//   "COLUMN api K"  key and dataset column COLUMN ("~" one blank, "-" empty)
//   "KEY = K"       keyed by JSON name, both names of the mapping empty
QString compact(const TMapeamento &table, int i)
{
    const auto &m = table.mapping(i);
    const QString kind = kindCode(m.TipoDoCampoJSON());
    // Has to come before the key and column check, because an entry keyed by JSON name has a
    // filled key and an empty column, which that check would report as a mismatch. Key ContaNumero
    // with tpString gives "ContaNumero = S".
    if (m.NomeColunaDataSet().isEmpty() && m.NomeColunaAPI().isEmpty() && !table.key(i).isEmpty())
        return table.key(i) + QStringLiteral(" = ") + kind;
    // The mismatch is returned as text because QCOMPARE and QVERIFY use a plain return and do not
    // fit a function with a result. The text equals no expected entry, so the caller's comparison
    // fails and shows both names. It must test the raw column, before a blank is replaced by its
    // mark, or key " " would be compared with "~".
    if (table.key(i) != m.NomeColunaDataSet())
        return QStringLiteral("key/column differ: ") + table.key(i) + QLatin1Char('|') + m.NomeColunaDataSet();
    QString column = m.NomeColunaDataSet();
    // Gives the two kinds of unfilled source separate visible marks, so a failure message shows
    // which one was found. A blank column for faz_num_sisbov reads "~ faz_num_sisbov S", an empty
    // one for TituloParcela reads "- TituloParcela S".
    if (column == QLatin1String(" "))
        column = QStringLiteral("~");
    else if (column.isEmpty())
        column = QStringLiteral("-");
    return column + QLatin1Char(' ') + m.NomeColunaAPI() + QLatin1Char(' ') + kind;
}

// Searches the list from allTables for an exact, case-sensitive name. The result is null for an
// unknown name and also for a listed table that is not built, so it has to be checked before use.
// Look the table up again after freeAllTables instead of keeping the pointer.
const TMapeamento *tableNamed(const QString &name)
{
    for (const auto &t : allTables()) {
        if (t.name == name)
            return t.table;
    }
    return nullptr;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot it is named after. A failed QCOMPARE or QVERIFY leaves the slot at once, so later
// statements may rely on the earlier checks.
class TestJsonTables : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before a test function and, with data rows, before each row. The thirteen
    // rows of everyEntry therefore get thirteen builds, and a test that releases the tables does
    // not affect the next one.
    void init() { buildAllTables(); }
    // Also runs after a failed check, so an early return still ends with the tables released.
    void cleanup() { freeAllTables(); }

    // The position in the list is the expected number, from tpString as 0 to tpMoney as 6.
    // Inserting an enumerator anywhere but at the end shifts the later ones and fails here.
    void kindsAreOneByteWithTheirValues()
    {
        QCOMPARE(sizeof(TJSONTipoCampo), size_t(1));
        const QList<TJSONTipoCampo> kinds{TJSONTipoCampo::tpString, TJSONTipoCampo::tpNumeric,
                                          TJSONTipoCampo::tpInteger, TJSONTipoCampo::tpBoolean,
                                          TJSONTipoCampo::tpDate, TJSONTipoCampo::tpDateTime,
                                          TJSONTipoCampo::tpMoney};
        for (int i = 0; i < kinds.size(); ++i)
            QCOMPARE(int(kinds.at(i)), i);
    }

    // Joins unit and name, so this fixes the order, the spelling and the unit under which a table
    // is listed. Adding, removing or moving a table needs the same change in this list.
    void tablesInBuildOrder()
    {
        QStringList names;
        for (const auto &t : allTables())
            names.append(t.unit + QLatin1Char('.') + t.name);
        QCOMPARE(names, (QStringList{
            QStringLiteral("UMapeamentoDadosParaJSON.MapaEscalaAbate"),
            QStringLiteral("UMapeamentoDadosParaJSON.MapaNotaFiscalProdutor"),
            QStringLiteral("UMapeamentoDadosParaJSON.MapaDadosCarcaca"),
            QStringLiteral("UMapeamentoDadosParaJSON.MapaPesagemCarcacaLote"),
            QStringLiteral("UMapeamentoDadosParaJSON.MapaPesagemCarcaca"),
            QStringLiteral("UMapeamentoDadosParaJSON.MapaCarcacaLote"),
            QStringLiteral("UMapeamentoDadosParaJSON.MapaFornecedorEscala"),
            QStringLiteral("UMapeamentoDadosParaJSON.MapaLadoCarcaca"),
            QStringLiteral("U_MapeamentoDadosPlugBoleto.MapaTituloBoleto"),
            QStringLiteral("U_MapeamentoDadosPlugBoleto.MapaImpressaoBoleto"),
            QStringLiteral("U_MapeamentoDadosPlugBoleto.MapaCedenteBoleto"),
            QStringLiteral("U_MapeamentoDadosPlugBoleto.MapaContaBoleto"),
            QStringLiteral("U_MapeamentoDadosPlugBoleto.MapaConvenioBoleto"),
        }));
    }

    // The row tag is the lookup key for tableNamed. The count is given apart from the text, so an
    // entry missing from the text is noticed as well as one missing from the table. Keep "; "
    // after an entry, since adjacent literals are joined with nothing between them.
    void everyEntry_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("entries");
        QTest::newRow("MapaEscalaAbate") << 36 << QStringLiteral(
            "NUMERO_ORDEM_PRODUCAO nr_op S; DATA_ABATE dt_abate D; "
            "CNPJ_FRIGORIFICO cnpj_emp_destino S; PROPRIEDADE_RURAL faz_nome S; "
            "NUMERO_CAR faz_num_car S; INCRA faz_num_incra S; ~ faz_num_lar_lau S; "
            "~ faz_num_licenca_ambiental S; ~ faz_num_licenca_operacao S; NIRF faz_num_nirf S; "
            "~ faz_num_sisbov S; PROPRIEDADE_ENDERECO faz_endereco S; "
            "PROPRIEDADE_CIDADE faz_cidade S; PROPRIEDADE_ESTADO faz_estado S; "
            "PROPRIEDADE_CEP faz_cep S; ID_LOTE_ECOTRACE nr_lote_abate S; "
            "SEQUENCIA nr_escala_abate S; SEQUENCIA_INICIAL_LOTE nr_seq_abate S; "
            "CURRAIS nr_currais S; SIGLA mercado S; QUANTIDADE qtde I; ESPECIE tipo_animal S; "
            "GTAS gtas S; NOME_PRODUTOR prod_nome_razaosocial S; CNPJ_PROPRIEDADE prod_cpf_cnpj S; "
            "INSCRICAO_PRODUTOR prod_num_ie S; NUMERO_RG prod_rg S; "
            "RG_ORGAO_EMISSOR prod_rg_orgaoemissor S; "
            "DATA_NASCIMENTO_FORNECEDOR prod_dt_nascimento D; ENDERECO prod_endereco S; "
            "CIDADE prod_cidade S; UF prod_estado S; CEP prod_cep S; E_MAIL prod_email S; "
            "~ dt_alteracao_escala D; NUMERO_MONITORAMENTO_TAC id_monitoramento S; ");
        QTest::newRow("MapaNotaFiscalProdutor") << 3 << QStringLiteral(
            "CHAVE_ACESSO chave S; NUMERO_NOTA_FISCAL_PRODUTOR numero S; SERIE serie S; ");
        QTest::newRow("MapaDadosCarcaca") << 23 << QStringLiteral(
            "id_acabamento in_id_acabamento I; id_conformacao in_id_conformacao I; "
            "id_contusao in_flag_contusao I; data_abate in_dt_abate D; "
            "id_destino_abate in_id_destino_abate I; id_destino_mercado in_id_destino_mercado N; "
            "st_genero_animal in_st_genero_animal S; st_forn_cpf_cnpj in_st_forn_cpf_cnpj S; "
            "id_escala_abate in_nr_escala_abate I; id_empresa_abate in_id_empresa_abate S; "
            "st_forn_ie in_st_forn_ie S; id_status_integracao in_id_status_integracao I; "
            "nr_banda in_nr_banda I; id_maturidade in_id_maturidade I; "
            "nr_lote_abate in_nr_lote_abate S; id_raca in_id_raca I; "
            "nr_sequencial in_nr_sequencial I; nr_sequencial_final in_nr_sequencial_final I; "
            "st_sisbov in_st_sisbov S; st_chip in_st_chip S; peso in_peso N; in_dif in_dif S; "
            "cod_barra_ind in_cod_barra_ind S; ");
        // This table and the next two start with the same three entries and differ after them:
        // PESO and ID_LOTE_ECOTRACE, PESO alone, ID_LOTE_ECOTRACE alone.
        // sharedEntriesAreSeparateObjects depends on that common start.
        QTest::newRow("MapaPesagemCarcacaLote") << 5 << QStringLiteral(
            "DATA_ABATE in_dt_abate D; SEQUENCIA in_nr_sequencial I; CARCACA in_nr_banda I; "
            "PESO in_peso N; ID_LOTE_ECOTRACE in_nr_lote_abate S; ");
        QTest::newRow("MapaPesagemCarcaca") << 4 << QStringLiteral(
            "DATA_ABATE in_dt_abate D; SEQUENCIA in_nr_sequencial I; CARCACA in_nr_banda I; "
            "PESO in_peso N; ");
        QTest::newRow("MapaCarcacaLote") << 4 << QStringLiteral(
            "DATA_ABATE in_dt_abate D; SEQUENCIA in_nr_sequencial I; CARCACA in_nr_banda I; "
            "ID_LOTE_ECOTRACE in_nr_lote_abate S; ");
        QTest::newRow("MapaFornecedorEscala") << 8 << QStringLiteral(
            "data_abate v_dt_abate D; st_forn_cpf_cnpj v_forn_cpf_cnpj S; st_forn_ie v_forn_ie S; "
            "forn_nfs v_forn_nfes S; nr_lote_abate v_nr_lote_abate S; "
            "nr_sequencial v_nr_sequencial I; nr_sequencial_final v_nr_sequencial_final I; "
            "id_escala_abate v_nr_escala_abate I; ");
        QTest::newRow("MapaLadoCarcaca") << 4 << QStringLiteral(
            "dt_abate in_dt_abate D; nr_sequencial in_nr_sequencial I; "
            "nr_lote_abate in_nr_lote_abate S; nr_lado in_nr_lado I; ");
        // VALOR is the one money entry here. The date columns, such as DATA_VENCIMENTO, have the
        // text kind, so changing them to D would be a change of the mapping and not a tidy-up.
        QTest::newRow("MapaTituloBoleto") << 58 << QStringLiteral(
            "LOCAL_PAGAMENTO TituloLocalPagamento S; CONTA_CORRENTE_DEFAULT CedenteContaNumero S; "
            "DIGITO_CONTA_CORRENTE_DEFAULT CedenteContaNumeroDV S; "
            "ID_ESPECIE_COBRANCA CedenteConvenioNumero S; CODIGO_BANCO CedenteContaCodigoBanco S; "
            "CNPJ_CLIENTE SacadoCPFCNPJ S; EMAIL_FINANCEIRO SacadoEmail S; "
            "ENDERECO_NUMERO_PLUGBOLETO SacadoEnderecoNumero S; BAIRRO SacadoEnderecoBairro S; "
            "CEP SacadoEnderecoCep S; CIDADE SacadoEnderecoCidade S; "
            "COMPLEMENTO_CEDENTE SacadoEnderecoComplemento S; ENDERECO SacadoEnderecoLogradouro S; "
            "SacadoEnderecoPais SacadoEnderecoPais S; UF SacadoEnderecoUf S; "
            "NOME_CLIENTE SacadoNome S; SacadoTelefone SacadoTelefone S; "
            "SacadoCelular SacadoCelular S; DATA_EMISSAO TituloDataEmissao S; "
            "DATA_VENCIMENTO TituloDataVencimento S; NUMERO_TITULO_BANCO TituloNossoNumero S; "
            "NUMERO_TITULO TituloNumeroDocumento S; VALOR TituloValor M; "
            "ACEITE_COBRANCA TituloAceite S; TituloDocEspecie TituloDocEspecie S; "
            "- TituloCodDesconto S; DATA_DESCONTO TituloDataDesconto S; "
            "DESCONTO TituloValorDescontoTaxa S; - TituloCodDesconto2 S; - TituloDataDesconto2 S; "
            "- TituloValorDescontoTaxa2 S; - TituloCodigoJuros S; - TituloDataJuros S; "
            "- TituloValorJuros S; TituloCodigoMulta TituloCodigoMulta S; "
            "TituloDataMulta TituloDataMulta S; MULTA TituloValorMultaTaxa S; "
            "TituloCodProtesto TituloCodProtesto S; DIAS_PROTESTO TituloPrazoProtesto S; "
            "- TituloCodBaixaDevolucao S; - TituloPrazoBaixa S; - TituloSacadorAvalista S; "
            "- TituloSacadorAvalistaEndereco S; - TituloSacadorAvalistaCidade S; "
            "- TituloSacadorAvalistaCEP S; - TituloSacadorAvalistaUF S; "
            "- TituloInscricaoSacadorAvalista S; - TituloEmissaoBoleto S; - TituloCategoria S; "
            "- TituloPostagemBoleto S; - TituloCodEmissaoBloqueto S; - TituloOutrosAcrescimos S; "
            "- TituloInformacoesAdicionais S; - TituloInstrucoes S; - TituloParcela S; "
            "- TituloVariacaoCarteira S; - TituloCodigoReferencia S; - TituloTipoCobranca S; ");
        QTest::newRow("MapaImpressaoBoleto") << 1 << QStringLiteral(
            "TIPO_IMPRESSAO_PLUGBOLETO TipoImpressao I; ");
        // From this row on the entries use the form with "=", because their tables are keyed by
        // JSON name.
        QTest::newRow("MapaCedenteBoleto") << 11 << QStringLiteral(
            "CedenteRazaoSocial = S; CedenteNomeFantasia = S; CedenteCPFCNPJ = S; "
            "CedenteEnderecoLogradouro = S; CedenteEnderecoNumero = S; "
            "CedenteEnderecoComplemento = S; CedenteEnderecoBairro = S; CedenteEnderecoCEP = S; "
            "CedenteEnderecoCidadeIBGE = S; CedenteTelefone = S; CedenteEmail = S; ");
        QTest::newRow("MapaContaBoleto") << 10 << QStringLiteral(
            "ContaCodigoBanco = S; ContaAgencia = S; ContaAgenciaDV = S; ContaNumero = S; "
            "ContaNumeroDV = S; ContaTipo = S; ContaCodigoBeneficiario = S; ContaCodigoEmpresa = S; "
            "ContaValidacaoAtiva = B; ContaImpressaoAtualizada = B; ");
        QTest::newRow("MapaConvenioBoleto") << 15 << QStringLiteral(
            "ConvenioNumero = S; ConvenioDescricao = S; ConvenioCarteira = S; ConvenioEspecie = S; "
            "ConvenioPadraoCNAB = S; ConvenioReiniciarDiariamente = B; ConvenioNumeroRemessa = S; "
            "ConvenioUtilizaVan = B; Conta = I; ConvenioDensidaDeRemessa = I; ConvenioApiId = S; "
            "ConvenioApiKey = S; ConvenioApiSecret = S; ConvenioEstacao = S; "
            "ConvenioNossoNumeroBanco = B; ");    }

    void everyEntry()
    {
        QFETCH(int, count);
        QFETCH(QString, entries);
        const TMapeamento *table = tableNamed(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(table);
        // The text ends with a separator, so the split leaves an empty last element: "a; b; "
        // yields "a", "b" and "". Removing it makes the list size comparable with the count.
        QStringList expected = entries.split(QStringLiteral("; "));
        expected.removeAll(QString());
        // Both sizes are checked before the loop, which then can index the list and the table up
        // to count without running past either end.
        QCOMPARE(expected.size(), count);
        QCOMPARE(table->count(), count);
        for (int i = 0; i < count; ++i)
            QCOMPARE(compact(*table, i), expected.at(i));
    }

    // Repeated keys must survive as separate entries. A table that stored entries by unique key
    // would keep one blank and one empty entry, where 5 and 26 are expected.
    void blankAndEmptySourcesAreKeptApart()
    {
        int blank = 0;
        for (int i = 0; i < MapaEscalaAbate->count(); ++i)
            blank += MapaEscalaAbate->key(i) == QLatin1String(" ") ? 1 : 0;
        QCOMPARE(blank, 5);
        int empty = 0;
        // Collects the JSON names of the entries with an empty key. A set drops duplicates, so a
        // size equal to the counter shows that the names all differ.
        QSet<QString> fields;
        for (int i = 0; i < MapaTituloBoleto->count(); ++i) {
            if (MapaTituloBoleto->key(i).isEmpty()) {
                ++empty;
                QCOMPARE(MapaTituloBoleto->mapping(i).NomeColunaDataSet(), QString());
                fields.insert(MapaTituloBoleto->mapping(i).NomeColunaAPI());
            }
        }
        QCOMPARE(empty, 26);
        QCOMPARE(fields.size(), 26);   // none merged
    }

    // Equal entries in different tables must not share one mapping object, since mappings have
    // setters and a change through one table would then show in another.
    void sharedEntriesAreSeparateObjects()
    {
        const QList<const TMapeamento *> tables{MapaPesagemCarcacaLote.get(), MapaPesagemCarcaca.get(),
                                                MapaCarcacaLote.get()};
        // Covers just the three leading entries the tables have in common; index 3 is PESO in two
        // of them and ID_LOTE_ECOTRACE in the third.
        for (int i = 0; i < 3; ++i) {
            QSet<const TDeDadosParaJSON *> objects;
            for (const auto *t : tables) {
                QCOMPARE(compact(*t, i), compact(*tables.first(), i));
                // Stores the address, not the content, so three equal mappings count as three only
                // when they are distinct objects.
                objects.insert(&t->mapping(i));
            }
            QCOMPARE(objects.size(), 3);
        }
    }

    void releaseEmptiesEveryVariable()
    {
        freeAllTables();
        for (const auto &t : allTables())
            QVERIFY2(!t.table, qPrintable(t.name));
        freeAllTables();   // a variable that holds no table is left alone
        // Shows that building works again after a release, and leaves filled tables for cleanup to
        // release.
        buildAllTables();
        for (const auto &t : allTables())
            QVERIFY(t.table && t.table->count() > 0);
    }

    // Uses a mapping of its own, so the setters are tried without altering a shared table.
    void mappingProperties()
    {
        TDeDadosParaJSON m(QStringLiteral("A"), QStringLiteral("b"), TJSONTipoCampo::tpDate);
        QCOMPARE(m.NomeColunaDataSet(), QStringLiteral("A"));
        QCOMPARE(m.NomeColunaAPI(), QStringLiteral("b"));
        QCOMPARE(m.TipoDoCampoJSON(), TJSONTipoCampo::tpDate);
        m.setNomeColunaAPI(QStringLiteral("c"));
        m.setTipoDoCampoJSON(TJSONTipoCampo::tpMoney);
        QCOMPARE(m.NomeColunaAPI(), QStringLiteral("c"));
        QCOMPARE(m.TipoDoCampoJSON(), TJSONTipoCampo::tpMoney);
    }
};

QTEST_GUILESS_MAIN(TestJsonTables)
#include "tst_jsontables.moc"
