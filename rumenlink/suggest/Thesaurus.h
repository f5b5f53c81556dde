#pragma once

#include "rumenlink/suggest/FoldedWords.h"

#include <QHash>
#include <QList>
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
    // with every written form replaced by what it reads as. A form's words
    // may be written as any word read as them ("sem grasa" is "sem
    // gordura"), and a letter cut with a dot may begin one ("M. interno"
    // is mercado interno).
    Words read(const Words &words) const;
    QStringList read(const QStringList &words) const { return read(Words{words, 0}).list; }

    // Whether two words are of different sexes or castrations, or one says
    // one and the other is another word of the trade ("novilha" and
    // "novilho", "macho" and "mocho"): no misspelling turns one into the
    // other. A word the table does not know may be a misspelt one
    // ("novilah").
    bool crossesCategory(const QString &a, const QString &b) const;
    // The words the table marks with a sex or a castration.
    QStringList categoryWords() const { return m_categories.keys(); }

    // Whether a row that says word is linked only to a code that says it.
    bool isExclusive(const QString &word) const { return m_exclusive.contains(word); }
    bool hasExclusive() const { return !m_exclusive.isEmpty(); }

    const QList<Entry> &entries() const { return m_entries; }

    // Abbreviations are read from this many letters on.
    static constexpr qsizetype abbreviationLength = 4;

private:
    struct Form
    {
        int entry;
        int form;   // in the entry's written; -1 for its read-as words
    };
    // What a folded word leads to: the entry it is read as (as written,
    // with an s more or abbreviated), and the forms of two words or more
    // it begins, longest first.
    struct Lookup
    {
        int entry = -1;
        int rank = 0;   // how it was reached: 3 as written, 2 with an s more, 1 abbreviated
        QList<Form> phrases;
    };

    void index(const QString &name);
    void parseCategory(const QString &line, int number, const QString &name);
    const QStringList &wordsOf(const Form &form) const;
    // The entry read at words[at] and how many words it takes; -1 for none.
    int readAt(const Words &words, qsizetype at, qsizetype &taken) const;
    // How many words of words from at the phrase takes, or 0.
    qsizetype matchPhrase(const QStringList &want, const QStringList &words, qsizetype at) const;
    // A written word stands for a form's word: the same, with an s more,
    // or read as the same line.
    bool standsFor(const QString &written, const QString &form) const;

    QList<Entry> m_entries;
    QHash<QString, Lookup> m_lookup;
    QHash<QChar, QList<Form>> m_initials;   // phrases by their first letter
    QStringList m_exclusive;   // a word or two: compared faster than hashed
    // Per marked word, per kind of category (sex, castration): its value.
    QHash<QString, QHash<QString, QString>> m_categories;
};

} // namespace suggest
