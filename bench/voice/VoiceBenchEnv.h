// The voice engine on loopback for the voice benchmarks: kamailio as its registrar, the engine
// registered there, optionally the test sound server first (so the sound library finds its
// devices); incoming calls answered at once, and every established line joined to a microphone
// and an output device the benchmark chooses.
#pragma once

#include "KamailioPeer.h"
#include "TALCoreEngine.h"
#include "TestPulseServer.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>

#include <functional>
#include <memory>

class VoiceBenchEnv : public QObject
{
    Q_OBJECT
public:
    VoiceBenchEnv();
    ~VoiceBenchEnv() override;

    // withSound: the test sound server runs before the engine starts. Prints why on failure.
    bool start(bool withSound);
    TALCoreEngine *engine() const
    {
        return m_engine.get();
    }
    TestPulseServer *sound() const
    {
        return m_pulse.get();
    }
    QString tempPath(const QString &name) const
    {
        return m_dir.filePath(name);
    }
    quint16 sipPort();

    // What joins a line once its call is established: device ids, -1 for none. outputForLine
    // gives the output device of a line (e.g. one file per line); empty means `output`.
    int microphone = -1;
    int output = -1;
    std::function<int(int line)> outputForLine;
    // Joins every line to a WAV recorder of its own (made at the line's first call, then reused):
    // an output device mixes at most 25 inputs, so a hundred lines cannot share one.
    void recordEachLine();

    // Lines whose call is established and not yet terminated; counters since the start.
    const QSet<int> &liveLines() const
    {
        return m_live;
    }
    int established() const
    {
        return m_established;
    }
    int terminated() const
    {
        return m_terminated;
    }
    int joinFailures() const
    {
        return m_joinFailures;
    }
    // Removes "--<name>=<value>" from the command line (the benchmark library refuses arguments it
    // does not know) and returns the value, `fallback` when absent.
    static int takeArgument(int &argc, char **argv, const char *name, int fallback);
    // Waits, running the event loop, until `done` holds; false on time-out.
    static bool waitFor(const std::function<bool()> &done, int timeoutMs);
    // Runs the event loop for timeoutMs with no timer of its own: the measuring windows.
    static void runEventsFor(int timeoutMs);
    // A UDP socket bound to a free port of 127.0.0.1, its port in `port`.
    static int openLoopbackUdp(quint16 *port);
    // One 20 ms G.711 u-law packet (160 bytes) of 160 samples.
    static void encodePcmu(const short *pcm, char *out);
    // Ends every live call and waits until the pool is free again.
    bool hangUpAll(int timeoutMs = 30000);

private:
    void onEstablished(int line);
    void onTerminated(int line);

    QTemporaryDir m_dir;
    std::unique_ptr<TestPulseServer> m_pulse;
    KamailioPeer m_kamailio;
    quint16 m_kamailioPort = 0;
    std::unique_ptr<TALCoreEngine> m_engine;
    QSet<int> m_live;
    QHash<int, int> m_outputs;
    QHash<int, int> m_recorders;
    int m_established = 0;
    int m_terminated = 0;
    int m_joinFailures = 0;
};
