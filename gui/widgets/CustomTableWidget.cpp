/*
 * Divides the table's area among its cells on each resize and then emits sigTableResized. Drags
 * are accepted whatever they carry, and the drop is handed to the receiver of
 * sigDropEventOccurred.
 */
#include "CustomTableWidget.h"

#include <QtGui/QCursor>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QHeaderView>

namespace
{
constexpr int minimumRowHeight = 26;
}

CustomTableWidget::CustomTableWidget(QWidget *parent)
    : QTableWidget(parent)
{
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
}

void CustomTableWidget::adjustLayout()
{
    const int columns = columnCount();
    const int rows = rowCount();
    // Without this test an empty table would divide by zero.
    if (columns > 0 && rows > 0) {
        const int columnWidth = (width() - verticalHeader()->width()) / columns - 1;
        // With 180 pixels for 10 rows the share of 18 is raised to 26, and the table scrolls
        // instead.
        const int rowHeight = qMax(minimumRowHeight, (height() - horizontalHeader()->height()) / rows);
        for (int c = 0; c < columns; ++c)
            setColumnWidth(c, columnWidth);
        for (int r = 0; r < rows; ++r)
            setRowHeight(r, rowHeight);
    }
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

void CustomTableWidget::resizeEvent(QResizeEvent *event)
{
    event->accept();
    adjustLayout();
    emit sigTableResized();
}

void CustomTableWidget::dragEnterEvent(QDragEnterEvent *event)
{
    event->setDropAction(event->proposedAction());
    event->accept();
}

void CustomTableWidget::dragMoveEvent(QDragMoveEvent *event)
{
    // Makes the cell under the pointer current, so the receiver of the drop can read the target
    // from the table.
    setCurrentIndex(indexAt(viewport()->mapFromGlobal(QCursor::pos())));
    event->accept();
}

void CustomTableWidget::dragLeaveEvent(QDragLeaveEvent *event)
{
    event->accept();
}

void CustomTableWidget::dropEvent(QDropEvent *event)
{
    // The base class is not called, so the table changes no items itself. The event lives only
    // during this call, so receivers must not keep it.
    emit sigDropEventOccurred(event);
}
