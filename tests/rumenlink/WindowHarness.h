#pragma once

// The parameters window on a hostdb database with the small known data set:
// "Data_Base" attached to it, the exception hook and the message boxes
// recorded, the search dialog answered by a script.

#include "platform/app/Application.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridTableView.h"
#include "platform/ui/MessageBox.h"
#include "rumenlink/MappingTabs.h"
#include "rumenlink/U_ParametrosRumenlink.h"
#include "search/C_PesquisaGlobal5.h"
#include "tests/ModalRun.h"
#include "tests/ModuleHarness.h"

#include <QApplication>
#include <QTabWidget>
#include <QTest>

#include <memory>

class WindowHarness : public ModuleHarness
{
public:
    WindowHarness()
    {
        korvo::MessageBox::setAnswerer([this](const korvo::MessageBox::Shown &shown) {
            boxes << shown.text;
            return shown.icon == korvo::MessageBox::Icon::Question ? questionAnswer : QMessageBox::Ok;
        });
        search = std::make_unique<TF_PesquisaGlobal5>();
        F_PesquisaGlobal5 = search.get();
        cancelSearches();
    }

    ~WindowHarness()
    {
        if (window) {
            questionAnswer = QMessageBox::Yes;
            window->done(QDialog::Rejected);
            delete window;
        }
        F_PesquisaGlobal5 = nullptr;
    }

    TF_ParametrosRumenlink *open()
    {
        window = new TF_ParametrosRumenlink;
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            qWarning("window not exposed");
        host.clearStatements();
        return window;
    }

    void selectTab(int tab)
    {
        window->PageControl1->setCurrentIndex(tab);
    }

    korvo::GridTableView *view(int tab) const
    {
        return window->findChild<korvo::GridTableView *>(QStringLiteral("cxGrid%1DBTV").arg(mappingTabs().at(tab).name));
    }

    korvo::Query *query(int tab) const
    {
        return window->findChild<korvo::Query *>(mappingTabs().at(tab).queryName());
    }

    // Row of the grid holding the host row with this key, -1 when absent.
    int rowOf(int tab, const QVariant &key) const
    {
        korvo::Query *q = query(tab);
        const int field = q->fieldIndex(mappingTabs().at(tab).keyColumn);
        QAbstractItemModel *model = view(tab)->model();
        while (model->canFetchMore({}))
            model->fetchMore({});
        for (int r = 0; r < model->rowCount(); ++r)
            if (q->rowValue(r, field) == key)
                return r;
        return -1;
    }

    // Focuses the Rumenlink cell of the host row with this key.
    void focusCode(int tab, const QVariant &key)
    {
        korvo::GridTableView *v = view(tab);
        const int column = v->modelColumn(v->column(mappingTabs().at(tab).rumenlinkColumn));
        v->setFocus();
        v->setCurrentIndex(v->model()->index(rowOf(tab, key), column));
    }

    QString shownCode(int tab, const QVariant &key) const
    {
        korvo::GridTableView *v = view(tab);
        const int column = v->modelColumn(v->column(mappingTabs().at(tab).rumenlinkColumn));
        return v->model()->index(rowOf(tab, key), column).data().toString();
    }

    // The grey proposal of the Rumenlink cell (code column) or its
    // description of a host row; empty when none shows.
    QString suggestion(int tab, const QVariant &key, bool code = true, int role = Qt::DisplayRole)
    {
        const MappingTab &mapping = mappingTabs().at(tab);
        korvo::GridColumn *column = view(tab)->column(code ? mapping.rumenlinkColumn : mapping.rumenlinkDescriptionColumn);
        if (!column->placeholder || !shownCode(tab, key).isEmpty())
            return {};
        return column->placeholder(rowOf(tab, key), role).toString();
    }

    // Waits until the tab's suggestions are made and counted.
    bool waitForSuggestions(int tab)
    {
        return QTest::qWaitFor([&] { return window->suggestedCount(tab) >= 0; });
    }

    // Types into the focused cell: the first key opens the editor.
    void type(int tab, const QString &text)
    {
        korvo::GridTableView *v = view(tab);
        QTest::keyClick(v, text.at(0).toLatin1());
        QWidget *editor = v->activeEditor();
        QVERIFY(editor);
        QTest::keyClicks(editor, text.mid(1));
    }

    // A key where the user's focus is: the open editor, else the grid.
    void key(int tab, Qt::Key k)
    {
        korvo::GridTableView *v = view(tab);
        QTest::keyClick(v->activeEditor() ? v->activeEditor() : static_cast<QWidget *>(v), k);
    }

    QVariant link(int tab, const QVariant &key)
    {
        const MappingTab &mapping = mappingTabs().at(tab);
        return host.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :k").arg(mapping.linkColumn, mapping.catalogue,
                                                                                 mapping.keyColumn),
                           {{QStringLiteral("k"), key}});
    }

    // The next searches run modally and confirm, with Enter in the list, the
    // row whose first column is code (Null: Esc); before confirming, the
    // script may change the database.
    void pickWith(const QVariant &code, std::function<void()> beforeConfirm = {})
    {
        korvo::MessageBox::setDialogRunner([this, code, beforeConfirm](QDialog *dialog) {
            ++searches;
            return modalrun::exec(dialog, [code, beforeConfirm](QDialog *shown) {
                auto *d = static_cast<TF_PesquisaGlobal5 *>(shown);
                d->DBGrid1->setFocus();
                if (code.isNull()) {
                    QTest::keyClick(d->DBGrid1, Qt::Key_Escape);
                    return;
                }
                QAbstractItemModel *model = d->DBGrid1->model();
                while (model->canFetchMore({}))
                    model->fetchMore({});
                for (int r = 0; r < model->rowCount(); ++r) {
                    if (model->index(r, 0).data().toString() == code.toString()) {
                        d->DBGrid1->setCurrentIndex(model->index(r, 0));
                        if (beforeConfirm)
                            beforeConfirm();
                        QTest::keyClick(d->DBGrid1, Qt::Key_Return);
                        return;
                    }
                }
            });
        });
    }

    void cancelSearches() { pickWith(QVariant()); }

    QStringList sent() const
    {
        QStringList out;
        for (const auto &s : host.statements())
            out << s.text;
        return out;
    }

    std::unique_ptr<TF_PesquisaGlobal5> search;
    TF_ParametrosRumenlink *window = nullptr;
    QStringList boxes;
    QMessageBox::StandardButton questionAnswer = QMessageBox::No;
    int searches = 0;
};
