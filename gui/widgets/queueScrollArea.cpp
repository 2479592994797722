/*
 * Reports resizes: the base class handles the event first, then the sizes are logged and the
 * event's new size goes out as a signal.
 */
#include "queueScrollArea.h"

#include "QueuePanelTexts.h"

#include <QtCore/QDebug>
#include <QtGui/QResizeEvent>

queueScrollArea::queueScrollArea(QWidget *parent)
    : QScrollArea(parent)
{
}

void queueScrollArea::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    qDebug() << QueuePanelTexts::logScrollResize << viewport()->size() << (widget() ? widget()->size() : QSize());
    if (m_resizeSignalEnabled)
        emit sigQueueScrollBarResized(event->size());
    event->accept();
}
