// The SIP message trace: rebuilds each message the stack logs into one record of the trace
// logger, with credentials masked. The stack's other log text goes to the library logger.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QElapsedTimer>
#include <QtCore/QMap>
#include <QtCore/QMutex>
#include <QtCore/QString>
#include <QtCore/QStringList>

class Logger;

class TalResipSipLoggingHandler
{
public:
    // Neither logger is owned; library may be null.
    TalResipSipLoggingHandler(Logger *trace, Logger *library);
    ~TalResipSipLoggingHandler();

    void setEnabled(bool on);
    bool isEnabled() const;
    // Our own end of each transport ("udp", "tcp", "tls"), shown as source or destination.
    void setLocalAddress(const QString &transport, const QString &address);

    void outboundMessage(const QString &source, const QString &destination, const QByteArray &message);
    void outboundRetransmit();
    void inboundMessage(const QString &source, const QString &destination, const QByteArray &message);

    // One piece of the stack's log output, as the stack hands it over.
    void libraryText(const QByteArray &fragment);

    // The message with the values of its Authorization and Proxy-Authorization headers masked.
    static QByteArray maskCredentials(const QByteArray &message);

    // Collapses a text repeated within a few seconds into one line that counts the repeats.
    class RepeatFilter
    {
    public:
        static constexpr qint64 kWindowMs = 5000;
        // What to write for text now: nothing while it repeats the last one within the window.
        QStringList pass(const QString &text);
        // The count of repeats not written yet, if any.
        QStringList flush();

    private:
        QString m_last;
        int m_repeats = 0;
        QElapsedTimer m_since;
    };

    // Sends the stack's log output to this handler while it lives.
    void attachToStackLog();
    void detachFromStackLog();

private:
    void record(const char *direction, const QString &source, const QString &destination, const QByteArray &message);
    void writeLibrary(const QStringList &lines);

    Logger *m_trace;
    Logger *m_library;
    mutable QMutex m_mutex;
    bool m_enabled = false;
    QMap<QString, QString> m_local;
    // A message being logged: its header line said where it went or came from.
    bool m_inMessage = false;
    bool m_outgoing = false;
    QString m_peer;
    QByteArray m_lines;
    QByteArray m_pending;
    RepeatFilter m_traceRepeats;
    RepeatFilter m_libraryRepeats;
    bool m_attached = false;
    void *m_previousLogger = nullptr;
    void *m_previousStream = nullptr;
};
