// A private PulseAudio server for the tests that play sound: a null sink
// "spk" as the speaker, reached by this process through PULSE_SERVER, and
// recordings of what reaches it taken with parecord on its monitor.
#pragma once

#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

#include <memory>

class TestPulseServer
{
public:
    TestPulseServer() = default;
    TestPulseServer(const TestPulseServer &) = delete;
    TestPulseServer &operator=(const TestPulseServer &) = delete;
    ~TestPulseServer();

    // pulseaudio and parecord on the PATH.
    static bool available();
    // Starts the server and points this process's sound clients at it;
    // false with errorString() when it does not come up.
    bool start();
    QString errorString() const
    {
        return m_error;
    }
    // Records the speaker's monitor (8000 Hz mono WAV) until stopRecording().
    bool startRecording(const QString &wavPath);
    bool stopRecording();

private:
    bool pactlInfo() const;

    QTemporaryDir m_dir;
    QProcessEnvironment m_env;
    QProcess m_server;
    std::unique_ptr<QProcess> m_recorder;
    QString m_error;
};
