// A private PulseAudio server for the tests that play or capture sound: a null sink "spk" as
// the speaker, a null sink "micsink" remapped to the source "mic" as the microphone, a null sink
// "headset" that a duplex sound device plays into while it records from "mic"; this
// process's sound clients reach it through PULSE_SERVER, PortAudio through ALSA's pulse plugin,
// and recordings of what reaches the speaker are taken with parecord on its monitor.
#pragma once

#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

#include <memory>

class TestPulseServer
{
public:
    TestPulseServer() = default;
    TestPulseServer(const TestPulseServer &) = delete;
    TestPulseServer &operator=(const TestPulseServer &) = delete;
    ~TestPulseServer();

    // pulseaudio, parecord and pactl on the PATH.
    static bool available();
    // Starts the server and points this process's sound clients at it;
    // false with errorString() when it does not come up.
    bool start();
    void stop();
    QString errorString() const
    {
        return m_error;
    }
    bool pactl(const QStringList &args, QByteArray *out = nullptr) const;
    // Records the speaker's monitor (8000 Hz mono WAV) until stopRecording().
    bool startRecording(const QString &wavPath);
    bool stopRecording();

    QProcessEnvironment environment() const
    {
        return m_env;
    }
    // A file in the server's private folder.
    QString filePath(const QString &name) const
    {
        return m_dir.filePath(name);
    }

private:
    QTemporaryDir m_dir;
    QProcessEnvironment m_env;
    QProcess m_server;
    std::unique_ptr<QProcess> m_recorder;
    QString m_error;
};
