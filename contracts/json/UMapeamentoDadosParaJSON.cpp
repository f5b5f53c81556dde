// Slaughter lots with the cattle's origin, the producer's invoice, carcass
// classification, weighing and sides, for the traceability interface.
#include "contracts/json/UMapeamentoDadosParaJSON.h"

#include <array>

namespace contracts::json {

namespace {

constexpr std::array<MappingEntry, 36> kMapaEscalaAbate{{
    {u"NUMERO_ORDEM_PRODUCAO", u"NUMERO_ORDEM_PRODUCAO", u"nr_op", TJSONTipoCampo::tpString},
    {u"DATA_ABATE", u"DATA_ABATE", u"dt_abate", TJSONTipoCampo::tpDate},
    {u"CNPJ_FRIGORIFICO", u"CNPJ_FRIGORIFICO", u"cnpj_emp_destino", TJSONTipoCampo::tpString},
    {u"PROPRIEDADE_RURAL", u"PROPRIEDADE_RURAL", u"faz_nome", TJSONTipoCampo::tpString},
    {u"NUMERO_CAR", u"NUMERO_CAR", u"faz_num_car", TJSONTipoCampo::tpString},
    {u"INCRA", u"INCRA", u"faz_num_incra", TJSONTipoCampo::tpString},
    {u" ", u" ", u"faz_num_lar_lau", TJSONTipoCampo::tpString},
    {u" ", u" ", u"faz_num_licenca_ambiental", TJSONTipoCampo::tpString},
    {u" ", u" ", u"faz_num_licenca_operacao", TJSONTipoCampo::tpString},
    {u"NIRF", u"NIRF", u"faz_num_nirf", TJSONTipoCampo::tpString},
    {u" ", u" ", u"faz_num_sisbov", TJSONTipoCampo::tpString},
    {u"PROPRIEDADE_ENDERECO", u"PROPRIEDADE_ENDERECO", u"faz_endereco", TJSONTipoCampo::tpString},
    {u"PROPRIEDADE_CIDADE", u"PROPRIEDADE_CIDADE", u"faz_cidade", TJSONTipoCampo::tpString},
    {u"PROPRIEDADE_ESTADO", u"PROPRIEDADE_ESTADO", u"faz_estado", TJSONTipoCampo::tpString},
    {u"PROPRIEDADE_CEP", u"PROPRIEDADE_CEP", u"faz_cep", TJSONTipoCampo::tpString},
    {u"ID_LOTE_ECOTRACE", u"ID_LOTE_ECOTRACE", u"nr_lote_abate", TJSONTipoCampo::tpString},
    {u"SEQUENCIA", u"SEQUENCIA", u"nr_escala_abate", TJSONTipoCampo::tpString},
    {u"SEQUENCIA_INICIAL_LOTE", u"SEQUENCIA_INICIAL_LOTE", u"nr_seq_abate", TJSONTipoCampo::tpString},
    {u"CURRAIS", u"CURRAIS", u"nr_currais", TJSONTipoCampo::tpString},
    {u"SIGLA", u"SIGLA", u"mercado", TJSONTipoCampo::tpString},
    {u"QUANTIDADE", u"QUANTIDADE", u"qtde", TJSONTipoCampo::tpInteger},
    {u"ESPECIE", u"ESPECIE", u"tipo_animal", TJSONTipoCampo::tpString},
    {u"GTAS", u"GTAS", u"gtas", TJSONTipoCampo::tpString},
    {u"NOME_PRODUTOR", u"NOME_PRODUTOR", u"prod_nome_razaosocial", TJSONTipoCampo::tpString},
    {u"CNPJ_PROPRIEDADE", u"CNPJ_PROPRIEDADE", u"prod_cpf_cnpj", TJSONTipoCampo::tpString},
    {u"INSCRICAO_PRODUTOR", u"INSCRICAO_PRODUTOR", u"prod_num_ie", TJSONTipoCampo::tpString},
    {u"NUMERO_RG", u"NUMERO_RG", u"prod_rg", TJSONTipoCampo::tpString},
    {u"RG_ORGAO_EMISSOR", u"RG_ORGAO_EMISSOR", u"prod_rg_orgaoemissor", TJSONTipoCampo::tpString},
    {u"DATA_NASCIMENTO_FORNECEDOR", u"DATA_NASCIMENTO_FORNECEDOR", u"prod_dt_nascimento", TJSONTipoCampo::tpDate},
    {u"ENDERECO", u"ENDERECO", u"prod_endereco", TJSONTipoCampo::tpString},
    {u"CIDADE", u"CIDADE", u"prod_cidade", TJSONTipoCampo::tpString},
    {u"UF", u"UF", u"prod_estado", TJSONTipoCampo::tpString},
    {u"CEP", u"CEP", u"prod_cep", TJSONTipoCampo::tpString},
    {u"E_MAIL", u"E_MAIL", u"prod_email", TJSONTipoCampo::tpString},
    {u" ", u" ", u"dt_alteracao_escala", TJSONTipoCampo::tpDate},
    {u"NUMERO_MONITORAMENTO_TAC", u"NUMERO_MONITORAMENTO_TAC", u"id_monitoramento", TJSONTipoCampo::tpString},
}};

constexpr std::array<MappingEntry, 3> kMapaNotaFiscalProdutor{{
    {u"CHAVE_ACESSO", u"CHAVE_ACESSO", u"chave", TJSONTipoCampo::tpString},
    {u"NUMERO_NOTA_FISCAL_PRODUTOR", u"NUMERO_NOTA_FISCAL_PRODUTOR", u"numero", TJSONTipoCampo::tpString},
    {u"SERIE", u"SERIE", u"serie", TJSONTipoCampo::tpString},
}};

constexpr std::array<MappingEntry, 23> kMapaDadosCarcaca{{
    {u"id_acabamento", u"id_acabamento", u"in_id_acabamento", TJSONTipoCampo::tpInteger},
    {u"id_conformacao", u"id_conformacao", u"in_id_conformacao", TJSONTipoCampo::tpInteger},
    {u"id_contusao", u"id_contusao", u"in_flag_contusao", TJSONTipoCampo::tpInteger},
    {u"data_abate", u"data_abate", u"in_dt_abate", TJSONTipoCampo::tpDate},
    {u"id_destino_abate", u"id_destino_abate", u"in_id_destino_abate", TJSONTipoCampo::tpInteger},
    {u"id_destino_mercado", u"id_destino_mercado", u"in_id_destino_mercado", TJSONTipoCampo::tpNumeric},
    {u"st_genero_animal", u"st_genero_animal", u"in_st_genero_animal", TJSONTipoCampo::tpString},
    {u"st_forn_cpf_cnpj", u"st_forn_cpf_cnpj", u"in_st_forn_cpf_cnpj", TJSONTipoCampo::tpString},
    {u"id_escala_abate", u"id_escala_abate", u"in_nr_escala_abate", TJSONTipoCampo::tpInteger},
    {u"id_empresa_abate", u"id_empresa_abate", u"in_id_empresa_abate", TJSONTipoCampo::tpString},
    {u"st_forn_ie", u"st_forn_ie", u"in_st_forn_ie", TJSONTipoCampo::tpString},
    {u"id_status_integracao", u"id_status_integracao", u"in_id_status_integracao", TJSONTipoCampo::tpInteger},
    {u"nr_banda", u"nr_banda", u"in_nr_banda", TJSONTipoCampo::tpInteger},
    {u"id_maturidade", u"id_maturidade", u"in_id_maturidade", TJSONTipoCampo::tpInteger},
    {u"nr_lote_abate", u"nr_lote_abate", u"in_nr_lote_abate", TJSONTipoCampo::tpString},
    {u"id_raca", u"id_raca", u"in_id_raca", TJSONTipoCampo::tpInteger},
    {u"nr_sequencial", u"nr_sequencial", u"in_nr_sequencial", TJSONTipoCampo::tpInteger},
    {u"nr_sequencial_final", u"nr_sequencial_final", u"in_nr_sequencial_final", TJSONTipoCampo::tpInteger},
    {u"st_sisbov", u"st_sisbov", u"in_st_sisbov", TJSONTipoCampo::tpString},
    {u"st_chip", u"st_chip", u"in_st_chip", TJSONTipoCampo::tpString},
    {u"peso", u"peso", u"in_peso", TJSONTipoCampo::tpNumeric},
    {u"in_dif", u"in_dif", u"in_dif", TJSONTipoCampo::tpString},
    {u"cod_barra_ind", u"cod_barra_ind", u"in_cod_barra_ind", TJSONTipoCampo::tpString},
}};

constexpr std::array<MappingEntry, 5> kMapaPesagemCarcacaLote{{
    {u"DATA_ABATE", u"DATA_ABATE", u"in_dt_abate", TJSONTipoCampo::tpDate},
    {u"SEQUENCIA", u"SEQUENCIA", u"in_nr_sequencial", TJSONTipoCampo::tpInteger},
    {u"CARCACA", u"CARCACA", u"in_nr_banda", TJSONTipoCampo::tpInteger},
    {u"PESO", u"PESO", u"in_peso", TJSONTipoCampo::tpNumeric},
    {u"ID_LOTE_ECOTRACE", u"ID_LOTE_ECOTRACE", u"in_nr_lote_abate", TJSONTipoCampo::tpString},
}};

constexpr std::array<MappingEntry, 4> kMapaPesagemCarcaca{{
    {u"DATA_ABATE", u"DATA_ABATE", u"in_dt_abate", TJSONTipoCampo::tpDate},
    {u"SEQUENCIA", u"SEQUENCIA", u"in_nr_sequencial", TJSONTipoCampo::tpInteger},
    {u"CARCACA", u"CARCACA", u"in_nr_banda", TJSONTipoCampo::tpInteger},
    {u"PESO", u"PESO", u"in_peso", TJSONTipoCampo::tpNumeric},
}};

constexpr std::array<MappingEntry, 4> kMapaCarcacaLote{{
    {u"DATA_ABATE", u"DATA_ABATE", u"in_dt_abate", TJSONTipoCampo::tpDate},
    {u"SEQUENCIA", u"SEQUENCIA", u"in_nr_sequencial", TJSONTipoCampo::tpInteger},
    {u"CARCACA", u"CARCACA", u"in_nr_banda", TJSONTipoCampo::tpInteger},
    {u"ID_LOTE_ECOTRACE", u"ID_LOTE_ECOTRACE", u"in_nr_lote_abate", TJSONTipoCampo::tpString},
}};

constexpr std::array<MappingEntry, 8> kMapaFornecedorEscala{{
    {u"data_abate", u"data_abate", u"v_dt_abate", TJSONTipoCampo::tpDate},
    {u"st_forn_cpf_cnpj", u"st_forn_cpf_cnpj", u"v_forn_cpf_cnpj", TJSONTipoCampo::tpString},
    {u"st_forn_ie", u"st_forn_ie", u"v_forn_ie", TJSONTipoCampo::tpString},
    {u"forn_nfs", u"forn_nfs", u"v_forn_nfes", TJSONTipoCampo::tpString},
    {u"nr_lote_abate", u"nr_lote_abate", u"v_nr_lote_abate", TJSONTipoCampo::tpString},
    {u"nr_sequencial", u"nr_sequencial", u"v_nr_sequencial", TJSONTipoCampo::tpInteger},
    {u"nr_sequencial_final", u"nr_sequencial_final", u"v_nr_sequencial_final", TJSONTipoCampo::tpInteger},
    {u"id_escala_abate", u"id_escala_abate", u"v_nr_escala_abate", TJSONTipoCampo::tpInteger},
}};

constexpr std::array<MappingEntry, 4> kMapaLadoCarcaca{{
    {u"dt_abate", u"dt_abate", u"in_dt_abate", TJSONTipoCampo::tpDate},
    {u"nr_sequencial", u"nr_sequencial", u"in_nr_sequencial", TJSONTipoCampo::tpInteger},
    {u"nr_lote_abate", u"nr_lote_abate", u"in_nr_lote_abate", TJSONTipoCampo::tpString},
    {u"nr_lado", u"nr_lado", u"in_nr_lado", TJSONTipoCampo::tpInteger},
}};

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
