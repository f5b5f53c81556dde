#pragma once

// What the dialog tests share: a hostdb database with a known supplier list
// playing the host, "Data_Base" attached to it, the exception hook caught,
// and modal runs answered by a script that drives the real widgets.

#include "platform/app/Application.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"
#include "tests/ModalRun.h"
#include "tests/ModuleHarness.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QTest>

#include <functional>
#include <memory>

struct Supplier
{
    int code;
    const char *name;
    const char *fantasy;   // null for none
};

// Names chosen for the search cases: quotes, %, _, comment marks, case.
inline const Supplier suppliers[] = {
    {1, "Fazenda Boa Vista Ltda", "Boa Vista"},
    {2, "Agropecuária São José", "São José"},
    {3, "Fazenda D'Ávila", nullptr},
    {4, "Pecuária 100% Nelore", "Cem"},
    {5, "Agro_Norte S.A.", nullptr},
    {6, "fazenda santa rita", "Santa Rita"},
    {7, "Estância -- Sul", nullptr},
    {8, "Sítio /* Velho */", "Velho"},
    {9, "Agro-Norte Ltda", "Norte"},
    {10, "FAZENDA RIO VERDE", "Rio Verde"},
};

inline const QString supplierSql = QStringLiteral(
    "select f.codigo_fornecedor \"Código\", f.razao_social \"Razão Social\" "
    "from korvo_mat.fornecedor f");

// Types text as keys, one key event per character; letters beyond ASCII
// (which QTest's key tables do not know) arrive as the text of their event.
inline void typeText(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(w, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// A named child the test drives; a missing one ends the run naming it.
template<typename T>
T *childOf(const QObject *parent, const char *name)
{
    T *w = parent->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no child %s", name);
    return w;
}

class SearchHarness : public ModuleHarness
{
public:
    using Script = std::function<void(QDialog *)>;

    SearchHarness()
        : ModuleHarness(hostdb::TempHostDb::Data::Empty)
    {
        for (const Supplier &s : suppliers) {
            host.exec(QStringLiteral("INSERT INTO korvo_mat.fornecedor (codigo_fornecedor, razao_social, "
                                     "nome_fantasia) VALUES (:c, :n, :f)"),
                      {{QStringLiteral("c"), s.code},
                       {QStringLiteral("n"), QString::fromUtf8(s.name)},
                       {QStringLiteral("f"), s.fantasy ? QVariant(QString::fromUtf8(s.fantasy))
                                                       : QVariant()}});
        }
        host.clearStatements();
    }

    // The next modal runs are the dialog's real exec(), with the script
    // played inside the loop; a dialog the script left open is cancelled.
    void answerWith(Script script)
    {
        korvo::MessageBox::setDialogRunner([this, script](QDialog *dialog) {
            stillOpen = false;
            const int result = modalrun::exec(dialog, [this, script](QDialog *shown) {
                QCoreApplication::processEvents();   // the grid reads its first rows
                script(shown);
                stillOpen = shown->isVisible();
            });
            ++runs;
            return result;
        });
    }

    // Statements the dialog's query sent, in order.
    QStringList sent() const
    {
        QStringList out;
        const auto all = host.statements();
        for (const auto &s : all)
            out << s.text;
        return out;
    }

    QString lastSent() const
    {
        const QStringList all = sent();
        return all.isEmpty() ? QString() : all.last();
    }

    // Codes (first column) of the rows the grid shows, as far as read.
    static QList<int> shownCodes(korvo::DataGrid *grid)
    {
        QList<int> codes;
        QAbstractItemModel *model = grid->model();
        while (model->canFetchMore({}))
            model->fetchMore({});
        for (int r = 0; r < model->rowCount(); ++r)
            codes << model->index(r, 0).data().toInt();
        return codes;
    }

    static void clickTitle(korvo::DataGrid *grid, int column)
    {
        QHeaderView *header = grid->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + 4, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

    static void key(Qt::Key k)
    {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY2(focus, "no widget has the focus");
        QTest::keyClick(focus, k);
    }

    bool stillOpen = false;
    int runs = 0;
};

inline QString wrapped(const QString &sql, const QStringList &tail = {})
{
    return (QStringList{QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(")"),
                        QStringLiteral("/* Clausula WHERE */")}
            + tail)
        .join(u'\n');
}
