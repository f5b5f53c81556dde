#pragma once

#include <QString>

class QComboBox;

namespace korvo {

// A field's title in the user's language. Statements name their fields in
// Portuguese ("Código", "Razão Social"); the name stays what searches, sorts
// and filters write, and only the title shown is translated, in the catalogue
// context "FieldCaption". A name no catalogue lists shows as it is.
QString fieldCaption(const QString &fieldName);

// A list of fields to choose from: each item shows fieldCaption() and keeps
// the field's own name as its data, which is what the caller reads back.
void addFieldItem(QComboBox *list, const QString &fieldName);
// Writes every item's caption again from its name (on a language change).
void retranslateFieldItems(QComboBox *list);

} // namespace korvo
