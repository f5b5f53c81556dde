/*
 * Holds the constant table that tells the seven mapping tabs apart, and builds from a row of it
 * the SQL that differs from tab to tab only in table and column names. The member functions splice
 * those names into fixed statement patterns and return the text; nothing here runs a query. Each
 * row also carries a finished select statement, so names in the row, the columns that select
 * returns and the patterns must agree. Key and link values never enter the text: they stay bind
 * parameters for the caller to fill.
 */
#include "rumenlink/MappingTabs.h"

#include <QtGlobal>

using namespace Qt::StringLiterals;

// Writes the link column and nothing else, so a save cannot overwrite other columns of the
// catalogue row. The row is found by the key under its old_ parameter. For Raca the result is:
// UPDATE korvo_pec.raca SET id_tb_raca = :id_tb_raca WHERE id_raca = :old_id_raca.
QString MappingTab::modifySql() const
{
    // One arg() call with all three names fills every marker in a single pass, so both uses of %2
    // get the link column: once as the column, once as the parameter named after it. Renaming
    // linkColumn therefore renames the bind parameter too.
    return u"UPDATE %1 SET %2 = :%2 WHERE %3 = :old_%3"_s.arg(catalogue, linkColumn, keyColumn);
}

// Reads the link as stored now and locks its row, so that a caller can compare it with the value
// read earlier before writing. The lock lasts until the transaction ends, so the comparison and
// the update belong in the same transaction. No row comes back when the key no longer exists,
// which is different from a row whose link is null.
QString MappingTab::lockLinkSql() const
{
    // WAIT 10 lets the database wait up to ten seconds for a row locked by another session and
    // then fail with an error, instead of blocking without limit.
    return u"SELECT %1 FROM %2 WHERE %3 = :key FOR UPDATE WAIT 10"_s.arg(linkColumn, catalogue, keyColumn);
}

// Lists the codes that can be picked for this tab, sorted by code. The quoted aliases keep their
// accents and mixed case as result column names, where unquoted ones would be folded to upper
// case.
QString MappingTab::searchSql() const
{
    // The schema is written here because traceTable holds a bare name, while catalogue already
    // includes its schema. Qualidade gives FROM korvo_pec.tb_acabamento ta ORDER BY ta.codigo ASC.
    return u"SELECT %1.codigo AS \"Código\", %1.descricao AS \"Descrição\" FROM korvo_pec.%2 %1 ORDER BY %1.codigo ASC"_s
        .arg(traceAlias, traceTable);
}

// Names the key and description of the code table as a comma-separated list, for example
// ID_TB_RACA, DESCRICAO. The link column can stand for that key because it has the same name in
// the catalogue and in the code table; a tab where the two differ would also break the join in
// unlinkedCountSql.
QString MappingTab::traceColumns() const
{
    return linkColumn.toUpper() + u", DESCRICAO"_s;
}

// Counts catalogue rows that find no partner in the code table: the left join keeps them with t's
// columns null, each exactly once. The activeOnly condition has to match the WHERE of the row's
// selectSql, or the count would cover rows the grid does not list. Especie ends in WHERE
// t.id_tb_categoria IS NULL AND c.ativo = 1, Raca after IS NULL; the blank before AND belongs to
// the optional part.
QString MappingTab::unlinkedCountSql() const
{
    // A link to a code row that is gone shows no code either.
    return u"SELECT COUNT(*) FROM %1 c LEFT JOIN korvo_pec.%2 t ON c.%3 = t.%3 WHERE t.%3 IS NULL%4"_s.arg(
        catalogue, traceTable, linkColumn, activeOnly ? u" AND c.ativo = 1"_s : QString());
}

// Builds the list on the first call and returns the same one afterwards. Captions and messages are
// only marked for extraction here, so they stay in the source language until looked up under the
// context given beside them: TF_ParametrosRumenlink for caption, MappingTabPage for the
// description caption and the message.
const QList<MappingTab> &mappingTabs()
{
    // Designated initialisers must follow the member order of MappingTab, and left-out members
    // keep their defaults. In each row codeField and descriptionField are upper-case names of
    // columns selectSql returns, and its left join keeps unlinked rows visible. Grid column names
    // cannot be derived from the fields: Tipificacao shows ID_TIPIFICACAO_CARCACA in a column
    // ending in CODIGO_TIPIFICACAO. Only MotivoEntradaDIF sets descriptionSource, as its catalogue
    // column is descricao_motivo_entrada_dif where the others have descricao.
    static const QList<MappingTab> tabs = {
        {.name = u"Qualidade"_s,
         .caption = QT_TRANSLATE_NOOP("TF_ParametrosRumenlink", "Qualidade"),
         .catalogue = u"korvo_pec.qualidade_carcaca"_s,
         .keyColumn = u"id_qualidade_carcaca"_s,
         .selectSql = u"SELECT qc.id_qualidade_carcaca, qc.descricao AS descricao_qualidade_carcaca, qc.id_tb_acabamento, "
             "ta.codigo AS codigo_rumenlink, ta.descricao As descricao_rumenlink FROM korvo_pec.qualidade_carcaca qc "
             "LEFT JOIN korvo_pec.tb_acabamento ta ON qc.id_tb_acabamento = ta.id_tb_acabamento "
             "ORDER BY qc.id_qualidade_carcaca"_s,
         .linkColumn = u"id_tb_acabamento"_s,
         .traceTable = u"tb_acabamento"_s,
         .traceAlias = u"ta"_s,
         .codeField = u"ID_QUALIDADE_CARCACA"_s,
         .descriptionField = u"DESCRICAO_QUALIDADE_CARCACA"_s,
         .codeColumn = u"cxGridQualidadeDBTVID_QUALIDADE_CARCACA"_s,
         .descriptionColumn = u"cxGridQualidadeDBTVDESCRICAO_QUALIDADE_CARCACA"_s,
         .rumenlinkColumn = u"cxGridQualidadeDBTVCODIGO_RUMENLINK"_s,
         .rumenlinkDescriptionColumn = u"cxGridQualidadeDBTVDESCRICAO_RUMENLINK"_s,
         .rumenlinkDescriptionCaption = QT_TRANSLATE_NOOP("MappingTabPage", "Descrição"),
         .message = QT_TRANSLATE_NOOP("MappingTabPage", "Código Qualidade Rumenlink não localizado. Por favor verifique")},
        {.name = u"Raca"_s,
         .caption = QT_TRANSLATE_NOOP("TF_ParametrosRumenlink", "Raça"),
         .catalogue = u"korvo_pec.raca"_s,
         .keyColumn = u"id_raca"_s,
         .selectSql = u"SELECT r.id_raca, r.codigo_raca, r.descricao AS descricao_raca, r.id_tb_raca, tr.codigo AS codigo_rumenlink, "
             "tr.descricao AS descricao_rumenlink FROM korvo_pec.raca r LEFT JOIN korvo_pec.tb_raca tr "
             "ON r.id_tb_raca = tr.id_tb_raca ORDER BY r.id_raca"_s,
         .linkColumn = u"id_tb_raca"_s,
         .traceTable = u"tb_raca"_s,
         .traceAlias = u"tr"_s,
         .codeField = u"CODIGO_RACA"_s,
         .descriptionField = u"DESCRICAO_RACA"_s,
         .codeColumn = u"cxGridRacaDBTVCODIGO_RACA"_s,
         .descriptionColumn = u"cxGridRacaDBTVDESCRICAO_RACA"_s,
         .rumenlinkColumn = u"cxGridRacaDBTVCODIGO_RUMENLINK_RACA"_s,
         .rumenlinkDescriptionColumn = u"cxGridRacaDBTVDESCRICAO_RUMENLINK_RACA"_s,
         .rumenlinkDescriptionCaption = QT_TRANSLATE_NOOP("MappingTabPage", "Descrição Rumenlink"),
         .message = QT_TRANSLATE_NOOP("MappingTabPage", "Código Rumenlink para Raça não localizado. Verifique.")},
        {.name = u"Tipificacao"_s,
         .caption = QT_TRANSLATE_NOOP("TF_ParametrosRumenlink", "Tipificação"),
         .catalogue = u"korvo_pec.tipificacao_carcaca"_s,
         .keyColumn = u"id_tipificacao_carcaca"_s,
         .activeOnly = true,
         .selectSql = u"SELECT t.id_tipificacao_carcaca, t.descricao AS descricao_tipificacao, t.id_tb_conformacao, "
             "tc.codigo AS codigo_rumenlink, tc.descricao AS descricao_rumenlink FROM korvo_pec.tipificacao_carcaca t "
             "LEFT JOIN korvo_pec.tb_conformacao tc ON t.id_tb_conformacao = tc.id_tb_conformacao "
             "WHERE t.ativo = 1 ORDER BY t.id_tipificacao_carcaca"_s,
         .linkColumn = u"id_tb_conformacao"_s,
         .traceTable = u"tb_conformacao"_s,
         .traceAlias = u"tc"_s,
         .codeField = u"ID_TIPIFICACAO_CARCACA"_s,
         .descriptionField = u"DESCRICAO_TIPIFICACAO"_s,
         .codeColumn = u"cxGridTipificacaoDBTVCODIGO_TIPIFICACAO"_s,
         .descriptionColumn = u"cxGridTipificacaoDBTVDESCRICAO_TIPIFICACAO"_s,
         .rumenlinkColumn = u"cxGridTipificacaoDBTVCODIGO_RUMENLINK_TIPIFICACAO"_s,
         .rumenlinkDescriptionColumn = u"cxGridTipificacaoDBTVDESCRICAO_RUMENLINK_TIPIFICACAO"_s,
         .rumenlinkDescriptionCaption = QT_TRANSLATE_NOOP("MappingTabPage", "Descrição Rumenlink"),
         .message = QT_TRANSLATE_NOOP("MappingTabPage", "Código Rumenlink para Tipificação não localizado. Verifique.")},
        {.name = u"Idade"_s,
         .caption = QT_TRANSLATE_NOOP("TF_ParametrosRumenlink", "Idade"),
         .catalogue = u"korvo_pec.idade"_s,
         .keyColumn = u"id_idade"_s,
         .selectSql = u"SELECT i.id_idade, i.codigo_idade, i.descricao AS descricao_idade, i.id_tb_maturidade, "
             "tm.codigo AS codigo_rumenlink, tm.descricao AS descricao_rumenlink FROM korvo_pec.idade i "
             "LEFT JOIN korvo_pec.tb_maturidade tm ON i.id_tb_maturidade = tm.id_tb_maturidade ORDER BY i.codigo_idade"_s,
         .linkColumn = u"id_tb_maturidade"_s,
         .traceTable = u"tb_maturidade"_s,
         .traceAlias = u"tm"_s,
         .codeField = u"CODIGO_IDADE"_s,
         .descriptionField = u"DESCRICAO_IDADE"_s,
         .codeColumn = u"cxGridIdadeDBTVCODIGO_IDADE"_s,
         .descriptionColumn = u"cxGridIdadeDBTVDESCRICAO_IDADE"_s,
         .rumenlinkColumn = u"cxGridIdadeDBTVCODIGO_RUMENLINK_IDADE"_s,
         .rumenlinkDescriptionColumn = u"cxGridIdadeDBTVDESCRICAO_RUMENLINK_IDADE"_s,
         .rumenlinkDescriptionCaption = QT_TRANSLATE_NOOP("MappingTabPage", "Descrição Rumenlink"),
         .message = QT_TRANSLATE_NOOP("MappingTabPage", "Código Rumenlink para Idade não localizado. Verifique.")},
        {.name = u"Especie"_s,
         .caption = QT_TRANSLATE_NOOP("TF_ParametrosRumenlink", "Espécie"),
         .catalogue = u"korvo_pec.especie_gado"_s,
         .keyColumn = u"id_especie_gado"_s,
         .activeOnly = true,
         .selectSql = u"SELECT e.id_especie_gado, e.descricao AS descricao_especie, e.id_tb_categoria, tc.codigo AS codigo_rumenlink, "
             "tc.descricao AS descricao_rumenlink FROM korvo_pec.especie_gado e LEFT JOIN korvo_pec.tb_categoria tc "
             "ON e.id_tb_categoria = tc.id_tb_categoria WHERE e.ativo = 1 ORDER BY e.id_especie_gado"_s,
         .linkColumn = u"id_tb_categoria"_s,
         .traceTable = u"tb_categoria"_s,
         .traceAlias = u"tc"_s,
         .codeField = u"ID_ESPECIE_GADO"_s,
         .descriptionField = u"DESCRICAO_ESPECIE"_s,
         .codeColumn = u"cxGridEspecieDBTVCODIGO_ESPECIE"_s,
         .descriptionColumn = u"cxGridEspecieDBTVDESCRICAO_ESPECIE"_s,
         .rumenlinkColumn = u"cxGridEspecieDBTVCODIGO_RUMENLINK_ESPECIE"_s,
         .rumenlinkDescriptionColumn = u"cxGridEspecieDBTVDESCRICAO_RUMENLINK_ESPECIE"_s,
         .rumenlinkDescriptionCaption = QT_TRANSLATE_NOOP("MappingTabPage", "Descrição Rumenlink"),
         .message = QT_TRANSLATE_NOOP("MappingTabPage", "Código Rumenlink para Espécie não localizado. Verifique.")},
        {.name = u"Destino"_s,
         .caption = QT_TRANSLATE_NOOP("TF_ParametrosRumenlink", "Destino"),
         .catalogue = u"korvo_pec.tipificacao_gado"_s,
         .keyColumn = u"id_tipificacao_gado"_s,
         .activeOnly = true,
         .selectSql = u"SELECT d.id_tipificacao_gado, d.descricao AS descricao_destino, d.id_tb_destino, td.codigo AS codigo_rumenlink, "
             "td.descricao AS descricao_rumenlink FROM korvo_pec.tipificacao_gado d LEFT JOIN korvo_pec.tb_destino td "
             "ON d.id_tb_destino = td.id_tb_destino WHERE d.ativo = 1 ORDER BY d.id_tipificacao_gado"_s,
         .linkColumn = u"id_tb_destino"_s,
         .traceTable = u"tb_destino"_s,
         .traceAlias = u"td"_s,
         .codeField = u"ID_TIPIFICACAO_GADO"_s,
         .descriptionField = u"DESCRICAO_DESTINO"_s,
         .codeColumn = u"cxGridDestinoDBTVCODIGO_DESTINO"_s,
         .descriptionColumn = u"cxGridDestinoDBTVDESCRICAO_DESTINO"_s,
         .rumenlinkColumn = u"cxGridDestinoDBTVCODIGO_RUMENLINK_DESTINO"_s,
         .rumenlinkDescriptionColumn = u"cxGridDestinoDBTVDESCRICAO_RUMENLINK_DESTINO"_s,
         .rumenlinkDescriptionCaption = QT_TRANSLATE_NOOP("MappingTabPage", "Descrição Rumenlink"),
         .message = QT_TRANSLATE_NOOP("MappingTabPage", "Código Rumenlink para Destino não localizado. Verifique.")},
        {.name = u"MotivoEntradaDIF"_s,
         .caption = QT_TRANSLATE_NOOP("TF_ParametrosRumenlink", "Motivo Entrada DIF"),
         .catalogue = u"korvo_pec.motivo_entrada_dif"_s,
         .keyColumn = u"id_motivo_entrada_dif"_s,
         .selectSql = u"SELECT m.id_motivo_entrada_dif, m.codigo_motivo_entrada_dif, m.descricao_motivo_entrada_dif AS descricao_motivo, "
             "m.id_tb_motivo, tm.codigo AS codigo_rumenlink, tm.descricao AS descricao_rumenlink "
             "FROM korvo_pec.motivo_entrada_dif m LEFT JOIN korvo_pec.tb_motivo tm ON m.id_tb_motivo = tm.id_tb_motivo "
             "ORDER BY m.codigo_motivo_entrada_dif"_s,
         .linkColumn = u"id_tb_motivo"_s,
         .traceTable = u"tb_motivo"_s,
         .traceAlias = u"tm"_s,
         .codeField = u"CODIGO_MOTIVO_ENTRADA_DIF"_s,
         .descriptionField = u"DESCRICAO_MOTIVO"_s,
         .descriptionSource = u"descricao_motivo_entrada_dif"_s,
         .codeColumn = u"cxGridMotivoEntradaDIFDBTVCODIGO_MOTIVO"_s,
         .descriptionColumn = u"cxGridMotivoEntradaDIFDBTVDESCRICAO_MOTIVO"_s,
         .rumenlinkColumn = u"cxGridMotivoEntradaDIFDBTVCODIGO_RUMENLINK_MOTIVO"_s,
         .rumenlinkDescriptionColumn = u"cxGridMotivoEntradaDIFDBTVDESCRICAO_RUMENLINK_MOTIVO"_s,
         .rumenlinkDescriptionCaption = QT_TRANSLATE_NOOP("MappingTabPage", "Descrição Rumenlink"),
         .message = QT_TRANSLATE_NOOP("MappingTabPage", "Código Rumenlink para Motivo Entrada DIF não localizado. Verifique.")},
    };
    // Returned by reference to a constant that lives until the program ends. MappingTabPage stores
    // a plain reference to its row, which stays valid because the list is never changed or
    // rebuilt.
    return tabs;
}
