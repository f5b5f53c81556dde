#include "framework/U_Relatorio_Default5.h"

#include "data/U_FuncoesBanco.h"

namespace {

// Height of a one-line label of the report's font at these sizes.
constexpr qreal labelHeight10 = 17;
constexpr qreal labelHeight14 = 22;

template<typename Printable, typename... Args>
Printable *named(const char *name, korvo::ReportBand *band, Args &&...args)
{
    auto *printable = new Printable(band, std::forward<Args>(args)...);
    printable->setObjectName(QLatin1String(name));
    return printable;
}

// A footer text: one line at 10 points, sized to its text.
template<typename Printable, typename... Args>
Printable *footerText(const char *name, korvo::ReportBand *band, qreal left, Args &&...args)
{
    auto *text = named<Printable>(name, band, std::forward<Args>(args)...);
    text->setGeometry(left, 8, 0, labelHeight10);
    text->setAutoSize(true);
    return text;
}

} // namespace

TF_Relatorio_Default5::TF_Relatorio_Default5(QObject *parent)
    : korvo::Report(parent)
{
    setObjectName(QStringLiteral("F_Relatorio_Default5"));
    setPageSize(QPageSize(QPageSize::A4));
    setOrientation(QPageLayout::Portrait);
    setMargins(QMarginsF(10, 10, 10, 10));
    setPrintIfEmpty(true);
    setTitle(tr("Visualização"));

    QRBand2 = addBand(korvo::ReportBand::Kind::PageHeader);
    QRBand2->setObjectName(QStringLiteral("QRBand2"));
    QRBand2->setHeight(56);

    QRLabel1 = named<korvo::ReportLabel>("QRLabel1", QRBand2, tr("Título do Relatório"));
    QRLabel1->setGeometry(0, 26, 0, labelHeight14);
    QRLabel1->setFontSize(14);
    QRLabel1->setAutoSize(true);
    QRLabel1->setAlignment(Qt::AlignRight);
    QRLabel1->setBandAlign(korvo::ReportPrintable::BandAlign::Right);

    QRImage1 = named<korvo::ReportImage>("QRImage1", QRBand2);
    QRImage1->setGeometry(4, 2, 145, 47);
    QRImage1->setStretch(true);

    QRShape2 = named<korvo::ReportLine>("QRShape2", QRBand2);
    QRShape2->setGeometry(0, 49, 0, 1);
    QRShape2->setBandAlign(korvo::ReportPrintable::BandAlign::Width);

    QRBand4 = addBand(korvo::ReportBand::Kind::PageFooter);
    QRBand4->setObjectName(QStringLiteral("QRBand4"));
    QRBand4->setHeight(33);

    ShapeRodape = named<korvo::ReportLine>("ShapeRodape", QRBand4);
    ShapeRodape->setGeometry(0, 4, 0, 1);
    ShapeRodape->setBandAlign(korvo::ReportPrintable::BandAlign::Width);

    QRLabel4 = footerText<korvo::ReportLabel>("QRLabel4", QRBand4, 0,
                                              QStringLiteral(" KORVO - Sistemas Corporativos"));
    QRLabel4->setBandAlign(korvo::ReportPrintable::BandAlign::Left);
    QRLabel5 = footerText<korvo::ReportLabel>("QRLabel5", QRBand4, 388, tr("Emissão:"));
    QRSysData1 = footerText<korvo::ReportSysData>("QRSysData1", QRBand4, 446,
                                                  korvo::ReportSysData::Data::DateTime);
    QRLabel6 = footerText<korvo::ReportLabel>("QRLabel6", QRBand4, 624, tr("Página:"));
    QRSysData2 = footerText<korvo::ReportSysData>("QRSysData2", QRBand4, 0,
                                                  korvo::ReportSysData::Data::PageNumber);
    QRSysData2->setAlignment(Qt::AlignRight);
    QRSysData2->setBandAlign(korvo::ReportPrintable::BandAlign::Right);
    // Right-aligned to the band: its left follows the band's width.
    QRSysData2->setLeft(bandWidth());

    beforePrint = [this](korvo::Report &sender, bool &print) { QuickRepBeforePrint(sender, print); };
    QRBand2->beforePrint = [this](korvo::ReportBand &sender, bool &print) { QRBand2BeforePrint(sender, print); };
}

void TF_Relatorio_Default5::QuickRepBeforePrint(korvo::Report &, bool &)
{
    CarregaLogotipo();
}

void TF_Relatorio_Default5::QRBand2BeforePrint(korvo::ReportBand &, bool &)
{
    CarregaLogotipo();
}

// Once per report, however many pages print: the tag remembers the read.
// A company without a logo, or a failed read, leaves the image empty.
void TF_Relatorio_Default5::CarregaLogotipo()
{
    if (!QRImage1->isEnabled() || QRImage1->tag() != 0)
        return;
    QRImage1->setTag(1);
    try {
        QRImage1->setPicture(LogotipoEmpresa());
    } catch (...) {
        QRImage1->setPicture(QImage());
    }
}

QString TF_Relatorio_Default5::documentTitle() const
{
    const QString printed = QRLabel1->caption().trimmed();
    return printed.isEmpty() ? title() : printed;
}
