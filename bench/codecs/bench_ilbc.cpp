// iLBC encode and decode time per frame; ffmpeg's iLBC decoder is the anchor.
#include "BenchReport.h"
#include "IlbcDecoder.h"
#include "IlbcEncoder.h"
#include "IlbcTestSupport.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <vector>

namespace
{
// One test input per frame length, shared by the encode and decode benchmarks. `frames` doubles as
// the "already built" mark, since 0 means nothing was generated yet.
struct Material {
    std::vector<int16_t> pcm;
    std::vector<uint8_t> stream;
    int frames = 0;
};

// Builds the input on first use and hands out the same static object afterwards, so the reference
// stays valid for the whole program. Callers fetch it before their timing loop, which keeps signal
// generation and the preparatory encoding out of the figures.
const Material &material(int ms)
{
    static Material m20;
    static Material m30;
    Material &m = ms == 20 ? m20 : m30;
    if (m.frames == 0) {
        m.pcm = ilbctest::voicedSignal(8000 * 3);
        ilbc::IlbcEncoder enc(ms);
        // Integer division drops a trailing partial frame, so the encoder never reads past the end
        // of `pcm`. For example, 24000 samples in frames of 240 give 100 frames.
        m.frames = int(m.pcm.size()) / enc.frameSamples();
        m.stream.resize(size_t(m.frames * enc.frameBytes()));
        for (int i = 0; i < m.frames; ++i) {
            enc.encode(m.pcm.data() + i * enc.frameSamples(), m.stream.data() + i * enc.frameBytes());
        }
    }
    return m;
}

// Speed against real time: 100 means one core codes 100 s of speech per second.
void setCounters(benchmark::State &state, int ms)
{
    // kIsRate divides the speech seconds by the measured time: 50000 iterations of 20 ms are 1000
    // s of speech, and if they took 2 s the counter shows 500.
    state.counters["x_realtime"] =
        benchmark::Counter(double(state.iterations()) * ms / 1000.0, benchmark::Counter::kIsRate);
}

void BM_IlbcEncode(benchmark::State &state)
{
    const int ms = int(state.range(0));
    const Material &m = material(ms);
    ilbc::IlbcEncoder enc(ms);
    std::vector<uint8_t> out(size_t(enc.frameBytes()));
    int i = 0;
    for (auto _ : state) {
        enc.encode(m.pcm.data() + i * enc.frameSamples(), out.data());
        benchmark::DoNotOptimize(out.data());
        // Wraps to the first frame after the last one. The encoder is not recreated, so its state
        // carries on across the wrap.
        i = (i + 1) % m.frames;
    }
    setCounters(state, ms);
}

// The first argument is the frame length in ms, the second switches the enhancer. Both decode
// benchmarks read the stream that material() encoded.
void BM_IlbcDecode(benchmark::State &state)
{
    const int ms = int(state.range(0));
    const Material &m = material(ms);
    ilbc::IlbcDecoder dec(ms, state.range(1) != 0);
    std::vector<int16_t> out(size_t(dec.frameSamples()));
    int i = 0;
    for (auto _ : state) {
        dec.decode(m.stream.data() + i * dec.frameBytes(), size_t(dec.frameBytes()), out.data());
        benchmark::DoNotOptimize(out.data());
        i = (i + 1) % m.frames;
    }
    setCounters(state, ms);
}

// Anchor: ffmpeg's decoder on the same stream, one packet per frame.
void BM_FfmpegIlbcDecode(benchmark::State &state)
{
    const int ms = int(state.range(0));
    const Material &m = material(ms);
    // These sizes must equal the encoder's frameBytes(), because they are also the stride through
    // the shared stream.
    const int bytes = ms == 20 ? 38 : 50;
    const AVCodec *codec = avcodec_find_decoder(AV_CODEC_ID_ILBC);
    AVCodecContext *ctx = codec ? avcodec_alloc_context3(codec) : nullptr;
    // Covers a missing codec and a failed allocation alike. A skipped run leaves no figures in the
    // report, so the summary prints "not run" for the anchor.
    if (!ctx) {
        state.SkipWithError("no iLBC decoder in libavcodec");
        return;
    }
    ctx->sample_rate = 8000;
    ctx->ch_layout = AV_CHANNEL_LAYOUT_MONO;
    // ffmpeg tells 20 ms from 30 ms frames by the block size, so this has to be set before
    // avcodec_open2().
    ctx->block_align = bytes;
    if (avcodec_open2(ctx, codec, nullptr) < 0) {
        avcodec_free_context(&ctx);
        state.SkipWithError("cannot open the iLBC decoder");
        return;
    }
    AVPacket *pkt = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    // One packet buffer is allocated up front and refilled in place, so the loop times only a
    // small copy besides the decoding.
    av_new_packet(pkt, bytes);
    int i = 0;
    for (auto _ : state) {
        std::copy(m.stream.begin() + i * bytes, m.stream.begin() + (i + 1) * bytes, pkt->data);
        avcodec_send_packet(ctx, pkt);
        avcodec_receive_frame(ctx, frame);
        benchmark::DoNotOptimize(frame->data[0]);
        i = (i + 1) % m.frames;
    }
    setCounters(state, ms);
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&ctx);
}
}

BENCHMARK(BM_IlbcEncode)->Arg(20)->Arg(30);
// Named arguments become part of the benchmark's name, as in "BM_IlbcDecode/ms:20/enhancer:1",
// while the anchor is plain "BM_FfmpegIlbcDecode/20". The lookups in main() spell out both forms
// and must change along with these registrations.
BENCHMARK(BM_IlbcDecode)->ArgsProduct({{20, 30}, {0, 1}})->ArgNames({"ms", "enhancer"});
BENCHMARK(BM_FfmpegIlbcDecode)->Arg(20)->Arg(30);

int main(int argc, char **argv)
{
    return BenchReport::run(argc, argv, [](const BenchReport &r) {
        r.heading("iLBC decode time per frame against ffmpeg's decoder on the same stream");
        for (const char *ms : {"20", "30"}) {
            const std::string anchor = std::string("BM_FfmpegIlbcDecode/") + ms;
            r.figure(std::string("anchor, ffmpeg, ") + ms + " ms frames", r.seconds(anchor) * 1e6, "us");
            for (const char *enhancer : {"0", "1"}) {
                const std::string name = std::string("BM_IlbcDecode/ms:") + ms + "/enhancer:" + enhancer;
                const std::string label =
                    std::string(ms) + " ms frames, enhancer " + (enhancer[0] == '1' ? "on" : "off");
                r.figure(label, r.seconds(name) * 1e6, "us");
                // A value below 1 means this decoder took less time per frame than ffmpeg's.
                r.ratio(label + " / ffmpeg", r.seconds(name), r.seconds(anchor));
            }
        }
    });
}
