#pragma once

#include "rumenlink/suggest/FoldedWords.h"
#include "rumenlink/suggest/TraceCode.h"

#include <QHash>
#include <QList>
#include <QString>

#include <vector>

namespace suggest {

// The words of a code table's descriptions, indexed so that a description's
// words reach the codes that share them without visiting the others: the
// distinct words by their trigrams, each word by the names it is in, and
// the codes by the text of the code itself.
//
// A code has a name, its whole description, and a second one when the
// description explains itself after a dash or in brackets ("Magra -
// gordura ausente": gordura ausente); a row is scored against both and the
// better kept. Every word of every name has a slot (a name's words are
// consecutive slots), weighted by how rare the word is among the codes: a
// word all maturity codes share ("dentes") says less than the one that
// tells them apart ("4").
class CodeIndex
{
public:
    explicit CodeIndex(const TraceCodes &codes);

    struct WordMatch
    {
        int word;           // in the vocabulary
        float similarity;   // 1 when equal
    };
    struct Posting
    {
        int name;
        int slot;
    };

    // The vocabulary's words that read like word: equal, a letter or two
    // off, or abbreviated by word ("emerg", and with its dot "exp.").
    // Candidates are found through the trigrams they share. cut: the
    // clerk wrote a dot after it.
    // Kept for the next call: a catalogue repeats its words. The list
    // stays valid until the next call.
    const QList<WordMatch> &similar(const QString &word, bool cut = false) const;
    // The vocabulary's word equal to word, or -1.
    int wordId(const QString &word) const { return m_wordIds.value(word, -1); }
    const QList<Posting> &postings(int word) const { return m_postings.at(word); }
    // The codes whose code is written as word ("ue" for UE).
    QList<int> codesWritten(const QString &word) const { return m_written.value(word); }
    // The code whose code is the number word ("03" for 3), or -1.
    int numberedCode(const QString &word) const;
    // Whether every code's description says word ("gordura" of the finish
    // codes, "dentes" of the maturity ones).
    bool isShared(const QString &word) const;

    // Whether word is one of the words of the code's description.
    bool describes(int code, const QString &word) const;

    int codeCount() const { return int(m_firstName.size()) - 1; }
    int nameCount() const { return int(m_nameCode.size()); }
    int firstName(int code) const { return m_firstName.at(code); }
    int endName(int code) const { return m_firstName.at(code + 1); }
    int codeOf(int name) const { return m_nameCode.at(name); }
    int slotCount() const { return m_firstSlot.back(); }
    int firstSlot(int name) const { return m_firstSlot.at(name); }
    int endSlot(int name) const { return m_firstSlot.at(name + 1); }
    float slotWeight(int slot) const { return m_slotWeight.at(slot); }
    float nameWeight(int name) const { return m_nameWeight.at(name); }

    // Below this similarity (1 less the edit distance over the longer
    // word's length) two words are different words.
    static constexpr float minimumSimilarity = 0.75f;
    // Within the whole description, the words that explain a code ("- 1 a
    // 3 mm") weigh less than its name.
    static constexpr float explanationWeight = 0.25f;
    // An abbreviation ("cruz" for cruzamento) reads close to the word.
    static constexpr float abbreviationSimilarity = 0.8f;
    // A word is read as an abbreviation from this many letters, or from
    // two with a dot after it.
    static constexpr qsizetype abbreviationLength = 4;

private:
    QList<WordMatch> findSimilar(const QString &word, bool cut) const;
    void addName(int code, const QList<DescribedWord> &words, bool explanationAlone);

    QList<QString> m_words;
    QHash<QString, int> m_wordIds;
    QHash<quint64, QList<int>> m_trigramWords;   // by first letter and trigram
    QList<qsizetype> m_trigramCount;
    QList<QList<WordMatch>> m_equal;   // per word: itself
    QList<QList<Posting>> m_postings;
    QList<int> m_codesSaying;          // per word: how many codes' descriptions say it
    QHash<QString, QList<int>> m_written;
    QHash<QString, int> m_numbered;    // a code's number, leading zeros off; -1 when two
    std::vector<int> m_slotWord;       // per slot: its word
    std::vector<char> m_slotExplains;  // per slot: the word explains the code
    std::vector<int> m_firstSlot;      // per name, and the end
    std::vector<int> m_nameCode;       // per name: its code
    std::vector<int> m_firstName;      // per code, and the end
    std::vector<float> m_slotWeight;
    std::vector<float> m_nameWeight;   // sum of its slots' weights

    mutable QHash<QString, QList<WordMatch>> m_similar;
    mutable std::vector<int> m_shared;   // scratch: trigrams shared per word
    mutable std::vector<int> m_reached;  // scratch: the words sharing one
};

} // namespace suggest
