// baresip on loopback as the far user agent, with a generated configuration: a 440 Hz tone as
// its microphone, commands over its TCP control module, its console output kept for checks.
#pragma once

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

class BaresipPeer
{
public:
    BaresipPeer();
    ~BaresipPeer();

    // Set before start(): the tone's length, whether the sndfile module dumps each call's audio,
    // and lines added to the generated configuration (e.g. "call_max_calls 100").
    struct Options {
        int toneSeconds = 30;
        bool dumpAudio = true;
        QString extraConfig;
        // Parameters added to its account line (e.g. ";ptime=30").
        QString accountParams;
        // The audio player ("driver,device"); empty: a WAV file in its folder.
        QString audioPlayer;
    };
    void setOptions(const Options &options)
    {
        m_options = options;
    }

    static bool available();
    // autoAnswer false: incoming calls ring until accept or hangup. contact: the one entry of
    // its address book, the target of the "message" command.
    bool start(const QString &user, bool autoAnswer, const QString &contact = QString());
    void stop();
    // A control command ("dial", "accept", "hangup", ...) with its parameter.
    bool command(const QString &name, const QString &params = QString());
    // The same command `times` times over one control connection, without waiting for answers.
    bool repeatCommand(const QString &name, const QString &params, int times);
    qint64 pid() const
    {
        return m_process.processId();
    }
    // Waits until the console output holds text (counted from the start).
    bool waitForOutput(const QString &text, int timeoutMs = 15000);
    QString output();
    quint16 sipPort() const
    {
        return m_sipPort;
    }
    QString uri() const;
    // Its configuration folder, where sndfile dumps each call's audio (dump-*-dec.wav: received).
    QString folder() const
    {
        return m_dir.path();
    }

private:
    bool startOnce(const QString &user, bool autoAnswer, const QString &contact);

    Options m_options;
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_output;
    QString m_user;
    quint16 m_sipPort = 0;
    quint16 m_ctrlPort = 0;
};
