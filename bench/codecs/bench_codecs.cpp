// Encode and decode time per 20 ms frame of the voice engine's codecs.
//
// Run: ./build/bench/codecs/bench_codecs --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// Anchors: libavcodec's coder of the same format called through its API in this process on the same
// frames, counters libavcodec_us_per_frame, ours_us_per_frame and ratio (ours / libavcodec; under 1
// is faster).
// wrapper_overhead/<codec>: encode+decode of a frame through our class (the time) against the plain
// library calls on the same frames (counters library_us_per_frame and ratio, wrapper / library).

#include "AAL2_G726_32_Codec.h"
#include "G726_32_Codec.h"
#include "Gsm_Codec.h"
#include "Ipp_G729A_Codec.h"
#include "OpusCodec.h"
#include "PCMA_Codec.h"
#include "PCMU_Codec.h"

#include "BenchReport.h"

#include <benchmark/benchmark.h>

extern "C" {
#include <bcg729/decoder.h>
#include <bcg729/encoder.h>
}
#include <gsm.h>
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}
#include <opus/opus.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// One coding direction of a format in libavcodec, called through its API as the engine calls its
// own coders: a 20 ms frame at a time (or the encoder's own frame size where it has one).
class LibavCoder
{
public:
    LibavCoder(const char *name, bool decoding)
        : m_decoding(decoding)
    {
        const AVCodec *codec = decoding ? avcodec_find_decoder_by_name(name) : avcodec_find_encoder_by_name(name);
        if (!codec)
            return;
        m_ctx = avcodec_alloc_context3(codec);
        m_ctx->sample_rate = 8000;
        av_channel_layout_default(&m_ctx->ch_layout, 1);
        m_ctx->sample_fmt = AV_SAMPLE_FMT_S16;
        m_ctx->thread_count = 1;
        m_ctx->bit_rate = 32000;
        m_ctx->bits_per_coded_sample = 4; // G.726 at 32 kbit/s
        if (avcodec_open2(m_ctx, codec, nullptr) < 0) {
            avcodec_free_context(&m_ctx);
            return;
        }
        m_frame = av_frame_alloc();
        m_packet = av_packet_alloc();
        if (!decoding) {
            m_frame->nb_samples = m_ctx->frame_size > 0 ? m_ctx->frame_size : FrameSamples;
            m_frame->format = AV_SAMPLE_FMT_S16;
            m_frame->sample_rate = 8000;
            av_channel_layout_copy(&m_frame->ch_layout, &m_ctx->ch_layout);
            av_frame_get_buffer(m_frame, 0);
        }
    }
    ~LibavCoder()
    {
        av_packet_free(&m_packet);
        av_frame_free(&m_frame);
        avcodec_free_context(&m_ctx);
    }
    bool ok() const
    {
        return m_ctx != nullptr;
    }
    // Samples the encoder takes per call.
    int encoderSamples() const
    {
        return m_frame ? m_frame->nb_samples : FrameSamples;
    }
    int encode(const short *pcm)
    {
        av_frame_make_writable(m_frame);
        std::memcpy(m_frame->data[0], pcm, size_t(m_frame->nb_samples) * 2);
        int bytes = 0;
        if (avcodec_send_frame(m_ctx, m_frame) < 0)
            return -1;
        while (avcodec_receive_packet(m_ctx, m_packet) == 0) {
            bytes += m_packet->size;
            av_packet_unref(m_packet);
        }
        return bytes;
    }
    int decode(const char *data, int size)
    {
        m_packet->data = reinterpret_cast<uint8_t *>(const_cast<char *>(data));
        m_packet->size = size;
        const int sent = avcodec_send_packet(m_ctx, m_packet);
        m_packet->data = nullptr;
        m_packet->size = 0;
        if (sent < 0)
            return -1;
        int samples = 0;
        while (avcodec_receive_frame(m_ctx, m_frame) == 0) {
            samples += m_frame->nb_samples;
            av_frame_unref(m_frame);
        }
        return samples;
    }

private:
    bool m_decoding;
    AVCodecContext *m_ctx = nullptr;
    AVFrame *m_frame = nullptr;
    AVPacket *m_packet = nullptr;
};

// libavcodec's time per 20 ms frame for one coding direction, and ours on the same frames in the
// same iteration.
struct Anchor {
    const char *ourName;
    const char *libavName;
    bool decoding;
};

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void libavcodecAnchor(benchmark::State &state, Anchor a)
{
    constexpr int Frames = 3000; // one minute
    LibavCoder anchor(a.libavName, a.decoding);
    if (!anchor.ok()) {
        state.SkipWithError("libavcodec has no such coder");
        return;
    }
    auto ours = makeCodec(a.ourName);
    const std::vector<char> coded = encodeFrames(*makeCodec(a.ourName), Frames);
    const int frameBytes = int(coded.size() / Frames);
    EncodingParams p;
    p.inputBytes = FrameSamples * 2;
    std::vector<char> out(FrameSamples * 2);
    std::vector<short> pcm(FrameSamples);
    const int chunk = anchor.encoderSamples();
    double anchorTotal = 0, oursTotal = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (a.decoding) {
            for (int f = 0; f < Frames; ++f)
                benchmark::DoNotOptimize(anchor.decode(coded.data() + f * frameBytes, frameBytes));
        } else {
            for (int at = 0; at + chunk <= Frames * FrameSamples; at += chunk)
                benchmark::DoNotOptimize(anchor.encode(signal().data() + at));
        }
        const double anchorSeconds = secondsSince(start);
        start = std::chrono::steady_clock::now();
        for (int f = 0; f < Frames; ++f) {
            if (a.decoding)
                ours->decode(pcm.data(), const_cast<char *>(coded.data()) + f * frameBytes, frameBytes, &p);
            else
                ours->encode(const_cast<short *>(signal().data()) + f * FrameSamples, out.data(), &p);
            benchmark::ClobberMemory();
        }
        const double oursSeconds = secondsSince(start);
        state.SetIterationTime(anchorSeconds / Frames);
        anchorTotal += anchorSeconds;
        oursTotal += oursSeconds;
    }
    const double iterations = double(state.iterations());
    state.counters["libavcodec_us_per_frame"] = anchorTotal / iterations / Frames * 1e6;
    state.counters["ours_us_per_frame"] = oursTotal / iterations / Frames * 1e6;
    state.counters["ratio"] = anchorTotal > 0 ? oursTotal / anchorTotal : 0;
}

// The plain library calls for one 20 ms frame: encode, then decode what was encoded.
struct PlainLibrary {
    virtual ~PlainLibrary() = default;
    virtual void codeFrame(const short *pcm, short *out) = 0;
};

struct PlainGsm : PlainLibrary {
    gsm enc = gsm_create(), dec = gsm_create();
    ~PlainGsm() override
    {
        gsm_destroy(enc);
        gsm_destroy(dec);
    }
    void codeFrame(const short *pcm, short *out) override
    {
        gsm_frame frame;
        gsm_signal in[FrameSamples];
        std::copy(pcm, pcm + FrameSamples, in);
        gsm_encode(enc, in, frame);
        gsm_decode(dec, frame, out);
    }
};

struct PlainOpus : PlainLibrary {
    OpusEncoder *enc;
    OpusDecoder *dec;
    PlainOpus()
    {
        int err = 0;
        enc = opus_encoder_create(8000, 1, OPUS_APPLICATION_VOIP, &err);
        opus_encoder_ctl(enc, OPUS_SET_BITRATE(OpusCodec::Bitrate));
        opus_encoder_ctl(enc, OPUS_SET_VBR(0));
        dec = opus_decoder_create(8000, 1, &err);
    }
    ~PlainOpus() override
    {
        opus_encoder_destroy(enc);
        opus_decoder_destroy(dec);
    }
    void codeFrame(const short *pcm, short *out) override
    {
        unsigned char packet[320];
        const int n = opus_encode(enc, pcm, FrameSamples, packet, sizeof(packet));
        // An anchor that fails would time nothing.
        if (n < 0 || opus_decode(dec, packet, n, out, 960, 0) < 0) {
            std::fprintf(stderr, "the library's Opus coder failed\n");
            std::abort();
        }
    }
};

struct PlainG729 : PlainLibrary {
    bcg729EncoderChannelContextStruct *enc = initBcg729EncoderChannel(0);
    bcg729DecoderChannelContextStruct *dec = initBcg729DecoderChannel();
    ~PlainG729() override
    {
        closeBcg729EncoderChannel(enc);
        closeBcg729DecoderChannel(dec);
    }
    void codeFrame(const short *pcm, short *out) override
    {
        for (int half = 0; half < 2; ++half) {
            uint8_t bits[10];
            uint8_t len = 0;
            bcg729Encoder(enc, pcm + 80 * half, bits, &len);
            bcg729Decoder(dec, bits, len, 0, 0, 0, out + 80 * half);
        }
    }
};

std::unique_ptr<TalAudioCodec> makeLibraryCodec(const std::string &name)
{
    if (name == "GSM")
        return std::make_unique<Gsm_Codec>(MediaCodecInfo(3, QStringLiteral("GSM"), 8000, 2, 1, true), nullptr);
    if (name == "opus") {
        MediaCodecInfo d(105, QStringLiteral("opus"), 48000, 2, 2, true);
        d.sampleRate = 8000;
        d.channels = 1;
        d.addCodecFmtParam(QStringLiteral("cbr"), QStringLiteral("1"));
        return std::make_unique<OpusCodec>(d, nullptr);
    }
    MediaCodecInfo d(18, QStringLiteral("G729"), 8000, 2, 1, true);
    return std::make_unique<Ipp_G729A_Codec>(d, nullptr);
}

std::unique_ptr<PlainLibrary> makePlain(const std::string &name)
{
    if (name == "GSM")
        return std::make_unique<PlainGsm>();
    if (name == "opus")
        return std::make_unique<PlainOpus>();
    return std::make_unique<PlainG729>();
}

void wrapperOverhead(benchmark::State &state, const std::string &name)
{
    constexpr int Batch = 50;
    auto codec = makeLibraryCodec(name);
    auto plain = makePlain(name);
    EncodingParams p;
    p.inputBytes = FrameSamples * 2;
    char coded[FrameSamples * 2];
    short out[960];
    int f = 0;
    double libraryTotal = 0, wrapperTotal = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < Batch; ++i) {
            short *pcm = const_cast<short *>(signal().data()) + ((f + i) % LongFrames) * FrameSamples;
            const long n = codec->encode(pcm, coded, &p);
            codec->decode(out, coded, int(n), &p);
        }
        const auto t1 = std::chrono::steady_clock::now();
        for (int i = 0; i < Batch; ++i)
            plain->codeFrame(signal().data() + ((f + i) % LongFrames) * FrameSamples, out);
        const auto t2 = std::chrono::steady_clock::now();
        benchmark::ClobberMemory();
        f = (f + Batch) % LongFrames;
        const double wrapper = std::chrono::duration<double>(t1 - t0).count() / Batch;
        state.SetIterationTime(wrapper);
        wrapperTotal += wrapper;
        libraryTotal += std::chrono::duration<double>(t2 - t1).count() / Batch;
    }
    const double library = libraryTotal / double(state.iterations());
    state.counters["library_us_per_frame"] = library * 1e6;
    state.counters["ratio"] = library > 0 ? wrapperTotal / libraryTotal : 0;
}

void registerAll()
{
    for (const char *name : {"PCMU", "PCMA", "G726-32", "AAL2-G726-32"}) {
        benchmark::RegisterBenchmark((std::string("encode/") + name).c_str(), encodeLoop, std::string(name));
        benchmark::RegisterBenchmark((std::string("decode/") + name).c_str(), decodeLoop, std::string(name));
    }
    const Anchor anchors[] = {
        {"PCMU", "pcm_mulaw", false},
        {"PCMU", "pcm_mulaw", true},
        {"PCMA", "pcm_alaw", false},
        {"PCMA", "pcm_alaw", true},
        {"G726-32", "g726le", false},
        {"G726-32", "g726le", true},
        {"AAL2-G726-32", "g726", false},
        {"AAL2-G726-32", "g726", true},
    };
    for (const char *name : {"GSM", "opus", "G729"}) {
        benchmark::RegisterBenchmark((std::string("wrapper_overhead/") + name).c_str(),
                                     wrapperOverhead,
                                     std::string(name))
            ->UseManualTime()
            ->Iterations(200)
            ->Unit(benchmark::kMicrosecond);
    }
    for (const Anchor &a : anchors) {
        const std::string label = std::string("libavcodec_anchor/") + (a.decoding ? "decode/" : "encode/") + a.ourName;
        benchmark::RegisterBenchmark(label.c_str(), libavcodecAnchor, a)
            ->UseManualTime()
            ->Iterations(5)
            ->Unit(benchmark::kMicrosecond);
    }
}
} // namespace

int main(int argc, char **argv)
{
    registerAll();
    return BenchReport::run(argc, argv, [](const BenchReport &r) {
        r.heading("Time per 20 ms frame against libavcodec's coder of the same format, called in-process");
        for (const char *direction : {"encode", "decode"}) {
            for (const char *name : {"PCMU", "PCMA", "G726-32", "AAL2-G726-32"}) {
                const std::string bench = std::string("libavcodec_anchor/") + direction + "/" + name;
                const std::string label = std::string(direction) + " " + name;
                r.figure(label + ", ours", r.counter(bench, "ours_us_per_frame"), "us");
                r.figure(label + ", libavcodec", r.counter(bench, "libavcodec_us_per_frame"), "us");
                r.ratio(label + ", ours / libavcodec",
                        r.counter(bench, "ours_us_per_frame"),
                        r.counter(bench, "libavcodec_us_per_frame"));
            }
        }
        for (const char *name : {"GSM", "opus", "G729"}) {
            const std::string bench = std::string("wrapper_overhead/") + name;
            r.figure(std::string(name) + ", our class", r.seconds(bench) * 1e6, "us");
            r.figure(std::string(name) + ", library called directly", r.counter(bench, "library_us_per_frame"), "us");
            r.ratio(std::string(name) + ", class / library",
                    r.seconds(bench) * 1e6,
                    r.counter(bench, "library_us_per_frame"));
        }
    });
}
