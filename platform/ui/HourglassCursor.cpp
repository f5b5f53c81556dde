#include "platform/ui/HourglassCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace korvo {

HourglassCursor::HourglassCursor()
{
    // No cursor to change without a GUI application (a console tool).
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        m_active = true;
    }
}

HourglassCursor::~HourglassCursor()
{
    if (m_active && qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::restoreOverrideCursor();
}

} // namespace korvo
