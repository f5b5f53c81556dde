#pragma once

#include "platform/report/Report.h"

namespace korvo {
class ReportDataText;
class ReportLabel;
class Query;
}

// The printed list of accounting inconsistencies over the window's query:
// A4 portrait, a header with the company and period lines and the column
// heads, one detail band per row that grows with the whole description,
// and a footer with the issue date and the page number. Laid out in
// millimetres as the report was designed, turned into report units.
class RelatorioInconsistencias : public korvo::Report
{
    Q_OBJECT

public:
    explicit RelatorioInconsistencias(korvo::Query *dataSet, QObject *parent = nullptr);

    korvo::ReportBand *const HeaderBand;
    korvo::ReportBand *const DetailBand;
    korvo::ReportBand *const FooterBand;
    korvo::ReportLabel *const ppLabel1;
    korvo::ReportLabel *const pplbEmpresa;
    korvo::ReportLabel *const pplbPeriodo;
    korvo::ReportDataText *const DescricaoErro;   // the memo that stretches
};
