// Shared by the codec tests: a speech-like test signal, ffmpeg as the independent peer, SNR.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QStringList>
#include <QtCore/QVector>

namespace CodecTestTools
{
// Voiced syllables with a gliding pitch, a few harmonics shaped like formants, pauses and a little noise.
QVector<short> speechLikeSignal(int sampleRate, int samples, double peak = 12000.0);

QByteArray toBytes(const QVector<short> &pcm);
QVector<short> toSamples(const QByteArray &bytes);

// Runs ffmpeg with the arguments (input and output files in them); false with the error in `error`.
bool runFfmpeg(const QStringList &args, QString *error);
bool ffmpegAvailable();

// Signal-to-noise ratio of `test` against `ref` in dB, over the first n samples after `skip`.
double snrDb(const QVector<short> &ref, const QVector<short> &test, int skip = 0, int delay = 0);
// The delay (0..maxDelay samples) of `test` against `ref` that gives the best SNR.
int bestDelay(const QVector<short> &ref, const QVector<short> &test, int maxDelay);
} // namespace CodecTestTools
