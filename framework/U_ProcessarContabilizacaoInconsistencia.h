#pragma once

#include "framework/C_Form5.h"

#include <QString>

class RelatorioInconsistencias;

namespace korvo {
class WindowTranslation;
class GridTableView;
class Query;
}

// The accounting inconsistencies the database recorded while posting
// documents to the accounts: a read-only list with a row count, and its
// printed report. The error window opens it.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5
{
    Q_OBJECT

public:
    // Opens the list and reads the company and period lines of the report;
    // a failing read goes on to the caller.
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget *parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    static QString listSql();
    // The footer's count, "Total:,0" in the number format of the locale.
    static QString footerText(qlonglong count, const QLocale &locale);

    // Sets the company and period lines of the report.
    void RelatorioBeforePrint();
    // Prints the report on a printer the user picks.
    void B_ImprimeClick();

    QString sEmpresaContabil;
    QString sPeriodoContabil;

    QAction *const Imprime1;
    QWidget *const ToolButton1;
    QToolButton *const B_Imprime;
    korvo::Query *const Q_Inconsistencia;
    QWidget *const cxGrid1;
    // Read-only; its footer counts the rows under the first column.
    korvo::GridTableView *const cxGrid1DBTableView1;
    // Reads the rows of Q_Inconsistencia in its order as it prints.
    RelatorioInconsistencias *const Relatorio;

private:
    void createGrid();
    void updateFooter();
    void retranslateUi();

    korvo::WindowTranslation *m_translation = nullptr;
};
