// Measures the host database against Oracle 19c's documented answers.
//
// oracle-documented-cases.txt holds the cases (statement, setup, expected rows
// or ORA code, and the documentation page each answer comes from).
// oracle-documented-differences.txt lists the cases the driver is known to
// answer otherwise. A listed case that now answers as Oracle fails, so the
// list only shrinks; an unlisted difference fails as well.

#include "hostdb/testing/TempHostDb.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTest>

#include <cmath>

namespace {

struct DocumentedCase
{
    QString id;
    QString doc;
    QStringList setup;
    QString sql;
    QList<QStringList> rows; // expected rows, each value as written in the file
    QString error;           // expected ORA code, empty when rows are expected
    int line = 0;
};

QString casesFile()
{
    return QStringLiteral(KORVO_ORACLE_CASES_DIR "/oracle-documented-cases.txt");
}

QString differencesFile()
{
    return QStringLiteral(KORVO_ORACLE_CASES_DIR "/oracle-documented-differences.txt");
}

QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("cannot read %s", qPrintable(path));
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}

// A value written in double quotes keeps its blanks; NULL is the null value.
QStringList splitRow(const QString &text)
{
    QStringList values;
    for (const QString &part : text.split(QLatin1Char('|'))) {
        const QString value = part.trimmed();
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            values << value.mid(1, value.size() - 2);
        else
            values << value;
    }
    return values;
}

QList<DocumentedCase> readCases()
{
    QList<DocumentedCase> cases;
    const QStringList lines = readLines(casesFile());
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            DocumentedCase c;
            c.id = line.mid(1, line.size() - 2);
            c.line = i + 1;
            cases.append(c);
            continue;
        }
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (cases.isEmpty() || colon < 0)
            qFatal("%s:%d: unexpected line", qPrintable(casesFile()), i + 1);
        const QString key = line.left(colon).trimmed();
        const QString value = line.mid(colon + 1).trimmed();
        DocumentedCase &c = cases.last();
        if (key == QLatin1String("doc"))
            c.doc = value;
        else if (key == QLatin1String("setup"))
            c.setup << value;
        else if (key == QLatin1String("sql"))
            c.sql = value;
        else if (key == QLatin1String("row"))
            c.rows << splitRow(value);
        else if (key == QLatin1String("rows") && value == QLatin1String("none"))
            continue;
        else if (key == QLatin1String("error"))
            c.error = value;
        else
            qFatal("%s:%d: unknown key %s", qPrintable(casesFile()), i + 1, qPrintable(key));
    }
    return cases;
}

// Case id -> what the driver answers instead.
QMap<QString, QString> readDifferences()
{
    QMap<QString, QString> differences;
    for (const QString &raw : readLines(differencesFile())) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        differences.insert(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
    }
    return differences;
}

QString oraCode(const QSqlError &error)
{
    static const QRegularExpression code(QStringLiteral("ORA-\\d{5}"));
    const QString text = error.nativeErrorCode() + QLatin1Char(' ') + error.text();
    const QRegularExpressionMatch match = code.match(text);
    return match.hasMatch() ? match.captured() : QStringLiteral("no ORA code");
}

QString errorLine(const QSqlError &error)
{
    return QStringLiteral("%1 (%2)").arg(oraCode(error), error.text().simplified());
}

bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

QString display(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (isNumber(v))
        return QString::number(v.toDouble(), 'g', 15);
    const QString text = v.toString();
    return text.trimmed() == text && !text.isEmpty() ? text : QLatin1Char('"') + text + QLatin1Char('"');
}

// Numbers compare by value (the driver hands them over as numbers); text, and
// so every TO_CHAR result, compares character for character.
bool sameValue(const QVariant &actual, const QString &expected)
{
    if (expected == QLatin1String("NULL"))
        return actual.isNull();
    if (actual.isNull())
        return false;
    if (isNumber(actual)) {
        bool ok = false;
        const double want = expected.toDouble(&ok);
        const double got = actual.toDouble();
        return ok && std::abs(got - want) <= 1e-12 * std::max(1.0, std::abs(want));
    }
    if (actual.typeId() == QMetaType::QDateTime)
        return display(actual) == expected;
    return actual.toString() == expected;
}

// "DROP TABLE t", "DROP VIEW v", ... for what the case made, newest first.
QStringList dropsFor(const DocumentedCase &c)
{
    static const QRegularExpression create(QStringLiteral("^\\s*CREATE\\s+(TABLE|VIEW|SEQUENCE)\\s+(\\w+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    QStringList drops;
    for (const QString &statement : c.setup + QStringList{c.sql}) {
        const QRegularExpressionMatch match = create.match(statement);
        const QString drop = QStringLiteral("DROP %1 %2").arg(match.captured(1).toUpper(), match.captured(2).toUpper());
        if (match.hasMatch() && !drops.contains(drop))
            drops.prepend(drop);
    }
    return drops;
}

struct Answer
{
    bool asOracle = false;
    QString text; // what the driver answered, one line
};

Answer runCase(const QSqlDatabase &db, const DocumentedCase &c)
{
    for (const QString &statement : c.setup) {
        QSqlQuery setup(db);
        if (!setup.exec(statement))
            return {false, QStringLiteral("setup \"%1\" fails: %2").arg(statement, errorLine(setup.lastError()))};
    }
    QSqlQuery query(db);
    if (!query.exec(c.sql))
        return {oraCode(query.lastError()) == c.error, errorLine(query.lastError())};
    QList<QVariantList> rows;
    while (query.isSelect() && query.next()) {
        QVariantList row;
        for (int column = 0; column < query.record().count(); ++column)
            row << query.value(column);
        rows << row;
    }
    QStringList shown;
    for (const QVariantList &row : rows) {
        QStringList values;
        for (const QVariant &v : row)
            values << display(v);
        shown << values.join(QStringLiteral(" | "));
    }
    const QString text = rows.isEmpty() ? QStringLiteral("no rows") : shown.join(QStringLiteral("; "));
    if (!c.error.isEmpty() || rows.size() != c.rows.size())
        return {false, text};
    for (qsizetype r = 0; r < rows.size(); ++r) {
        if (rows.at(r).size() != c.rows.at(r).size())
            return {false, text};
        for (qsizetype v = 0; v < rows.at(r).size(); ++v) {
            if (!sameValue(rows.at(r).at(v), c.rows.at(r).at(v)))
                return {false, text};
        }
    }
    return {true, text};
}

QString expectedText(const DocumentedCase &c)
{
    if (!c.error.isEmpty())
        return c.error;
    if (c.rows.isEmpty())
        return QStringLiteral("no rows");
    QStringList shown;
    for (const QStringList &row : c.rows)
        shown << row.join(QStringLiteral(" | "));
    return shown.join(QStringLiteral("; "));
}

} // namespace

class TestOracleDocumented : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void caseFile();
    void documentedAnswer_data();
    void documentedAnswer();
    void cleanupTestCase();

private:
    std::unique_ptr<hostdb::TempHostDb> m_db;
    QList<DocumentedCase> m_cases;
    QMap<QString, QString> m_differences;
};

void TestOracleDocumented::initTestCase()
{
    m_cases = readCases();
    m_differences = readDifferences();
    m_db = std::make_unique<hostdb::TempHostDb>(hostdb::TempHostDb::Data::Empty);
}

// Every case is complete and named once; every listed difference names a case.
void TestOracleDocumented::caseFile()
{
    QSet<QString> ids;
    for (const DocumentedCase &c : std::as_const(m_cases)) {
        QVERIFY2(!ids.contains(c.id), qPrintable(QStringLiteral("case %1 twice").arg(c.id)));
        ids.insert(c.id);
        QVERIFY2(!c.doc.isEmpty(), qPrintable(QStringLiteral("case %1 names no documentation page").arg(c.id)));
        QVERIFY2(!c.sql.isEmpty(), qPrintable(QStringLiteral("case %1 has no statement").arg(c.id)));
        QVERIFY2(c.error.isEmpty() || c.rows.isEmpty(),
                 qPrintable(QStringLiteral("case %1 expects both rows and an error").arg(c.id)));
    }
    for (auto it = m_differences.cbegin(); it != m_differences.cend(); ++it)
        QVERIFY2(ids.contains(it.key()), qPrintable(QStringLiteral("difference for unknown case %1").arg(it.key())));
}

void TestOracleDocumented::documentedAnswer_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < m_cases.size(); ++i)
        QTest::newRow(qPrintable(m_cases.at(i).id)) << i;
}

void TestOracleDocumented::documentedAnswer()
{
    QFETCH(int, index);
    const DocumentedCase &c = m_cases.at(index);
    const Answer answer = runCase(m_db->database(), c);
    for (const QString &drop : dropsFor(c))
        QSqlQuery(m_db->database()).exec(drop);

    const bool listed = m_differences.contains(c.id);
    if (answer.asOracle) {
        QVERIFY2(!listed, qPrintable(QStringLiteral("%1 now answers as Oracle (%2): remove it from the differences")
                                         .arg(c.id, answer.text)));
        return;
    }
    QVERIFY2(listed, qPrintable(QStringLiteral("line %1 [%2] %3\n   expected: %4\n   difference: %2: %5")
                                    .arg(QString::number(c.line), c.id, c.sql, expectedText(c), answer.text)));
}

void TestOracleDocumented::cleanupTestCase()
{
    m_db.reset();
}

QTEST_GUILESS_MAIN(TestOracleDocumented)
#include "tst_oracledocumented.moc"
