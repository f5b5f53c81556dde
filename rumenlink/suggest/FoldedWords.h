#pragma once

#include <QString>
#include <QStringList>

namespace suggest {

// Words as split from a text, each marked whether the clerk cut it short
// with a final dot ("Acab.", "Exp.", the M of "M. Interno"): only a word
// so marked may abbreviate from fewer than four letters, and a letter so
// marked may begin a phrase of the trade.
struct Words
{
    QStringList list;
    quint64 cut = 0;   // bit i: word i ends in a dot (the first 64 words)

    bool isCut(qsizetype i) const { return i < 64 && (cut >> i) & 1u; }
    void append(const QString &word, bool isCut)
    {
        if (isCut && list.size() < 64)
            cut |= quint64(1) << list.size();
        list << word;
    }
};

// A description as a user reads it: lower case, accents dropped, y as i,
// split into words at punctuation and where letters meet digits ("10mm" is
// 10 and mm), the trade's words read as one (thesaurus.txt: "Boi" is macho
// castrado, "dois" is 2), filler words and lone letters left out ("de",
// "da", "sin", "los", "P.O.", the M of "M. Interno"). A hyphen between
// letters joins ("Sub-convexa" is subconvexa), letters written with dots
// read as one word ("P.O." is po), the cross sign is the word x, and the
// clerk's S/ and C/ are sem and com. Each word once, in the order first
// written.
QStringList foldedWords(const QString &text);
// The same, with each word's final dot.
Words readWords(const QString &text);

// The words of text before anything is left out or read as another:
// folded and split as above.
QStringList foldedTokens(const QString &text);
Words splitWords(const QString &text);

// Whether a folded word is a filler ("de", "da", "po"), in Portuguese or
// Spanish ("del", "los", "con", "sin").
bool isFiller(const QString &word);

// The words of a code table's description, each marked whether it belongs
// to the explanation after the name: after a spaced dash or an opening
// parenthesis ("Gordura escassa - 1 a 3 mm": gordura and escassa name it,
// 1, 3 and mm explain it).
struct DescribedWord
{
    QString word;
    bool explains = false;
};
QList<DescribedWord> describedWords(const QString &text);

// A code as it may be written inside a description: folded like a word,
// punctuation dropped ("S.C." is sc).
QString foldedCode(const QString &code);

} // namespace suggest
