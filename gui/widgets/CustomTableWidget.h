#pragma once

#include <QtWidgets/QTableWidget>

// A table that shares its area evenly among its columns and rows.
class CustomTableWidget : public QTableWidget
{
    Q_OBJECT
public:
    explicit CustomTableWidget(QWidget *parent = nullptr);

    void adjustLayout();

signals:
    void sigTableResized();
    void sigDropEventOccurred(QDropEvent *event);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};
