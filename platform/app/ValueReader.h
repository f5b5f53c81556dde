#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace korvo {

// Typed text into values, the reverse of Application::textOf. Qt Core only,
// so the widget-free builders (and their fuzz checks) read values the same way.

// How strictly a text must be written to be read as a number.
enum class NumberForm {
    Typed,     // as a clerk types it: blanks around, "5." and ".5" too
    Literal,   // as it may stand in a statement unchanged: an optional sign,
               // digits, a point only between digits
};

// A number in the module's number format (decimal point, digits 0-9, no
// exponent); nullopt for anything else.
std::optional<double> numberOf(const QString &text, NumberForm form = NumberForm::Typed);

// A date typed in format (Qt's notation), its day and month with or without
// the leading zero, blanks around allowed; invalid otherwise.
QDate dateOf(const QString &text, const QString &format);

} // namespace korvo
