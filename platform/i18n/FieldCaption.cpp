#include "platform/i18n/FieldCaption.h"

#include <QComboBox>
#include <QCoreApplication>

namespace korvo {

QString fieldCaption(const QString &fieldName)
{
    if (fieldName.isEmpty())
        return fieldName;
    const QByteArray source = fieldName.toUtf8();
    return QCoreApplication::translate("FieldCaption", source.constData());
}

void addFieldItem(QComboBox *list, const QString &fieldName)
{
    list->addItem(fieldCaption(fieldName), fieldName);
}

void retranslateFieldItems(QComboBox *list)
{
    for (int i = 0; i < list->count(); ++i)
        list->setItemText(i, fieldCaption(list->itemData(i).toString()));
}

} // namespace korvo
