#include "framework/RelatorioInconsistencias.h"

#include "platform/report/ReportPrintable.h"
#include "platform/report/ReportUnits.h"

namespace {

using korvo::reportunits::fromMm;

// Text printables at their place, in millimetres from the band's corner.
template<typename Printable>
Printable *place(Printable *printable, qreal left, qreal top, qreal width, qreal height, qreal points,
                 Qt::Alignment alignment = Qt::AlignLeft)
{
    printable->setGeometry(fromMm(left), fromMm(top), fromMm(width), fromMm(height));
    printable->setFontSize(points);
    printable->setAlignment(alignment);
    return printable;
}

korvo::ReportLabel *label(korvo::ReportBand *band, const QString &caption, qreal left, qreal top, qreal width,
                          qreal height, qreal points, Qt::Alignment alignment = Qt::AlignLeft)
{
    return place(new korvo::ReportLabel(band, caption), left, top, width, height, points, alignment);
}

korvo::ReportDataText *field(korvo::ReportBand *band, korvo::Query *dataSet, const char *name, qreal left,
                             qreal width, Qt::Alignment alignment = Qt::AlignLeft)
{
    auto *text = place(new korvo::ReportDataText(band), left, 0.4, width, 3.6, 8, alignment);
    text->setDataSet(dataSet);
    text->setDataField(QString::fromLatin1(name));
    return text;
}

void rule(korvo::ReportBand *band, qreal top)
{
    auto *line = new korvo::ReportLine(band);
    line->setGeometry(0, fromMm(top), band->width(), 1);
    line->setBandAlign(korvo::ReportPrintable::BandAlign::Width);
}

korvo::ReportBand *newBand(korvo::Report *report, korvo::ReportBand::Kind kind, qreal heightMm)
{
    korvo::ReportBand *band = report->addBand(kind);
    band->setHeight(fromMm(heightMm));
    return band;
}

} // namespace

RelatorioInconsistencias::RelatorioInconsistencias(korvo::Query *dataSet, QObject *parent)
    : korvo::Report(parent),
      HeaderBand(newBand(this, korvo::ReportBand::Kind::PageHeader, 38.1)),
      DetailBand(newBand(this, korvo::ReportBand::Kind::Detail, 4.4)),
      FooterBand(newBand(this, korvo::ReportBand::Kind::PageFooter, 5.0)),
      ppLabel1(label(HeaderBand, tr("Relação Inconsistências Contabilização"), 60, 8, 137, 7.5, 14,
                     Qt::AlignRight)),
      pplbEmpresa(label(HeaderBand, QString(), 15.6, 20.6, 113.2, 4.2, 9)),
      pplbPeriodo(label(HeaderBand, QString(), 15.6, 25.4, 67.7, 4.2, 9)),
      DescricaoErro(field(DetailBand, dataSet, "DESCRICAO_ERRO", 108.0, 85.5))
{
    setObjectName(QStringLiteral("Relatorio"));
    setTitle(ppLabel1->caption());
    setMargins(QMarginsF(6.35, 6.35, 6.35, 19.05));
    setDataSet(dataSet);

    ppLabel1->setObjectName(QStringLiteral("ppLabel1"));
    ppLabel1->setBold(true);
    ppLabel1->setBandAlign(korvo::ReportPrintable::BandAlign::Right);
    pplbEmpresa->setObjectName(QStringLiteral("pplbEmpresa"));
    pplbPeriodo->setObjectName(QStringLiteral("pplbPeriodo"));
    rule(HeaderBand, 18.3);
    label(HeaderBand, tr("Empresa:"), 0.8, 20.6, 14.5, 4.2, 9)->setItalic(true);
    label(HeaderBand, tr("Período:"), 2.1, 25.4, 13.2, 4.2, 9)->setItalic(true);
    rule(HeaderBand, 32.8);
    struct Head
    {
        const char *caption;
        qreal left;
        qreal width;
    };
    for (const Head &head : {Head{QT_TR_NOOP("Empresa"), 0.8, 12.0}, Head{QT_TR_NOOP("Data"), 13.2, 17.0},
                             Head{QT_TR_NOOP("Chave"), 40.2, 9.0}, Head{QT_TR_NOOP("Espécie"), 49.5, 36.0},
                             Head{QT_TR_NOOP("Documento"), 86.5, 21.0}, Head{QT_TR_NOOP("Descrição"), 108.0, 85.5}})
        label(HeaderBand, tr(head.caption), head.left, 33.3, head.width, 3.8, 8);
    rule(HeaderBand, 37.3);

    field(DetailBand, dataSet, "CODIGO_EMPRESA", 0.5, 11.1, Qt::AlignRight);
    field(DetailBand, dataSet, "DATA", 13.2, 16.9);
    field(DetailBand, dataSet, "CHAVE", 31.0, 17.5, Qt::AlignRight);
    field(DetailBand, dataSet, "ESPECIE", 49.2, 36.0);
    field(DetailBand, dataSet, "DOCUMENTO", 86.5, 20.6);
    DescricaoErro->setObjectName(QStringLiteral("DescricaoErro"));
    DescricaoErro->setStretches(true);

    rule(FooterBand, 0);
    label(FooterBand, QStringLiteral("Korvo - Sistemas Corporativos - RB"), 0, 0.6, 80, 4.2, 9);
    label(FooterBand, tr("Emissão:"), 138.4, 0.6, 15, 4.2, 9);
    place(new korvo::ReportSysData(FooterBand, korvo::ReportSysData::Data::Date), 153.7, 0.6, 24, 4.2, 9);
    label(FooterBand, tr("Pag.:"), 178.9, 0.6, 9, 4.2, 9);
    place(new korvo::ReportSysData(FooterBand, korvo::ReportSysData::Data::PageNumber), 187.0, 0.6, 8.0, 4.2, 9,
          Qt::AlignRight);
}
