// The network reader's de-jitter ring against a simulated network: 20 ms packets
// of 8 kHz audio sent on time, delayed by a base latency plus uniform jitter (which
// also reorders them), some lost. Packets go into the ring at their RTP position
// (a gap as a positive displacement, a late one as a negative displacement); the
// speaker takes 20 ms every 20 ms. Figures per setting: the delay the ring adds
// (playout minus arrival, p50 and p95), the share of packets that came too late
// for their slot, and the share of playout ticks the ring could not serve.
#include "BenchReport.h"

#include <RawMediaNetworkAudioDevRingBuffer.h>
#include <TALNetworkEngine.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{
constexpr int packetMs = 20;
constexpr int samplesPerPacket = 160;
constexpr int packets = 3000; // one minute of audio
constexpr double baseLatencyMs = 10;

struct Arrival {
    double time;
    int seq;
};

void BM_JitterBuffer(benchmark::State &state)
{
    const double jitterMs = double(state.range(0));
    const double lossPct = double(state.range(1)) / 10.0;
    const quint64 minBufferUs = quint64(state.range(2)) * 1000;

    double p50 = 0, p95 = 0, latePct = 0, missedPct = 0, reorderedPct = 0;
    for (auto _ : state) {
        std::mt19937 random(4242);
        std::uniform_real_distribution<double> jitter(0, jitterMs);
        std::uniform_real_distribution<double> coin(0, 100);
        std::vector<Arrival> arrivals;
        for (int s = 0; s < packets; ++s) {
            if (coin(random) < lossPct)
                continue;
            arrivals.push_back({s * packetMs + baseLatencyMs + jitter(random), s});
        }
        std::sort(arrivals.begin(), arrivals.end(), [](const Arrival &a, const Arrival &b) {
            return a.time < b.time;
        });
        int reordered = 0;
        for (size_t i = 1; i < arrivals.size(); ++i)
            reordered += arrivals[i].seq < arrivals[i - 1].seq;

        TALNetworkEngine engine;
        RawMediaNetworkAudioDevRingBuffer ring(QStringLiteral("nrt"), 8000, 2, 1, 2000, &engine, nullptr);
        ring.setMinBufferUsecs(minBufferUs);
        ring.setMaxBufferUsecs(minBufferUs + 20000);
        ring.setUsecsSkipQuantum(150);
        ring.setMaxMsRingUsageTolerance(5000);
        ring.disableSkipping(true);

        std::vector<qint16> payload(samplesPerPacket, 1000);
        std::vector<qint16> out(samplesPerPacket);
        std::vector<double> arrivalOf(packets, -1);
        std::vector<double> added;
        int nextSeq = -1;
        int late = 0, missed = 0, ticks = 0;
        quint64 readIndex = 0;
        size_t a = 0;
        // The speaker's clock runs on its own from the first arrival on.
        const double start = arrivals.front().time;
        for (double now = start; a < arrivals.size() || ring.getAvailableUsecs() > 0; now += packetMs) {
            for (; a < arrivals.size() && arrivals[a].time <= now; ++a) {
                const int seq = arrivals[a].seq;
                const char *data = reinterpret_cast<const char *>(payload.data());
                const qint64 slot = qint64(seq) * samplesPerPacket;
                const quint64 w = ring.getCurrentElement_W();
                if (nextSeq < 0) {
                    ring.append_with_displacement(data, packetMs * 1000, nullptr, qint64(seq) * packetMs * 1000);
                } else {
                    const qint64 shiftUs = (slot - qint64(w)) * 125;
                    if (slot + samplesPerPacket
                        <= qint64(ring.getCurrentElement_R() + ring.getCurrentSkippedSamples())) {
                        ++late; // its slot has already been played or skipped
                        continue;
                    }
                    if (shiftUs == 0)
                        ring.append(data, packetMs * 1000);
                    else
                        ring.append_with_displacement(data, packetMs * 1000, nullptr, shiftUs);
                }
                nextSeq = std::max(nextSeq, seq + 1);
                arrivalOf[size_t(seq)] = arrivals[a].time;
                ring.manageRing(false);
            }
            ring.manageRing(true);
            ++ticks;
            if (ring.getSamples(reinterpret_cast<char *>(out.data()),
                                samplesPerPacket,
                                &readIndex,
                                QStringLiteral("spk"))) {
                const quint64 first = readIndex - samplesPerPacket + ring.getCurrentSkippedSamples();
                const size_t seq = size_t(first / samplesPerPacket);
                if (first % samplesPerPacket == 0 && seq < arrivalOf.size() && arrivalOf[seq] >= 0) {
                    added.push_back(now - arrivalOf[seq]);
                    arrivalOf[seq] = -1;
                }
            } else {
                ++missed;
            }
            if (ticks > packets * 3)
                break;
        }
        std::sort(added.begin(), added.end());
        p50 = added.empty() ? 0 : added[added.size() / 2];
        p95 = added.empty() ? 0 : added[added.size() * 95 / 100];
        latePct = 100.0 * late / double(arrivals.size());
        missedPct = 100.0 * missed / double(ticks);
        reorderedPct = 100.0 * reordered / double(arrivals.size());
    }
    state.counters["added_p50_ms"] = p50;
    state.counters["added_p95_ms"] = p95;
    state.counters["late_pct"] = latePct;
    state.counters["missed_ticks_pct"] = missedPct;
    state.counters["reordered_pct"] = reorderedPct;
}
} // namespace

// Arguments: jitter (ms), loss (tenths of a percent), minimum buffer (ms).
BENCHMARK(BM_JitterBuffer)
    ->ArgNames({"jitter_ms", "loss_permille", "min_ms"})
    ->ArgsProduct({{0, 20, 60}, {0, 10, 50}, {40, 100}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return BenchReport::run(argc, argv);
}
