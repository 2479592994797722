// The network reader's de-jitter ring against a simulated network: 20 ms packets
// of 8 kHz audio sent on time, delayed by a base latency plus uniform jitter (which
// also reorders them), some lost. Packets go into the ring at their RTP position
// (a gap as a positive displacement, a late one as a negative displacement); the
// speaker takes 20 ms every 20 ms. Figures per setting: the delay the ring adds
// (playout minus arrival, p50 and p95), the share of packets that came too late
// for their slot, and the share of playout ticks the ring could not serve.
// Anchor: an oracle buffer that knows the whole trace and plays it with the one fixed
// playout delay (within the same minimum and maximum buffer, on the same speaker ticks)
// that is the smallest to let no more packets come late than the ring did; the ring's
// delay figures should stay within 1.25 times the oracle's.
#include "BenchReport.h"

#include <string>

#include "RawMediaNetworkAudioDevRingBuffer.h"
#include "TALNetworkEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace
{
constexpr int packetMs = 20;
constexpr int samplesPerPacket = 160;
constexpr int packets = 3000; // one minute of audio
constexpr double baseLatencyMs = 10;
constexpr int maxBufferMs = 200; // the reader's ring maximum

struct Figures {
    double p50 = 0, p95 = 0, latePct = 0;
};

// The oracle's figures on a trace (sorted by arrival) whose speaker ticks start at `start`:
// packet s is played `ticks` ticks after its slot's, for the smallest count of ticks (from its
// start with the minimum held up to the maximum buffer) whose late share is at most `lateGoalPct`.
Figures oracle(const std::vector<struct Arrival> &arrivals, double start, int minBufferMs, double lateGoalPct);

struct Arrival {
    double time;
    int seq;
};

Figures oracle(const std::vector<Arrival> &arrivals, double start, int minBufferMs, double lateGoalPct)
{
    const int first = arrivals.front().seq;
    // It starts as the ring does, once it holds the minimum: at the first tick by which the
    // packets of the first minimum's slots that were sent have come.
    const int held = std::max(minBufferMs / packetMs, 1);
    int startTicks = held - 1;
    for (const Arrival &a : arrivals) {
        if (a.seq >= first && a.seq < first + held)
            startTicks = std::max(startTicks, int(std::ceil((a.time - start) / packetMs - 1e-9)));
    }
    Figures best;
    for (int ticks = startTicks; ticks <= maxBufferMs / packetMs; ++ticks) {
        std::vector<double> added;
        int late = 0;
        for (const Arrival &a : arrivals) {
            const double playout = start + double(ticks + a.seq - first) * packetMs;
            if (a.seq < first || a.time > playout)
                ++late;
            else
                added.push_back(playout - a.time);
        }
        std::sort(added.begin(), added.end());
        best.latePct = 100.0 * late / double(arrivals.size());
        best.p50 = added.empty() ? 0 : added[added.size() / 2];
        best.p95 = added.empty() ? 0 : added[added.size() * 95 / 100];
        if (best.latePct <= lateGoalPct + 1e-9)
            break;
    }
    return best;
}

void BM_JitterBuffer(benchmark::State &state)
{
    const double jitterMs = double(state.range(0));
    const double lossPct = double(state.range(1)) / 10.0;
    const quint64 minBufferUs = quint64(state.range(2)) * 1000;

    double p50 = 0, p95 = 0, latePct = 0, missedPct = 0, reorderedPct = 0;
    Figures best;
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
        ring.setMaxBufferUsecs(quint64(maxBufferMs) * 1000);
        ring.setUsecsSkipQuantum(150);
        ring.setMaxMsRingUsageTolerance(5000);
        ring.disableSkipping(true);

        std::vector<qint16> payload(samplesPerPacket, 1000);
        std::vector<qint16> out(samplesPerPacket);
        std::vector<double> arrivalOf(packets, -1);
        std::vector<double> added;
        int nextSeq = -1;
        int late = 0, missed = 0, ticks = 0;
        bool appended = false;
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
                // As the reader: the ring's state is managed after each packet it appends...
                ring.manageRing(true);
                appended = true;
            }
            // ...and only kept up on its ticks without one.
            if (!appended)
                ring.manageRing(false);
            appended = false;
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
        best = oracle(arrivals, start, int(minBufferUs / 1000), latePct);
    }
    state.counters["added_p50_ms"] = p50;
    state.counters["added_p95_ms"] = p95;
    state.counters["late_pct"] = latePct;
    state.counters["missed_ticks_pct"] = missedPct;
    state.counters["reordered_pct"] = reorderedPct;
    state.counters["oracle_p50_ms"] = best.p50;
    state.counters["oracle_p95_ms"] = best.p95;
    state.counters["oracle_late_pct"] = best.latePct;
}

constexpr int jitters[] = {20, 60, 120};
constexpr int losses[] = {0, 10, 50};
constexpr int minimumMs = 40; // the reader's ring minimum
} // namespace

// Arguments: jitter (ms), loss (tenths of a percent), minimum buffer (ms).
BENCHMARK(BM_JitterBuffer)
    ->ArgNames({"jitter_ms", "loss_permille", "min_ms"})
    ->ArgsProduct({{20, 60, 120}, {0, 10, 50}, {minimumMs}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return BenchReport::run(argc, argv, [](const BenchReport &r) {
        r.heading("De-jitter ring against the oracle buffer (added delay p50 / p95, ms; late %)");
        for (const int jitter : jitters) {
            for (const int loss : losses) {
                const std::string name = "BM_JitterBuffer/jitter_ms:" + std::to_string(jitter)
                    + "/loss_permille:" + std::to_string(loss) + "/min_ms:" + std::to_string(minimumMs);
                const std::string trace =
                    std::to_string(jitter) + " ms jitter, " + std::to_string(loss / 10.0).substr(0, 3) + " % loss";
                if (!r.has(name))
                    continue;
                std::printf("  %s: ring %.1f / %.1f ms, %.2f %% late; oracle %.1f / %.1f ms, %.2f %% late\n",
                            trace.c_str(),
                            r.counter(name, "added_p50_ms"),
                            r.counter(name, "added_p95_ms"),
                            r.counter(name, "late_pct"),
                            r.counter(name, "oracle_p50_ms"),
                            r.counter(name, "oracle_p95_ms"),
                            r.counter(name, "oracle_late_pct"));
                r.ratio(trace + ": p50 ring / oracle",
                        r.counter(name, "added_p50_ms"),
                        r.counter(name, "oracle_p50_ms"),
                        BenchReport::AtMost,
                        1.25);
                r.ratio(trace + ": p95 ring / oracle",
                        r.counter(name, "added_p95_ms"),
                        r.counter(name, "oracle_p95_ms"),
                        BenchReport::AtMost,
                        1.25);
            }
        }
    });
}
