/*
 * Builds a speech-like PCM signal, converts it to and from raw bytes, runs the ffmpeg program and
 * scores decoded audio against its reference. A test would typically turn samples into bytes, pass
 * files through ffmpeg, read the result back as samples, find the delay and then compute the SNR
 * at that delay. The functions share no state, and the noise generator is seeded afresh on each
 * call.
 */
#include "CodecTestTools.h"

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>

#include <cmath>
#include <cstring>
#include <random>

namespace CodecTestTools
{
QVector<short> speechLikeSignal(int sampleRate, int samples, double peak)
{
    QVector<short> out(samples);
    std::mt19937 rng(42);
    std::normal_distribution<double> noise(0.0, 1.0);
    const double formants[3] = {700.0, 1200.0, 2500.0};
    double phase = 0.0;
    for (int n = 0; n < samples; ++n) {
        const double t = double(n) / sampleRate;
        // Syllables of 250 ms with a 50 ms pause between them.
        const double inSyllable = std::fmod(t, 0.3);
        // Half a sine over 250 ms fades each syllable in and out: 0 at the start, 1 at 125 ms, 0
        // again at 250 ms.
        const double env = inSyllable < 0.25 ? std::sin(M_PI * inSyllable / 0.25) : 0.0;
        const double f0 = 120.0 + 60.0 * std::sin(2 * M_PI * 1.3 * t);
        // The phase is accumulated because f0 changes with time; computing it as f0 * t would
        // distort the glide.
        phase += 2 * M_PI * f0 / sampleRate;
        double v = 0.0;
        for (int h = 1; h <= 20; ++h) {
            const double fh = h * f0;
            // Harmonics stay 200 Hz below half the sample rate to avoid aliasing: at 8000 Hz the
            // limit is 3800 Hz.
            if (fh > sampleRate / 2.0 - 200)
                break;
            double gain = 0.0;
            for (double f : formants)
                gain += 1.0 / (1.0 + std::pow((fh - f) / 150.0, 2));
            v += gain * std::sin(h * phase) / h;
        }
        const double s = peak * (0.6 * env * v + 0.01 * noise(rng));
        // Clamping comes before the cast, as a double outside the range of short has no defined
        // conversion.
        out[n] = static_cast<short>(std::max(-32768.0, std::min(32767.0, s)));
    }
    return out;
}

QByteArray toBytes(const QVector<short> &pcm)
{
    return QByteArray(reinterpret_cast<const char *>(pcm.constData()), pcm.size() * int(sizeof(short)));
}

QVector<short> toSamples(const QByteArray &bytes)
{
    // An odd trailing byte is dropped: 5 bytes give 2 samples, and 4 bytes are copied.
    QVector<short> out(bytes.size() / int(sizeof(short)));
    std::memcpy(out.data(), bytes.constData(), out.size() * sizeof(short));
    return out;
}

bool ffmpegAvailable()
{
    return !QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty();
}

bool runFfmpeg(const QStringList &args, QString *error)
{
    QProcess p;
    p.start(QStringLiteral("ffmpeg"),
            QStringList{QStringLiteral("-hide_banner"),
                        QStringLiteral("-loglevel"),
                        QStringLiteral("error"),
                        QStringLiteral("-y")}
                + args);
    // A failed start, more than 60 seconds, a crash and a nonzero exit code all count as failure.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error)
            *error = QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    return true;
}

double snrDb(const QVector<short> &ref, const QVector<short> &test, int skip, int delay)
{
    double sig = 0, err = 0;
    for (int i = skip; i < ref.size() && i + delay < test.size(); ++i) {
        const double r = ref[i];
        const double d = r - test[i + delay];
        sig += r * r;
        err += d * d;
    }
    // Identical samples would divide by zero, so a finite 200 dB stands for a perfect match.
    if (err == 0)
        return 200.0;
    return 10.0 * std::log10(sig / err);
}

int bestDelay(const QVector<short> &ref, const QVector<short> &test, int maxDelay)
{
    int best = 0;
    double bestSnr = -1e9;
    for (int d = 0; d <= maxDelay; ++d) {
        const double s = snrDb(ref, test, 0, d);
        // The strict comparison keeps the smallest delay when several score the same.
        if (s > bestSnr) {
            bestSnr = s;
            best = d;
        }
    }
    return best;
}
} // namespace CodecTestTools
