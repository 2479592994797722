/*
 * Implements Blowfish on 8-byte blocks. The constructor mixes the key into the P array and the
 * S-boxes, which the block functions then use through F. The four buffer functions all go through
 * crypt, which cuts the data into blocks and applies the chaining mode.
 */
#include "CBlowFish.h"

#include "BlowfishTables.h"

#include <algorithm>
#include <cstring>

namespace
{
// Reads big-endian on every platform: bytes 01 02 03 04 become 0x01020304. store is the exact
// inverse.
SBlock load(const unsigned char *p)
{
    return SBlock(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3],
                  uint32_t(p[4]) << 24 | uint32_t(p[5]) << 16 | uint32_t(p[6]) << 8 | p[7]);
}

void store(const SBlock &b, unsigned char *p)
{
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<unsigned char>(b.m_uil >> (24 - 8 * i));
        p[4 + i] = static_cast<unsigned char>(b.m_uir >> (24 - 8 * i));
    }
}

SBlock operator^(const SBlock &a, const SBlock &b)
{
    return SBlock(a.m_uil ^ b.m_uil, a.m_uir ^ b.m_uir);
}
} // namespace

CBlowFish::CBlowFish(unsigned char *key, unsigned long keyLength, const SBlock &chain)
    : m_oInitChain(chain)
    , m_oChain(chain)
{
    std::memcpy(m_auiP, BlowfishTables::initP, sizeof(m_auiP));
    std::memcpy(m_auiS, BlowfishTables::initS, sizeof(m_auiS));
    const unsigned long length = std::min(keyLength, 56ul);
    unsigned long k = 0;
    for (uint32_t &p : m_auiP) {
        uint32_t word = 0;
        // The key repeats until all 18 words are filled: a 5-byte key gives bytes 0, 1, 2, 3 to
        // the first word and 4, 0, 1, 2 to the second.
        for (int i = 0; i < 4; ++i, k = (k + 1) % length)
            word = word << 8 | key[k];
        p ^= word;
    }
    // The same block runs on through P and then the boxes, and each encryption already uses the
    // entries replaced before it. Changing this order gives a different cipher.
    SBlock block;
    for (int i = 0; i < 18; i += 2) {
        Encrypt(block);
        m_auiP[i] = block.m_uil;
        m_auiP[i + 1] = block.m_uir;
    }
    for (auto &box : m_auiS) {
        for (int i = 0; i < 256; i += 2) {
            Encrypt(block);
            box[i] = block.m_uil;
            box[i + 1] = block.m_uir;
        }
    }
}

uint32_t CBlowFish::F(uint32_t x) const
{
    // The sums wrap modulo 2^32, which the algorithm relies on.
    return ((m_auiS[0][x >> 24] + m_auiS[1][(x >> 16) & 0xff]) ^ m_auiS[2][(x >> 8) & 0xff]) + m_auiS[3][x & 0xff];
}

void CBlowFish::Encrypt(SBlock &block)
{
    uint32_t l = block.m_uil;
    uint32_t r = block.m_uir;
    // Two rounds per pass, with the halves trading roles, so no swap is needed inside the loop.
    for (int i = 0; i < 16; i += 2) {
        l ^= m_auiP[i];
        r ^= F(l);
        r ^= m_auiP[i + 1];
        l ^= F(r);
    }
    // The halves cross over here, which lets Decrypt run the same steps with the P entries in
    // reverse.
    block.m_uil = r ^ m_auiP[17];
    block.m_uir = l ^ m_auiP[16];
}

void CBlowFish::Decrypt(SBlock &block)
{
    uint32_t l = block.m_uil;
    uint32_t r = block.m_uir;
    for (int i = 17; i > 1; i -= 2) {
        l ^= m_auiP[i];
        r ^= F(l);
        r ^= m_auiP[i - 1];
        l ^= F(r);
    }
    block.m_uil = r ^ m_auiP[0];
    block.m_uir = l ^ m_auiP[1];
}

void CBlowFish::crypt(const unsigned char *in, unsigned char *out, unsigned long length, int mode, bool encrypt)
{
    // Each call starts from the current chain and leaves it unchanged.
    SBlock chain = m_oChain;
    // With 20 bytes, blocks at 0 and 8 are handled and the last 4 bytes are skipped.
    for (unsigned long at = 0; at + 8 <= length; at += 8) {
        // Copied before anything is written, so in and out may be the same buffer; CBC and CFB
        // decryption still need the ciphertext afterwards.
        const SBlock input = load(in + at);
        SBlock output;
        if (mode == CBC) {
            if (encrypt) {
                output = input ^ chain;
                Encrypt(output);
                chain = output;
            } else {
                output = input;
                Decrypt(output);
                output = output ^ chain;
                chain = input;
            }
        } else if (mode == CFB) {
            SBlock mask = chain;
            // CFB encrypts the chain in both directions; Decrypt would give the wrong mask.
            Encrypt(mask);
            output = input ^ mask;
            // The ciphertext is carried on: the output when encrypting, the input when decrypting.
            chain = encrypt ? output : input;
        } else {
            // Any mode other than CBC and CFB ends here and handles each block on its own.
            output = input;
            if (encrypt)
                Encrypt(output);
            else
                Decrypt(output);
        }
        store(output, out + at);
    }
}

void CBlowFish::Encrypt(unsigned char *buffer, unsigned long length, int mode)
{
    crypt(buffer, buffer, length, mode, true);
}

void CBlowFish::Decrypt(unsigned char *buffer, unsigned long length, int mode)
{
    crypt(buffer, buffer, length, mode, false);
}

void CBlowFish::Encrypt(const unsigned char *in, unsigned char *out, unsigned long length, int mode)
{
    crypt(in, out, length, mode, true);
}

void CBlowFish::Decrypt(const unsigned char *in, unsigned char *out, unsigned long length, int mode)
{
    crypt(in, out, length, mode, false);
}
