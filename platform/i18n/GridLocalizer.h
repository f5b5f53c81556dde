#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

namespace korvo {

// Replacement texts for the built-in texts of our grid and its editors,
// loaded from an INI file (the module reads "traducaodevexpress.ini" from
// the folder of the host's executable).
//
// Layout: one section per language, in file order; in each section one line
// per text, "Id=text". Lines starting with ';' or '#' and blank lines are
// ignored. UTF-8.
//
//   [Portuguese]
//   GridNoDataInfoText=<Nenhum registro>
//   [Spanish]
//   GridNoDataInfoText=<Ningún registro>
//
// While inactive, or for an id the language lacks, text() gives the
// built-in text the grid passes.
class GridLocalizer : public QObject
{
    Q_OBJECT

public:
    explicit GridLocalizer(QObject *parent = nullptr);
    ~GridLocalizer() override;

    // Reads a file; throws korvo::Error (nothing changes) when it cannot be
    // read or does not have the layout above.
    void loadFromFile(const QString &path);
    QStringList languages() const;

    // Selects a language by index from 0; past the last selects the last.
    void setLanguageIndex(int index);
    int languageIndex() const;

    bool isActive() const;
    void setActive(bool active);

    QString text(const QString &id, const QString &builtIn) const;

    // What the grid asks: the active localizer's text, or the built-in one.
    static QString translate(const QString &id, const QString &builtIn);

Q_SIGNALS:
    void changed();

private:
    QStringList m_languages;
    QList<QHash<QString, QString>> m_texts;
    int m_index = -1;
    bool m_active = false;
};

} // namespace korvo
