#include "rumenlink/suggest/FoldedWords.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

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

const QHash<QString, QString> &numberWords()
{
    static const QHash<QString, QString> words = {
        {u"zero"_s, u"0"_s},  {u"um"_s, u"1"_s},     {u"uma"_s, u"1"_s},   {u"dois"_s, u"2"_s},
        {u"duas"_s, u"2"_s},  {u"tres"_s, u"3"_s},   {u"quatro"_s, u"4"_s}, {u"cinco"_s, u"5"_s},
        {u"seis"_s, u"6"_s},  {u"sete"_s, u"7"_s},   {u"oito"_s, u"8"_s},  {u"nove"_s, u"9"_s},
        {u"dez"_s, u"10"_s}};
    return words;
}

// Lower case without accents: compatibility decomposition (º is o, ² is 2),
// the marks dropped.
QString plain(const QString &text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            out += c;
    }
    // Y reads as I in Portuguese ("Gyr" is Gir).
    return out.toCaseFolded().replace(u'y', u'i');
}

bool isWordChar(QChar c) { return c.isLetterOrNumber(); }

// The raw words of folded text, split as foldedWords() describes.
QStringList split(const QString &s)
{
    QStringList words;
    QString word;
    bool dotted = false;   // word so far is single letters written with dots
    const auto flush = [&] {
        if (!word.isEmpty())
            words << word;
        word.clear();
        dotted = false;
    };
    const auto at = [&](qsizetype i) { return i >= 0 && i < s.size() ? s.at(i) : QChar(); };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (isWordChar(c)) {
            if (!word.isEmpty() && word.back().isDigit() != c.isDigit())
                flush();
            word += c;
            continue;
        }
        if (c == u'-' && at(i - 1).isLetter() && at(i + 1).isLetter())
            continue;
        // "P.O." and "S.I.F.": a single letter, a dot, a single letter.
        if (c == u'.' && at(i - 1).isLetter() && !at(i - 2).isLetter() && at(i + 1).isLetter()
            && !at(i + 2).isLetter() && (word.size() == 1 || dotted)) {
            dotted = true;
            continue;
        }
        flush();
    }
    flush();
    return words;
}

} // namespace

QStringList foldedWords(const QString &text)
{
    QStringList words;
    for (const QString &raw : split(plain(text))) {
        // A lone letter ("M. Interno", "Tipo C") is too short to read.
        if (fillers().contains(raw) || (raw.size() == 1 && !raw.front().isDigit()))
            continue;
        const QString word = numberWords().value(raw, raw);
        if (!words.contains(word))
            words << word;
    }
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
