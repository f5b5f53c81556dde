#pragma once

#include "platform/report/Report.h"
#include "platform/report/ReportPrintable.h"

// Base of the module's banded printed reports: an A4 page with 10 mm
// margins; a page header with the current company's logo and the report's
// title; a page footer with the system's name, the issue date and time and
// the page number. Layout in report units (platform/report/ReportUnits.h).
class TF_Relatorio_Default5 : public korvo::Report
{
    Q_OBJECT

public:
    explicit TF_Relatorio_Default5(QObject *parent = nullptr);

    // Page header.
    korvo::ReportBand *QRBand2 = nullptr;
    korvo::ReportLabel *QRLabel1 = nullptr;    // the title
    korvo::ReportImage *QRImage1 = nullptr;    // the company logo
    korvo::ReportLine *QRShape2 = nullptr;
    // Page footer.
    korvo::ReportBand *QRBand4 = nullptr;
    korvo::ReportLine *ShapeRodape = nullptr;
    korvo::ReportLabel *QRLabel4 = nullptr;    // the system's name
    korvo::ReportLabel *QRLabel5 = nullptr;    // "Emissão:"
    korvo::ReportSysData *QRSysData1 = nullptr; // issue date and time
    korvo::ReportLabel *QRLabel6 = nullptr;    // "Página:"
    korvo::ReportSysData *QRSysData2 = nullptr; // page number

    // The title the page header prints (QRLabel1), not the preview's
    // caption: a saved listing is named after what it lists.
    QString documentTitle() const override;

    // Before the report prints and before every page header: the logo.
    void QuickRepBeforePrint(korvo::Report &Sender, bool &PrintReport);
    void QRBand2BeforePrint(korvo::ReportBand &Sender, bool &PrintBand);

private:
    void CarregaLogotipo();
};
