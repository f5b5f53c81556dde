#include "platform/i18n/GridLocalizer.h"

#include "platform/base/Errors.h"

#include <QFile>
#include <QPointer>

namespace korvo {

namespace {
// The localizer that is active; the grid asks it through translate().
QPointer<GridLocalizer> s_active;
}

GridLocalizer::GridLocalizer(QObject *parent)
    : QObject(parent)
{
}

GridLocalizer::~GridLocalizer()
{
    if (s_active == this)
        s_active = nullptr;
}

void GridLocalizer::loadFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(tr("Não foi possível ler o arquivo %1: %2")
                        .arg(path, file.errorString()));

    QStringList languages;
    QList<QHash<QString, QString>> texts;
    const QString content = QString::fromUtf8(file.readAll());
    const QStringList lines = content.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        const auto bad = [&](const QString &why) {
            return Error(tr("Arquivo %1, linha %2: %3").arg(path).arg(i + 1).arg(why));
        };
        if (line.startsWith(QLatin1Char('['))) {
            if (!line.endsWith(QLatin1Char(']')) || line.size() < 3)
                throw bad(tr("seção mal formada"));
            const QString name = line.mid(1, line.size() - 2).trimmed();
            if (languages.contains(name, Qt::CaseInsensitive))
                throw bad(tr("idioma repetido"));
            languages.append(name);
            texts.append(QHash<QString, QString>());
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            throw bad(tr("esperado Id=texto"));
        if (languages.isEmpty())
            throw bad(tr("texto fora de uma seção de idioma"));
        texts.last().insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    if (languages.isEmpty())
        throw Error(tr("Arquivo %1: nenhum idioma").arg(path));

    m_languages = languages;
    m_texts = texts;
    m_index = qMin(qMax(m_index, 0), int(m_languages.size()) - 1);
    Q_EMIT changed();
}

QStringList GridLocalizer::languages() const
{
    return m_languages;
}

void GridLocalizer::setLanguageIndex(int index)
{
    if (m_languages.isEmpty())
        return;
    m_index = qBound(0, index, int(m_languages.size()) - 1);
    Q_EMIT changed();
}

int GridLocalizer::languageIndex() const
{
    return m_index;
}

bool GridLocalizer::isActive() const
{
    return m_active;
}

void GridLocalizer::setActive(bool active)
{
    m_active = active && !m_languages.isEmpty();
    if (m_active)
        s_active = this;
    else if (s_active == this)
        s_active = nullptr;
    Q_EMIT changed();
}

QString GridLocalizer::text(const QString &id, const QString &builtIn) const
{
    if (!m_active || m_index < 0)
        return builtIn;
    const auto &table = m_texts.at(m_index);
    const auto it = table.constFind(id);
    return it == table.cend() ? builtIn : it.value();
}

QString GridLocalizer::translate(const QString &id, const QString &builtIn)
{
    return s_active ? s_active->text(id, builtIn) : builtIn;
}

} // namespace korvo
