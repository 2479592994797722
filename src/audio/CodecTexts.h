// Log and debug texts of the codecs and the codec catalogue.
#pragma once

namespace CodecTexts
{
// Gsm_Codec
inline constexpr const char *GsmEncoderInitError = "GSM Encoder Init Error";
inline constexpr const char *GsmDecoderInitError = "GSM Decoder Init Error";
inline constexpr const char *GsmBadFrame = "GSM Decoding ERROR: Bad Frame";
inline constexpr const char *GsmUsecsBefore = "GSM codec getUsecsInBuffer: a number of bytes ( ";
inline constexpr const char *GsmUsecsAfter =
    " ) non multple of 33 was provided. This bring a non integer number of msecs. This should not happen. Returning "
    "-1!";
inline constexpr const char *GsmEncoderNotInitialized = "encoder_stop ERROR: Gsm Encoder not initialized";
inline constexpr const char *GsmDecoderNotInitialized = "decoder_stop ERROR: Gsm Decoder not initialized";

// iLBC_Codec
inline constexpr const char *IlbcUsecsInvalid =
    "iLBG codec getUsecsInBuffer: provided len is neither multiple od 50 nor of 38. Returning -1!";
inline constexpr const char *IlbcWrongDecodingMode = "Wrong decoding mode: 0 and 1 allowed not %1";

// OpusCodec
inline constexpr const char *OpusEncodingFailed = "Opus encoding failed!";
inline constexpr const char *OpusInvalidBuffer = "Invalid buf in Opus decoding";
inline constexpr const char *OpusDecodingFailed = "Opus decoding failed!";
inline constexpr const char *OpusPTimeBefore = "Passed value of ";
inline constexpr const char *OpusPTimeAfter = "is not valid for Opus PTime";
inline constexpr const char *OpusInvalidPacket =
    "Opus codec getUsecsInBuffer: An invalid Opus packet was provided. Returning -1 as error.";

// Speex_Codec
inline constexpr const char *SpeexChunkBefore = "Speex allow only a multiple of 20ms data chunk. Buffer provided is ";
inline constexpr const char *SpeexChunkMiddle = " while internal buffer is ";
inline constexpr const char *SpeexChunkAfter = "bytes";
inline constexpr const char *SpeexCorrupted = "Decoding error: corrupted stream?\n";
inline constexpr const char *SpeexOverflow = "Decoding overflow: corrupted stream? remain = %d\n";

// IPP_Codec (Qt debug output)
inline constexpr const char *IppInfoSizeError = "Error while getting IPP codec Info Size";
inline constexpr const char *IppInfoError = "Error while getting IPP codec Info Structure";
inline constexpr const char *IppBanksNumberError = "Error while getting IPP codec memory banks number ";
inline constexpr const char *IppBanksLengthError = "Error while getting IPP codec memory banks length ";
inline constexpr const char *IppEncoderInitError = "Error while initializing IPP Encoder ";
inline constexpr const char *IppStreamSizeError = "Error while getting IPP codec bitstream size";
inline constexpr const char *IppProbeError = "Error while performing decoder initialization (decode_init)";
inline constexpr const char *IppFrameType = "Setting frame type to %d";
inline constexpr const char *IppDecoderBanksNumberError =
    "Error while getting IPP codec memory banks number (for decoder) ";
inline constexpr const char *IppDecoderBanksLengthError =
    "Error while getting IPP codec memory banks length (for decoder) ";
inline constexpr const char *IppDecoderInitError = "Error while initializing IPP Decoder ";
inline constexpr const char *IppDecodeReturned = "Decode returned %d";
inline constexpr const char *IppStrangeOutput = "WARNING decoder returned strange output bytes number";

// CodecFactory
inline constexpr const char *FactoryLoggerName = "CODEC FACTORY";
inline constexpr const char *FactoryStarted = "Media Engine Started";
inline constexpr const char *FactoryListTooLong =
    "Codec list provided by user (%d codecs) is bigger than the available codecs (%d codecs)";
inline constexpr const char *FactoryCodecNotFound = "Could not find codec %s (user provided) among available ones";
inline constexpr const char *FactoryCodecRequested = "Codec requested: ";
} // namespace CodecTexts
