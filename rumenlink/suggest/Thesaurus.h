#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace suggest {

// The words of the cattle trade that name the same thing (boi and macho
// castrado, boca cheia and 8 dentes, meio sangue and cruzamento), from the
// table in thesaurus.txt, which says how it is written and read. Applied
// by the word folding to both sides, so a host description and a code's
// meet in the same words.
class Thesaurus
{
public:
    // One line of the table: the words a form is read as, and the forms,
    // each as the folded words it is written in.
    struct Entry
    {
        QStringList readAs;
        QList<QStringList> written;
        bool exclusive = false;   // a row that says it goes only to a code that says it
        int line = 0;
    };

    // The trade's table, read once. Throws std::runtime_error, naming the
    // line, if the table cannot be read.
    static const Thesaurus &trade();
    // A table from its text; name is used in errors ("name:line: what").
    static Thesaurus parse(const QString &text, const QString &name);

    // Words as split from a description, filler words still in place,
    // with every written form replaced by what it reads as.
    QStringList read(const QStringList &words) const;

    // Whether a row that says word is linked only to a code that says it.
    bool isExclusive(const QString &word) const { return m_exclusive.contains(word); }

    const QList<Entry> &entries() const { return m_entries; }

    // Abbreviations are read from this many letters on.
    static constexpr qsizetype abbreviationLength = 4;

private:
    struct Form
    {
        int entry;
        int form;   // in the entry's written, or -1 for a one-word readAs
    };

    void index(const QString &name);
    // The form that begins at words[at] and is longest, and how many of
    // the words it takes; entry -1 for none.
    Form longestAt(const QStringList &words, qsizetype at, qsizetype &taken) const;
    int singleWord(const QString &word) const;
    int abbreviated(const QString &word) const;

    QList<Entry> m_entries;
    QHash<QString, int> m_single;               // one-word forms and readAs: the entry
    QHash<QString, QList<Form>> m_phrases;      // forms of two words or more, by the first, longest first
    QList<std::pair<QString, int>> m_sorted;    // m_single sorted, for abbreviations
    QSet<QString> m_exclusive;
};

} // namespace suggest
