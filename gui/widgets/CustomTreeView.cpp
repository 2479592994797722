/*
 * Reports Enter and drops through signals, leaving the action to the receiver, and keeps the
 * current index in step with keys and drags.
 */
#include "CustomTreeView.h"

#include <QtGui/QCursor>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QKeyEvent>

CustomTreeView::CustomTreeView(QWidget *parent)
    : QTreeView(parent)
{
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
}

void CustomTreeView::keyPressEvent(QKeyEvent *event)
{
    QModelIndex current = currentIndex();
    // Only top-level rows move to column 0, so receivers of sigEnterPressed get the row's first
    // cell; a child row keeps its index.
    if (current.isValid() && !current.parent().isValid() && model()) {
        current = model()->index(current.row(), 0);
        setCurrentIndex(current);
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && current.isValid())
        emit sigEnterPressed(current);
    QTreeView::keyPressEvent(event);
}

void CustomTreeView::dragEnterEvent(QDragEnterEvent *event)
{
    event->setDropAction(event->proposedAction());
    event->accept();
}

void CustomTreeView::dragMoveEvent(QDragMoveEvent *event)
{
    setCurrentIndex(indexAt(viewport()->mapFromGlobal(QCursor::pos())));
    event->accept();
}

void CustomTreeView::dragLeaveEvent(QDragLeaveEvent *event)
{
    event->accept();
}

void CustomTreeView::dropEvent(QDropEvent *event)
{
    // The event is valid only during the emission, so a queued connection would read it too late.
    emit sigDropEventOccurred(event);
}
