/*
 * Lets a test drive a chat engine that lives in its own thread and read the engine's signals from
 * the test thread. wire() forwards each client signal through a queued connection to a relay in
 * the test thread, and a spy on the relay stores the arguments. The spies therefore fill only
 * while the test thread handles events, which waitForMatch() does between its checks. Calls into
 * the engine go through inEngine(), and the destructor deletes the client and waits for its thread
 * to end.
 */
#pragma once

#include "XmppClient.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtTest/QSignalSpy>

#include <functional>
#include <memory>

// The engine's signals, re-emitted in the test thread (queued), where the spies read them.
class XmppRelay : public QObject
{
    Q_OBJECT
signals:
    void sigConnected();
    void sigDisconnected(QString reason);
    void sigMessageReceived(ChatMessage message);
    void sigContactPresenceChanged(QString chatId, LINKORA::ChatPresence status, QString statusMsg);
    void sigContactPresenceMapUpdate(PresenceMap presenceMap);
    void sigClientPresenceUpdate(LINKORA::ChatPresence status, QString statusMsg);
    void sigIsComposing(QString chatId, QString threadId, bool composingFlag);
    void sigMessageDelivered(QString chatId);
    void sigMessageDisplayed(QString chatId);
    void sigHistoryEnabled(bool enabled);
    void sigContactListUpdated(QMap<QString, QString> contactList);
    void sigHistoryComplete(ChatMessageList msgList);
    void sigFTRequest(QString sid, QString from, QString filename, QString mimetype);
    void sigFTStart(QString sid);
    void sigFTSent(QString sid);
    void sigFTComplete(QString sid, QString filepath);
    void sigVCardComplete(QString sid, QByteArray data);
    void sigFTError(QString sid);
    void sigFTProgress(QString sid, float progress);
};

// One chat engine in its own thread, with a spy on each signal the tests read.
struct XmppTestEngine {
    // Members are set up in the order of their declaration, not of this list: the client first,
    // then its thread and the relay that is wired to it, then the spies that watch the relay.
    explicit XmppTestEngine(const QString &logDir)
        : client(XmppClient::getNewInstance(logDir))
        , thread(client->thread())
        , relay(wire(client))
        , connected(relay.get(), &XmppRelay::sigConnected)
        , disconnected(relay.get(), &XmppRelay::sigDisconnected)
        , messages(relay.get(), &XmppRelay::sigMessageReceived)
        , presence(relay.get(), &XmppRelay::sigContactPresenceChanged)
        , presenceMap(relay.get(), &XmppRelay::sigContactPresenceMapUpdate)
        , clientPresence(relay.get(), &XmppRelay::sigClientPresenceUpdate)
        , composing(relay.get(), &XmppRelay::sigIsComposing)
        , delivered(relay.get(), &XmppRelay::sigMessageDelivered)
        , displayed(relay.get(), &XmppRelay::sigMessageDisplayed)
        , historyEnabled(relay.get(), &XmppRelay::sigHistoryEnabled)
        , contactList(relay.get(), &XmppRelay::sigContactListUpdated)
        , history(relay.get(), &XmppRelay::sigHistoryComplete)
        , ftRequest(relay.get(), &XmppRelay::sigFTRequest)
        , ftStart(relay.get(), &XmppRelay::sigFTStart)
        , ftSent(relay.get(), &XmppRelay::sigFTSent)
        , ftComplete(relay.get(), &XmppRelay::sigFTComplete)
        , vcardComplete(relay.get(), &XmppRelay::sigVCardComplete)
        , ftError(relay.get(), &XmppRelay::sigFTError)
        , ftProgress(relay.get(), &XmppRelay::sigFTProgress)
    {
    }

    // Static because it runs inside the initializer list, before the spies exist.
    static std::unique_ptr<XmppRelay> wire(XmppClient *c)
    {
        // The relay belongs to the thread that creates it, here the test's, and that is where
        // queued signals are delivered.
        auto r = std::make_unique<XmppRelay>();
        const auto q = Qt::QueuedConnection;
        QObject::connect(c, &XmppClient::sigConnected, r.get(), &XmppRelay::sigConnected, q);
        QObject::connect(c, &XmppClient::sigDisconnected, r.get(), &XmppRelay::sigDisconnected, q);
        QObject::connect(c, &XmppClient::sigMessageReceived, r.get(), &XmppRelay::sigMessageReceived, q);
        QObject::connect(c, &XmppClient::sigContactPresenceChanged, r.get(), &XmppRelay::sigContactPresenceChanged, q);
        QObject::connect(c,
                         &XmppClient::sigContactPresenceMapUpdate,
                         r.get(),
                         &XmppRelay::sigContactPresenceMapUpdate,
                         q);
        QObject::connect(c, &XmppClient::sigClientPresenceUpdate, r.get(), &XmppRelay::sigClientPresenceUpdate, q);
        QObject::connect(c, &XmppClient::sigIsComposing, r.get(), &XmppRelay::sigIsComposing, q);
        QObject::connect(c, &XmppClient::sigMessageDelivered, r.get(), &XmppRelay::sigMessageDelivered, q);
        QObject::connect(c, &XmppClient::sigMessageDisplayed, r.get(), &XmppRelay::sigMessageDisplayed, q);
        QObject::connect(c, &XmppClient::sigHistoryEnabled, r.get(), &XmppRelay::sigHistoryEnabled, q);
        QObject::connect(c, &XmppClient::sigContactListUpdated, r.get(), &XmppRelay::sigContactListUpdated, q);
        // A queued connection stores copies of the arguments, so Qt must know how to copy the
        // type; it is registered before the connect that needs it.
        qRegisterMetaType<ChatMessageList>("ChatMessageList");
        QObject::connect(c, &XmppClient::sigHistoryComplete, r.get(), &XmppRelay::sigHistoryComplete, q);
        QObject::connect(c, &XmppClient::sigFTRequest, r.get(), &XmppRelay::sigFTRequest, q);
        QObject::connect(c, &XmppClient::sigFTStart, r.get(), &XmppRelay::sigFTStart, q);
        QObject::connect(c, &XmppClient::sigFTSent, r.get(), &XmppRelay::sigFTSent, q);
        QObject::connect(c, &XmppClient::sigFTComplete, r.get(), &XmppRelay::sigFTComplete, q);
        QObject::connect(c, &XmppClient::sigVCardComplete, r.get(), &XmppRelay::sigVCardComplete, q);
        QObject::connect(c, &XmppClient::sigFTError, r.get(), &XmppRelay::sigFTError, q);
        QObject::connect(c, &XmppClient::sigFTProgress, r.get(), &XmppRelay::sigFTProgress, q);
        return r;
    }

    ~XmppTestEngine()
    {
        // The thread object may be deleted while the loop below runs; the guarded pointer then
        // turns null and ends the loop.
        QPointer<QThread> t = thread;
        // The client is deleted in its own thread, because an object must not be destroyed while
        // another thread may be running its events.
        QMetaObject::invokeMethod(client, "deleteLater");
        // The wait is limited to 20 seconds, so an engine that does not stop cannot hang the whole
        // test run.
        const QDeadlineTimer deadline(20000);
        while (t && !t->isFinished() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // A last round delivers what was queued just before the thread ended, while the relay and
        // the spies still exist.
        QCoreApplication::processEvents();
    }

    // Runs f in the engine's thread and waits for it.
    void inEngine(const std::function<void()> &f)
    {
        // Must not be called from the engine's own thread, where a blocking queued call deadlocks.
        // As the caller waits, f may capture local variables by reference.
        QMetaObject::invokeMethod(client, f, Qt::BlockingQueuedConnection);
    }

    // Indexes returned by waitForMatch() are void after this. Signals still queued at this point
    // are delivered later and count as new ones.
    void clearSpies()
    {
        for (QSignalSpy *spy : {&connected,
                                &disconnected,
                                &messages,
                                &presence,
                                &presenceMap,
                                &clientPresence,
                                &composing,
                                &delivered,
                                &displayed,
                                &historyEnabled,
                                &contactList,
                                &history,
                                &ftRequest,
                                &ftStart,
                                &ftSent,
                                &ftComplete,
                                &vcardComplete,
                                &ftError,
                                &ftProgress})
            spy->clear();
    }

    // Not held by a smart pointer: the destructor hands it to deleteLater in the engine's thread.
    XmppClient *client;
    QThread *thread;
    // Stays declared before the spies, which need it when they are built and are destroyed ahead
    // of it.
    std::unique_ptr<XmppRelay> relay;
    QSignalSpy connected;
    QSignalSpy disconnected;
    QSignalSpy messages;
    QSignalSpy presence;
    QSignalSpy presenceMap;
    QSignalSpy clientPresence;
    QSignalSpy composing;
    QSignalSpy delivered;
    QSignalSpy displayed;
    QSignalSpy historyEnabled;
    QSignalSpy contactList;
    QSignalSpy history;
    QSignalSpy ftRequest;
    QSignalSpy ftStart;
    QSignalSpy ftSent;
    QSignalSpy ftComplete;
    QSignalSpy vcardComplete;
    QSignalSpy ftError;
    QSignalSpy ftProgress;
};

// Waits until the spy holds a call for which pred is true; its index, or -1.
inline int
waitForMatch(QSignalSpy &spy, const std::function<bool(const QList<QVariant> &)> &pred, int timeoutMs = 15000)
{
    // Calls recorded before the wait began count as well, so a signal that came early is not
    // missed.
    const QDeadlineTimer deadline(timeoutMs);
    // Kept across rounds so that pred sees each call once: after three calls without a match, the
    // next round starts at index 3.
    int checked = 0;
    do {
        for (; checked < spy.count(); ++checked) {
            if (pred(spy.at(checked)))
                return checked;
        }
        // Runs the event loop until the next signal or for 100 ms. After the deadline the loop
        // goes round again only if calls are left unchecked, so one that arrives during the last
        // wait is still examined.
        spy.wait(100);
    } while (!deadline.hasExpired() || checked < spy.count());
    return -1;
}

// Fits spies whose signal has a ChatMessage as its first argument. The index must be valid; the -1
// of a failed wait is out of range.
inline ChatMessage chatAt(const QSignalSpy &spy, int index)
{
    return qvariant_cast<ChatMessage>(spy.at(index).at(0));
}
