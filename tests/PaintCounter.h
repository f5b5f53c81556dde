#pragma once

// Counts the paint events some widgets receive, to show what one user
// action repaints and how often.

#include <QEvent>
#include <QHash>
#include <QWidget>

class PaintCounter : public QObject
{
public:
    explicit PaintCounter(std::initializer_list<QWidget *> widgets)
    {
        for (QWidget *widget : widgets) {
            m_counts.insert(widget, 0);
            widget->installEventFilter(this);
        }
    }

    int paints(QWidget *widget) const { return m_counts.value(widget); }
    void clear()
    {
        for (auto it = m_counts.begin(); it != m_counts.end(); ++it)
            it.value() = 0;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            auto it = m_counts.find(watched);
            if (it != m_counts.end())
                ++it.value();
        }
        return false;
    }

private:
    QHash<const QObject *, int> m_counts;
};
