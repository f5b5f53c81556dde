#pragma once

#include "rumenlink/suggest/TraceCode.h"

#include <QHash>
#include <QList>
#include <QString>

#include <vector>

namespace suggest {

// The words of a code table's descriptions, indexed so that a description's
// words reach the codes that share them without visiting the others: the
// distinct words by their trigrams, each word by the codes it is in, and
// the codes by the text of the code itself.
//
// Every word of every code has a slot (the code's words are consecutive
// slots), weighted by how rare the word is among the codes: a word all
// maturity codes share ("dentes") says less than the one that tells them
// apart ("4").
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
        int code;
        int slot;
    };

    // The vocabulary's words that read like word: equal, a letter or two
    // off, or abbreviated by word ("emerg"). Candidates are found through
    // the trigrams they share.
    // Kept for the next call: a catalogue repeats its words. The list
    // stays valid until the next call.
    const QList<WordMatch> &similar(const QString &word) const;
    // The vocabulary's word equal to word, or -1.
    int wordId(const QString &word) const { return m_wordIds.value(word, -1); }
    const QList<Posting> &postings(int word) const { return m_postings.at(word); }
    // The codes whose code is written as word ("ue" for UE).
    QList<int> codesWritten(const QString &word) const { return m_written.value(word); }

    // Whether word is one of the words of the code's description.
    bool describes(int code, const QString &word) const;

    int codeCount() const { return int(m_firstSlot.size()) - 1; }
    int slotCount() const { return m_firstSlot.back(); }
    int firstSlot(int code) const { return m_firstSlot.at(code); }
    int endSlot(int code) const { return m_firstSlot.at(code + 1); }
    float slotWeight(int slot) const { return m_slotWeight.at(slot); }
    float codeWeight(int code) const { return m_codeWeight.at(code); }

    // Below this similarity (1 less the edit distance over the longer
    // word's length) two words are different words.
    static constexpr float minimumSimilarity = 0.75f;
    // The words that explain a code ("- 1 a 3 mm") weigh less than its name.
    static constexpr float explanationWeight = 0.25f;
    // An abbreviation ("cruz" for cruzamento) reads close to the word.
    static constexpr float abbreviationSimilarity = 0.8f;

private:
    QList<WordMatch> findSimilar(const QString &word) const;

    QList<QString> m_words;
    QHash<QString, int> m_wordIds;
    QHash<quint64, QList<int>> m_trigramWords;   // by first letter and trigram
    QList<qsizetype> m_trigramCount;
    QList<QList<WordMatch>> m_equal;   // per word: itself
    QList<QList<Posting>> m_postings;
    QHash<QString, QList<int>> m_written;
    std::vector<int> m_slotWord;        // per slot: its word
    std::vector<int> m_firstSlot;       // per code, and the end
    std::vector<float> m_slotWeight;
    std::vector<float> m_codeWeight;    // sum of its slots' weights

    mutable QHash<QString, QList<WordMatch>> m_similar;
    mutable std::vector<int> m_shared;   // scratch: trigrams shared per word
    mutable std::vector<int> m_reached;  // scratch: the words sharing one
};

} // namespace suggest
