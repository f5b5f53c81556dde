// tour: a picture of every window and dialog of the module, and of the
// first page of each report, in each of the three languages, with an index
// page (README.md) naming each picture.
//
// Each picture is taken by this tool's own command for it, run as a child
// process: every window starts as the user would find it, and one that
// fails to draw fails only its picture, said so on stderr.

#include "Gallery.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QSaveFile>

#include <algorithm>
#include <functional>

namespace {

using namespace Qt::StringLiterals;

struct Language
{
    int number;
    QString code;   // the pictures' suffix
    QString name;
};

const QList<Language> &languages()
{
    static const QList<Language> all{{1, u"pt"_s, u"Português"_s}, {2, u"es"_s, u"Español"_s},
                                     {3, u"en"_s, u"English"_s}};
    return all;
}

// What the tour lists and sorts: a few suppliers with a date and a number.
const QString supplierSql = u"select f.codigo_fornecedor \"Código\", f.razao_social \"Razão Social\", "
                            "f.cidade \"Cidade\", f.uf \"UF\", f.data_cadastro \"Cadastro\" "
                            "from korvo_mat.fornecedor f"_s;
const QString breedSql = u"select r.id_tb_raca \"Código\", r.descricao \"Descrição\" from korvo_pec.tb_raca r"_s;
// The oldest dialog's search panel fills the statement's own parameter.
const QString breedWordSql = breedSql + u" where upper(r.descricao) like :WordSearch"_s;
const QString multiSql = u"select 0 SEL, f.codigo_fornecedor \"Código\", f.razao_social \"Razão Social\", "
                         "f.ativo ATIVO from korvo_mat.fornecedor f"_s;

// One picture: the command that shows it, and whether the command saves a
// window (--screenshot) or a report's first page (--page).
struct Shot
{
    QString name;
    QString title;
    QStringList args;
    bool page = false;
};

QList<Shot> shots()
{
    QList<Shot> all;
    const QStringList tabs{u"Qualidade"_s, u"Raça"_s, u"Tipificação"_s, u"Idade"_s,
                           u"Espécie"_s, u"Destino"_s, u"Motivo Entrada DIF"_s, u"Monitoramento Ambiental"_s};
    for (int tab = 1; tab <= 8; ++tab)
        all.append({u"rumenlink-tab%1"_s.arg(tab), u"Parameters window, tab %1 (%2)"_s.arg(tab).arg(tabs.at(tab - 1)),
                    {u"rumenlink"_s, u"--tab"_s, QString::number(tab)}});
    all.append({u"list"_s, u"List window"_s, {u"list"_s, u"--sql"_s, supplierSql, u"--caption"_s, u"Fornecedores"_s}});
    all.append({u"single"_s, u"Single-record window"_s, {u"single"_s}});
    QStringList filter{u"filter"_s, u"--sql"_s, supplierSql};
    // More rows than the dialog shows at once: the scroll bar is in the picture.
    for (int row = 0; row < 10; ++row)
        filter << u"--row"_s << (row == 0 ? u"E;Razão Social;CONTENDO;Agro;"_s : u"OU;Cidade;IGUAL;Cidade %1;"_s.arg(row));
    all.append({u"filter"_s, u"Filter dialog (ten criteria rows)"_s, filter});
    all.append({u"search-global5"_s, u"Search dialog"_s, {u"pick"_s, u"--sql"_s, breedSql}});
    all.append({u"search-global2"_s, u"Earlier search dialog"_s, {u"pick2"_s, u"--sql"_s, breedSql}});
    all.append({u"search-global"_s, u"Oldest search dialog"_s, {u"pick-old"_s, u"--sql"_s, breedWordSql}});
    all.append({u"search-multi"_s, u"Multi-select search dialog"_s, {u"pick-multi"_s, u"--sql"_s, multiSql, u"--multi"_s}});
    all.append({u"error"_s, u"Error window"_s,
                {u"error"_s, u"--message"_s, u"ORA-00001: unique constraint (KORVO_PEC.PK_RACA) violated"_s}});
    // A link the database refused, with the rows the window could not save.
    QStringList refused{u"Vínculo não salvo no banco de dados:"_s};
    const QStringList breeds{u"Nelore"_s, u"Angus"_s, u"Brahman"_s, u"Senepol"_s, u"Tabapuã"_s, u"Guzerá"_s,
                             u"Gir"_s, u"Hereford"_s, u"Brangus"_s, u"Simental"_s};
    for (int row = 0; row < breeds.size(); ++row)
        refused << u"Raça: %1 - %2"_s.arg(row + 1, 2, 10, QLatin1Char('0')).arg(breeds.at(row));
    all.append({u"refusal"_s, u"Error window: a link the database refused (ten rows)"_s,
                {u"error"_s, u"--message"_s, u"ORA-00001: unique constraint (KORVO_PEC.PK_RUMENLINK_RACA) violated"_s,
                 u"--context"_s, refused.join(u"\\n"_s)}});
    all.append({u"inconsistencies"_s, u"Accounting-inconsistency window"_s, {u"inconsistencies"_s, u"--company"_s, u"0"_s}});
    all.append({u"listing-preview"_s, u"Listing report in its preview"_s,
                {u"listing"_s, u"--sql"_s, supplierSql, u"--title"_s, u"Fornecedores"_s}});
    all.append({u"listing-page"_s, u"Listing report, first page"_s,
                {u"listing"_s, u"--sql"_s, supplierSql, u"--title"_s, u"Fornecedores"_s, u"--company"_s, u"1"_s}, true});
    all.append({u"inconsistencies-page"_s, u"Accounting-inconsistency report, first page"_s,
                {u"inconsistencies"_s, u"--company"_s, u"0"_s}, true});
    return all;
}

QString fileName(const Shot &shot, const Language &language)
{
    return shot.name + u'.' + language.code + u".png"_s;
}

// Screenshots of windows hold few colours: a palette of the picture's 256
// commonest ones keeps them small, the rare shades of smoothed text taking
// the nearest of those.
bool shrink(const QString &file)
{
    const QImage image = QImage(file).convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        return false;
    QHash<QRgb, qsizetype> counts;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            ++counts[line[x]];
    }
    QList<std::pair<qsizetype, QRgb>> byUse;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        byUse.append({it.value(), it.key()});
    std::sort(byUse.begin(), byUse.end(), std::greater<>());
    QList<QRgb> palette;
    for (qsizetype i = 0; i < byUse.size() && i < 256; ++i)
        palette.append(byUse.at(i).second);
    const QImage indexed = image.convertToFormat(QImage::Format_Indexed8, palette, Qt::ThresholdDither | Qt::AvoidDither);
    return indexed.save(file, "PNG", 0);
}

bool take(const gallery::Context &context, const Shot &shot, const Language &language, const QString &file)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList args = shot.args;
    args << u"--database"_s << context.databaseDir << u"--language"_s << QString::number(language.number)
         << (shot.page ? u"--page"_s : u"--screenshot"_s) << file;
    if (!shot.page)
        args << u"--titled"_s;
    child.start(QCoreApplication::applicationFilePath(), args);
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
        return false;
    }
    return QFile::exists(file) && shrink(file);
}

QString index(const QList<Shot> &all)
{
    QString text = u"# The module's windows in three languages\n\n"
                   "Made by `korvo-gallery tour --database DIR --out DIR` on a demo database "
                   "(`korvo-hostdb create DIR --demo`). Each row shows one window, dialog or "
                   "report page in Portuguese, Spanish and English.\n\n"_s;
    for (const Shot &shot : all) {
        text += u"## "_s + shot.title + u"\n\n|"_s;
        for (const Language &language : languages())
            text += u' ' + language.name + u" |"_s;
        text += u"\n|"_s;
        for (int i = 0; i < languages().size(); ++i)
            text += u"---|"_s;
        text += u"\n|"_s;
        for (const Language &language : languages()) {
            const QString file = fileName(shot, language);
            text += u" ![%1, %2](%3) |"_s.arg(shot.title, language.name, file);
        }
        text += u"\n\n"_s;
    }
    return text;
}

int runTour(gallery::Context &context)
{
    if (!context.isSet(u"out"_s)) {
        gallery::err() << "korvo-gallery: --out is required\n";
        return 2;
    }
    const QDir out(context.value(u"out"_s));
    if (!out.mkpath(u"."_s)) {
        gallery::err() << "korvo-gallery: cannot make " << out.path() << '\n';
        return 1;
    }
    const QList<Shot> all = shots();
    // Only the pictures named, when some are: the index lists them all.
    const QStringList only = context.value(u"only"_s).split(u',', Qt::SkipEmptyParts);
    int failed = 0;
    for (const Language &language : languages()) {
        for (const Shot &shot : all) {
            if (!only.isEmpty() && !only.contains(shot.name))
                continue;
            const QString file = out.filePath(fileName(shot, language));
            QFile::remove(file);
            if (take(context, shot, language, file)) {
                gallery::out() << file << '\n';
            } else {
                gallery::err() << "korvo-gallery: no picture of " << shot.name << " (" << language.name << ")\n";
                ++failed;
            }
            gallery::out().flush();
        }
    }
    QSaveFile readme(out.filePath(u"README.md"_s));
    if (!readme.open(QIODevice::WriteOnly) || readme.write(index(all).toUtf8()) < 0 || !readme.commit()) {
        gallery::err() << "korvo-gallery: cannot write " << readme.fileName() << '\n';
        return 1;
    }
    return failed == 0 ? 0 : 1;
}

const gallery::Registrar tour{{
    u"tour"_s, u"a PNG of every window, dialog and report page in the three languages, with an index"_s,
    {gallery::option(u"out"_s, u"DIR"_s, u"folder for the pictures and README.md"_s),
     gallery::option(u"only"_s, u"NAMES"_s, u"take only these pictures (comma-separated, e.g. filter,refusal)"_s)},
    runTour}};

} // namespace
