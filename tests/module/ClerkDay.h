#pragma once

// A clerk's day as a script: steps that each wait until the screen is ready
// for them, played from timer ticks so that they run inside whatever modal
// run the window opens; after a step, the whole host tables are compared with
// what the steps so far should have written.

#include "hostdb/testing/TempHostDb.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QMessageBox>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

#include <functional>

namespace clerkday {

// The tables the window may write, and the code tables it must never touch,
// each with its key: every column of every row is compared.
inline const QList<QPair<QString, QString>> watchedTables = {
    {QStringLiteral("korvo_pec.qualidade_carcaca"), QStringLiteral("id_qualidade_carcaca")},
    {QStringLiteral("korvo_pec.raca"), QStringLiteral("id_raca")},
    {QStringLiteral("korvo_pec.tipificacao_carcaca"), QStringLiteral("id_tipificacao_carcaca")},
    {QStringLiteral("korvo_pec.idade"), QStringLiteral("id_idade")},
    {QStringLiteral("korvo_pec.especie_gado"), QStringLiteral("id_especie_gado")},
    {QStringLiteral("korvo_pec.tipificacao_gado"), QStringLiteral("id_tipificacao_gado")},
    {QStringLiteral("korvo_pec.motivo_entrada_dif"), QStringLiteral("id_motivo_entrada_dif")},
    {QStringLiteral("korvo_pec.parametro_ordem_compra_gado"), QStringLiteral("1")},
    {QStringLiteral("korvo_pec.tb_acabamento"), QStringLiteral("1")},
    {QStringLiteral("korvo_pec.tb_raca"), QStringLiteral("1")},
    {QStringLiteral("korvo_pec.tb_conformacao"), QStringLiteral("1")},
    {QStringLiteral("korvo_mat.fornecedor"), QStringLiteral("1")},
};

// table -> rows (column -> value as text), in key order.
using Rows = QList<QMap<QString, QString>>;
using Tables = QMap<QString, Rows>;

inline Tables readTables(hostdb::TempHostDb &host)
{
    Tables tables;
    for (const auto &[table, key] : watchedTables) {
        QSqlQuery query(host.database());
        if (!query.exec(QStringLiteral("select * from %1 order by %2").arg(table, key)))
            qFatal("cannot read %s", qPrintable(table));
        Rows rows;
        while (query.next()) {
            QMap<QString, QString> row;
            for (int c = 0; c < query.record().count(); ++c)
                row.insert(query.record().fieldName(c).toLower(),
                           query.value(c).isNull() ? QStringLiteral("<null>") : query.value(c).toString());
            rows << row;
        }
        tables.insert(table, rows);
    }
    return tables;
}

inline QString differences(const Tables &expected, const Tables &actual)
{
    QStringList out;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const Rows &want = it.value();
        const Rows got = actual.value(it.key());
        if (want.size() != got.size())
            out << QStringLiteral("%1: %2 rows, expected %3").arg(it.key()).arg(got.size()).arg(want.size());
        for (int r = 0; r < qMin(want.size(), got.size()); ++r) {
            for (auto c = want.at(r).cbegin(); c != want.at(r).cend(); ++c) {
                if (got.at(r).value(c.key()) != c.value())
                    out << QStringLiteral("%1 row %2 %3: %4, expected %5")
                               .arg(it.key()).arg(r + 1).arg(c.key(), got.at(r).value(c.key()), c.value());
            }
        }
    }
    return out.join(u'\n');
}

inline void sqliteExec(const QString &file, const QString &sql)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK)
        qFatal("cannot open %s", qPrintable(file));
    char *error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK)
        qFatal("%s", error);
    sqlite3_close(db);
}

template<typename T>
inline T *find(const QString &name)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->objectName() == name)
            return qobject_cast<T *>(top);
        if (auto *child = top->findChild<T *>(name))
            return child;
    }
    return nullptr;
}

inline QWidget *activeModal()
{
    return QApplication::activeModalWidget();
}

// True when the named window is the modal one on top and has the keys; a
// window back on top after a box closed is made active first.
inline bool activeIs(const QString &name)
{
    QWidget *w = activeModal();
    if (!w || w->objectName() != name || !w->isVisible())
        return false;
    if (QApplication::activeWindow() != w) {
        w->activateWindow();
        return false;
    }
    return true;
}

inline QMessageBox *activeBox()
{
    auto *box = qobject_cast<QMessageBox *>(activeModal());
    return box && QApplication::activeWindow() == box ? box : nullptr;
}

// Keys as the clerk presses them: to whatever has the focus.
inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *to = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    QTest::keyClick(to, key, modifiers);
}

inline void typeText(const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

// A step of the day: it runs once the screen is ready for it. A step may
// block in a modal run it opens; the next steps then play inside that run.
struct Step
{
    QString name;
    std::function<bool()> ready;
    std::function<void()> act;
};

class Day
{
public:
    explicit Day(hostdb::TempHostDb &host) : m_host(host), m_expected(readTables(host)) {}

    void add(const QString &name, std::function<bool()> ready, std::function<void()> act)
    {
        m_steps.append({name, std::move(ready), std::move(act)});
    }

    // What the step expects written, on top of what earlier steps wrote.
    void expect(const QString &table, const QString &keyColumn, const QVariant &key, const QString &column,
                const QVariant &value)
    {
        Rows &rows = m_expected[table];
        for (auto &row : rows)
            if (keyColumn.isEmpty() || row.value(keyColumn) == key.toString())
                row[column] = value.isNull() ? QStringLiteral("<null>") : value.toString();
    }

    // The whole host tables against what the steps so far wrote.
    void compare(const QString &after)
    {
        const QString diff = differences(m_expected, readTables(m_host));
        check(diff.isEmpty(), after + QStringLiteral(":\n") + diff);
    }

    void check(bool ok, const QString &what)
    {
        if (!ok) {
            m_failures << m_current + QStringLiteral(": ") + what;
            m_bailing = true;
        }
    }

    void start()
    {
        schedule();
    }

    bool finished() const { return m_next >= m_steps.size(); }
    QStringList failures() const { return m_failures; }

private:
    // A fresh timer for every tick: Qt does not fire a timer again inside a
    // modal run its own handler opened, and the next steps play in there.
    void schedule()
    {
        QTimer::singleShot(5, &m_context, [this] { tick(); });
    }

    void tick()
    {
        if (!finished() || m_bailing)
            schedule();
        if (m_bailing) {
            bailOut();
            return;
        }
        if (finished())
            return;
        const Step &step = m_steps.at(m_next);
        if (!m_waitingStarted) {
            m_waiting.setRemainingTime(5000);
            m_waitingStarted = true;
        }
        if (!step.ready()) {
            if (m_waiting.hasExpired()) {
                m_failures << QStringLiteral("%1: never ready (active: %2)")
                                  .arg(step.name, activeModal() ? activeModal()->objectName() : QStringLiteral("none"));
                m_bailing = true;
            }
            return;
        }
        m_waitingStarted = false;
        ++m_next;
        m_current = step.name;
        qInfo("step: %s", qPrintable(step.name));
        step.act();   // may open a modal run: later steps play inside it
    }

    // After a failure: every box answered, every dialog closed, so that the
    // host's call returns and the test can report.
    void bailOut()
    {
        if (QMessageBox *box = activeBox()) {
            for (auto choice : {QMessageBox::Yes, QMessageBox::Ok})
                if (QAbstractButton *button = box->button(choice)) {
                    button->click();
                    return;
                }
        }
        if (auto *dialog = qobject_cast<QDialog *>(activeModal()))
            dialog->reject();
    }

    hostdb::TempHostDb &m_host;
    Tables m_expected;
    QList<Step> m_steps;
    int m_next = 0;
    QString m_current;
    QDeadlineTimer m_waiting;
    bool m_waitingStarted = false;
    QObject m_context;   // ends the ticks with the day
    QStringList m_failures;
    bool m_bailing = false;
};

} // namespace clerkday
