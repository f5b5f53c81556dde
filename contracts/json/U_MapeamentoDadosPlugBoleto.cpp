// Boletos for the PlugBoleto interface: the boleto and its payer, the payee's
// registration, bank account and collection agreement.
#include "contracts/json/U_MapeamentoDadosPlugBoleto.h"

namespace contracts::json {

namespace {

using enum TJSONTipoCampo;

constexpr MappingEntry kMapaTituloBoleto[] = {
    {.column = u"LOCAL_PAGAMENTO", .jsonField = u"TituloLocalPagamento"},
    {.column = u"CONTA_CORRENTE_DEFAULT", .jsonField = u"CedenteContaNumero"},
    {.column = u"DIGITO_CONTA_CORRENTE_DEFAULT", .jsonField = u"CedenteContaNumeroDV"},
    {.column = u"ID_ESPECIE_COBRANCA", .jsonField = u"CedenteConvenioNumero"},
    {.column = u"CODIGO_BANCO", .jsonField = u"CedenteContaCodigoBanco"},
    {.column = u"CNPJ_CLIENTE", .jsonField = u"SacadoCPFCNPJ"},
    {.column = u"EMAIL_FINANCEIRO", .jsonField = u"SacadoEmail"},
    {.column = u"ENDERECO_NUMERO_PLUGBOLETO", .jsonField = u"SacadoEnderecoNumero"},
    {.column = u"BAIRRO", .jsonField = u"SacadoEnderecoBairro"},
    {.column = u"CEP", .jsonField = u"SacadoEnderecoCep"},
    {.column = u"CIDADE", .jsonField = u"SacadoEnderecoCidade"},
    {.column = u"COMPLEMENTO_CEDENTE", .jsonField = u"SacadoEnderecoComplemento"},
    {.column = u"ENDERECO", .jsonField = u"SacadoEnderecoLogradouro"},
    {.column = u"SacadoEnderecoPais", .jsonField = u"SacadoEnderecoPais"},
    {.column = u"UF", .jsonField = u"SacadoEnderecoUf"},
    {.column = u"NOME_CLIENTE", .jsonField = u"SacadoNome"},
    {.column = u"SacadoTelefone", .jsonField = u"SacadoTelefone"},
    {.column = u"SacadoCelular", .jsonField = u"SacadoCelular"},
    {.column = u"DATA_EMISSAO", .jsonField = u"TituloDataEmissao"},
    {.column = u"DATA_VENCIMENTO", .jsonField = u"TituloDataVencimento"},
    {.column = u"NUMERO_TITULO_BANCO", .jsonField = u"TituloNossoNumero"},
    {.column = u"NUMERO_TITULO", .jsonField = u"TituloNumeroDocumento"},
    {.column = u"VALOR", .jsonField = u"TituloValor", .kind = tpMoney},
    {.column = u"ACEITE_COBRANCA", .jsonField = u"TituloAceite"},
    {.column = u"TituloDocEspecie", .jsonField = u"TituloDocEspecie"},
    {.jsonField = u"TituloCodDesconto"},
    {.column = u"DATA_DESCONTO", .jsonField = u"TituloDataDesconto"},
    {.column = u"DESCONTO", .jsonField = u"TituloValorDescontoTaxa"},
    {.jsonField = u"TituloCodDesconto2"},
    {.jsonField = u"TituloDataDesconto2"},
    {.jsonField = u"TituloValorDescontoTaxa2"},
    {.jsonField = u"TituloCodigoJuros"},
    {.jsonField = u"TituloDataJuros"},
    {.jsonField = u"TituloValorJuros"},
    {.column = u"TituloCodigoMulta", .jsonField = u"TituloCodigoMulta"},
    {.column = u"TituloDataMulta", .jsonField = u"TituloDataMulta"},
    {.column = u"MULTA", .jsonField = u"TituloValorMultaTaxa"},
    {.column = u"TituloCodProtesto", .jsonField = u"TituloCodProtesto"},
    {.column = u"DIAS_PROTESTO", .jsonField = u"TituloPrazoProtesto"},
    {.jsonField = u"TituloCodBaixaDevolucao"},
    {.jsonField = u"TituloPrazoBaixa"},
    {.jsonField = u"TituloSacadorAvalista"},
    {.jsonField = u"TituloSacadorAvalistaEndereco"},
    {.jsonField = u"TituloSacadorAvalistaCidade"},
    {.jsonField = u"TituloSacadorAvalistaCEP"},
    {.jsonField = u"TituloSacadorAvalistaUF"},
    {.jsonField = u"TituloInscricaoSacadorAvalista"},
    {.jsonField = u"TituloEmissaoBoleto"},
    {.jsonField = u"TituloCategoria"},
    {.jsonField = u"TituloPostagemBoleto"},
    {.jsonField = u"TituloCodEmissaoBloqueto"},
    {.jsonField = u"TituloOutrosAcrescimos"},
    {.jsonField = u"TituloInformacoesAdicionais"},
    {.jsonField = u"TituloInstrucoes"},
    {.jsonField = u"TituloParcela"},
    {.jsonField = u"TituloVariacaoCarteira"},
    {.jsonField = u"TituloCodigoReferencia"},
    {.jsonField = u"TituloTipoCobranca"},
};

constexpr MappingEntry kMapaImpressaoBoleto[] = {
    {.column = u"TIPO_IMPRESSAO_PLUGBOLETO", .jsonField = u"TipoImpressao", .kind = tpInteger},
};

constexpr MappingEntry kMapaCedenteBoleto[] = {
    {.key = u"CedenteRazaoSocial"},
    {.key = u"CedenteNomeFantasia"},
    {.key = u"CedenteCPFCNPJ"},
    {.key = u"CedenteEnderecoLogradouro"},
    {.key = u"CedenteEnderecoNumero"},
    {.key = u"CedenteEnderecoComplemento"},
    {.key = u"CedenteEnderecoBairro"},
    {.key = u"CedenteEnderecoCEP"},
    {.key = u"CedenteEnderecoCidadeIBGE"},
    {.key = u"CedenteTelefone"},
    {.key = u"CedenteEmail"},
};

constexpr MappingEntry kMapaContaBoleto[] = {
    {.key = u"ContaCodigoBanco"},
    {.key = u"ContaAgencia"},
    {.key = u"ContaAgenciaDV"},
    {.key = u"ContaNumero"},
    {.key = u"ContaNumeroDV"},
    {.key = u"ContaTipo"},
    {.key = u"ContaCodigoBeneficiario"},
    {.key = u"ContaCodigoEmpresa"},
    {.key = u"ContaValidacaoAtiva", .kind = tpBoolean},
    {.key = u"ContaImpressaoAtualizada", .kind = tpBoolean},
};

constexpr MappingEntry kMapaConvenioBoleto[] = {
    {.key = u"ConvenioNumero"},
    {.key = u"ConvenioDescricao"},
    {.key = u"ConvenioCarteira"},
    {.key = u"ConvenioEspecie"},
    {.key = u"ConvenioPadraoCNAB"},
    {.key = u"ConvenioReiniciarDiariamente", .kind = tpBoolean},
    {.key = u"ConvenioNumeroRemessa"},
    {.key = u"ConvenioUtilizaVan", .kind = tpBoolean},
    {.key = u"Conta", .kind = tpInteger},
    {.key = u"ConvenioDensidaDeRemessa", .kind = tpInteger},
    {.key = u"ConvenioApiId"},
    {.key = u"ConvenioApiKey"},
    {.key = u"ConvenioApiSecret"},
    {.key = u"ConvenioEstacao"},
    {.key = u"ConvenioNossoNumeroBanco", .kind = tpBoolean},
};

} // namespace

std::unique_ptr<TMapeamento> MapaTituloBoleto;
std::unique_ptr<TMapeamento> MapaImpressaoBoleto;
std::unique_ptr<TMapeamento> MapaCedenteBoleto;
std::unique_ptr<TMapeamento> MapaContaBoleto;
std::unique_ptr<TMapeamento> MapaConvenioBoleto;

void buildU_MapeamentoDadosPlugBoleto()
{
    MapaTituloBoleto = buildTable(kMapaTituloBoleto);
    MapaImpressaoBoleto = buildTable(kMapaImpressaoBoleto);
    MapaCedenteBoleto = buildTable(kMapaCedenteBoleto);
    MapaContaBoleto = buildTable(kMapaContaBoleto);
    MapaConvenioBoleto = buildTable(kMapaConvenioBoleto);
}

void freeU_MapeamentoDadosPlugBoleto()
{
    LiberaMapeamento(MapaTituloBoleto);
    LiberaMapeamento(MapaImpressaoBoleto);
    LiberaMapeamento(MapaCedenteBoleto);
    LiberaMapeamento(MapaContaBoleto);
    LiberaMapeamento(MapaConvenioBoleto);
}

} // namespace contracts::json
