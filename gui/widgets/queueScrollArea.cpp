#include "queueScrollArea.h"

#include <QResizeEvent>

queueScrollArea::queueScrollArea(QWidget *parent)
    : QScrollArea(parent)
{
}

void queueScrollArea::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    if (m_resizeSignalEnabled)
        emit sigQueueScrollBarResized(event->size());
}
