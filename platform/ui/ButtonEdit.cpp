#include "platform/ui/ButtonEdit.h"

#include "platform/ui/GridColumn.h"

#include <QAction>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>

namespace korvo {

ButtonLineEdit::ButtonLineEdit(const QIcon &icon, QWidget *parent)
    : QLineEdit(parent)
{
    m_button = addAction(icon, QLineEdit::TrailingPosition);
    m_button->setObjectName(QStringLiteral("button"));
    connect(m_button, &QAction::triggered, this, &ButtonLineEdit::buttonClicked);
}

void ButtonLineEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == m_clickKey) {
        event->accept();
        m_button->trigger();
        return;
    }
    if (event->key() == m_clearKey && event->modifiers() == Qt::NoModifier) {
        event->accept();
        clear();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

QWidget *ButtonEditKind::create(QWidget *parent, GridColumn *column) const
{
    auto *editor = new ButtonLineEdit(m_icon.isNull() ? defaultIcon() : m_icon, parent);
    editor->setFrame(false);
    QObject::connect(editor, &ButtonLineEdit::buttonClicked, column, &GridColumn::buttonClicked);
    return editor;
}

void ButtonEditKind::setValue(QWidget *editor, const QVariant &value) const
{
    static_cast<ButtonLineEdit *>(editor)->setText(value.toString());
}

QVariant ButtonEditKind::value(const QWidget *editor) const
{
    return static_cast<const ButtonLineEdit *>(editor)->text();
}

QIcon ButtonEditKind::defaultIcon()
{
    // Drawn once: every cell editor and picker button shows it.
    static const QIcon icon = [] {
        QPixmap picture(16, 16);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0x0A, 0x24, 0x6A), 2));
        painter.drawEllipse(QRectF(2, 2, 8, 8));
        painter.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
        return QIcon(picture);
    }();
    return icon;
}

} // namespace korvo
