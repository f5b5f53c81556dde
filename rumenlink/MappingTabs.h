#pragma once

#include <QList>
#include <QString>

// The seven mapping tabs of the parameters window, described once. Every
// query, update object, grid, column, validator and search of a tab is made
// from its row; rows name their fields (designated initializers).
struct MappingTab
{
    QString name;              // Qualidade: Q_Qualidade, tabQualidade, cxGridQualidade...
    const char *caption;       // the tab's text (translated in the window's context)
    QString catalogue;         // host table, korvo_pec.raca
    QString keyColumn;         // its key, id_raca
    bool activeOnly = false;   // only rows with ativo = 1 are shown
    QString selectSql;
    QString linkColumn;        // the one column written, id_tb_raca
    QString traceTable;        // korvo_pec table of the traceability codes, tb_raca
    QString traceAlias;        // its alias in the search statement
    QString codeField;         // column 1
    QString descriptionField;  // column 2
    QString descriptionSource = QStringLiteral("descricao");   // its column in the catalogue
    QString codeColumn;        // component names of the four columns
    QString descriptionColumn;
    QString rumenlinkColumn;
    QString rumenlinkDescriptionColumn;
    const char *rumenlinkDescriptionCaption;   // translated in the tab page's context
    const char *message;       // the validator's refusal, as the tab page translates it

    QString queryName() const { return u"Q_" + name; }
    QString modifySql() const;          // the update object's only statement
    QString searchSql() const;          // what the search dialog lists
    // A row's stored link, locked until the commit (:key); a row another
    // session holds is waited for ten seconds, then said busy (ORA-30006).
    QString lockLinkSql() const;
    QString traceColumns() const;       // "ID_TB_RACA, DESCRICAO"
    QString unlinkedCountSql() const;   // rows of the tab that show no code
};

const QList<MappingTab> &mappingTabs();
