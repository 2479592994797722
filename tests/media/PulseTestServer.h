// A private PulseAudio server for the sound-device tests: a null sink "spk" as the speaker, a null sink
// "micsink" remapped to the source "mic" as the microphone, reached by PortAudio through ALSA's pulse plugin.
#pragma once

#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

class PulseTestServer
{
public:
    ~PulseTestServer();

    // Whether the server programs are installed.
    static bool available();
    // Starts the server and points this process's sound library at it; false and a reason on failure.
    bool start(QString *error);
    void stop();
    bool pactl(const QStringList &args, QByteArray *out = nullptr);

    QProcessEnvironment environment() const
    {
        return m_env;
    }
    QString filePath(const QString &name) const
    {
        return m_dir.filePath(name);
    }

private:
    QTemporaryDir m_dir;
    QProcess m_server;
    QProcessEnvironment m_env;
};
