#include "TracewellBufferedWriter.h"

#include "Tracewell.h"

#include <QtCore/QMutexLocker>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace
{

using Clock = std::chrono::steady_clock;

// One thread for the process writes out the buffers whose delay has passed.
// It lives until the process exits; at exit it stops and what still waits is
// written in the exiting thread, as is every record logged after that.
class Flusher
{
public:
    static Flusher &instance()
    {
        static Flusher *flusher = new Flusher; // never deleted: writers may log during exit
        return *flusher;
    }

    // False once the process is exiting: the caller writes at once.
    bool schedule(const std::weak_ptr<BufferedWriter> &writer, int delayMs)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping)
            return false;
        if (!m_thread.joinable()) {
            m_thread = std::thread([this] {
                run();
            });
            std::atexit([] {
                instance().stop();
            });
        }
        const auto due = Clock::now() + std::chrono::milliseconds(delayMs);
        const bool earliest = m_due.empty() || due < m_due.begin()->first;
        m_due.emplace(due, writer);
        if (earliest)
            m_wake.notify_one();
        return true;
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_stopping) {
            if (m_due.empty()) {
                m_wake.wait(lock);
                continue;
            }
            if (m_wake.wait_until(lock, m_due.begin()->first) != std::cv_status::timeout)
                continue;
            const auto now = Clock::now();
            std::vector<std::weak_ptr<BufferedWriter>> ready;
            while (!m_due.empty() && m_due.begin()->first <= now) {
                ready.push_back(std::move(m_due.begin()->second));
                m_due.erase(m_due.begin());
            }
            lock.unlock();
            writeOut(ready);
            lock.lock();
        }
    }

    void stop()
    {
        std::vector<std::weak_ptr<BufferedWriter>> left;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
            m_wake.notify_one();
        }
        if (m_thread.joinable())
            m_thread.join();
        for (auto &entry : m_due)
            left.push_back(std::move(entry.second));
        m_due.clear();
        writeOut(left);
    }

    static void writeOut(const std::vector<std::weak_ptr<BufferedWriter>> &writers)
    {
        for (const auto &weak : writers) {
            if (const auto writer = weak.lock())
                writer->writeDue();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::multimap<Clock::time_point, std::weak_ptr<BufferedWriter>> m_due;
    std::thread m_thread;
    bool m_stopping = false;
};

bool isErrorLevel(int priority)
{
    // Negative priorities are the always-written traces, not errors.
    return priority >= TRWL::PRIO_FATAL && priority <= TRWL::PRIO_ERROR;
}

} // namespace

BufferedWriter::BufferedWriter()
{
    m_pending.reserve(4096); // reserved: resize(0) keeps it across writes
}

BufferedWriter::~BufferedWriter() = default;

void BufferedWriter::write(const LogEntry &entry)
{
    QMutexLocker lock(&m_mutex);
    if (!readyLocked())
        return;
    const bool wasEmpty = m_pending.isEmpty();
    encodeLocked(entry, m_pending);
    if (m_delayMs <= 0 || isErrorLevel(entry.priority) || m_pending.size() >= maxPendingBytes) {
        writePendingLocked();
    } else if (wasEmpty && !m_scheduled) {
        // Not owned by a shared pointer, or the process is exiting: no one would write it later.
        const std::weak_ptr<BufferedWriter> self = weak_from_this();
        m_scheduled = !self.expired() && Flusher::instance().schedule(self, m_delayMs);
        if (!m_scheduled)
            writePendingLocked();
    }
    afterRecordLocked(m_pending.size());
}

void BufferedWriter::flush()
{
    QMutexLocker lock(&m_mutex);
    writePendingLocked();
    syncLocked();
}

void BufferedWriter::setFlushDelay(int ms)
{
    QMutexLocker lock(&m_mutex);
    m_delayMs = ms;
    if (ms <= 0)
        writePendingLocked();
}

void BufferedWriter::writeDue()
{
    QMutexLocker lock(&m_mutex);
    m_scheduled = false;
    writePendingLocked();
}

void BufferedWriter::writePendingLocked()
{
    if (m_pending.isEmpty())
        return;
    // A failed write loses what waited, as an unbuffered write loses its record.
    outputLocked(m_pending.constData(), m_pending.size());
    // The room stays for the usual records; the room one huge record took
    // is given back.
    if (m_pending.capacity() > 2 * maxPendingBytes) {
        m_pending = QByteArray();
        m_pending.reserve(4096);
    } else {
        m_pending.resize(0);
    }
}

// Records are nearly always ASCII: copied while checked, sixteen characters
// at a time, and encoded in full only when a character is not ASCII.
void BufferedWriter::appendUtf8(QByteArray &out, QStringView text)
{
    const ushort *chars = reinterpret_cast<const ushort *>(text.data());
    const qsizetype size = text.size();
    const int from = out.size();
    out.resize(from + int(size));
    char *to = out.data() + from;
    qsizetype i = 0;
    bool ascii = true;
#ifdef __SSE2__
    const __m128i high = _mm_set1_epi16(short(0xff80));
    for (; i + 16 <= size; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(chars + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(chars + i + 8));
        const __m128i bits = _mm_and_si128(_mm_or_si128(a, b), high);
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(bits, _mm_setzero_si128())) != 0xffff) {
            ascii = false;
            break;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to + i), _mm_packus_epi16(a, b));
    }
#endif
    for (; ascii && i < size; ++i) {
        if (chars[i] >= 0x80)
            ascii = false;
        else
            to[i] = char(chars[i]);
    }
    if (ascii)
        return;
    out.resize(from);
    out += text.toUtf8();
}
