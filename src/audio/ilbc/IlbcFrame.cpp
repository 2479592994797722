/*
 * Converts the coded fields of a frame to and from the payload bits. walk visits the fields class
 * by class in one fixed order, and both pack and unpack use it with a different bit handler, so
 * the two directions cannot drift apart. The first adaptive sub-block's later codebook indices are
 * renumbered on the way, and one closing bit marks an empty frame.
 */
#include "IlbcFrame.h"

#include <cstring>

namespace ilbc
{

namespace
{
// Bits of each field in each of the three sensitivity classes.
struct Layout {
    // Each innermost triple splits one field from its top bits down: 0, 1, 2 for a state sample
    // sends its high bit in the second class and the low two in the third.
    int lsf[6][3];
    int start[3];
    int stateFirst[3];
    int scale[3];
    int state[3];
    int extraCb[3][3];
    int extraGain[3][3];
    int cb[4][3][3];
    int gain[4][3][3];
};

// With 57 state samples the classes take 48 + 64 + 191 = 303 bits, and the closing flag makes 304,
// or 38 bytes. A changed width here breaks that total.
const Layout kLayout20 = {{{6, 0, 0}, {7, 0, 0}, {7, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
                          {2, 0, 0},
                          {1, 0, 0},
                          {6, 0, 0},
                          {0, 1, 2},
                          {{6, 0, 1}, {0, 0, 7}, {0, 0, 7}},
                          {{2, 0, 3}, {1, 1, 2}, {0, 0, 3}},
                          {{{7, 0, 1}, {0, 0, 7}, {0, 0, 7}},
                           {{0, 0, 8}, {0, 0, 8}, {0, 0, 8}},
                           {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
                           {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
                          {{{1, 2, 2}, {1, 1, 2}, {0, 0, 3}},
                           {{1, 1, 3}, {0, 2, 2}, {0, 0, 3}},
                           {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
                           {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}}};

const Layout kLayout30 = {{{6, 0, 0}, {7, 0, 0}, {7, 0, 0}, {6, 0, 0}, {7, 0, 0}, {7, 0, 0}},
                          {3, 0, 0},
                          {1, 0, 0},
                          {6, 0, 0},
                          {0, 1, 2},
                          {{4, 2, 1}, {0, 0, 7}, {0, 0, 7}},
                          {{1, 1, 3}, {1, 1, 2}, {0, 0, 3}},
                          {{{6, 1, 1}, {0, 0, 7}, {0, 0, 7}},
                           {{0, 7, 1}, {0, 0, 8}, {0, 0, 8}},
                           {{0, 7, 1}, {0, 0, 8}, {0, 0, 8}},
                           {{0, 7, 1}, {0, 0, 8}, {0, 0, 8}}},
                          {{{1, 2, 2}, {1, 2, 1}, {0, 0, 3}},
                           {{0, 2, 3}, {0, 2, 2}, {0, 0, 3}},
                           {{0, 1, 4}, {0, 1, 3}, {0, 0, 3}},
                           {{0, 1, 4}, {0, 1, 3}, {0, 0, 3}}}};

// Only ever sets bits, so the output has to be zeroed beforehand.
class BitWriter
{
public:
    explicit BitWriter(uint8_t *out)
        : m_out(out)
    {
    }
    // Writes the class-th slice of value, most significant bits first across the classes.
    void put(int value, const int *bits, int cls)
    {
        // Bits left for later classes are shifted away. For widths 1, 2, 2 the value 22 (10110)
        // goes out as 1, then 01, then 10.
        int below = 0;
        for (int c = cls + 1; c < 3; ++c) {
            below += bits[c];
        }
        const int n = bits[cls];
        const unsigned part = (unsigned(value) >> below) & ((1u << n) - 1);
        for (int i = n - 1; i >= 0; --i) {
            if ((part >> i) & 1u) {
                m_out[m_pos >> 3] |= uint8_t(0x80u >> (m_pos & 7));
            }
            ++m_pos;
        }
    }

private:
    uint8_t *m_out;
    int m_pos = 0;
};

class BitReader
{
public:
    explicit BitReader(const uint8_t *in)
        : m_in(in)
    {
    }
    // Appends to value, so each field must be zero before the first class; its slices then join up
    // again in order.
    void get(int &value, const int *bits, int cls)
    {
        const int n = bits[cls];
        for (int i = 0; i < n; ++i) {
            value = (value << 1) | ((m_in[m_pos >> 3] >> (7 - (m_pos & 7))) & 1);
            ++m_pos;
        }
    }
    int bit()
    {
        const int b = (m_in[m_pos >> 3] >> (7 - (m_pos & 7))) & 1;
        ++m_pos;
        return b;
    }

private:
    const uint8_t *m_in;
    int m_pos = 0;
};

// Stages 2 and 3 of the first adaptive sub-block search a reduced codebook sent in 7 bits.
int firstBlockToWire(int index)
{
    if (index >= 108 && index < 172) {
        return index - 64;
    }
    if (index >= 236) {
        return index - 128;
    }
    return index;
}

// Inverse of firstBlockToWire; for example 44 returns to 108 and 127 to 255.
int firstBlockFromWire(int index)
{
    if (index >= 44 && index < 108) {
        return index + 64;
    }
    if (index >= 108) {
        return index + 128;
    }
    return index;
}

// cb is passed separately because pack has to send renumbered copies while the frame itself stays
// untouched.
template<typename Io, typename Frame>
void walk(const Mode &mode, Io &io, Frame &f, int *cb)
{
    const Layout &l = mode.ms == 20 ? kLayout20 : kLayout30;
    for (int cls = 0; cls < 3; ++cls) {
        for (int k = 0; k < kLsfSplits * mode.lpcSets; ++k) {
            io(f.lsf[k], l.lsf[k], cls);
        }
        io(f.start, l.start, cls);
        io(f.stateFirst, l.stateFirst, cls);
        io(f.scaleIndex, l.scale, cls);
        for (int k = 0; k < mode.stateShort; ++k) {
            io(f.state[k], l.state, cls);
        }
        for (int k = 0; k < kStages; ++k) {
            io(f.extraCb[k], l.extraCb[k], cls);
        }
        for (int k = 0; k < kStages; ++k) {
            io(f.extraGain[k], l.extraGain[k], cls);
        }
        for (int i = 0; i < mode.adaptiveSubs; ++i) {
            for (int k = 0; k < kStages; ++k) {
                io(cb[i * kStages + k], l.cb[i][k], cls);
            }
        }
        for (int i = 0; i < mode.adaptiveSubs; ++i) {
            for (int k = 0; k < kStages; ++k) {
                io(f.gain[i * kStages + k], l.gain[i][k], cls);
            }
        }
    }
}
}

void IlbcFrame::pack(const Mode &mode, uint8_t *out) const
{
    std::memset(out, 0, mode.bytes);
    int cb[kMaxAdaptiveSub * kStages];
    std::memcpy(cb, this->cb, sizeof(cb));
    // Starts at 1 because the first stage may use the full codebook and is sent in 8 bits.
    for (int k = 1; k < kStages; ++k) {
        cb[k] = firstBlockToWire(cb[k]);
    }
    BitWriter w(out);
    auto io = [&w](const int &v, const int *bits, int cls) {
        w.put(v, bits, cls);
    };
    walk(mode, io, *this, cb);
    // The trailing bit stays 0: the frame is usable.
}

bool IlbcFrame::unpack(const Mode &mode, const uint8_t *in)
{
    *this = IlbcFrame();
    BitReader r(in);
    auto io = [&r](int &v, const int *bits, int cls) {
        r.get(v, bits, cls);
    };
    walk(mode, io, *this, cb);
    // Has to follow walk directly, since the reader's position then stands on the closing bit.
    emptyFlag = r.bit() != 0;
    for (int k = 1; k < kStages; ++k) {
        cb[k] = firstBlockFromWire(cb[k]);
    }
    // start names the second sub-block of a pair, so 0 and values past the last sub-block are
    // rejected. With 6 sub-blocks the 3-bit field can hold 0-7, but only 1-5 pass.
    const int lastStart = mode.subs - 1;
    return !emptyFlag && start >= 1 && start <= lastStart;
}

}
