// Takes over the devices of a released call line and deletes each one once its
// thread has stopped; tells the line pool when the line is free again.
#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QVector>

class Logger;
class QTimer;
class VirtualDevice;

class GarbageCollector : public QObject
{
    Q_OBJECT
public:
    static constexpr int maxLines = 100;

    explicit GarbageCollector(Logger *logger);
    ~GarbageCollector() override;

    void start();
    void stop();
    void collectVdList(int line, const QList<VirtualDevice *> &devices);
    void flushVdList();

Q_SIGNALS:
    void freeLine(int line);
    void startRequested();
    void stopRequested();
    void exitLoopRequested();

private Q_SLOTS:
    void disposeDevices();
    void onStartRequest();
    void onStopRequest();

private:
    struct LineEntry {
        QDateTime stamp;
        QList<VirtualDevice *> devices;
    };

    QMutex m_lock;
    QTimer *m_timer;
    QVector<LineEntry> m_lines;
    Logger *m_logger;
};
