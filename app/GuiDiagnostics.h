// Diagnostics of the GUI thread for a person or a test script, off unless the
// environment variable ZCTI_DIAGNOSTICS names them (comma-separated):
//
//   stalls   a timer of the GUI thread ticks every 10 ms from the first turn
//            of the event loop; every gap between two ticks of 50 ms or more,
//            and each new longest one, is written to stderr as "GUI stall: gap
//            <ms> ms ending <yyyy-MM-dd hh:mm:ss.zzz>", with " (longest)" after
//            a new longest (the time is the log files' local time).
//   widgets  every 200 ms, the centre of each named, visible button and line
//            edit of the visible top-level windows, in screen coordinates, when
//            it appeared or moved: "AT <name> <x> <y>". Inside a call line the
//            name is the line's class and the widget's, "wdgActiveLine.btnHold";
//            a second line of the same class adds ".2" to its class, and so on;
//            "GONE <name>" once a reported one is no longer shown.
//
// Nothing of it runs, and nothing is written, when the variable is not set.
#pragma once

#include <QtCore/QElapsedTimer>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPoint>
#include <QtCore/QStringList>

#include <functional>

class QTimer;

class GuiDiagnostics : public QObject
{
    Q_OBJECT
public:
    // The diagnostics the variable names, or none (null) when it names none.
    static GuiDiagnostics *fromEnvironment(QObject *parent);
    GuiDiagnostics(const QStringList &kinds, QObject *parent);

    // Where the lines go (stderr by default); for tests.
    void setSink(std::function<void(const QString &)> sink)
    {
        m_sink = std::move(sink);
    }
    qint64 longestGapMs() const
    {
        return m_longestGap;
    }
    // One look at the widgets now, as the timer does.
    void reportWidgets();

    static constexpr int stallTickMs = 10;
    static constexpr int stallReportMs = 50;
    static constexpr int widgetPollMs = 200;

private:
    void onStallTick();
    void write(const QString &line);

    QTimer *m_stallTimer = nullptr;
    QTimer *m_widgetTimer = nullptr;
    QElapsedTimer m_clock;
    qint64 m_lastTick = -1;
    qint64 m_longestGap = 0;
    QHash<QString, QPoint> m_reported;
    std::function<void(const QString &)> m_sink;
};
