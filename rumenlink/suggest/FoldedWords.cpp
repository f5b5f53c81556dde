#include "rumenlink/suggest/FoldedWords.h"

#include "rumenlink/suggest/Thesaurus.h"

#include <QRegularExpression>
#include <QSet>

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <cctype>

using namespace Qt::StringLiterals;

namespace suggest {

namespace {

// Words that carry no meaning for matching: articles, prepositions and the
// pedigree marks clerks add to breeds ("P.O.", "P.O.I."), in Portuguese and
// in Spanish. Never read as the start of a longer word ("con" is no
// abbreviation of convexa).
const QSet<QString> &fillers()
{
    static const QSet<QString> words = {u"a"_s,  u"o"_s,   u"as"_s,  u"os"_s,  u"e"_s,   u"de"_s,
                                        u"da"_s, u"do"_s,  u"das"_s, u"dos"_s, u"em"_s,  u"no"_s,
                                        u"na"_s, u"nos"_s, u"nas"_s, u"ao"_s,  u"aos"_s, u"com"_s,
                                        u"para"_s, u"p"_s, u"por"_s, u"ou"_s,  u"po"_s,  u"poi"_s,
                                        // Spanish; its y is read as i.
                                        u"el"_s, u"la"_s,  u"los"_s, u"las"_s, u"del"_s, u"al"_s,
                                        u"en"_s, u"con"_s, u"sin"_s, u"i"_s};
    return words;
}

// One character lower case without accents: compatibility decomposition
// (º is o, ² is 2), the marks dropped, case folded; Y reads as I in
// Portuguese ("Gyr" is Gir).
QString foldCharacter(QChar c)
{
    QString out;
    for (const QChar d : QString(c).normalized(QString::NormalizationForm_KD)) {
        if (d.category() != QChar::Mark_NonSpacing)
            out += d;
    }
    return out.toCaseFolded().replace(u'y', u'i');
}

// Latin-1, where nearly every description lives, folded once: the one
// character it folds to, or 0 when it folds to more or none.
const std::array<char16_t, 256> &latin1Folds()
{
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> folds{};
        for (int i = 0; i < 256; ++i) {
            const QString fold = foldCharacter(QChar(i));
            folds[size_t(i)] = fold.size() == 1 ? fold.front().unicode() : 0;
        }
        return folds;
    }();
    return table;
}

QString plain(const QString &text)
{
    const auto &folds = latin1Folds();
    QString out(text.size(), Qt::Uninitialized);
    char16_t *to = reinterpret_cast<char16_t *>(out.data());
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 256 && folds[c]) {
            to[n++] = folds[c];
            continue;
        }
        // The rare rest the slow way.
        out.truncate(n);
        for (qsizetype j = i; j < text.size(); ++j)
            out += foldCharacter(text.at(j));
        return out;
    }
    out.truncate(n);
    return out;
}

bool isWordChar(QChar c) { return c.unicode() < 128 ? std::isalnum(c.unicode()) != 0 : c.isLetterOrNumber(); }
bool isLetter(QChar c) { return c.unicode() < 128 ? std::isalpha(c.unicode()) != 0 : c.isLetter(); }

// The raw words of folded text, split as foldedWords() describes.
Words split(const QString &s)
{
    Words words;
    words.list.reserve(8);
    QVarLengthArray<QChar, 64> word;
    bool dotted = false;   // word so far is single letters written with dots
    const auto at = [&](qsizetype i) { return i >= 0 && i < s.size() ? s.at(i) : QChar(); };
    // The word ends before s[i]: cut short when a dot follows its letters,
    // unless they were written with dots ("P.O.").
    const auto flush = [&](qsizetype i) {
        if (!word.isEmpty())
            words.append(QString(word.constData(), word.size()), at(i) == u'.' && !dotted && isLetter(word.back()));
        word.clear();
        dotted = false;
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        // The cross sign between two breeds is a word: "Gir × Holandês".
        if (c == u'\u00d7') {
            flush(i);
            words.append(u"x"_s, false);
            continue;
        }
        if (isWordChar(c)) {
            if (!word.isEmpty() && word.back().isDigit() != c.isDigit())
                flush(i);
            word.append(c);
            continue;
        }
        if (c == u'-' && isLetter(at(i - 1)) && isLetter(at(i + 1)))
            continue;
        // "P.O." and "S.I.F.": a single letter, a dot, a single letter.
        if (c == u'.' && isLetter(at(i - 1)) && !isLetter(at(i - 2)) && isLetter(at(i + 1))
            && !isLetter(at(i + 2)) && (word.size() == 1 || dotted)) {
            dotted = true;
            continue;
        }
        // The clerk's S/ and C/ ("S/ gordura", "C/ lesão"): sem and com, sin
        // and con.
        if (c == u'/' && word.size() == 1 && !dotted && !at(i + 1).isDigit()
            && (word.front() == u's' || word.front() == u'c')) {
            words.append(word.front() == u's' ? u"sem"_s : u"com"_s, false);
            word.clear();
            continue;
        }
        flush(i);
    }
    flush(s.size());
    return words;
}

} // namespace

bool isFiller(const QString &word)
{
    return fillers().contains(word);
}

Words splitWords(const QString &text)
{
    return split(plain(text));
}

QStringList foldedTokens(const QString &text)
{
    return splitWords(text).list;
}

Words readWords(const QString &text)
{
    // The trade's words first: its forms may hold filler words and lone
    // letters ("dente de leite", "F1", the x of "Angus x Nelore").
    const Words read = Thesaurus::trade().read(splitWords(text));
    Words out;
    out.list.reserve(read.list.size());
    for (qsizetype i = 0; i < read.list.size(); ++i) {
        const QString &word = read.list.at(i);
        // A lone letter ("M. Interno", "Tipo C") is too short to read.
        if (isFiller(word) || (word.size() == 1 && !word.front().isDigit()) || out.list.contains(word))
            continue;
        out.append(word, read.isCut(i));
    }
    return out;
}

QStringList foldedWords(const QString &text)
{
    return readWords(text).list;
}

QList<DescribedWord> describedWords(const QString &text)
{
    static const QRegularExpression explanation(u"\\s[-–]\\s|\\("_s);
    const QRegularExpressionMatch found = explanation.match(text);
    const qsizetype split = found.hasMatch() ? found.capturedStart() : text.size();
    QList<DescribedWord> out;
    QStringList seen;
    for (const bool explains : {false, true}) {
        for (const QString &word : foldedWords(explains ? text.mid(split) : text.left(split))) {
            if (!seen.contains(word)) {
                seen << word;
                out << DescribedWord{word, explains};
            }
        }
    }
    return out;
}

QString foldedCode(const QString &code)
{
    return split(plain(code)).list.join(QString());
}

} // namespace suggest
