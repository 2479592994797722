// Encode and decode time per 20 ms frame of the voice engine's codecs.
//
// Run: ./build/bench/codecs/bench_codecs --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// Anchors: the ffmpeg command line coding a ten-minute file (its start-up measured on a short file and taken
// off), counters ffmpeg_us_per_frame, ours_us_per_frame and ratio (ours / ffmpeg; under 1 is faster).

#include "AAL2_G726_32_Codec.h"
#include "G726_32_Codec.h"
#include "PCMA_Codec.h"
#include "PCMU_Codec.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int FrameSamples = 160;
constexpr int LongFrames = 30000; // ten minutes at 8 kHz
constexpr int ShortFrames = 50;

std::vector<short> testSignal(int samples)
{
    std::vector<short> s(samples);
    double phase = 0;
    for (int n = 0; n < samples; ++n) {
        const double t = n / 8000.0;
        const double f0 = 120.0 + 60.0 * std::sin(2 * M_PI * 1.3 * t);
        phase += 2 * M_PI * f0 / 8000.0;
        const double env = std::fabs(std::sin(M_PI * t / 0.3));
        s[n] = static_cast<short>(9000.0 * env
                                  * (std::sin(phase) + 0.5 * std::sin(3 * phase) + 0.25 * std::sin(7 * phase)) / 1.75);
    }
    return s;
}

const std::vector<short> &signal()
{
    static const std::vector<short> s = testSignal(LongFrames * FrameSamples);
    return s;
}

MediaCodecInfo info(int pt, const char *name)
{
    MediaCodecInfo d(short(pt), QString::fromLatin1(name), 8000, 2, 1, true);
    d.anyPacketTime = true;
    return d;
}

std::unique_ptr<TalAudioCodec> makeCodec(const std::string &name)
{
    if (name == "PCMA")
        return std::make_unique<PCMA_Codec>(info(8, "PCMA"), nullptr);
    if (name == "PCMU")
        return std::make_unique<PCMU_Codec>(info(0, "PCMU"), nullptr);
    if (name == "AAL2-G726-32")
        return std::make_unique<AAL2_G726_32_Codec>(info(96, "AAL2-G726-32"), nullptr);
    return std::make_unique<G726_32_Codec>(info(94, "G726-32"), nullptr);
}

// Encodes `frames` frames of the signal; returns the coded stream.
std::vector<char> encodeFrames(TalAudioCodec &c, int frames)
{
    std::vector<char> out(size_t(frames) * FrameSamples * 2);
    EncodingParams p;
    p.inputBytes = FrameSamples * 2;
    size_t at = 0;
    for (int f = 0; f < frames; ++f)
        at += c.encode(const_cast<short *>(signal().data()) + f * FrameSamples, out.data() + at, &p);
    out.resize(at);
    return out;
}

void encodeLoop(benchmark::State &state, const std::string &name)
{
    auto c = makeCodec(name);
    EncodingParams p;
    p.inputBytes = FrameSamples * 2;
    char out[FrameSamples * 2];
    int f = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(c->encode(const_cast<short *>(signal().data()) + f * FrameSamples, out, &p));
        benchmark::ClobberMemory();
        f = (f + 1) % LongFrames;
    }
}

void decodeLoop(benchmark::State &state, const std::string &name)
{
    auto c = makeCodec(name);
    std::vector<char> coded = encodeFrames(*makeCodec(name), 1000);
    const int frameBytes = int(coded.size() / 1000);
    EncodingParams p;
    p.inputBytes = FrameSamples * 2;
    short out[FrameSamples];
    int f = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(c->decode(out, coded.data() + f * frameBytes, frameBytes, &p));
        benchmark::ClobberMemory();
        f = (f + 1) % 1000;
    }
}

double secondsOf(const std::string &command)
{
    const auto start = std::chrono::steady_clock::now();
    const int rc = std::system(command.c_str());
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return rc == 0 ? s : -1.0;
}

bool writeFile(const std::string &path, const void *data, size_t size)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

std::string tempDir()
{
    static std::string dir = [] {
        char tmpl[] = "/tmp/bench_codecs_XXXXXX";
        const char *d = mkdtemp(tmpl);
        return std::string(d ? d : "/tmp");
    }();
    return dir;
}

// ffmpeg's time per frame for one coding direction, and ours in the same run.
struct Anchor {
    const char *ourName;
    const char *ffCodec; // encoder for encoding, raw demuxer for decoding
    bool decoding;
    const char *ffFormatArgs; // options of the raw coded format
};

void ffmpegAnchor(benchmark::State &state, Anchor a)
{
    const std::string dir = tempDir();
    const std::string pcmLong = dir + "/long.raw", pcmShort = dir + "/short.raw";
    const std::string codedLong = dir + "/long." + a.ourName, codedShort = dir + "/short." + a.ourName;
    writeFile(pcmLong, signal().data(), signal().size() * 2);
    writeFile(pcmShort, signal().data(), size_t(ShortFrames) * FrameSamples * 2);
    const std::vector<char> coded = encodeFrames(*makeCodec(a.ourName), LongFrames);
    const size_t frameBytes = coded.size() / LongFrames;
    writeFile(codedLong, coded.data(), coded.size());
    writeFile(codedShort, coded.data(), frameBytes * ShortFrames);

    const std::string ff = "ffmpeg -hide_banner -loglevel error -nostdin -threads 1 -y ";
    const std::string pcmIn = "-f s16le -ar 8000 -ac 1 -i ";
    auto command = [&](const std::string &pcm, const std::string &codedFile) {
        if (a.decoding)
            return ff + a.ffFormatArgs + " -i " + codedFile + " -f s16le -c:a pcm_s16le /dev/null";
        return ff + pcmIn + pcm + " -c:a " + a.ffCodec + " -b:a 32k -f null /dev/null";
    };

    double ffTotal = 0;
    for (auto _ : state) {
        const double longRun = secondsOf(command(pcmLong, codedLong));
        const double shortRun = secondsOf(command(pcmShort, codedShort));
        if (longRun < 0 || shortRun < 0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
        const double perFrame = std::max(0.0, longRun - shortRun) / (LongFrames - ShortFrames);
        state.SetIterationTime(perFrame);
        ffTotal += perFrame;
    }

    // Ours over the same ten minutes, as one timed pass.
    auto c = makeCodec(a.ourName);
    EncodingParams p;
    p.inputBytes = FrameSamples * 2;
    std::vector<char> out(FrameSamples * 2);
    std::vector<short> pcm(FrameSamples);
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < LongFrames; ++f) {
        if (a.decoding)
            c->decode(pcm.data(), const_cast<char *>(coded.data()) + f * frameBytes, int(frameBytes), &p);
        else
            c->encode(const_cast<short *>(signal().data()) + f * FrameSamples, out.data(), &p);
        benchmark::ClobberMemory();
    }
    const double ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / LongFrames;
    const double ffPerFrame = ffTotal / double(state.iterations());
    state.counters["ffmpeg_us_per_frame"] = ffPerFrame * 1e6;
    state.counters["ours_us_per_frame"] = ours * 1e6;
    state.counters["ratio"] = ffPerFrame > 0 ? ours / ffPerFrame : 0;
}

void registerAll()
{
    for (const char *name : {"PCMU", "PCMA", "G726-32", "AAL2-G726-32"}) {
        benchmark::RegisterBenchmark((std::string("encode/") + name).c_str(), encodeLoop, std::string(name));
        benchmark::RegisterBenchmark((std::string("decode/") + name).c_str(), decodeLoop, std::string(name));
    }
    const Anchor anchors[] = {
        {"PCMU", "pcm_mulaw", false, ""},
        {"PCMU", "pcm_mulaw", true, "-f mulaw -ar 8000 -ac 1"},
        {"PCMA", "pcm_alaw", false, ""},
        {"PCMA", "pcm_alaw", true, "-f alaw -ar 8000 -ac 1"},
        {"G726-32", "g726le", false, ""},
        {"G726-32", "g726le", true, "-f g726le -code_size 4 -sample_rate 8000"},
        {"AAL2-G726-32", "g726", false, ""},
        {"AAL2-G726-32", "g726", true, "-f g726 -code_size 4 -sample_rate 8000"},
    };
    for (const Anchor &a : anchors) {
        const std::string label = std::string("ffmpeg_anchor/") + (a.decoding ? "decode/" : "encode/") + a.ourName;
        benchmark::RegisterBenchmark(label.c_str(), ffmpegAnchor, a)
            ->UseManualTime()
            ->Iterations(3)
            ->Unit(benchmark::kMicrosecond);
    }
}
} // namespace

int main(int argc, char **argv)
{
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
