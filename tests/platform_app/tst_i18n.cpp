#include "platform/base/Errors.h"
#include "platform/i18n/GridLocalizer.h"
#include "platform/i18n/LanguageDispatcher.h"
#include "platform/i18n/WindowTranslation.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QWidget>

using korvo::GridLocalizer;
using korvo::LanguageDispatcher;

namespace {

// A translator that answers one text, enough to make Qt send LanguageChange.
class OneTextTranslator : public QTranslator
{
public:
    QString translate(const char *, const char *source, const char *, int) const override
    {
        return qstrcmp(source, "Sair") == 0 ? QStringLiteral("Exit") : QString();
    }
    bool isEmpty() const override { return false; }
};

class TranslatedWindow : public QWidget
{
public:
    TranslatedWindow()
    {
        translation = new korvo::WindowTranslation(this, [this] {
            setWindowTitle(QCoreApplication::translate("TranslatedWindow", "Sair"));
        });
    }
    korvo::WindowTranslation *translation;
};

QStringList names(const char *commaSeparated)
{
    return QString::fromUtf8(commaSeparated).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

} // namespace

class TestI18n : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dispatcherLanguages_data()
    {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("active");
        QTest::addColumn<QString>("name");
        QTest::newRow("portuguese") << 1 << 1 << "Portuguese";
        QTest::newRow("spanish") << 2 << 2 << "Spanish";
        QTest::newRow("english") << 3 << 3 << "English";
        QTest::newRow("zero") << 0 << 1 << "Portuguese";
        QTest::newRow("past the last") << 4 << 1 << "Portuguese";
        QTest::newRow("negative") << -2 << 1 << "Portuguese";
    }

    void dispatcherLanguages()
    {
        QFETCH(int, asked);
        QFETCH(int, active);
        QFETCH(QString, name);
        LanguageDispatcher dispatcher;
        QCOMPARE(dispatcher.activeLanguage(), 1);
        dispatcher.setActiveLanguage(asked);
        QCOMPARE(dispatcher.activeLanguage(), active);
        QCOMPARE(dispatcher.language(), name);
    }

    void dispatcherSignalsOnlyChanges()
    {
        LanguageDispatcher dispatcher;
        QSignalSpy spy(&dispatcher, &LanguageDispatcher::activeLanguageChanged);
        dispatcher.setActiveLanguage(1);
        dispatcher.setActiveLanguage(3);
        dispatcher.setActiveLanguage(3);
        dispatcher.setActiveLanguage(9);
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy.at(0).at(0).toInt(), 3);
        QCOMPARE(spy.at(1).at(0).toInt(), 1);
    }

    void mainDispatcherFollowsItsLife()
    {
        {
            LanguageDispatcher dispatcher;
            dispatcher.makeMain();
            QCOMPARE(LanguageDispatcher::main(), &dispatcher);
        }
        QVERIFY(!LanguageDispatcher::main());
    }

    void windowRetranslatesOnLanguageChange()
    {
        TranslatedWindow window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Sair"));
        const int before = window.translation->retranslations();

        OneTextTranslator translator;
        QCoreApplication::installTranslator(&translator);
        QTRY_COMPARE(window.windowTitle(), QStringLiteral("Exit"));
        QCoreApplication::removeTranslator(&translator);
        QTRY_COMPARE(window.windowTitle(), QStringLiteral("Sair"));
        QVERIFY(window.translation->retranslations() >= before + 2);
    }

    void gridLocalizerFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("error");      // part of the message; empty: loads
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<QString>("text");       // what id "NoData" reads once active

        const QByteArray three = "; grid texts\n[Portuguese]\nNoData=<Sem dados>\n"
                                 "[Spanish]\nNoData=<Sin datos>\n\n# English\n[English]\nNoData=<No data>\n";
        QTest::newRow("three languages: the second")
            << three << "" << names("Portuguese,Spanish,English") << "<Sin datos>";
        QTest::newRow("one language: clamped to it")
            << QByteArray("[English]\nNoData=<No data>\n") << "" << names("English") << "<No data>";
        QTest::newRow("id missing in the language: built-in")
            << QByteArray("[A]\nNoData=a\n[B]\nOther=b\n") << "" << names("A,B") << "built-in";
        QTest::newRow("value with equals sign and accents")
            << QByteArray("[A]\n[B]\r\nNoData = x=y é\r\n") << "" << names("A,B") << "x=y é";
        QTest::newRow("empty file") << QByteArray() << "nenhum idioma" << QStringList() << "built-in";
        QTest::newRow("text before any language")
            << QByteArray("NoData=x\n[A]\n") << "linha 1" << QStringList() << "built-in";
        QTest::newRow("line without equals sign")
            << QByteArray("[A]\nNoData=x\nrubbish\n") << "linha 3" << QStringList() << "built-in";
        QTest::newRow("broken section") << QByteArray("[A\nNoData=x\n") << "linha 1" << QStringList()
                                        << "built-in";
        QTest::newRow("repeated language")
            << QByteArray("[A]\n[B]\n[a]\n") << "linha 3" << QStringList() << "built-in";
    }

    void gridLocalizerFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, error);
        QFETCH(QStringList, languages);
        QFETCH(QString, text);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("traducaodevexpress.ini"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();

        GridLocalizer localizer;
        QString thrown;
        try {
            localizer.loadFromFile(path);
            localizer.setLanguageIndex(1);
            localizer.setActive(true);
        } catch (const korvo::Error &e) {
            thrown = e.message();
        }
        if (error.isEmpty())
            QVERIFY2(thrown.isEmpty(), qPrintable(thrown));
        else
            QVERIFY2(thrown.contains(error), qPrintable(thrown));
        QCOMPARE(localizer.languages(), languages);
        QCOMPARE(localizer.isActive(), error.isEmpty());
        QCOMPARE(GridLocalizer::translate(QStringLiteral("NoData"), QStringLiteral("built-in")), text);
    }

    void gridLocalizerMissingFile()
    {
        GridLocalizer localizer;
        QVERIFY_THROWS_EXCEPTION(korvo::Error, localizer.loadFromFile(QStringLiteral("/nonexistent/x.ini")));
        localizer.setActive(true);
        QVERIFY(!localizer.isActive());
    }

    void gridLocalizerGoneMeansBuiltIn()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("t.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[A]\nNoData=a\n");
        file.close();
        {
            GridLocalizer localizer;
            localizer.loadFromFile(file.fileName());
            localizer.setActive(true);
            QCOMPARE(GridLocalizer::translate(QStringLiteral("NoData"), QStringLiteral("b")), QStringLiteral("a"));
            localizer.setActive(false);
            QCOMPARE(GridLocalizer::translate(QStringLiteral("NoData"), QStringLiteral("b")), QStringLiteral("b"));
            localizer.setActive(true);
        }
        QCOMPARE(GridLocalizer::translate(QStringLiteral("NoData"), QStringLiteral("b")), QStringLiteral("b"));
    }
};

QTEST_MAIN(TestI18n)
#include "tst_i18n.moc"
