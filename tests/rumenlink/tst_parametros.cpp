// The parameters window end to end: keys typed into the real grids, the
// search dialog answered, and the host tables read back through hostdb.

#include "WindowHarness.h"

#include "platform/i18n/LanguageDispatcher.h"
#include "platform/ui/DataControls.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabBar>
#include <QToolButton>

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QRegularExpression>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

const int tabCount = 7;

// Each tab's refusal of an unknown code, as the clerk reads it in Portuguese.
const QStringList refusals = {
    u"Código Qualidade Rumenlink não localizado. Por favor verifique"_s,
    u"Código Rumenlink para Raça não localizado. Verifique."_s,
    u"Código Rumenlink para Tipificação não localizado. Verifique."_s,
    u"Código Rumenlink para Idade não localizado. Verifique."_s,
    u"Código Rumenlink para Espécie não localizado. Verifique."_s,
    u"Código Rumenlink para Destino não localizado. Verifique."_s,
    u"Código Rumenlink para Motivo Entrada DIF não localizado. Verifique."_s,
};

// The one statement each tab writes a link with, word for word.
const QStringList linkUpdates = {
    u"UPDATE korvo_pec.qualidade_carcaca SET id_tb_acabamento = :id_tb_acabamento WHERE id_qualidade_carcaca = :old_id_qualidade_carcaca"_s,
    u"UPDATE korvo_pec.raca SET id_tb_raca = :id_tb_raca WHERE id_raca = :old_id_raca"_s,
    u"UPDATE korvo_pec.tipificacao_carcaca SET id_tb_conformacao = :id_tb_conformacao WHERE id_tipificacao_carcaca = :old_id_tipificacao_carcaca"_s,
    u"UPDATE korvo_pec.idade SET id_tb_maturidade = :id_tb_maturidade WHERE id_idade = :old_id_idade"_s,
    u"UPDATE korvo_pec.especie_gado SET id_tb_categoria = :id_tb_categoria WHERE id_especie_gado = :old_id_especie_gado"_s,
    u"UPDATE korvo_pec.tipificacao_gado SET id_tb_destino = :id_tb_destino WHERE id_tipificacao_gado = :old_id_tipificacao_gado"_s,
    u"UPDATE korvo_pec.motivo_entrada_dif SET id_tb_motivo = :id_tb_motivo WHERE id_motivo_entrada_dif = :old_id_motivo_entrada_dif"_s,
};

// Each tab's table of codes, which the validator and the picker read.
const QStringList codeTables = {u"tb_acabamento"_s, u"tb_raca"_s, u"tb_conformacao"_s, u"tb_maturidade"_s, u"tb_categoria"_s, u"tb_destino"_s, u"tb_motivo"_s};

// The quality tab's rows and its footer's count of rows without a code.
const QString qualitySelect =
    u"SELECT qc.id_qualidade_carcaca, qc.descricao AS descricao_qualidade_carcaca, qc.id_tb_acabamento, "
    "ta.codigo AS codigo_rumenlink, ta.descricao As descricao_rumenlink FROM korvo_pec.qualidade_carcaca qc "
    "LEFT JOIN korvo_pec.tb_acabamento ta ON qc.id_tb_acabamento = ta.id_tb_acabamento "
    "ORDER BY qc.id_qualidade_carcaca"_s;
const QString qualityUnlinkedCount =
    u"SELECT COUNT(*) FROM korvo_pec.qualidade_carcaca c LEFT JOIN korvo_pec.tb_acabamento t "
    "ON c.id_tb_acabamento = t.id_tb_acabamento WHERE t.id_tb_acabamento IS NULL"_s;

// Runs a statement straight on one schema file, outside the driver: what a
// database administrator would do (a trigger refusing a value).
void sqliteExec(const QString &file, const QString &sql)
{
    sqlite3 *db = nullptr;
    QVERIFY(sqlite3_open(file.toUtf8().constData(), &db) == SQLITE_OK);
    char *error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    const QString message = error ? QString::fromUtf8(error) : QString();
    sqlite3_free(error);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, qPrintable(message));
}

int countOf(const QStringList &sent, const QString &start)
{
    int n = 0;
    for (const QString &s : sent)
        n += s.startsWith(start, Qt::CaseInsensitive);
    return n;
}

} // namespace

class TestParametros : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowHarness> h;

    void tabTable()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("unlinked");   // key of a host row without a link
        QTest::addColumn<QString>("code");   // a known code for it
        QTest::addColumn<int>("target");     // the traceability key of that code
        QTest::addColumn<int>("linked");     // key of a host row with a link
        QTest::newRow("Qualidade") << 0 << 4 << "4" << 4 << 1;
        QTest::newRow("Raca") << 1 << 3 << "BRA" << 3 << 1;
        QTest::newRow("Tipificacao") << 2 << 2 << "SC" << 2 << 1;
        QTest::newRow("Idade") << 3 << 3 << "4" << 3 << 2;
        QTest::newRow("Especie") << 4 << 3 << "NO" << 4 << 1;
        QTest::newRow("Destino") << 5 << 3 << "CN" << 3 << 1;
        QTest::newRow("MotivoEntradaDIF") << 6 << 3 << "03" << 3 << 1;
    }

private Q_SLOTS:
    void init()
    {
        h = std::make_unique<WindowHarness>();
        h->open();
    }

    void cleanup() { h.reset(); }

    void typedCodeSavesWhenTheRowIsLeft_data() { tabTable(); }
    void typedCodeSavesWhenTheRowIsLeft()
    {
        QFETCH(int, tab);
        QFETCH(int, unlinked);
        QFETCH(QString, code);
        QFETCH(int, target);
        h->selectTab(tab);
        // Counted once the rows are painted.
        QTRY_VERIFY(h->window->unlinkedCount(tab) > 0);
        const int before = h->window->unlinkedCount(tab);
        h->focusCode(tab, unlinked);
        const int row = h->view(tab)->focusedRowIndex();
        h->type(tab, code);
        QVERIFY(h->link(tab, unlinked).isNull());   // nothing written while the row is edited
        h->key(tab, Qt::Key_Return);
        QCOMPARE(h->link(tab, unlinked).toInt(), target);
        QCOMPARE(h->view(tab)->focusedRowIndex(), row + 1);
        QVERIFY2(h->errors.isEmpty(), qPrintable(h->errors.join(u'|')));
        const auto statements = h->host.statements();
        QCOMPARE(statements.last().text, linkUpdates.at(tab));
        QCOMPARE(h->window->unlinkedCount(tab), before - 1);
        QVERIFY(h->view(tab)->footerText().contains(QString::number(before - 1)));
    }

    void unknownCodeIsRefusedAndTheEditorStays_data() { tabTable(); }
    void unknownCodeIsRefusedAndTheEditorStays()
    {
        QFETCH(int, tab);
        QFETCH(int, unlinked);
        h->selectTab(tab);
        h->focusCode(tab, unlinked);
        const int row = h->view(tab)->focusedRowIndex();
        h->type(tab, QStringLiteral("ZZ9"));
        h->key(tab, Qt::Key_Return);
        QCOMPARE(h->errors, QStringList{refusals.at(tab)});
        QVERIFY(h->view(tab)->activeEditor());
        QCOMPARE(h->view(tab)->focusedRowIndex(), row);
        QVERIFY(h->view(tab)->errorCell().isValid());
        QVERIFY(h->link(tab, unlinked).isNull());
        QCOMPARE(countOf(h->sent(), QStringLiteral("UPDATE")), 0);
        // The mark shows on the open editor, which covers the cell's own.
        const auto *mark = h->view(tab)->activeEditor()->findChild<QAction *>(QStringLiteral("errorMark"));
        QVERIFY(mark && mark->isVisible());
        QCOMPARE(mark->toolTip(), refusals.at(tab));

        // Corrected, the mark goes with the refusal.
        QWidget *editor = h->view(tab)->activeEditor();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QFETCH(QString, code);
        QTest::keyClicks(editor, code);
        QVERIFY(h->view(tab)->finishEdit());
        QVERIFY(!h->view(tab)->errorCell().isValid());
    }

    // The code is the only cell a clerk edits: a click on any cell of a row,
    // Ctrl+Home or Ctrl+End make that row's code cell current, so typing,
    // F3 and Delete act on it.
    void keysActOnTheRowsCodeCellWhereverTheClickWas()
    {
        const int tab = 1;
        h->selectTab(tab);
        korvo::GridTableView *v = h->view(tab);
        const int code = v->modelColumn(v->column(mappingTabs().at(tab).rumenlinkColumn));
        const int row = h->rowOf(tab, 3);
        const QRect description = v->visualRect(v->model()->index(row, v->modelColumn(v->column(mappingTabs().at(tab).descriptionColumn))));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, description.center());
        QCOMPARE(v->currentIndex(), v->model()->index(row, code));
        h->type(tab, u"SEN"_s);
        h->key(tab, Qt::Key_Return);
        QCOMPARE(h->link(tab, 3).toInt(), 4);

        v->setFocus();
        QTest::keyClick(v, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(v->currentIndex().column(), code);
        QTest::keyClick(v, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(v->currentIndex(), v->model()->index(0, code));
        h->pickWith(u"ANG"_s);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, description.center());
        QTest::keyClick(v, Qt::Key_F3);
        QCOMPARE(h->searches, 1);
        h->key(tab, Qt::Key_Down);   // leaving the row saves the pick
        QCOMPARE(h->link(tab, 3).toInt(), 2);
    }

    // A code typed in another case is taken in its stored form when exactly
    // one code matches; when two do, it is refused.
    void aCodeInAnotherCase_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");   // empty: refused
        QTest::newRow("lower case of one code") << u"no"_s << u"NO"_s;
        QTest::newRow("mixed case of one code") << u"nO"_s << u"NO"_s;
        QTest::newRow("two codes differ only in case") << u"xy"_s << QString();
        QTest::newRow("exactly as stored wins over the others") << u"Xy"_s << u"Xy"_s;
    }

    void aCodeInAnotherCase()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        const int tab = 4;   // Espécie
        h->host.exec(u"insert into korvo_pec.tb_categoria (id_tb_categoria, codigo, descricao) values (90, 'XY', 'Um')"_s);
        h->host.exec(u"insert into korvo_pec.tb_categoria (id_tb_categoria, codigo, descricao) values (91, 'Xy', 'Dois')"_s);
        h->selectTab(tab);
        h->focusCode(tab, 3);
        h->type(tab, typed);
        h->key(tab, Qt::Key_Return);
        if (stored.isEmpty()) {
            QCOMPARE(h->errors, QStringList{refusals.at(tab)});
            QVERIFY(h->link(tab, 3).isNull());
            return;
        }
        QVERIFY2(h->errors.isEmpty(), qPrintable(h->errors.join(u'|')));
        const QVariant target = h->host.scalar(u"select id_tb_categoria from korvo_pec.tb_categoria where codigo = :c"_s,
                                               {{u"c"_s, stored}});
        QCOMPARE(h->link(tab, 3), target);
        QCOMPARE(h->shownCode(tab, 3), stored);
    }

    // After a tab change by the mouse, from anywhere, the keys go to the new
    // tab's grid (or the supplier box).
    void aTabClickGivesTheKeysToTheNewTab()
    {
        h->selectTab(7);
        h->window->DbeditFornecedor->setFocus();
        QTest::keyClick(h->window->DbeditFornecedor, Qt::Key_Tab);
        QTabBar *bar = h->window->PageControl1->tabBar();
        bar->setFocus();   // where Tab may leave the keys
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        QCOMPARE(h->window->PageControl1->currentIndex(), 1);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(h->view(1)));
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(7).center());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(h->window->DbeditFornecedor));
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        // The clerk's keys, wherever the focus is: down to row 03, a code.
        const auto press = [](int key) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(key)); };
        while (h->view(1)->focusedRowIndex() < h->rowOf(1, 3))
            press(Qt::Key_Down);
        for (const QChar c : u"SEN"_s)
            press(c.unicode());
        press(Qt::Key_Return);
        QCOMPARE(h->link(1, 3).toInt(), 4);
    }

    // Ctrl+Z takes back the tab's link changes one step at a time, newest
    // first: an accept-all whole, an unlink, a typed code; a row another
    // clerk changed since keeps their link, and the clerk is told.
    void ctrlZTakesBackTheLinkChangesOneStepAtATime()
    {
        const int tab = 1;
        const auto links = [&] {
            QMap<int, QVariant> all;
            for (int key = 1; key <= 6; ++key)
                all.insert(key, h->link(tab, key));
            return all;
        };
        h->selectTab(tab);
        QVERIFY(h->waitForSuggestions(tab));
        const QMap<int, QVariant> atStart = links();

        h->focusCode(tab, 3);
        h->type(tab, u"SEN"_s);
        h->key(tab, Qt::Key_Return);
        QCOMPARE(h->link(tab, 3).toInt(), 4);
        h->focusCode(tab, 1);
        h->key(tab, Qt::Key_Delete);
        h->key(tab, Qt::Key_Return);
        QVERIFY(h->link(tab, 1).isNull());
        const QMap<int, QVariant> beforeAll = links();
        h->questionAnswer = QMessageBox::Yes;
        QTest::keyClick(h->view(tab), Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY2(links() != beforeAll, "accept-all linked nothing");
        QCOMPARE(h->window->findChild<QAction *>(u"undoLink"_s)->shortcut(), QKeySequence(QKeySequence::Undo));

        h->view(tab)->setFocus();
        QTest::keyClick(h->view(tab), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(links(), beforeAll);
        QTest::keyClick(h->view(tab), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(h->link(tab, 1), atStart.value(1));

        // Another clerk links row 03 again: that link stays.
        h->host.exec(u"update korvo_pec.raca set id_tb_raca = 8 where id_raca = 3"_s);
        h->boxes.clear();
        QTest::keyClick(h->view(tab), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(h->link(tab, 3).toInt(), 8);
        QCOMPARE(h->boxes.size(), 1);
        QVERIFY2(h->boxes.last().contains(u"outro usuário"_s), qPrintable(h->boxes.last()));
        QCOMPARE(h->shownCode(tab, 3), u"HER"_s);   // the tab read again

        // Nothing more to take back.
        h->host.clearStatements();
        QTest::keyClick(h->view(tab), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(countOf(h->sent(), u"UPDATE"_s), 0);
        QVERIFY2(h->errors.isEmpty(), qPrintable(h->errors.join(u'|')));
    }

    // The footer's suggestion count is read in slices between events and
    // remembered per tab: a visit to an unchanged tab does not read its rows
    // again; a change by another session is counted anew.
    void theSuggestedCountIsRememberedUntilTheTabChanges()
    {
        h->selectTab(1);
        QVERIFY(h->waitForSuggestions(1));
        const int first = h->window->suggestedCount(1);
        QVERIFY(first > 0);
        h->selectTab(2);
        h->host.clearStatements();
        h->selectTab(1);
        QVERIFY(h->waitForSuggestions(1));
        QCOMPARE(h->window->suggestedCount(1), first);
        QCOMPARE(countOf(h->sent(), u"SELECT c.descricao FROM"_s), 0);

        // Another session links a suggested row (04 Senepol).
        QVERIFY(!h->suggestion(1, 4).isEmpty());
        h->host.exec(u"update korvo_pec.raca set id_tb_raca = 8 where id_raca = 4"_s);
        h->selectTab(2);
        h->selectTab(1);
        QVERIFY(h->waitForSuggestions(1));
        QCOMPARE(h->window->suggestedCount(1), first - 1);
        QCOMPARE(countOf(h->sent(), u"SELECT c.descricao FROM"_s), 1);
    }

    // The supplier's name uses the width the tab gives it; cut, it ends in
    // "…" at a character boundary and shows whole in its tooltip.
    void theSupplierNameUsesItsWidthAndShowsWholeWhenCut()
    {
        const QString name = u"Cooperativa dos Produtores Rurais do Vale do Rio Pardo e Região Integrada Ltda"_s;
        h->host.exec(u"update korvo_mat.fornecedor set razao_social = :n where codigo_fornecedor = 1003"_s,
                     {{u"n"_s, name}});
        h->window->FormShow();   // read again
        h->selectTab(7);
        korvo::DBText *label = h->window->DBText1;
        QTRY_COMPARE(label->fullText(), name);
        QVERIFY(label->width() > 429);
        h->window->resize(1008, 561);
        QTRY_VERIFY(label->text() == name || label->text().endsWith(u'…'));
        h->window->resize(600, 561);
        QTRY_VERIFY(label->text().endsWith(u'…'));
        const QString shown = label->text();
        QVERIFY(name.startsWith(shown.chopped(1)));
        QCOMPARE(label->toolTip(), name);
        QVERIFY(label->fontMetrics().horizontalAdvance(shown) <= label->contentsRect().width());
    }

    // The footer counts the rows that show no code: no link, or a link to a
    // code row that is gone (the breed 06 of the small data set).
    void footerCountsEveryRowShowingNoCode()
    {
        for (int tab = 0; tab < mappingTabs().size(); ++tab) {
            h->selectTab(tab);
            QTRY_VERIFY(h->window->unlinkedCount(tab) >= 0);
            QAbstractItemModel *model = h->view(tab)->model();
            while (model->canFetchMore({}))
                model->fetchMore({});
            const int code = h->view(tab)->modelColumn(h->view(tab)->column(mappingTabs().at(tab).rumenlinkColumn));
            int blank = 0;
            for (int r = 0; r < model->rowCount(); ++r)
                blank += model->index(r, code).data().toString().isEmpty();
            QCOMPARE(h->window->unlinkedCount(tab), blank);
        }
        QCOMPARE(h->window->unlinkedCount(1), 3);
    }

    // Each kept change is tried on its own: a refused row holds back no
    // later link, and its message names it.
    void aRefusedRowHoldsBackNoOther()
    {
        sqliteExec(h->host.directory() + QStringLiteral("/korvo_pec.db"),
                   QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF id_tb_raca ON raca "
                                  "WHEN NEW.id_tb_raca = 3 BEGIN SELECT RAISE(ABORT, 'refused by the site'); END"));
        QStringList context;
        h->app.setExceptionHook([&](std::exception_ptr error) {
            h->errors << korvo::Application::messageOf(error);
            context << korvo::Application::contextOf(error);
        });
        h->selectTab(1);
        h->focusCode(1, 3);
        h->type(1, QStringLiteral("BRA"));
        h->key(1, Qt::Key_Return);
        QCOMPARE(h->errors.size(), 1);
        QVERIFY2(context.first().contains(QStringLiteral("03 - Brahman")), qPrintable(context.first()));

        h->type(1, QStringLiteral("SEN"));   // row 04, where Enter moved
        h->key(1, Qt::Key_Return);
        QCOMPARE(h->link(1, 4).toInt(), 4);
        QCOMPARE(h->errors.size(), 1);       // row 03 was tried again quietly
        QVERIFY(h->link(1, 3).isNull());
        QCOMPARE(h->query(1)->rowUpdateStatus(h->rowOf(1, 3)), korvo::Query::UpdateStatus::Modified);
        QCOMPARE(h->query(1)->rowUpdateStatus(h->rowOf(1, 4)), korvo::Query::UpdateStatus::Unmodified);
    }

    // A post may wait for a row another session holds: the hourglass shows
    // while the statement runs.
    void aPostShowsTheHourglass()
    {
        static int shapeSeen = -1;
        auto *db = static_cast<sqlite3 *>(h->host.driver()->handle().value<void *>());
        QVERIFY(db);
        QCOMPARE(sqlite3_create_function(
                     db, "cursor_shape_now", 0, SQLITE_UTF8, nullptr,
                     [](sqlite3_context *ctx, int, sqlite3_value **) {
                         const QCursor *cursor = QGuiApplication::overrideCursor();
                         shapeSeen = cursor ? int(cursor->shape()) : -1;
                         sqlite3_result_int(ctx, shapeSeen);
                     },
                     nullptr, nullptr),
                 SQLITE_OK);
        sqliteExec(h->host.directory() + QStringLiteral("/korvo_pec.db"),
                   QStringLiteral("CREATE TRIGGER watch BEFORE UPDATE OF id_tb_raca ON raca "
                                  "BEGIN SELECT cursor_shape_now(); END"));
        h->selectTab(1);
        h->focusCode(1, 3);
        h->type(1, QStringLiteral("BRA"));
        h->key(1, Qt::Key_Return);
        QCOMPARE(h->link(1, 3).toInt(), 3);
        QCOMPARE(shapeSeen, int(Qt::WaitCursor));
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // The commands this window hides are on no route: not in the tool
    // bar's menu, and their shortcuts do nothing.
    void hiddenCommandsRunFromNoRoute()
    {
        int dialogs = 0;
        korvo::MessageBox::setDialogRunner([&](QDialog *dialog) {
            ++dialogs;
            dialog->reject();
            return int(QDialog::Rejected);
        });
        QStringList offered;
        for (QAction *action : h->window->PopupMenu1->actions())
            if (action->isVisible() && !action->isSeparator())
                offered << action->objectName();
        QCOMPARE(offered, QStringList{QStringLiteral("Sair1")});
        for (const QKeyCombination key : {Qt::CTRL | Qt::Key_F, Qt::CTRL | Qt::Key_P, QKeyCombination(Qt::Key_Insert)})
            QTest::keyClick(h->view(0), key.key(), key.keyboardModifiers());
        QCOMPARE(dialogs, 0);
        QVERIFY(h->window->isVisible());
        QVERIFY2(h->errors.isEmpty(), qPrintable(h->errors.join(u'|')));
    }

    // A row with no link shows the code its description suggests, in grey,
    // and nothing is written; Ctrl+Enter types it in as the user would: the
    // validator looks it up and the host row changes at once.
    void ctrlEnterAcceptsTheSuggestionThroughTheValidator_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("unlinked");   // key of a host row without a link
        QTest::addColumn<QString>("code");   // the code its description suggests
        QTest::addColumn<int>("target");     // the traceability key of that code
        QTest::newRow("Qualidade") << 0 << 4 << "4" << 4;
        QTest::newRow("Raca") << 1 << 3 << "BRA" << 3;
        QTest::newRow("Tipificacao") << 2 << 2 << "SC" << 2;
        QTest::newRow("Idade") << 3 << 3 << "4" << 3;
        QTest::newRow("Especie") << 4 << 3 << "NO" << 4;
        QTest::newRow("Destino") << 5 << 3 << "CN" << 3;
        QTest::newRow("MotivoEntradaDIF") << 6 << 3 << "02" << 2;   // Abate de emergência imediato
    }
    void ctrlEnterAcceptsTheSuggestionThroughTheValidator()
    {
        QFETCH(int, tab);
        QFETCH(int, unlinked);
        QFETCH(QString, code);
        QFETCH(int, target);
        h->selectTab(tab);
        QVERIFY(h->waitForSuggestions(tab));
        QTRY_VERIFY(h->window->unlinkedCount(tab) > 0);
        const int unlinkedBefore = h->window->unlinkedCount(tab);
        const int suggestedBefore = h->window->suggestedCount(tab);
        QVERIFY(suggestedBefore > 0);
        QVERIFY2(h->view(tab)->footerText().contains(QString::number(suggestedBefore)), qPrintable(h->view(tab)->footerText()));
        QCOMPARE(h->suggestion(tab, unlinked), code);
        QVERIFY(!h->suggestion(tab, unlinked, false).isEmpty());
        QVERIFY(h->suggestion(tab, unlinked, true, Qt::ToolTipRole).contains(code));
        QVERIFY(h->shownCode(tab, unlinked).isEmpty());
        QVERIFY(h->link(tab, unlinked).isNull());
        QCOMPARE(countOf(h->sent(), QStringLiteral("UPDATE")), 0);

        h->focusCode(tab, unlinked);
        h->host.clearStatements();
        QTest::keyClick(h->view(tab), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(h->link(tab, unlinked).toInt(), target);
        QCOMPARE(h->shownCode(tab, unlinked), code);
        QVERIFY2(h->errors.isEmpty(), qPrintable(h->errors.join(u'|')));
        const QStringList sent = h->sent();
        QVERIFY2(sent.filter(codeTables.at(tab), Qt::CaseInsensitive).size() >= 1, qPrintable(sent.join(u'\n')));
        QCOMPARE(sent.last(), linkUpdates.at(tab));
        QCOMPARE(h->window->unlinkedCount(tab), unlinkedBefore - 1);
        QCOMPARE(h->window->suggestedCount(tab), suggestedBefore - 1);
    }

    // The code row the suggestion came from is gone by the time it is
    // accepted: the validator refuses it as it refuses a typed code.
    void anAcceptedSuggestionTheValidatorRefusesStaysInTheEditor()
    {
        h->selectTab(1);
        QVERIFY(h->waitForSuggestions(1));
        QCOMPARE(h->suggestion(1, 3), QStringLiteral("BRA"));
        sqliteExec(h->host.directory() + QStringLiteral("/korvo_pec.db"),
                   QStringLiteral("DELETE FROM tb_raca WHERE codigo = 'BRA'"));
        h->focusCode(1, 3);
        const int row = h->view(1)->focusedRowIndex();
        QTest::keyClick(h->view(1), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(h->errors, QStringList{refusals.at(1)});
        QVERIFY(h->view(1)->activeEditor());
        QCOMPARE(h->view(1)->focusedRowIndex(), row);
        QVERIFY(h->link(1, 3).isNull());
    }

    // Accepting all asks first, naming the count; No writes nothing, Yes
    // writes every suggested row and the tab is read again.
    void acceptingAllWritesEverySuggestedRow_data() { tabTable(); }
    void acceptingAllWritesEverySuggestedRow()
    {
        QFETCH(int, tab);
        h->selectTab(tab);
        QVERIFY(h->waitForSuggestions(tab));
        QList<std::pair<QVariant, QString>> suggested;   // host key, code shown in grey
        korvo::Query *q = h->query(tab);
        const int key = q->fieldIndex(mappingTabs().at(tab).keyColumn);
        for (int r = 0; r < h->view(tab)->model()->rowCount(); ++r) {
            const QVariant k = q->rowValue(r, key);
            if (const QString code = h->suggestion(tab, k); !code.isEmpty())
                suggested.append({k, code});
        }
        QCOMPARE(h->window->suggestedCount(tab), int(suggested.size()));
        QVERIFY(!suggested.isEmpty());

        h->questionAnswer = QMessageBox::No;
        h->host.clearStatements();
        QTest::keyClick(h->view(tab), Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(h->boxes.size(), 1);
        QVERIFY2(h->boxes.last().contains(QString::number(suggested.size())), qPrintable(h->boxes.last()));
        QCOMPARE(countOf(h->sent(), QStringLiteral("UPDATE")), 0);

        h->questionAnswer = QMessageBox::Yes;
        h->window->acceptAllSuggestionsAction(tab)->trigger();   // the context menu's command
        QCOMPARE(h->boxes.size(), 2);
        QVERIFY2(h->errors.isEmpty(), qPrintable(h->errors.join(u'|')));
        QCOMPARE(countOf(h->sent(), linkUpdates.at(tab)), int(suggested.size()));
        for (const auto &[k, code] : suggested) {
            QVERIFY(!h->link(tab, k).isNull());
            QCOMPARE(h->shownCode(tab, k), code);
        }
        QTRY_COMPARE(h->window->suggestedCount(tab), 0);
    }

    // The batch is one transaction: a row the database refuses takes back
    // the rows written before it, and the message names it.
    void aRefusalLeavesTheWholeBatchUnwritten()
    {
        sqliteExec(h->host.directory() + QStringLiteral("/korvo_pec.db"),
                   QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF id_tb_raca ON raca "
                                  "WHEN NEW.id_tb_raca = 4 BEGIN SELECT RAISE(ABORT, 'refused by the site'); END"));
        QStringList context;
        h->app.setExceptionHook([&](std::exception_ptr error) {
            h->errors << korvo::Application::messageOf(error);
            context << korvo::Application::contextOf(error);
        });
        h->selectTab(1);
        QVERIFY(h->waitForSuggestions(1));
        QCOMPARE(h->suggestion(1, 3), QStringLiteral("BRA"));   // written first, then taken back
        QCOMPARE(h->suggestion(1, 4), QStringLiteral("SEN"));
        h->host.clearStatements();
        h->questionAnswer = QMessageBox::Yes;
        QTest::keyClick(h->view(1), Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(h->errors.size(), 1);
        QVERIFY2(h->errors.first().contains(QStringLiteral("refused by the site")), qPrintable(h->errors.first()));
        QVERIFY2(context.first().contains(QStringLiteral("04 - Senepol")), qPrintable(context.first()));
        QVERIFY2(countOf(h->sent(), linkUpdates.at(1)) >= 2, qPrintable(h->sent().join(u'\n')));
        QVERIFY(h->link(1, 3).isNull());
        QVERIFY(h->link(1, 4).isNull());
        // The window is as it was: the proposals still grey, nothing kept.
        QCOMPARE(h->suggestion(1, 3), QStringLiteral("BRA"));
        QVERIFY(!h->query(1)->updatesPending());
    }

    // Turned off, the window shows no proposals and the keys do nothing.
    void suggestionsOffLeaveTheWindowAsBefore()
    {
        h.reset();
        h = std::make_unique<WindowHarness>();
        h->window = new TF_ParametrosRumenlink;
        h->window->setSuggestionsShown(false);
        h->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(h->window));
        h->selectTab(1);
        QTRY_VERIFY(h->window->unlinkedCount(1) >= 0);
        QTest::qWait(50);
        QCOMPARE(h->window->suggestedCount(1), -1);
        QCOMPARE(h->view(1)->footerText(), QStringLiteral("3 sem vínculo"));
        QVERIFY(!h->view(1)->column(mappingTabs().at(1).rumenlinkColumn)->placeholder);
        // The grid's menu offers undo only: no suggestion to accept.
        QVERIFY(h->view(1)->popupMenu());
        QVERIFY(!h->window->acceptSuggestionAction(1));
        QVERIFY(!h->window->acceptAllSuggestionsAction(1));
        h->focusCode(1, 3);
        QTest::keyClick(h->view(1), Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(h->link(1, 3).isNull());
    }

    void deleteAndLeavingTheRowUnlinks_data() { tabTable(); }
    void deleteAndLeavingTheRowUnlinks()
    {
        QFETCH(int, tab);
        QFETCH(int, linked);
        h->selectTab(tab);
        QVERIFY(!h->link(tab, linked).isNull());
        h->focusCode(tab, linked);
        h->key(tab, Qt::Key_Delete);
        QVERIFY(h->view(tab)->activeEditor());
        h->key(tab, Qt::Key_Return);
        QVERIFY(h->errors.isEmpty());
        QVERIFY(h->link(tab, linked).isNull());
        QVERIFY(h->shownCode(tab, linked).isEmpty());
    }

    void aBlankCodeIsLookedUp_data() { tabTable(); }
    void aBlankCodeIsLookedUp()
    {
        QFETCH(int, tab);
        QFETCH(int, linked);
        h->selectTab(tab);
        h->focusCode(tab, linked);
        const QVariant before = h->link(tab, linked);
        h->key(tab, Qt::Key_Delete);
        QTest::keyClick(h->view(tab)->activeEditor(), Qt::Key_Space);
        h->key(tab, Qt::Key_Return);
        QCOMPARE(h->errors, QStringList{refusals.at(tab)});
        bool lookedUp = false;
        for (const auto &s : h->host.statements())
            lookedUp |= s.text.contains(QStringLiteral("CODIGO = :1")) && s.binds.value(QStringLiteral("1")) == QVariant(QStringLiteral(" "));
        QVERIFY(lookedUp);
        QCOMPARE(h->link(tab, linked), before);
    }

    void f3PicksAndLeavingTheRowSaves_data() { tabTable(); }
    void f3PicksAndLeavingTheRowSaves()
    {
        QFETCH(int, tab);
        QFETCH(int, unlinked);
        QFETCH(QString, code);
        QFETCH(int, target);
        h->selectTab(tab);
        h->pickWith(code);
        h->focusCode(tab, unlinked);
        h->key(tab, Qt::Key_F3);
        QCOMPARE(h->searches, 1);
        QCOMPARE(h->shownCode(tab, unlinked), code);
        QVERIFY(h->link(tab, unlinked).isNull());
        h->key(tab, Qt::Key_Down);
        QCOMPARE(h->link(tab, unlinked).toInt(), target);
        QVERIFY(h->errors.isEmpty());
    }

    void cancellingThePickChangesNothing_data() { tabTable(); }
    void cancellingThePickChangesNothing()
    {
        QFETCH(int, tab);
        QFETCH(int, linked);
        h->selectTab(tab);
        const QString shown = h->shownCode(tab, linked);
        h->focusCode(tab, linked);
        h->key(tab, Qt::Key_F3);
        QCOMPARE(h->searches, 1);
        QCOMPARE(h->query(tab)->state(), korvo::Query::State::Browse);
        QCOMPARE(h->shownCode(tab, linked), shown);
        h->key(tab, Qt::Key_Down);
        QCOMPARE(countOf(h->sent(), QStringLiteral("UPDATE")), 0);
    }

    void enterOnTheLastRowStays_data() { tabTable(); }
    void enterOnTheLastRowStays()
    {
        QFETCH(int, tab);
        QFETCH(QString, code);
        h->selectTab(tab);
        korvo::GridTableView *view = h->view(tab);
        h->rowOf(tab, 0);   // reads every row
        const int last = view->model()->rowCount() - 1;
        view->setFocus();
        view->setCurrentIndex(view->model()->index(last, view->modelColumn(view->column(mappingTabs().at(tab).rumenlinkColumn))));
        h->type(tab, code);
        h->key(tab, Qt::Key_Return);
        QCOMPARE(view->focusedRowIndex(), last);
        QVERIFY(h->errors.isEmpty());
    }

    // What the clerk sees on arriving at a tab: every row, not the first only.
    void aVisitedTabShowsItsRows_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("rows");
        QTest::newRow("Qualidade") << 0 << 5;
        QTest::newRow("Raca") << 1 << 6;
        QTest::newRow("Tipificacao") << 2 << 4;
        QTest::newRow("MotivoEntradaDIF") << 6 << 5;
    }
    void aVisitedTabShowsItsRows()
    {
        QFETCH(int, tab);
        QFETCH(int, rows);
        h->selectTab(tab == 0 ? 1 : 0);
        h->selectTab(tab);
        QTRY_COMPARE(h->view(tab)->model()->rowCount(), rows);
    }

    void inactiveRowsNeverAppear_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("inactive");
        QTest::newRow("Tipificacao") << 2 << 5;
        QTest::newRow("Especie") << 4 << 5;
        QTest::newRow("Destino") << 5 << 5;
    }
    void inactiveRowsNeverAppear()
    {
        QFETCH(int, tab);
        QFETCH(int, inactive);
        h->selectTab(tab);
        QVERIFY(h->rowOf(tab, 1) >= 0);
        QCOMPARE(h->rowOf(tab, inactive), -1);
    }

    void aLinkToAVanishedRowShowsEmptyAndStays()
    {
        h->selectTab(1);
        QCOMPARE(h->link(1, 6).toInt(), 99);
        QVERIFY(h->shownCode(1, 6).isEmpty());
        h->focusCode(1, 3);
        h->type(1, QStringLiteral("BRA"));
        h->key(1, Qt::Key_Return);
        QCOMPARE(h->link(1, 3).toInt(), 3);
        QCOMPARE(h->link(1, 6).toInt(), 99);
    }

    void aTabChangePostsBeforeTheNextTabReads()
    {
        h->selectTab(1);
        h->focusCode(1, 3);
        h->type(1, QStringLiteral("BRA"));   // the editor is still open
        h->host.clearStatements();
        h->selectTab(3);
        QCOMPARE(h->link(1, 3).toInt(), 3);
        const QStringList sent = h->sent();
        qsizetype update = -1, read = -1;
        for (qsizetype i = 0; i < sent.size(); ++i) {
            if (update < 0 && sent.at(i).startsWith(QStringLiteral("UPDATE korvo_pec.raca")))
                update = i;
            if (read < 0 && sent.at(i).contains(QStringLiteral("FROM korvo_pec.idade")))
                read = i;
        }
        QVERIFY(update >= 0 && read > update);
        QVERIFY(!h->query(1)->isActive());
    }

    void closingSavesTheSupplierIntoEveryParametersRow()
    {
        h->selectTab(7);
        h->pickWith(1005);
        QTest::keyClick(h->window->DbeditFornecedor, Qt::Key_F3);
        QCOMPARE(h->searches, 1);
        QCOMPARE(h->window->DBText1->text(), QStringLiteral("Transportadora Rodobov Ltda"));
        h->selectTab(2);   // a tab change saves nothing of it
        QCOMPARE(h->host.scalar(QStringLiteral("SELECT COUNT(*) FROM korvo_pec.parametro_ordem_compra_gado "
                                               "WHERE niceplanet_fornecedor = 1003")).toInt(), 2);
        h->window->done(QDialog::Rejected);
        QVERIFY(!h->window->isVisible());
        QCOMPARE(h->host.scalar(QStringLiteral("SELECT COUNT(*) FROM korvo_pec.parametro_ordem_compra_gado "
                                               "WHERE niceplanet_fornecedor = 1005")).toInt(), 2);
    }

    void aSupplierWithoutParametersIsRefusedAtOnce()
    {
        h.reset();
        h = std::make_unique<WindowHarness>();
        h->host.exec(QStringLiteral("DELETE FROM korvo_pec.parametro_ordem_compra_gado"));
        h->open();
        h->selectTab(7);
        QVERIFY(h->window->DbeditFornecedor->text().isEmpty());
        QVERIFY(h->window->DBText1->text().isEmpty());
        h->pickWith(1001);
        h->window->bFornecedor->click();
        QCOMPARE(h->boxes, QStringList{TF_ParametrosRumenlink::missingParametersMessage()});
        h->window->done(QDialog::Rejected);
        QCOMPARE(countOf(h->sent(), QStringLiteral(" update korvo_pec.parametro")), 0);
        QCOMPARE(h->host.scalar(QStringLiteral("SELECT COUNT(*) FROM korvo_pec.parametro_ordem_compra_gado")).toInt(), 0);
    }

    void aRefusedSaveIsKeptAndTriedAgain()
    {
        sqliteExec(h->host.directory() + QStringLiteral("/korvo_pec.db"),
                   QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF id_tb_raca ON raca "
                                  "WHEN NEW.id_tb_raca = 3 BEGIN SELECT RAISE(ABORT, 'refused by the site'); END"));
        h->selectTab(1);
        h->focusCode(1, 3);
        h->type(1, QStringLiteral("BRA"));
        h->key(1, Qt::Key_Return);
        QCOMPARE(h->errors.size(), 1);
        QVERIFY(h->link(1, 3).isNull());
        const int row = h->rowOf(1, 3);
        QCOMPARE(h->query(1)->rowUpdateStatus(row), korvo::Query::UpdateStatus::Modified);

        h->selectTab(3);   // tried again quietly, refused again, still kept
        QCOMPARE(h->errors.size(), 1);
        QVERIFY(h->query(1)->isActive());

        h->boxes.clear();
        h->questionAnswer = QMessageBox::No;
        h->window->done(QDialog::Rejected);   // the user keeps the change
        QVERIFY(h->window->isVisible());
        QCOMPARE(h->boxes.size(), 1);
        QVERIFY2(h->boxes.first().contains(QStringLiteral("03 - Brahman")), qPrintable(h->boxes.first()));

        sqliteExec(h->host.directory() + QStringLiteral("/korvo_pec.db"), QStringLiteral("DROP TRIGGER refuse"));
        h->selectTab(1);
        QCOMPARE(h->link(1, 3).toInt(), 3);
        QCOMPARE(h->query(1)->rowUpdateStatus(h->rowOf(1, 3)), korvo::Query::UpdateStatus::Unmodified);
    }

    void discardingARefusedSaveClosesTheWindow()
    {
        sqliteExec(h->host.directory() + QStringLiteral("/korvo_pec.db"),
                   QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON raca BEGIN SELECT RAISE(ABORT, 'no'); END"));
        h->selectTab(1);
        h->focusCode(1, 3);
        h->type(1, QStringLiteral("BRA"));
        h->questionAnswer = QMessageBox::Yes;
        h->window->done(QDialog::Rejected);
        QVERIFY(!h->window->isVisible());
        QVERIFY(h->link(1, 3).isNull());
    }

    void aRejectedPickShowsTheStoredLinkCode()
    {
        h->selectTab(1);
        QCOMPARE(h->shownCode(1, 1), QStringLiteral("NEL"));
        h->pickWith(QStringLiteral("ANG"), [this] {
            h->host.exec(QStringLiteral("DELETE FROM korvo_pec.tb_raca WHERE id_tb_raca = 2"));
        });
        h->focusCode(1, 1);
        h->key(1, Qt::Key_F3);
        QCOMPARE(h->boxes, QStringList{refusals.at(1)});
        QCOMPARE(h->shownCode(1, 1), QStringLiteral("NEL"));
        h->key(1, Qt::Key_Down);
        QCOMPARE(h->link(1, 1).toInt(), 1);
    }

    void onlyTheLinkColumnIsEverWritten()
    {
        const auto snapshot = [this](bool withLinks) {
            QList<QList<QVariantList>> tables;
            for (const MappingTab &mapping : mappingTabs()) {
                QList<QVariantList> rows = h->host.rows(
                    QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(mapping.catalogue, mapping.keyColumn));
                const QStringList columns = [&] {
                    QStringList names;
                    QSqlQuery q(h->host.database());
                    q.exec(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(mapping.catalogue));
                    for (int c = 0; c < q.record().count(); ++c)
                        names << q.record().fieldName(c).toLower();
                    return names;
                }();
                const qsizetype link = columns.indexOf(mapping.linkColumn);
                if (!withLinks)
                    for (QVariantList &row : rows)
                        row[link] = QVariant();
                tables << rows
                       << h->host.rows(QStringLiteral("SELECT * FROM korvo_pec.%1 ORDER BY 1").arg(mapping.traceTable));
            }
            tables << h->host.rows(QStringLiteral("SELECT * FROM korvo_mat.fornecedor ORDER BY 1"));
            return tables;
        };
        const auto before = snapshot(false);
        const auto linksBefore = snapshot(true);
        for (int tab = 0; tab < tabCount; ++tab) {
            h->selectTab(tab);
            h->focusCode(tab, 1);
            h->key(tab, Qt::Key_Delete);
            h->key(tab, Qt::Key_Return);
        }
        h->window->done(QDialog::Rejected);
        QVERIFY(h->errors.isEmpty());
        QCOMPARE(snapshot(false), before);
        QVERIFY(snapshot(true) != linksBefore);
        for (int tab = 0; tab < tabCount; ++tab)
            QVERIFY(h->link(tab, 1).isNull());
    }

    void twoConnectionsKeepEachOthersLinks()
    {
        QSqlDatabase other = h->host.openConnection(QStringLiteral("other"));
        QVERIFY(other.isOpen());
        h->selectTab(1);
        h->focusCode(1, 3);
        h->type(1, QStringLiteral("BRA"));
        // Another user links another breed while this row is being edited.
        QSqlQuery q(other);
        QVERIFY(q.exec(QStringLiteral("UPDATE korvo_pec.raca SET id_tb_raca = 4 WHERE id_raca = 4")));
        h->key(1, Qt::Key_Return);
        QVERIFY(h->errors.isEmpty());
        h->key(1, Qt::Key_Down);   // through the row the other user linked, read before that
        h->selectTab(0);
        QCOMPARE(h->link(1, 3).toInt(), 3);
        QCOMPARE(h->link(1, 4).toInt(), 4);
        QVERIFY(q.exec(QStringLiteral("UPDATE korvo_pec.raca SET id_tb_raca = 7 WHERE id_raca = 5")));
        h->window->done(QDialog::Rejected);
        QCOMPARE(h->link(1, 5).toInt(), 7);
    }

    void onlyExitShowsAndTheBaseShowsFirst()
    {
        QCOMPARE(h->window->MainTable->sqlText(), QStringLiteral("select 1 from dual"));
        QStringList visible;
        for (QToolButton *button : h->window->Template_Panel1->findChildren<QToolButton *>())
            if (button->isVisible())
                visible << button->objectName();
        QCOMPARE(visible, QStringList{QStringLiteral("B_Sair")});
        QCOMPARE(h->window->cxGridTV, h->view(0));
        h->selectTab(2);
        QCOMPARE(h->window->cxGridTV, h->view(2));

        h->window->done(QDialog::Rejected);
        h->host.clearStatements();
        h->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(h->window));
        // The footer's count waits for the first rows to be on screen.
        const QString countSql = qualityUnlinkedCount;
        QTRY_VERIFY(h->sent().lastIndexOf(countSql) > h->sent().indexOf(qualitySelect));
        const QStringList sent = h->sent();
        const auto at = [&](const QString &part) {
            for (qsizetype i = 0; i < sent.size(); ++i)
                if (sent.at(i).contains(part, Qt::CaseInsensitive))
                    return i;
            return qsizetype(-1);
        };
        const qsizetype permissions = at(QStringLiteral("get_NO_INSERT"));
        const qsizetype dummy = at(QStringLiteral("select 1 from dual"));
        const qsizetype quality = at(QStringLiteral("FROM korvo_pec.qualidade_carcaca qc"));
        const qsizetype supplier = at(QStringLiteral("niceplanet_fornecedor ,f.razao_social"));
        const qsizetype count = sent.lastIndexOf(countSql);
        QVERIFY2(permissions >= 0 && permissions < dummy && dummy < quality && quality < supplier && supplier < count,
                 qPrintable(sent.join(u'\n')));
    }

    void theWindowSpeaksTheChosenLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("texts");   // caption, tab 2, column 4 of tab 2, footer of tab 1, tab 8
        QTest::addColumn<QString>("refusal");     // of an unknown breed code
        QTest::addColumn<QString>("tooltip");     // how a suggestion's tooltip begins and what ends it
        QTest::addColumn<QChar>("decimal");       // in its score
        QTest::newRow("Spanish") << 2
            << QStringList{u"Parámetros Integración Rumenlink"_s, u"Raza"_s, u"Descripción Rumenlink"_s,
                           u"2 sin vínculo, 2 con sugerencia"_s, u"Monitoreo Ambiental"_s}
            << u"Código Rumenlink para Raza no encontrado. Verifique."_s << u"Sugerencia: "_s << QChar(u',');
        QTest::newRow("English") << 3
            << QStringList{u"Rumenlink Integration Parameters"_s, u"Breed"_s, u"Rumenlink Description"_s,
                           u"2 not linked, 2 with a suggestion"_s, u"Environmental Monitoring"_s}
            << u"Rumenlink code for Breed not found. Please check."_s << u"Suggestion: "_s << QChar(u'.');
    }
    void theWindowSpeaksTheChosenLanguage()
    {
        QFETCH(int, language);
        QFETCH(QStringList, texts);
        korvo::LanguageDispatcher dispatcher;
        dispatcher.makeMain();   // the module's one, as DBSync makes it
        dispatcher.setActiveLanguage(language);
        QVERIFY(dispatcher.catalogueLoaded());
        QTRY_COMPARE(h->window->windowTitle(), texts.at(0));
        QTRY_VERIFY(h->window->suggestedCount(0) >= 0);
        h->selectTab(1);
        korvo::GridTableView *view = h->view(1);
        const int column = view->modelColumn(view->column(mappingTabs().at(1).rumenlinkDescriptionColumn));
        const QStringList shown = {h->window->windowTitle(), h->window->PageControl1->tabText(1),
                                   view->model()->headerData(column, Qt::Horizontal).toString(),
                                   h->view(0)->footerText(), h->window->PageControl1->tabText(7)};
        QCOMPARE(shown, texts);

        // What the clerk reads at the moments that matter: a refusal, and a
        // suggestion's score and key as the menu writes them.
        QFETCH(QString, refusal);
        QFETCH(QString, tooltip);
        QFETCH(QChar, decimal);
        QVERIFY(h->waitForSuggestions(1));
        const QString tip = h->suggestion(1, 3, true, Qt::ToolTipRole);
        QVERIFY2(tip.startsWith(tooltip), qPrintable(tip));
        static const QRegularExpression score(u"\\d([.,])\\d\\d"_s);
        const QRegularExpressionMatch m = score.match(tip);
        QVERIFY2(m.hasMatch() && m.captured(1) == QString(decimal), qPrintable(tip));
        const QString key = h->window->acceptSuggestionAction(1)->shortcut().toString(QKeySequence::NativeText);
        QVERIFY2(tip.contains(key), qPrintable(tip + u" / "_s + key));
        h->focusCode(1, 3);
        h->type(1, u"ZZ9"_s);
        h->key(1, Qt::Key_Return);
        QCOMPARE(h->errors, QStringList{refusal});
    }

    void showingAlwaysStartsOnTheQualityTab()
    {
        QVERIFY(h->view(0));
        QVERIFY(!h->view(4));   // a tab's grid is made on its first visit
        h->selectTab(4);
        h->window->done(QDialog::Rejected);
        h->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(h->window));
        QCOMPARE(h->window->PageControl1->currentIndex(), 0);
        QVERIFY(h->query(0)->isActive());
        for (int tab = 1; tab < tabCount; ++tab)
            QVERIFY(!h->query(tab)->isActive());
    }
};

QTEST_MAIN(TestParametros)
#include "tst_parametros.moc"
