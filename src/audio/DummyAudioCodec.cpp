/*
 * Fills the codec interface for samples that are already linear PCM: encode touches neither buffer
 * and reports p->inputBytes, or 0 without p, decode reports 0, and durations follow from the byte
 * count alone.
 */
#include "DummyAudioCodec.h"

DummyAudioCodec::DummyAudioCodec(const MediaCodecInfo &info, Logger *logger)
    : TalAudioCodec(info, logger)
{
}

bool DummyAudioCodec::allowsPTime(unsigned)
{
    return true;
}

long DummyAudioCodec::encode(short *, char *, EncodingParams *p)
{
    return p ? p->inputBytes : 0;
}

long DummyAudioCodec::decode(short *, char *, int, EncodingParams *)
{
    return 0;
}

void DummyAudioCodec::decoder_stop()
{
}

void DummyAudioCodec::encoder_stop()
{
}

long long DummyAudioCodec::getUsecsInBuffer(signed char *, unsigned long long len)
{
    return static_cast<long long>(transformBytesToMicroseconds(static_cast<unsigned>(len)));
}
