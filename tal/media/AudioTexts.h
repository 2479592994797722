// Log and debug texts of the audio input and output devices.
#pragma once

namespace AudioTexts
{
// The VAD texts come in pairs, one for a refused and one for an accepted value; each takes a
// single int.
inline constexpr char vadPowerRefused[] = "Cannot set VAD power sensivity to %d";
inline constexpr char vadPowerSet[] = "Setting VAD power sensivity to %d";
inline constexpr char vadTimeRefused[] = "Cannot set VAD millisec timeout to %d";
inline constexpr char vadTimeSet[] = "Setting VAD millisec timeout to %d";
inline constexpr char echoWhileRunning[] = "Cannot change echo cancel reference while device is running...";
inline constexpr char vadUnsupported[] =
    "VAD is not yet supported either for non little-endian or unsigned audio... please disable it!";
inline constexpr char agcUnsupported[] =
    " AGC is not yet supported either for non little-endian or unsigned audio....please disable it!";
// Complete on its own, unlike the usecs pieces that follow.
inline constexpr char usecsInvalid[] =
    "VID::decode(): Unable to detect the number of usecs in the encoded buffer due to an invalid packet.";
// Opens a message built from pieces: this head, the measured time, usecsMid, the current time,
// then one ending. With 30000 and 20000 it reads "( 30000 ) is different from current usecsPerPkt
// ( 20000 )". The spaces and brackets at the edges belong to the message, so keep them when
// editing a piece.
inline constexpr char usecsHead[] = "VID::decode(): The number of usecs available in the buffer ( ";
inline constexpr char usecsMid[] = " ) is different from current usecsPerPkt ( ";
// One of two endings for the same message; usecsCannot is the other, for a codec that does not
// support the new packet time.
inline constexpr char usecsRebind[] = " )...rebinding codec with the new value!";
inline constexpr char usecsCannot[] =
    " )...but we cannot rebind codec due to unsupported ptime from codec. This can be a problem...check it!";
// Ends in a space so that a device name can follow directly, as does the next text.
inline constexpr char noAdapt[] = "No need to adapt audio for device ";
inline constexpr char adapting[] = "Adapting audio for device ";
inline constexpr char adaptFrom[] = " from samplerate / bitsPerSample / channels";
inline constexpr char adaptTo[] = " to samplerate / bitsPerSample / channels";
inline constexpr char lowPassNonMono[] = "Low pass filtering of non-mono audio, is not currently supported";
inline constexpr char lowPassNon16[] = "Low pass filtering of non-16bit audio, is not currently supported";
inline constexpr char codecBoundBuffers[] = "Codec bound and buffers allocated";
// The "[VOD]" texts take a pointer first and an int second; arguments in another order or of
// another type are undefined behaviour in a printf-style call.
inline constexpr char volumeRefused[] = "[VOD] %p - cannot set volume level to %d percent";
inline constexpr char positionOut[] = "[VOD] %p - device position %d is out of bounds";
inline constexpr char positionEmpty[] = "[VOD] %p - there is no device in position %d";
// Takes two ints, the buffer's index and then its size in bytes.
inline constexpr char allocTmp[] = "About to allocate memory for pcTmpBuf[%d]...[%d] bytes...";
inline constexpr char allocMixed[] = "About to allocate memory for m_mixedMediaBuffer...[%d] bytes...";
// Counts samples, whereas the two allocation texts before it count bytes.
inline constexpr char allocMixing[] = "About to allocate memory for piMixingAudioBuf...[%d] samples...";
inline constexpr char agcOverflow[] = "AGC overflow!!!";
} // namespace AudioTexts
