// The windows in Portuguese, Spanish and English as the language dispatcher
// switches them: Qt's own buttons, the module's captions, the key names its
// menus show; and the values every grid shows, in the module's formats.

#include "tests/ModuleHarness.h"

#include "errors/U_Erro.h"
#include "framework/C_Form5.h"
#include "framework/U_ProcessarContabilizacaoInconsistencia.h"
#include "framework/U_Relatorio_Default5.h"
#include "platform/base/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/QueryModel.h"
#include "platform/i18n/ClerkFileDialog.h"
#include "platform/i18n/ClerkLocale.h"
#include "platform/i18n/GridLocalizer.h"
#include "platform/i18n/LanguageDispatcher.h"
#include "platform/ui/GridTableView.h"
#include "search/C_PesquisaGlobal5Report.h"
#include "tests/ModalRun.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

using namespace Qt::StringLiterals;

// A style that keeps the text of the item it is asked to draw.
class TextProbe : public QProxyStyle
{
public:
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        if (const auto *item = qstyleoption_cast<const QStyleOptionViewItem *>(option))
            text = item->text;
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    mutable QString text;
};

class TestLanguages : public QObject
{
    Q_OBJECT

    std::unique_ptr<ModuleHarness> h;
    std::unique_ptr<korvo::LanguageDispatcher> dispatcher;

private Q_SLOTS:
    void init()
    {
        h = std::make_unique<ModuleHarness>();
        dispatcher = std::make_unique<korvo::LanguageDispatcher>();
        dispatcher->makeMain();
    }
    void cleanup()
    {
        dispatcher.reset();
        h.reset();
    }

    // Qt's own buttons and dialogs speak the chosen language, and the menus
    // name the Enter key as users know it, in every language.
    void qtTextsAndKeyNames_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("Portuguese") << 1 << u"Cancelar"_s;
        QTest::newRow("Spanish") << 2 << u"Cancelar"_s;
        QTest::newRow("English") << 3 << u"Cancel"_s;
    }
    void qtTextsAndKeyNames()
    {
        QFETCH(int, language);
        QFETCH(QString, cancel);
        dispatcher->setActiveLanguage(language);
        QVERIFY2(dispatcher->qtCatalogueLoaded(),
                 qPrintable(u"Qt's translations are missing from "_s + korvo::LanguageDispatcher::qtTranslationsPath()
                            + u" (scripts/setup installs qt6-translations-l10n)"_s));
        QVERIFY(dispatcher->catalogueLoaded());
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
        QCOMPARE(QKeySequence(Qt::Key_Return).toString(QKeySequence::NativeText), u"Enter"_s);
        QCOMPARE(QKeySequence(Qt::ALT | Qt::Key_Return).toString(QKeySequence::NativeText), u"Alt+Enter"_s);
        // Back to English, Qt's own language: Qt's catalogue goes with the switch.
        dispatcher->setActiveLanguage(3);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Cancel"_s);
    }

    // The windows that spoke only Portuguese, switched live: the error box,
    // the inconsistency window (caption, command, grid titles, the base's
    // exit) and the multi-select dialog (buttons, flags, comparisons).
    void windowsFollowTheLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("expected");
        // error caption, copy item, inconsistency caption, print, date title,
        // exit, cancel, active, comparison "Contendo"
        QTest::newRow("Portuguese") << 1
            << QStringList{u"Mensagem"_s, u"Copiar informações técnicas"_s, u"Inconsistências Contábeis"_s,
                           u"&Imprime"_s, u"Data"_s, u"&Sair"_s, u"&Cancela"_s, u"Ativos"_s, u"Contendo"_s};
        QTest::newRow("Spanish") << 2
            << QStringList{u"Mensaje"_s, u"Copiar información técnica"_s, u"Inconsistencias Contables"_s,
                           u"&Imprime"_s, u"Fecha"_s, u"&Salir"_s, u"&Cancelar"_s, u"Activos"_s, u"Contiene"_s};
        QTest::newRow("English") << 3
            << QStringList{u"Message"_s, u"Copy technical details"_s, u"Accounting Inconsistencies"_s,
                           u"&Print"_s, u"Date"_s, u"E&xit"_s, u"&Cancel"_s, u"Active"_s, u"Contains"_s};
    }
    void windowsFollowTheLanguage()
    {
        QFETCH(int, language);
        QFETCH(QStringList, expected);
        TF_Erro erro;
        TF_ProcessarContabilizacaoInconsistencia inconsistencies;
        TF_PesquisaGlobal5Report multi;
        // Made in Portuguese, switched afterwards: LanguageChange reaches them.
        dispatcher->setActiveLanguage(language);
        QCoreApplication::processEvents();

        const int date = inconsistencies.cxGrid1DBTableView1->fieldColumn(u"DATA"_s);
        const auto comparisons = multi.ComboBox2;
        const int contendo = comparisons->findData(u"Contendo"_s);
        const QStringList shown{erro.windowTitle(), erro.Copiarinformaestcnicas1->text(),
                                inconsistencies.windowTitle(), inconsistencies.Imprime1->text(),
                                inconsistencies.cxGrid1DBTableView1->model()->headerData(date, Qt::Horizontal).toString(),
                                inconsistencies.Sair1->text(), multi.B_Cancela->text(), multi.chkAtivos->text(),
                                comparisons->itemText(contendo)};
        QCOMPARE(shown, expected);
        // A translated comparison still searches by its own name.
        comparisons->setCurrentIndex(contendo);
        QCOMPARE(multi.comparison(), u"Contendo"_s);
    }

    // The fixed messages of the framework, the platform and the dialogs, as
    // the code that raises them writes them: the Portuguese source text, or
    // its translation; numbers and key names as the language writes them.
    void fixedMessagesNumbersAndKeys_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("expected");
        // unknown error, no situation ticked, unwritable PDF (start), unreadable
        // translation file (start), a count, a score, a key
        QTest::newRow("Portuguese") << 1
            << QStringList{u"Erro desconhecido."_s, u"Informe uma das situações, \"Ativo\" ou \"Inativo\" !"_s,
                           u"Não foi possível gravar o arquivo"_s, u"Não foi possível ler o arquivo"_s,
                           u"33.335"_s, u"0,77"_s, u"Ctrl+Enter"_s};
        QTest::newRow("Spanish") << 2
            << QStringList{u"Error desconocido."_s, u"Marque una de las situaciones, \"Activos\" o \"Inactivos\"."_s,
                           u"No se pudo grabar el archivo"_s, u"No se pudo leer el archivo"_s,
                           u"33.335"_s, u"0,77"_s, u"Control+Enter"_s};
        QTest::newRow("English") << 3
            << QStringList{u"Unknown error."_s, u"Tick one of the states, \"Active\" or \"Inactive\"."_s,
                           u"Could not write the file"_s, u"Could not read the file"_s,
                           u"33,335"_s, u"0.77"_s, u"Ctrl+Enter"_s};
    }
    void fixedMessagesNumbersAndKeys()
    {
        QFETCH(int, language);
        QFETCH(QStringList, expected);
        dispatcher->setActiveLanguage(language);
        const auto raised = [](const std::function<void()> &call) {
            try {
                call();
            } catch (const korvo::Error &error) {
                return error.message();
            }
            return u"(nothing raised)"_s;
        };
        const QString missing = u"/nonexistent/folder/file"_s;
        const QStringList shown{
            korvo::Application::messageOf(std::make_exception_ptr(42)),
            TF_PesquisaGlobal5Report::noSituationMessage(),
            raised([&] { TF_Relatorio_Default5().saveAsPdf(missing + u".pdf"_s); }),
            raised([&] { korvo::GridLocalizer().loadFromFile(missing + u".ini"_s); }),
            korvo::clerkNumber(qlonglong(33335)),
            korvo::clerkNumber(0.7712, 2),
            korvo::keyName(QKeySequence(Qt::CTRL | Qt::Key_Return)),
        };
        QCOMPARE(shown.size(), expected.size());
        for (int i = 0; i < shown.size(); ++i)
            QVERIFY2(shown.at(i).startsWith(expected.at(i)), qPrintable(shown.at(i) + u" | "_s + expected.at(i)));
        // The key as the menus write it: one name in tooltips and menus.
        QMenu menu;
        QAction *item = menu.addAction(u"x"_s);
        item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
        QCOMPARE(item->shortcut().toString(QKeySequence::NativeText), shown.last());
    }

    // Qt's own file dialog as the module opens it: what Qt's catalogue of
    // the language lacks (a folder's kind) comes from the module's, and the
    // dates are written as the language writes them, not in the system's
    // locale ("17 Dec 2026").
    void fileDialogInTheUsersLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("folder");
        QTest::newRow("Portuguese") << 1 << u"Pasta"_s;
        QTest::newRow("Spanish") << 2 << u"Carpeta"_s;
        QTest::newRow("English") << 3 << u"Folder"_s;
    }
    void fileDialogInTheUsersLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, folder);
        dispatcher->setActiveLanguage(language);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(u"relatorios"_s));
        const QDateTime modified = QFileInfo(dir.filePath(u"relatorios"_s)).lastModified();

        QFileDialog files(nullptr, u"x"_s, dir.path());
        korvo::speakClerksLanguage(files);
        files.setViewMode(QFileDialog::Detail);
        QString kind, date;
        modalrun::exec(&files, [&](QDialog *) {
            auto *details = files.findChild<QTreeView *>(u"treeView"_s);
            QVERIFY(details);
            QModelIndex entry;
            QTRY_VERIFY((entry = details->model()->index(0, 0, details->rootIndex())).isValid());
            kind = entry.siblingAtColumn(2).data().toString();
            // The text the date column's delegate paints.
            TextProbe probe;
            QWidget holder;
            holder.setStyle(&probe);
            QStyleOptionViewItem option;
            option.initFrom(details);
            option.widget = &holder;
            QImage sink(1, 1, QImage::Format_RGB32);
            QPainter painter(&sink);
            QAbstractItemDelegate *dates = details->itemDelegateForColumn(3);
            QVERIFY(dates);
            dates->paint(&painter, option, entry.siblingAtColumn(3));
            date = probe.text;
        });
        QCOMPARE(kind, folder);
        QCOMPARE(date, korvo::LanguageDispatcher::locale(language).toString(modified, QLocale::ShortFormat));
    }

    // Every grid shows a value as the module writes it: the date alone at
    // midnight, the time besides otherwise, numbers without an exponent and
    // right-aligned; editing still gets the value itself.
    void gridValues_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("right");
        QTest::newRow("date at midnight") << u"to_date('28/09/2017','dd/mm/yyyy')"_s << u"28/09/2017"_s << false;
        QTest::newRow("date and time")
            << u"to_date('28/09/2017 09:05:01','dd/mm/yyyy hh24:mi:ss')"_s << u"28/09/2017 09:05:01"_s << false;
        QTest::newRow("integer") << u"1001"_s << u"1001"_s << true;
        QTest::newRow("large number") << u"123456789012.5"_s << u"123456789012.5"_s << true;
        QTest::newRow("small number") << u"0.0000125"_s << u"0.0000125"_s << true;
        QTest::newRow("text") << u"'1e5'"_s << u"1e5"_s << false;
        QTest::newRow("null") << u"null"_s << QString() << false;
    }
    void gridValues()
    {
        QFETCH(QString, expression);
        QFETCH(QString, shown);
        QFETCH(bool, right);
        korvo::Query query;
        query.setSqlText(u"select "_s + expression + u" v from dual"_s);
        query.open();
        korvo::QueryModel model(&query);
        const QModelIndex cell = model.index(0, 0);
        QCOMPARE(model.data(cell, Qt::DisplayRole).toString(), shown);
        const auto alignment = Qt::Alignment(model.data(cell, Qt::TextAlignmentRole).toInt());
        QCOMPARE(bool(alignment & Qt::AlignRight), right);
        QCOMPARE(model.data(cell, Qt::EditRole), query.rowValue(0, 0));
    }
};

QTEST_MAIN(TestLanguages)
#include "tst_languages.moc"
