// The refusals of a listener, logged about a line a second however many come: the first of a
// quiet second in full, the others counted and told as one line once that second is over.
#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QTimer>

#include <functional>

class RefusalReport : public QObject
{
public:
    static constexpr char countedText[] = "Refused connections since the last report:";
    using Sink = std::function<void(const QString &line)>;

    // The sink writes a line to the listener's log; it is called in this object's thread.
    explicit RefusalReport(Sink sink, QObject *parent = nullptr);
    ~RefusalReport() override;

    void note(const QString &line);
    // Tells the refusals counted so far.
    void flush();

private:
    Sink m_sink;
    QTimer m_timer;
    int m_unlogged = 0;
};
