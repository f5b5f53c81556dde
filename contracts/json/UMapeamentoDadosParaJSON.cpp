// Slaughter lots with the cattle's origin, the producer's invoice, carcass
// classification, weighing and sides, for the traceability interface.
#include "contracts/json/UMapeamentoDadosParaJSON.h"

namespace contracts::json {

namespace {

using enum TJSONTipoCampo;

constexpr MappingEntry kMapaEscalaAbate[] = {
    {.column = u"NUMERO_ORDEM_PRODUCAO", .jsonField = u"nr_op"},
    {.column = u"DATA_ABATE", .jsonField = u"dt_abate", .kind = tpDate},
    {.column = u"CNPJ_FRIGORIFICO", .jsonField = u"cnpj_emp_destino"},
    {.column = u"PROPRIEDADE_RURAL", .jsonField = u"faz_nome"},
    {.column = u"NUMERO_CAR", .jsonField = u"faz_num_car"},
    {.column = u"INCRA", .jsonField = u"faz_num_incra"},
    {.column = u" ", .jsonField = u"faz_num_lar_lau"},
    {.column = u" ", .jsonField = u"faz_num_licenca_ambiental"},
    {.column = u" ", .jsonField = u"faz_num_licenca_operacao"},
    {.column = u"NIRF", .jsonField = u"faz_num_nirf"},
    {.column = u" ", .jsonField = u"faz_num_sisbov"},
    {.column = u"PROPRIEDADE_ENDERECO", .jsonField = u"faz_endereco"},
    {.column = u"PROPRIEDADE_CIDADE", .jsonField = u"faz_cidade"},
    {.column = u"PROPRIEDADE_ESTADO", .jsonField = u"faz_estado"},
    {.column = u"PROPRIEDADE_CEP", .jsonField = u"faz_cep"},
    {.column = u"ID_LOTE_ECOTRACE", .jsonField = u"nr_lote_abate"},
    {.column = u"SEQUENCIA", .jsonField = u"nr_escala_abate"},
    {.column = u"SEQUENCIA_INICIAL_LOTE", .jsonField = u"nr_seq_abate"},
    {.column = u"CURRAIS", .jsonField = u"nr_currais"},
    {.column = u"SIGLA", .jsonField = u"mercado"},
    {.column = u"QUANTIDADE", .jsonField = u"qtde", .kind = tpInteger},
    {.column = u"ESPECIE", .jsonField = u"tipo_animal"},
    {.column = u"GTAS", .jsonField = u"gtas"},
    {.column = u"NOME_PRODUTOR", .jsonField = u"prod_nome_razaosocial"},
    {.column = u"CNPJ_PROPRIEDADE", .jsonField = u"prod_cpf_cnpj"},
    {.column = u"INSCRICAO_PRODUTOR", .jsonField = u"prod_num_ie"},
    {.column = u"NUMERO_RG", .jsonField = u"prod_rg"},
    {.column = u"RG_ORGAO_EMISSOR", .jsonField = u"prod_rg_orgaoemissor"},
    {.column = u"DATA_NASCIMENTO_FORNECEDOR", .jsonField = u"prod_dt_nascimento", .kind = tpDate},
    {.column = u"ENDERECO", .jsonField = u"prod_endereco"},
    {.column = u"CIDADE", .jsonField = u"prod_cidade"},
    {.column = u"UF", .jsonField = u"prod_estado"},
    {.column = u"CEP", .jsonField = u"prod_cep"},
    {.column = u"E_MAIL", .jsonField = u"prod_email"},
    {.column = u" ", .jsonField = u"dt_alteracao_escala", .kind = tpDate},
    {.column = u"NUMERO_MONITORAMENTO_TAC", .jsonField = u"id_monitoramento"},
};

constexpr MappingEntry kMapaNotaFiscalProdutor[] = {
    {.column = u"CHAVE_ACESSO", .jsonField = u"chave"},
    {.column = u"NUMERO_NOTA_FISCAL_PRODUTOR", .jsonField = u"numero"},
    {.column = u"SERIE", .jsonField = u"serie"},
};

constexpr MappingEntry kMapaDadosCarcaca[] = {
    {.column = u"id_acabamento", .jsonField = u"in_id_acabamento", .kind = tpInteger},
    {.column = u"id_conformacao", .jsonField = u"in_id_conformacao", .kind = tpInteger},
    {.column = u"id_contusao", .jsonField = u"in_flag_contusao", .kind = tpInteger},
    {.column = u"data_abate", .jsonField = u"in_dt_abate", .kind = tpDate},
    {.column = u"id_destino_abate", .jsonField = u"in_id_destino_abate", .kind = tpInteger},
    {.column = u"id_destino_mercado", .jsonField = u"in_id_destino_mercado", .kind = tpNumeric},
    {.column = u"st_genero_animal", .jsonField = u"in_st_genero_animal"},
    {.column = u"st_forn_cpf_cnpj", .jsonField = u"in_st_forn_cpf_cnpj"},
    {.column = u"id_escala_abate", .jsonField = u"in_nr_escala_abate", .kind = tpInteger},
    {.column = u"id_empresa_abate", .jsonField = u"in_id_empresa_abate"},
    {.column = u"st_forn_ie", .jsonField = u"in_st_forn_ie"},
    {.column = u"id_status_integracao", .jsonField = u"in_id_status_integracao", .kind = tpInteger},
    {.column = u"nr_banda", .jsonField = u"in_nr_banda", .kind = tpInteger},
    {.column = u"id_maturidade", .jsonField = u"in_id_maturidade", .kind = tpInteger},
    {.column = u"nr_lote_abate", .jsonField = u"in_nr_lote_abate"},
    {.column = u"id_raca", .jsonField = u"in_id_raca", .kind = tpInteger},
    {.column = u"nr_sequencial", .jsonField = u"in_nr_sequencial", .kind = tpInteger},
    {.column = u"nr_sequencial_final", .jsonField = u"in_nr_sequencial_final", .kind = tpInteger},
    {.column = u"st_sisbov", .jsonField = u"in_st_sisbov"},
    {.column = u"st_chip", .jsonField = u"in_st_chip"},
    {.column = u"peso", .jsonField = u"in_peso", .kind = tpNumeric},
    {.column = u"in_dif", .jsonField = u"in_dif"},
    {.column = u"cod_barra_ind", .jsonField = u"in_cod_barra_ind"},
};

constexpr MappingEntry kMapaPesagemCarcacaLote[] = {
    {.column = u"DATA_ABATE", .jsonField = u"in_dt_abate", .kind = tpDate},
    {.column = u"SEQUENCIA", .jsonField = u"in_nr_sequencial", .kind = tpInteger},
    {.column = u"CARCACA", .jsonField = u"in_nr_banda", .kind = tpInteger},
    {.column = u"PESO", .jsonField = u"in_peso", .kind = tpNumeric},
    {.column = u"ID_LOTE_ECOTRACE", .jsonField = u"in_nr_lote_abate"},
};

constexpr MappingEntry kMapaPesagemCarcaca[] = {
    {.column = u"DATA_ABATE", .jsonField = u"in_dt_abate", .kind = tpDate},
    {.column = u"SEQUENCIA", .jsonField = u"in_nr_sequencial", .kind = tpInteger},
    {.column = u"CARCACA", .jsonField = u"in_nr_banda", .kind = tpInteger},
    {.column = u"PESO", .jsonField = u"in_peso", .kind = tpNumeric},
};

constexpr MappingEntry kMapaCarcacaLote[] = {
    {.column = u"DATA_ABATE", .jsonField = u"in_dt_abate", .kind = tpDate},
    {.column = u"SEQUENCIA", .jsonField = u"in_nr_sequencial", .kind = tpInteger},
    {.column = u"CARCACA", .jsonField = u"in_nr_banda", .kind = tpInteger},
    {.column = u"ID_LOTE_ECOTRACE", .jsonField = u"in_nr_lote_abate"},
};

constexpr MappingEntry kMapaFornecedorEscala[] = {
    {.column = u"data_abate", .jsonField = u"v_dt_abate", .kind = tpDate},
    {.column = u"st_forn_cpf_cnpj", .jsonField = u"v_forn_cpf_cnpj"},
    {.column = u"st_forn_ie", .jsonField = u"v_forn_ie"},
    {.column = u"forn_nfs", .jsonField = u"v_forn_nfes"},
    {.column = u"nr_lote_abate", .jsonField = u"v_nr_lote_abate"},
    {.column = u"nr_sequencial", .jsonField = u"v_nr_sequencial", .kind = tpInteger},
    {.column = u"nr_sequencial_final", .jsonField = u"v_nr_sequencial_final", .kind = tpInteger},
    {.column = u"id_escala_abate", .jsonField = u"v_nr_escala_abate", .kind = tpInteger},
};

constexpr MappingEntry kMapaLadoCarcaca[] = {
    {.column = u"dt_abate", .jsonField = u"in_dt_abate", .kind = tpDate},
    {.column = u"nr_sequencial", .jsonField = u"in_nr_sequencial", .kind = tpInteger},
    {.column = u"nr_lote_abate", .jsonField = u"in_nr_lote_abate"},
    {.column = u"nr_lado", .jsonField = u"in_nr_lado", .kind = tpInteger},
};

} // namespace

std::unique_ptr<TMapeamento> MapaEscalaAbate;
std::unique_ptr<TMapeamento> MapaNotaFiscalProdutor;
std::unique_ptr<TMapeamento> MapaDadosCarcaca;
std::unique_ptr<TMapeamento> MapaPesagemCarcacaLote;
std::unique_ptr<TMapeamento> MapaPesagemCarcaca;
std::unique_ptr<TMapeamento> MapaCarcacaLote;
std::unique_ptr<TMapeamento> MapaFornecedorEscala;
std::unique_ptr<TMapeamento> MapaLadoCarcaca;

void buildUMapeamentoDadosParaJSON()
{
    MapaEscalaAbate = buildTable(kMapaEscalaAbate);
    MapaNotaFiscalProdutor = buildTable(kMapaNotaFiscalProdutor);
    MapaDadosCarcaca = buildTable(kMapaDadosCarcaca);
    MapaPesagemCarcacaLote = buildTable(kMapaPesagemCarcacaLote);
    MapaPesagemCarcaca = buildTable(kMapaPesagemCarcaca);
    MapaCarcacaLote = buildTable(kMapaCarcacaLote);
    MapaFornecedorEscala = buildTable(kMapaFornecedorEscala);
    MapaLadoCarcaca = buildTable(kMapaLadoCarcaca);
}

void freeUMapeamentoDadosParaJSON()
{
    LiberaMapeamento(MapaEscalaAbate);
    LiberaMapeamento(MapaNotaFiscalProdutor);
    LiberaMapeamento(MapaDadosCarcaca);
    LiberaMapeamento(MapaPesagemCarcacaLote);
    LiberaMapeamento(MapaPesagemCarcaca);
    LiberaMapeamento(MapaCarcacaLote);
    LiberaMapeamento(MapaFornecedorEscala);
    LiberaMapeamento(MapaLadoCarcaca);
}

} // namespace contracts::json
