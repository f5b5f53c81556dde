#include "platform/ui/StandardIcons.h"

#include <QApplication>
#include <QHash>
#include <QPointer>

namespace korvo {

QIcon standardIcon(QStyle::StandardPixmap which)
{
    static QPointer<QStyle> decodedFor;
    static QHash<int, QIcon> icons;
    QStyle *style = QApplication::style();
    if (decodedFor != style) {
        // Another style draws other pictures.
        icons.clear();
        decodedFor = style;
    }
    auto found = icons.constFind(which);
    if (found == icons.cend())
        found = icons.insert(which, style->standardIcon(which));
    return *found;
}

} // namespace korvo
