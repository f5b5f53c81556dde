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
// pedigree marks clerks add to breeds ("P.O.", "P.O.I.").
const QSet<QString> &fillers()
{
    static const QSet<QString> words = {u"a"_s,  u"o"_s,   u"as"_s,  u"os"_s,  u"e"_s,   u"de"_s,
                                        u"da"_s, u"do"_s,  u"das"_s, u"dos"_s, u"em"_s,  u"no"_s,
                                        u"na"_s, u"nos"_s, u"nas"_s, u"ao"_s,  u"aos"_s, u"com"_s,
                                        u"para"_s, u"p"_s, u"por"_s, u"ou"_s,  u"po"_s,  u"poi"_s};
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
QStringList split(const QString &s)
{
    QStringList words;
    words.reserve(8);
    QVarLengthArray<QChar, 64> word;
    bool dotted = false;   // word so far is single letters written with dots
    const auto flush = [&] {
        if (!word.isEmpty())
            words << QString(word.constData(), word.size());
        word.clear();
        dotted = false;
    };
    const auto at = [&](qsizetype i) { return i >= 0 && i < s.size() ? s.at(i) : QChar(); };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        // The cross sign between two breeds is a word: "Gir × Holandês".
        if (c == u'\u00d7') {
            flush();
            words << u"x"_s;
            continue;
        }
        if (isWordChar(c)) {
            if (!word.isEmpty() && word.back().isDigit() != c.isDigit())
                flush();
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
        flush();
    }
    flush();
    return words;
}

} // namespace

bool isFiller(const QString &word)
{
    return fillers().contains(word);
}

QStringList foldedTokens(const QString &text)
{
    return split(plain(text));
}

QStringList foldedWords(const QString &text)
{
    // The trade's words first: its forms may hold filler words and lone
    // letters ("dente de leite", "F1", the x of "Angus x Nelore").
    QStringList words = Thesaurus::trade().read(foldedTokens(text));
    qsizetype kept = 0;
    for (qsizetype i = 0; i < words.size(); ++i) {
        QString &word = words[i];
        // A lone letter ("M. Interno", "Tipo C") is too short to read.
        if (isFiller(word) || (word.size() == 1 && !word.front().isDigit())
            || std::find(words.cbegin(), words.cbegin() + kept, word) != words.cbegin() + kept)
            continue;
        if (kept != i)
            words[kept] = std::move(word);
        ++kept;
    }
    words.resize(kept);
    return words;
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
    return split(plain(code)).join(QString());
}

} // namespace suggest
