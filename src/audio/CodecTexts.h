// Log and debug texts of the codecs and the codec catalogue.
#pragma once

namespace CodecTexts
{
// Gsm_Codec
inline constexpr char GsmEncoderInitError[] = "GSM Encoder Init Error";
inline constexpr char GsmDecoderInitError[] = "GSM Decoder Init Error";
inline constexpr char GsmBadFrame[] = "GSM Decoding ERROR: Bad Frame";
// The byte count goes between this text and GsmUsecsAfter. A full-rate GSM frame is 33 bytes and
// lasts 20 ms, so 66 bytes are 40 ms, while 40 bytes match no whole number of frames.
inline constexpr char GsmUsecsBefore[] = "GSM codec getUsecsInBuffer: a number of bytes ( ";
inline constexpr char GsmUsecsAfter[] =
    " ) non multple of 33 was provided. This bring a non integer number of msecs. This should not happen. Returning "
    "-1!";
inline constexpr char GsmEncoderNotInitialized[] = "encoder_stop ERROR: Gsm Encoder not initialized";
inline constexpr char GsmDecoderNotInitialized[] = "decoder_stop ERROR: Gsm Decoder not initialized";

// iLBC_Codec
inline constexpr char IlbcUsecsInvalid[] =
    "iLBG codec getUsecsInBuffer: provided len is neither multiple od 50 nor of 38. Returning -1!";
// %1 is a QString::arg placeholder, unlike the printf-style %d and %s of other texts here;
// asprintf would not fill it in.
inline constexpr char IlbcWrongDecodingMode[] = "Wrong decoding mode: 0 and 1 allowed not %1";

// OpusCodec
inline constexpr char OpusEncodingFailed[] = "Opus encoding failed!";
inline constexpr char OpusInvalidBuffer[] = "Invalid buf in Opus decoding";
inline constexpr char OpusDecodingFailed[] = "Opus decoding failed!";
inline constexpr char OpusPTimeBefore[] = "Passed value of ";
inline constexpr char OpusPTimeAfter[] = "is not valid for Opus PTime";
inline constexpr char OpusInvalidPacket[] =
    "Opus codec getUsecsInBuffer: An invalid Opus packet was provided. Returning -1 as error.";

// Speex_Codec
inline constexpr char SpeexChunkBefore[] = "Speex allow only a multiple of 20ms data chunk. Buffer provided is ";
// Sits between the two sizes: SpeexChunkBefore, provided size, this text, internal size,
// SpeexChunkAfter.
inline constexpr char SpeexChunkMiddle[] = " while internal buffer is ";
inline constexpr char SpeexChunkAfter[] = "bytes";
inline constexpr char SpeexCorrupted[] = "Decoding error: corrupted stream?\n";
// %d takes one int, and the text brings its own line end, as SpeexCorrupted does.
inline constexpr char SpeexOverflow[] = "Decoding overflow: corrupted stream? remain = %d\n";

// IPP_Codec (Qt debug output)
inline constexpr char IppInfoSizeError[] = "Error while getting IPP codec Info Size";
inline constexpr char IppInfoError[] = "Error while getting IPP codec Info Structure";
// The trailing blank, here and in the other texts that end so, lets a value follow directly; texts
// such as IppStreamSizeError have none.
inline constexpr char IppBanksNumberError[] = "Error while getting IPP codec memory banks number ";
inline constexpr char IppBanksLengthError[] = "Error while getting IPP codec memory banks length ";
inline constexpr char IppEncoderInitError[] = "Error while initializing IPP Encoder ";
inline constexpr char IppStreamSizeError[] = "Error while getting IPP codec bitstream size";
inline constexpr char IppProbeError[] = "Error while performing decoder initialization (decode_init)";
inline constexpr char IppFrameType[] = "Setting frame type to %d";
inline constexpr char IppDecoderBanksNumberError[] = "Error while getting IPP codec memory banks number (for decoder) ";
inline constexpr char IppDecoderBanksLengthError[] = "Error while getting IPP codec memory banks length (for decoder) ";
inline constexpr char IppDecoderInitError[] = "Error while initializing IPP Decoder ";
inline constexpr char IppDecodeReturned[] = "Decode returned %d";
inline constexpr char IppStrangeOutput[] = "WARNING decoder returned strange output bytes number";

// CodecFactory
inline constexpr char FactoryLoggerName[] = "CODEC FACTORY";
inline constexpr char FactoryStarted[] = "Media Engine Started";
// The first %d is the number of names passed to setAudioCodecPriority, the second the size of the
// catalogue; swapped arguments would compile and log the wrong counts.
inline constexpr char FactoryListTooLong[] =
    "Codec list provided by user (%d codecs) is bigger than the available codecs (%d codecs)";
// %s needs a char pointer: the caller converts the name with toLocal8Bit, since a QString cannot
// go through asprintf's variable arguments.
inline constexpr char FactoryCodecNotFound[] = "Could not find codec %s (user provided) among available ones";
// The upper-cased name is appended to this, so the closing blank is the separator.
inline constexpr char FactoryCodecRequested[] = "Codec requested: ";
} // namespace CodecTexts
