#pragma once

#include <QtWidgets/QTreeView>

// Directory tree: reports Enter on the current row, follows the cursor while
// something is dragged over it and hands drops to its owner.
class CustomTreeView : public QTreeView
{
    Q_OBJECT
public:
    explicit CustomTreeView(QWidget *parent = nullptr);

signals:
    void sigEnterPressed(const QModelIndex &index);
    void sigDropEventOccurred(QDropEvent *event);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};
