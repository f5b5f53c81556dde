#include "platform/ui/ErrorMark.h"

#include "platform/ui/StandardIcons.h"

#include <QAction>
#include <QLineEdit>
#include <QStyle>

namespace korvo {

void markRefused(QLineEdit *edit, bool refused, const QString &why)
{
    if (!edit)
        return;
    QAction *mark = edit->findChild<QAction *>(QStringLiteral("errorMark"));
    if (!refused) {
        delete mark;
        return;
    }
    if (!mark) {
        mark = edit->addAction(standardIcon(QStyle::SP_MessageBoxCritical), QLineEdit::LeadingPosition);
        mark->setObjectName(QStringLiteral("errorMark"));
    }
    mark->setToolTip(why);
}

} // namespace korvo
