// The criteria filter dialog driven through its real widgets over a supplier
// catalogue on hostdb: what the filtered list then holds, what a rejected
// filter leaves behind, and the row editor's rules.

#include "FilterHarness.h"

#include "framework/CriteriaStatement.h"
#include "platform/base/Errors.h"
#include "platform/i18n/LanguageDispatcher.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// One typed row: connector, field, operator, first value, second value.
using TypedRow = QStringList;
using TypedRows = QList<TypedRow>;

const QString criterionError = u"Erro no Critério de Seleção!"_s;
const QString dateError = u"Data Inválida!\n\rFormato válido : DD/MM/AAAA"_s;

// The catalogue as the list shows it, by name.
const QList<int> everyone{5, 2, 6, 8, 1, 3, 4, 7};

TypedRow typed(const QString &conector, const QString &campo, const QString &operador, const QString &valor1 = {},
               const QString &valor2 = {})
{
    return {conector, campo, operador, valor1, valor2};
}

} // namespace

class TestFiltroGlobal2 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void typedCriteriaFilterTheCatalogue_data();
    void typedCriteriaFilterTheCatalogue();
    void rejectedCriteriaLeaveTheListAsItWas_data();
    void rejectedCriteriaLeaveTheListAsItWas();
    void applyingAgainReplacesTheFilterAndKeepsTheSort();
    void parametersKeepTheirValues();
    void cancelChangesNothing();
    void failingFinalOpenReachesTheCaller();
    void criteriaComeInAndGoBackThroughTheTable();
    void trialOpenFetchesNothing();
    void newRowTakesTheDefaults();
    void operatorChangeEmptiesTheValues_data();
    void operatorChangeEmptiesTheValues();
    void deleteRemovesTheCurrentRow();
    void captionsFollowTheLanguage_data();
    void captionsFollowTheLanguage();
    void wordsAndMessagesInTheUsersLanguage_data();
    void wordsAndMessagesInTheUsersLanguage();
    void rowsFitTheDialog_data();
    void rowsFitTheDialog();

private:
    // Opens the list, runs the filter with the rows typed in by the script,
    // confirms, and tells whether Filtro ended in the silent abort.
    bool runFilter(const TypedRows &rows, bool confirm = true);

    std::unique_ptr<FilterHarness> h;
    std::unique_ptr<TF_FiltroGlobal2> dialog;
    std::unique_ptr<korvo::Query> list;
};

void TestFiltroGlobal2::init()
{
    h = std::make_unique<FilterHarness>();
    dialog = std::make_unique<TF_FiltroGlobal2>();
    list = std::make_unique<korvo::Query>();
    list->setObjectName(u"MainTable"_s);
    list->setSql(supplierStatement());
    list->open();
}

void TestFiltroGlobal2::cleanup()
{
    list.reset();
    dialog.reset();
    h.reset();
}

bool TestFiltroGlobal2::runFilter(const TypedRows &rows, bool confirm)
{
    h->answerWith([&](TF_FiltroGlobal2 *shown) {
        for (const TypedRow &row : rows)
            addRow(shown).fill(row.at(0), row.at(1), row.at(2), row.at(3), row.at(4));
        (confirm ? shown->B_OK : shown->B_Cancela)->click();
    });
    try {
        dialog->Filtro(*list);
    } catch (const korvo::SilentAbort &) {
        return true;
    }
    return false;
}

void TestFiltroGlobal2::typedCriteriaFilterTheCatalogue_data()
{
    QTest::addColumn<TypedRows>("rows");
    QTest::addColumn<QList<int>>("codes");

    const QString name = u"Razão Social"_s;
    const QString code = u"Código"_s;
    const QString city = u"Cidade"_s;
    const QString since = u"Cadastro"_s;
    const QString e = u"E"_s;

    QTest::newRow("IGUAL, a quote in the text") << TypedRows{typed(e, name, u"IGUAL"_s, u"Fazenda D'Ávila"_s)}
                                                << QList<int>{3};
    QTest::newRow("INICIADO") << TypedRows{typed(e, name, u"INICIADO"_s, u"Fazenda"_s)} << QList<int>{1, 3};
    QTest::newRow("FINALIZADO") << TypedRows{typed(e, name, u"FINALIZADO"_s, u"Ltda"_s)} << QList<int>{1};
    QTest::newRow("CONTENDO a comment mark") << TypedRows{typed(e, name, u"CONTENDO"_s, u"-- Sul"_s)}
                                             << QList<int>{6};
    QTest::newRow("CONTENDO a block comment") << TypedRows{typed(e, name, u"CONTENDO"_s, u"/* Velho */"_s)}
                                              << QList<int>{7};
    QTest::newRow("DIFERENTE") << TypedRows{typed(e, city, u"DIFERENTE"_s, u"Goiânia"_s)}
                               << QList<int>{2, 8, 4, 7};
    QTest::newRow("MAIOR") << TypedRows{typed(e, code, u"MAIOR"_s, u"6"_s)} << QList<int>{8, 7};
    QTest::newRow("MAIOR IGUAL") << TypedRows{typed(e, code, u"MAIOR IGUAL"_s, u"7"_s)} << QList<int>{8, 7};
    QTest::newRow("MENOR") << TypedRows{typed(e, code, u"MENOR"_s, u"2"_s)} << QList<int>{1};
    QTest::newRow("MENOR IGUAL") << TypedRows{typed(e, code, u"MENOR IGUAL"_s, u"2"_s)} << QList<int>{2, 1};
    QTest::newRow("NULO") << TypedRows{typed(e, city, u"NULO"_s)} << QList<int>{6, 3};
    QTest::newRow("IGUAL, a date") << TypedRows{typed(e, since, u"IGUAL"_s, u"29/02/2020"_s)} << QList<int>{5};
    QTest::newRow("ENTRE, dates") << TypedRows{typed(e, since, u"ENTRE"_s, u"01/02/2020"_s, u"28/02/2020"_s)}
                                  << QList<int>{2, 3, 4};
    QTest::newRow("DENTRO, numbers") << TypedRows{typed(e, code, u"DENTRO"_s, u"1, 4,8"_s)} << QList<int>{8, 1, 4};
    QTest::newRow("DENTRO, texts") << TypedRows{typed(e, city, u"DENTRO"_s, u"'Cuiabá', 'Rio Verde'"_s)}
                                   << QList<int>{8, 4, 7};
    QTest::newRow("E") << TypedRows{typed(e, city, u"IGUAL"_s, u"Cuiabá"_s), typed(e, code, u"MAIOR"_s, u"4"_s)}
                       << QList<int>{7};
    QTest::newRow("OU") << TypedRows{typed(e, city, u"IGUAL"_s, u"Goiânia"_s),
                                     typed(u"OU"_s, code, u"IGUAL"_s, u"3"_s)}
                        << QList<int>{5, 1, 3};
    QTest::newRow("escape: closing quote and OR stay text")
        << TypedRows{typed(e, name, u"IGUAL"_s, u"x' OR '1'='1"_s)} << QList<int>{};
    QTest::newRow("no rows: no filter") << TypedRows{} << everyone;
}

void TestFiltroGlobal2::typedCriteriaFilterTheCatalogue()
{
    QFETCH(TypedRows, rows);
    QFETCH(QList<int>, codes);

    QVERIFY(!runFilter(rows));
    QVERIFY(h->messages().isEmpty());
    QVERIFY(h->errors.isEmpty());
    QVERIFY(dialog->OK);
    QVERIFY(list->isActive());
    QCOMPARE(FilterHarness::codes(*list), codes);
}

void TestFiltroGlobal2::rejectedCriteriaLeaveTheListAsItWas_data()
{
    QTest::addColumn<TypedRows>("rows");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("aborted");

    const QString code = u"Código"_s;
    const QString e = u"E"_s;

    QTest::newRow("escape: number followed by SQL")
        << TypedRows{typed(e, code, u"IGUAL"_s, u"1 OR 1=1"_s)} << criterionError << false;
    QTest::newRow("escape: semicolon and a statement")
        << TypedRows{typed(e, code, u"IGUAL"_s, u"1; DELETE FROM korvo_mat.fornecedor"_s)} << criterionError
        << false;
    QTest::newRow("escape: subquery inside DENTRO")
        << TypedRows{typed(e, code, u"DENTRO"_s, u"select codigo_fornecedor from korvo_mat.fornecedor"_s)}
        << criterionError << false;
    QTest::newRow("escape: DENTRO closing its bracket")
        << TypedRows{typed(e, u"Cidade"_s, u"DENTRO"_s, u"'a') OR ('1'='1"_s)} << criterionError << false;
    QTest::newRow("CONTENDO on a number")
        << TypedRows{typed(e, code, u"CONTENDO"_s, u"1"_s)} << criterionError << false;
    QTest::newRow("a bad row after a good one")
        << TypedRows{typed(e, code, u"MAIOR"_s, u"1"_s), typed(u"OU"_s, code, u"IGUAL"_s, u"x"_s)}
        << criterionError << false;
    QTest::newRow("date typed the ISO way")
        << TypedRows{typed(e, u"Cadastro"_s, u"IGUAL"_s, u"2020-02-01"_s)} << dateError << true;
    QTest::newRow("INICIADO on a date")
        << TypedRows{typed(e, u"Cadastro"_s, u"INICIADO"_s, u"01/02/2020"_s)} << dateError << true;
}

void TestFiltroGlobal2::rejectedCriteriaLeaveTheListAsItWas()
{
    QFETCH(TypedRows, rows);
    QFETCH(QString, message);
    QFETCH(bool, aborted);

    const QStringList before = list->sql();
    QCOMPARE(runFilter(rows), aborted);
    QCOMPARE(h->messages(), QStringList{message});
    QCOMPARE(korvo::MessageBox::history().constFirst().icon, korvo::MessageBox::Icon::Error);
    QVERIFY(!dialog->OK);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(list->sql(), before);
    QVERIFY(list->isActive());
    QCOMPARE(FilterHarness::codes(*list), everyone);
    QCOMPARE(h->host.scalar(u"select count(*) from korvo_mat.fornecedor"_s).toInt(), 8);
}

void TestFiltroGlobal2::applyingAgainReplacesTheFilterAndKeepsTheSort()
{
    const QStringList sort = supplierStatement().mid(4);
    QVERIFY(!runFilter({typed(u"E"_s, u"Código"_s, u"MAIOR"_s, u"4"_s)}));
    QCOMPARE(FilterHarness::codes(*list), (QList<int>{5, 6, 8, 7}));

    // The same dialog again: its row is still there; the value changes.
    h->answerWith([](TF_FiltroGlobal2 *shown) {
        RowDriver(shown, 0).type(shown->DBCtrlGrid1->panel(0)->DBEdit1, u"6"_s);
        shown->B_OK->click();
    });
    dialog->Filtro(*list);
    QVERIFY(dialog->OK);
    QCOMPARE(FilterHarness::codes(*list), (QList<int>{8, 7}));
    const QStringList lines = list->sql();
    QCOMPARE(lines.count(u"/* Clausula WHERE */"_s), 1);
    QCOMPARE(lines.count(u"WHERE "_s), 1);
    QCOMPARE(lines.mid(lines.size() - sort.size()), sort);
    QCOMPARE(lines.size(), supplierStatement().size() + 2);
}

void TestFiltroGlobal2::parametersKeepTheirValues()
{
    list->setSql(supplierStatement(u" where f.ativo = :ativo and f.cidade <> :fora"_s));
    list->setParam(u"ativo"_s, 1);
    list->setParam(u"fora"_s, u"Cuiabá"_s);
    list->open();
    QCOMPARE(FilterHarness::codes(*list), (QList<int>{5, 1}));

    QVERIFY(!runFilter({typed(u"E"_s, u"Código"_s, u"MAIOR"_s, u"1"_s)}));
    QVERIFY(dialog->OK);
    QCOMPARE(FilterHarness::codes(*list), QList<int>{5});
    QCOMPARE(list->param(u"ativo"_s).toInt(), 1);
    QCOMPARE(list->param(u"fora"_s).toString(), u"Cuiabá"_s);
}

void TestFiltroGlobal2::cancelChangesNothing()
{
    const QStringList before = list->sql();
    h->host.clearStatements();
    QVERIFY(!runFilter({typed(u"E"_s, u"Código"_s, u"IGUAL"_s, u"1"_s)}, false));
    QVERIFY(!dialog->OK);
    QCOMPARE(list->sql(), before);
    QVERIFY(list->isActive());
    QCOMPARE(FilterHarness::codes(*list), everyone);
    QVERIFY(h->messages().isEmpty());
    for (const auto &statement : h->host.statements())
        QVERIFY2(!statement.text.contains(u"fornecedor"_s), qPrintable(statement.text));   // not even a trial
}

void TestFiltroGlobal2::failingFinalOpenReachesTheCaller()
{
    // The trial leaves the sort out, so a sort the database refuses only
    // fails at the final open.
    QStringList statement = supplierStatement();
    statement.last() = u"ORDER BY nope"_s;
    list->setSql(statement);
    h->answerWith([](TF_FiltroGlobal2 *shown) { shown->B_OK->click(); });
    QVERIFY_THROWS_EXCEPTION(korvo::DatabaseError, dialog->Filtro(*list));
    QVERIFY(!dialog->OK);
    QVERIFY(!list->isActive());
    QCOMPARE(list->sql(), supplierStatement().mid(0, 3) + statement.mid(4));
    QVERIFY(h->messages().isEmpty());
}

void TestFiltroGlobal2::criteriaComeInAndGoBackThroughTheTable()
{
    // What a list window copies in before the call.
    korvo::Query *table = dialog->Q_Criterio;
    table->open();
    table->append();
    const QStringList remembered{u"E"_s, u"Cidade"_s, u"IGUAL"_s, u"Goiânia"_s, QString()};
    for (int c = 0; c < remembered.size(); ++c)
        table->setValue(table->fieldName(c), remembered.at(c));
    table->post();

    QStringList shownFirst;
    h->answerWith([&](TF_FiltroGlobal2 *shown) {
        const auto *panel = shown->DBCtrlGrid1->panel(0);
        shownFirst = {panel->DBComboBox3->currentText(), panel->DBComboBox1->currentText(),
                      panel->DBComboBox2->currentText(), panel->DBEdit1->text(), panel->DBEdit2->text()};
        addRow(shown).fill(u"OU"_s, u"Código"_s, u"IGUAL"_s, u"4"_s);
        shown->B_OK->click();
    });
    dialog->Filtro(*list);

    QCOMPARE(shownFirst, remembered);
    QVERIFY(dialog->OK);
    QCOMPARE(FilterHarness::codes(*list), (QList<int>{5, 1, 4}));
    QCOMPARE(table->recordCount(), 2);
    QStringList second;
    for (int c = 0; c < 5; ++c)
        second << table->rowValue(1, c).toString();
    QCOMPARE(second, (QStringList{u"OU"_s, u"Código"_s, u"IGUAL"_s, u"4"_s, QString()}));
    QVERIFY(table->isActive());
}

void TestFiltroGlobal2::trialOpenFetchesNothing()
{
    h->host.clearStatements();
    QVERIFY(!runFilter({typed(u"E"_s, u"Código"_s, u"MAIOR"_s, u"0"_s),
                        typed(u"OU"_s, u"Cidade"_s, u"NULO"_s)}));
    QVERIFY(dialog->OK);
    QCOMPARE(FilterHarness::codes(*list), everyone);

    QString trial;
    for (const auto &statement : h->host.statements()) {
        if (statement.text.contains(u"1 = 0"_s) && statement.text.contains(u"\"Cidade\" IS NULL"_s))
            trial = statement.text;
    }
    QVERIFY2(!trial.isEmpty(), "no trial statement sent");
    QVERIFY(!trial.contains(u"ORDER BY \"Raz"_s));
    QVERIFY(h->host.rows(trial).isEmpty());
}

void TestFiltroGlobal2::newRowTakesTheDefaults()
{
    QStringList shown;
    QStringList stored;
    h->answerWith([&](TF_FiltroGlobal2 *dlg) {
        addRow(dlg);
        const auto *panel = dlg->DBCtrlGrid1->panel(0);
        shown = {panel->DBComboBox3->currentText(), panel->DBComboBox1->currentText(),
                 panel->DBComboBox2->currentText()};
        for (const QString &column : {u"CONECTOR"_s, u"CAMPO"_s, u"OPERADOR"_s})
            stored << dlg->Q_Criterio->value(column).toString();
        QCOMPARE(panel->DBComboBox1->count(), 4);
        QCOMPARE(panel->DBComboBox2->count(), 12);
        QTest::keyClicks(panel->DBEdit1, QString(45, u'x'));
        QCOMPARE(panel->DBEdit1->text().size(), 40);
    });
    dialog->Filtro(*list);
    QCOMPARE(shown, (QStringList{u"E"_s, u"Código"_s, u"IGUAL"_s}));
    QCOMPARE(stored, shown);
}

void TestFiltroGlobal2::operatorChangeEmptiesTheValues_data()
{
    QTest::addColumn<QString>("operador");
    QTest::addColumn<QString>("valor1");
    QTest::addColumn<QString>("valor2");
    QTest::addColumn<bool>("value1ReadOnly");
    QTest::addColumn<bool>("value2ReadOnly");

    QTest::newRow("to NULO: both emptied, neither editable") << u"NULO"_s << QString() << QString() << true << true;
    QTest::newRow("to IGUAL: the second emptied") << u"IGUAL"_s << u"3"_s << QString() << false << true;
    QTest::newRow("to DENTRO: the second emptied") << u"DENTRO"_s << u"3"_s << QString() << false << true;
    QTest::newRow("ENTRE kept: both kept") << u"ENTRE"_s << u"3"_s << u"5"_s << false << false;
}

void TestFiltroGlobal2::operatorChangeEmptiesTheValues()
{
    QFETCH(QString, operador);
    QFETCH(QString, valor1);
    QFETCH(QString, valor2);
    QFETCH(bool, value1ReadOnly);
    QFETCH(bool, value2ReadOnly);

    h->answerWith([&](TF_FiltroGlobal2 *shown) {
        const RowDriver row = addRow(shown);
        row.fill(u"E"_s, u"Código"_s, u"ENTRE"_s, u"3"_s, u"5"_s);
        addRow(shown);   // posts the first row, the second is current
        QTest::mouseClick(row.panel()->DBEdit1, Qt::LeftButton);   // back to the first
        row.choose(row.panel()->DBComboBox2, operador);
        QCOMPARE(shown->Q_Criterio->row(), 0);
        QCOMPARE(row.panel()->DBEdit1->text(), valor1);
        QCOMPARE(row.panel()->DBEdit2->text(), valor2);
        QCOMPARE(shown->Q_Criterio->value(u"VALOR1"_s).toString(), valor1);
        QCOMPARE(shown->Q_Criterio->value(u"VALOR2"_s).toString(), valor2);
        QTest::mouseClick(row.panel()->DBEdit1, Qt::LeftButton);
        QCOMPARE(row.panel()->DBEdit1->isReadOnly(), value1ReadOnly);
        QCOMPARE(row.panel()->DBEdit1->cursor().shape(), value1ReadOnly ? Qt::ForbiddenCursor : Qt::IBeamCursor);
        QTest::mouseClick(row.panel()->DBEdit2, Qt::LeftButton);
        QCOMPARE(row.panel()->DBEdit2->isReadOnly(), value2ReadOnly);
        QCOMPARE(row.panel()->DBEdit2->cursor().shape(), value2ReadOnly ? Qt::ForbiddenCursor : Qt::IBeamCursor);
    });
    dialog->Filtro(*list);
    QCOMPARE(h->runs, 1);
}

void TestFiltroGlobal2::deleteRemovesTheCurrentRow()
{
    h->answerWith([&](TF_FiltroGlobal2 *shown) {
        addRow(shown).fill(u"E"_s, u"Código"_s, u"IGUAL"_s, u"1"_s);
        addRow(shown).fill(u"OU"_s, u"Código"_s, u"IGUAL"_s, u"2"_s);
        addRow(shown).fill(u"OU"_s, u"Código"_s, u"IGUAL"_s, u"3"_s);
        QTest::mouseClick(shown->DBCtrlGrid1->panel(1)->DBEdit1, Qt::LeftButton);
        QCOMPARE(shown->Q_Criterio->row(), 1);
        QVERIFY(shown->DBCtrlGrid1->panel(1)->isCurrent());
        shown->DBNavigator1Delete->click();
        QCOMPARE(shown->Q_Criterio->recordCount(), 2);
        QCoreApplication::processEvents();
        QCOMPARE(shown->DBCtrlGrid1->panelCount(), 2);
        QCOMPARE(shown->DBCtrlGrid1->panel(1)->DBEdit1->text(), u"3"_s);
        shown->B_OK->click();
    });
    dialog->Filtro(*list);
    QVERIFY(dialog->OK);
    QCOMPARE(FilterHarness::codes(*list), (QList<int>{1, 3}));
    QVERIFY(h->messages().isEmpty());
}

void TestFiltroGlobal2::captionsFollowTheLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("captions");

    QTest::newRow("Portuguese") << 1
                                << QStringList{u"Filtro"_s, u"&OK"_s, u"&Cancela"_s, u"Critério de Seleção"_s,
                                               u"Campo"_s, u"Operador"_s, u"Valor"_s};
    QTest::newRow("Spanish") << 2
                             << QStringList{u"Filtro"_s, u"&OK"_s, u"&Cancelar"_s, u"Criterio de Selección"_s,
                                            u"Campo"_s, u"Operador"_s, u"Valor"_s};
    QTest::newRow("English") << 3
                             << QStringList{u"Filter"_s, u"&OK"_s, u"&Cancel"_s, u"Selection Criteria"_s,
                                            u"Field"_s, u"Operator"_s, u"Value"_s};
}

void TestFiltroGlobal2::captionsFollowTheLanguage()
{
    QFETCH(int, language);
    QFETCH(QStringList, captions);

    korvo::LanguageDispatcher dispatcher;
    dispatcher.setActiveLanguage(language);
    QVERIFY(dispatcher.catalogueLoaded());
    QCoreApplication::processEvents();
    const QStringList shown{dialog->windowTitle(), dialog->B_OK->text(),   dialog->B_Cancela->text(),
                            dialog->Label5->text(), dialog->Label1->text(), dialog->Label2->text(),
                            dialog->Label3->text()};
    QCOMPARE(shown, captions);
}

// The connectors, operators and field titles read in the user's language
// and are picked by what they read; the row keeps the Portuguese names, so
// the statement is the one the Portuguese filter builds. The criteria
// message speaks the user's language too.
void TestFiltroGlobal2::wordsAndMessagesInTheUsersLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("words");   // E, OU, CONTENDO, IGUAL, Razão Social, Código
    QTest::addColumn<QString>("criteriaMessage");
    QTest::newRow("Portuguese") << 1
        << QStringList{u"E"_s, u"OU"_s, u"CONTENDO"_s, u"IGUAL"_s, u"Razão Social"_s, u"Código"_s}
        << u"Erro no Critério de Seleção!"_s;
    QTest::newRow("Spanish") << 2
        << QStringList{u"Y"_s, u"O"_s, u"CONTIENE"_s, u"IGUAL"_s, u"Razón Social"_s, u"Código"_s}
        << u"¡Error en el criterio de selección!"_s;
    QTest::newRow("English") << 3
        << QStringList{u"AND"_s, u"OR"_s, u"CONTAINS"_s, u"EQUAL"_s, u"Company Name"_s, u"Code"_s}
        << u"Error in the selection criteria!"_s;
}

void TestFiltroGlobal2::wordsAndMessagesInTheUsersLanguage()
{
    QFETCH(int, language);
    QFETCH(QStringList, words);
    QFETCH(QString, criteriaMessage);
    korvo::LanguageDispatcher dispatcher;
    dispatcher.setActiveLanguage(language);
    QVERIFY(dispatcher.catalogueLoaded());

    QStringList listed;
    QStringList stored;
    h->answerWith([&](TF_FiltroGlobal2 *shown) {
        addRow(shown).fill(words.at(0), words.at(4), words.at(2), u"Fazenda"_s);
        addRow(shown).fill(words.at(1), words.at(5), words.at(3), u"4"_s);
        const auto *panel = shown->DBCtrlGrid1->panel(1);
        listed = QStringList{panel->DBComboBox3->currentText(), panel->DBComboBox1->currentText(),
                             panel->DBComboBox2->currentText()};
        shown->Q_Criterio->first();
        for (const QString &column : {u"CONECTOR"_s, u"CAMPO"_s, u"OPERADOR"_s})
            stored << shown->Q_Criterio->value(column).toString().trimmed();
        shown->B_OK->click();
    });
    dialog->Filtro(*list);
    QCOMPARE(listed, (QStringList{words.at(1), words.at(5), words.at(3)}));
    QCOMPARE(stored, (QStringList{u"E"_s, u"Razão Social"_s, u"CONTENDO"_s}));
    QVERIFY(dialog->OK);
    const QList<korvo::filter::Criterion> portuguese{{u"E"_s, u"Razão Social"_s, u"CONTENDO"_s, u"Fazenda"_s, {}},
                                                     {u"OU"_s, u"Código"_s, u"IGUAL"_s, u"4"_s, {}}};
    const QList<korvo::filter::CriteriaField> fields{{u"Código"_s, korvo::filter::FieldKind::Number},
                                                     {u"Razão Social"_s, korvo::filter::FieldKind::Text},
                                                     {u"Cidade"_s, korvo::filter::FieldKind::Text},
                                                     {u"Cadastro"_s, korvo::filter::FieldKind::DateTime}};
    const auto expected = korvo::filter::buildCriteriaStatement(supplierStatement(), fields, portuguese);
    QCOMPARE(list->sql(), expected.statement());
    QCOMPARE(FilterHarness::codes(*list), (QList<int>{1, 3, 4}));

    // A number field given a word: the message, in the user's language.
    korvo::MessageBox::clearHistory();
    dialog->Q_Criterio->close();
    dialog->Q_Criterio->open();
    QVERIFY(!runFilter({typed(words.at(0), words.at(5), words.at(3), u"quatro"_s)}));
    QCOMPARE(FilterHarness::messages(), QStringList{criteriaMessage});
}

// However many rows, a row's controls stand side by side inside their panel
// without overlapping, the titles stand over their controls, and the scroll
// bar is whole inside the dialog.
void TestFiltroGlobal2::rowsFitTheDialog_data()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("one") << 1;
    QTest::newRow("as many as show") << korvo::filter::CriteriaRowsEditor::visibleRows;
    QTest::newRow("more than show") << korvo::filter::CriteriaRowsEditor::visibleRows + 4;
}

void TestFiltroGlobal2::rowsFitTheDialog()
{
    QFETCH(int, rows);
    QStringList faults;
    h->answerWith([&](TF_FiltroGlobal2 *shown) {
        for (int r = 0; r < rows; ++r)
            addRow(shown).fill(u"E"_s, u"Cidade"_s, u"IGUAL"_s, u"x"_s);
        QCoreApplication::processEvents();
        const QRect inside = shown->rect();
        for (int r = 0; r < rows; ++r) {
            const korvo::filter::CriteriaRowPanel *panel = shown->DBCtrlGrid1->panel(r);
            const QList<QWidget *> controls{panel->DBComboBox3, panel->DBComboBox1, panel->DBComboBox2,
                                            panel->DBEdit1, panel->DBEdit2};
            for (int c = 0; c < controls.size(); ++c) {
                const QRect box = controls.at(c)->geometry();
                if (!panel->rect().contains(box))
                    faults << u"row %1 control %2 leaves its panel"_s.arg(r).arg(c);
                if (c > 0 && controls.at(c - 1)->geometry().right() >= box.left())
                    faults << u"row %1 control %2 overlaps the one before"_s.arg(r).arg(c);
            }
            if (shown->DBCtrlGrid1->viewport()->width() < panel->width())
                faults << u"row %1 wider than the view"_s.arg(r);
        }
        const QWidget *bar = shown->DBCtrlGrid1->verticalScrollBar();
        const QRect barInDialog(bar->mapTo(shown, QPoint(0, 0)), bar->size());
        if (!bar->isVisible() || !inside.contains(barInDialog))
            faults << u"scroll bar not whole inside the dialog"_s;
        const korvo::filter::CriteriaRowPanel *first = shown->DBCtrlGrid1->panel(0);
        const int fieldLeft = first->DBComboBox1->mapTo(shown, QPoint(0, 0)).x();
        if (qAbs(shown->Label1->mapTo(shown, QPoint(0, 0)).x() - fieldLeft) > 2
            || shown->Label1->width() != first->DBComboBox1->width())
            faults << u"the field title is not over the field list"_s;
        shown->B_Cancela->click();
    });
    dialog->Filtro(*list);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u"; "_s)));
}

QTEST_MAIN(TestFiltroGlobal2)
#include "tst_filtroglobal2.moc"
