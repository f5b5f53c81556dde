#include "platform/app/ValueReader.h"

#include <QLocale>
#include <QRegularExpression>

namespace korvo {

std::optional<double> numberOf(const QString &text, NumberForm form)
{
    // [0-9], not \d: other scripts' digits are no number here.
    static const QRegularExpression typed(
        QRegularExpression::anchoredPattern(QStringLiteral("[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)")));
    static const QRegularExpression literal(
        QRegularExpression::anchoredPattern(QStringLiteral("[+-]?[0-9]+(\\.[0-9]+)?")));
    const QString written = form == NumberForm::Typed ? text.trimmed() : text;
    if (!(form == NumberForm::Typed ? typed : literal).match(written).hasMatch())
        return std::nullopt;
    return QLocale::c().toDouble(written);
}

QDate dateOf(const QString &text, const QString &format)
{
    // One or two digits wherever the format writes two.
    QString lenient = format;
    lenient.replace(QStringLiteral("dd"), QStringLiteral("d")).replace(QStringLiteral("MM"), QStringLiteral("M"));
    return QDate::fromString(text.trimmed(), lenient);
}

} // namespace korvo
