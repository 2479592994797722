/*
 * Runs a PulseAudio daemon as a child process with its own socket, configuration and home in a
 * temporary folder, and records what its speaker sink plays. start() writes the configuration,
 * changes this process's environment, launches the daemon and polls it with pactl until it
 * answers. The environment kept in m_env is shared by the daemon, pactl and the recorder, so
 * start() has to come before pactl() and startRecording(). stop() ends the recorder first and then
 * the daemon.
 */
#include "TestPulseServer.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtCore/QThread>

// Ends both child processes before the members go, as the temporary folder with their socket and
// files is deleted with them.
TestPulseServer::~TestPulseServer()
{
    stop();
}

bool TestPulseServer::available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("parecord")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("pactl")).isEmpty();
}

// Talks to the private server through PULSE_SERVER in m_env. Gives false when pactl cannot start,
// takes over 10 seconds, crashes or exits with an error; out is then left untouched.
bool TestPulseServer::pactl(const QStringList &args, QByteArray *out) const
{
    QProcess p;
    p.setProcessEnvironment(m_env);
    p.start(QStringLiteral("pactl"), args);
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    if (out)
        *out = p.readAllStandardOutput();
    return true;
}

// On a false result the daemon may still be running; stop() or the destructor ends it.
bool TestPulseServer::start()
{
    const QString runtime = m_dir.filePath(QStringLiteral("rt"));
    QDir().mkpath(runtime);
    // A folder used as XDG_RUNTIME_DIR has to be accessible to its owner alone.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString socket = runtime + QStringLiteral("/native");
    QFile config(m_dir.filePath(QStringLiteral("pa.conf")));
    QFile alsa(m_dir.filePath(QStringLiteral("asound.conf")));
    if (!config.open(QIODevice::WriteOnly) || !alsa.open(QIODevice::WriteOnly)) {
        m_error = QStringLiteral("cannot write the sound server's configuration");
        return false;
    }
    // The order counts: "mic" needs micsink's monitor to exist, and the default sink can be set
    // only once spk is loaded. Sound played into micsink is what clients hear from mic.
    config.write(QStringLiteral("load-module module-native-protocol-unix socket=%1 auth-anonymous=1\n"
                                "load-module module-null-sink sink_name=spk channels=2 rate=8000\n"
                                "load-module module-null-sink sink_name=micsink channels=1 rate=8000\n"
                                "load-module module-remap-source master=micsink.monitor source_name=mic channels=1\n"
                                "load-module module-null-sink sink_name=headset channels=1 rate=8000\n"
                                "set-default-sink spk\n")
                     .arg(socket)
                     .toUtf8());
    // Closing flushes the text to disk; the daemon opens the file by name below.
    config.close();
    alsa.write(
        "pcm.!default { type pulse }\nctl.!default { type pulse }\n"
        "pcm.zspk { type pulse device spk hint { show on description \"test speaker\" } }\n"
        "pcm.zmic { type pulse device mic hint { show on description \"test microphone\" } }\n"
        // A headset: one duplex device that plays into "headset" and records from "mic".
        "pcm.zheadset { type asym playback.pcm { type pulse device headset } capture.pcm { type pulse device mic }"
        " hint { show on description \"test headset\" } }\n");
    alsa.close();

    m_env = QProcessEnvironment::systemEnvironment();
    m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    m_env.insert(QStringLiteral("HOME"), m_dir.path());
    m_env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + socket);
    // The sound libraries of this process read these when they connect.
    for (const QString &key : {QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("PULSE_SERVER")})
        qputenv(key.toLatin1().constData(), m_env.value(key).toUtf8());
    // Makes the ALSA library read this file as its configuration, so the devices defined above are
    // the ones it offers. The variable stays set after stop().
    qputenv("ALSA_CONFIG_PATH", alsa.fileName().toUtf8());
    // Keeps the JACK client library from launching a server of its own when the sound code probes
    // for one.
    qputenv("JACK_NO_START_SERVER", "1");

    m_server.setProcessEnvironment(m_env);
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // -n skips the default startup script and -F loads ours. Without --daemonize=no the daemon
    // would detach, and m_server could no longer watch or end it. The idle time of -1 keeps it
    // alive while no client is connected.
    m_server.start(QStandardPaths::findExecutable(QStringLiteral("pulseaudio")),
                   {QStringLiteral("-n"),
                    QStringLiteral("-F"),
                    config.fileName(),
                    QStringLiteral("--daemonize=no"),
                    QStringLiteral("--exit-idle-time=-1"),
                    QStringLiteral("--disable-shm=yes"),
                    QStringLiteral("--log-level=error")});
    if (!m_server.waitForStarted(10000)) {
        m_error = QStringLiteral("the sound server did not start");
        return false;
    }
    // A started process does not yet have its socket open, so ask every 100 ms until an answer
    // comes, the 20 seconds are over or the daemon has ended.
    const QDeadlineTimer deadline(20000);
    while (!pactl({QStringLiteral("info")})) {
        if (deadline.hasExpired() || m_server.state() == QProcess::NotRunning) {
            m_error = QStringLiteral("the sound server did not answer");
            return false;
        }
        QThread::msleep(100);
    }
    return true;
}

void TestPulseServer::stop()
{
    stopRecording();
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate();
    if (!m_server.waitForFinished(5000))
        m_server.kill();
    // Collects the process after a kill; returns at once when it has already finished.
    m_server.waitForFinished(5000);
}

// Replaces a running recording. Returns true only once sound data is in the file, so that a test
// can start playing right away. When no data comes within 5 seconds the recorder is left running
// until stopRecording().
bool TestPulseServer::startRecording(const QString &wavPath)
{
    stopRecording();
    m_recorder = std::make_unique<QProcess>();
    m_recorder->setProcessEnvironment(m_env);
    // A null sink nobody asks a latency of renders ahead in two-second blocks, and a stream that
    // joins it waits for the block to end: every sound would start up to two seconds late. A
    // recorder asking for a short latency keeps the speaker's blocks short.
    m_recorder->start(QStringLiteral("parecord"),
                      {QStringLiteral("--latency-msec=20"),
                       QStringLiteral("-d"),
                       QStringLiteral("spk.monitor"),
                       QStringLiteral("--rate=8000"),
                       QStringLiteral("--channels=1"),
                       QStringLiteral("--format=s16le"),
                       QStringLiteral("--file-format=wav"),
                       wavPath});
    if (!m_recorder->waitForStarted(5000))
        return false;
    // The recorder takes a while to connect on a loaded machine: sound played before its first
    // data reaches the file would be missing from the recording.
    QDeadlineTimer deadline(5000);
    // A plain WAV header takes 44 bytes, so the first 16-bit sample brings the file to 46 and ends
    // the wait. QFileInfo caches the size, hence a new object for each look.
    while (QFileInfo(wavPath).size() <= 44 && !deadline.hasExpired())
        QThread::msleep(10);
    return QFileInfo(wavPath).size() > 44;
}

// terminate() lets parecord end by itself and complete the file. False means that there was no
// recorder or that it had to be killed after 5 seconds, so the WAV may be incomplete.
bool TestPulseServer::stopRecording()
{
    if (!m_recorder)
        return false;
    m_recorder->terminate();
    const bool ok = m_recorder->waitForFinished(5000);
    if (!ok)
        m_recorder->kill();
    m_recorder->waitForFinished(2000);
    m_recorder.reset();
    return ok;
}
