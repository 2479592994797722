#pragma once

#include <QtCore/QSize>
#include <QtWidgets/QScrollArea>

// Scroll area of the queues page that tells the queues panel its new size.
class queueScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit queueScrollArea(QWidget *parent = nullptr);

signals:
    void sigQueueScrollBarResized(const QSize &size);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    bool m_resizeSignalEnabled = true;
};
