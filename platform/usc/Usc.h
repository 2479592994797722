// The speech-codec layer the G.729A codec calls: codecs reached through a function table,
// coder state kept in memory banks that the caller allocates. Here the one table over bcg729.
#pragma once

typedef void *USC_Handle;

enum USC_Status {
    USC_NoError = 0,
    USC_BadArgument = -1,
    USC_NotInitialized = -2,
    USC_BadDataPointer = -3,
    USC_UnsupportedFrameType = -4,
    USC_NoOperation = -5
};

enum USC_Direction { USC_ENCODE = 0, USC_DECODE = 1 };
enum USC_Law { USC_LINEAR = 0 };

// Frame types of a G.729 bit stream.
enum USC_FrameType { USC_UntransmittedFrame = 0, USC_SidFrame = 1, USC_ActiveFrame = 3 };

struct USC_PCMType {
    int sample_frequency;
    int bitPerSample;
    int nChannels;
};

struct USC_Modes {
    int vad;
    int bitrate;
};

struct USC_Option {
    int direction; // USC_Direction
    int law; // USC_Law
    USC_Modes modes;
    int framesize; // PCM bytes of one frame
    USC_PCMType pcmType;
};

struct USC_Rates {
    int bitrate;
};

struct USC_CodecInfo {
    const char *name;
    USC_Option params;
    int nRates;
    const USC_Rates *pRateTbl;
    int maxbitsize; // bytes of the largest coded frame
};

struct USC_MemBank {
    char *pMem;
    int nbytes;
};

struct USC_PCMStream {
    char *pBuffer;
    int nbytes;
    USC_PCMType pcmType;
    int bitrate;
};

struct USC_Bitstream {
    char *pBuffer;
    int nbytes;
    int frametype;
    int bitrate;
};

struct USC_Fxns {
    USC_Status (*GetInfoSize)(int *size);
    USC_Status (*GetInfo)(USC_Handle handle, USC_CodecInfo *info);
    USC_Status (*NumAlloc)(const USC_Option *options, int *nbanks);
    USC_Status (*MemAlloc)(const USC_Option *options, USC_MemBank *banks);
    USC_Status (*Init)(const USC_Option *options, const USC_MemBank *banks, USC_Handle *handle);
    // One frame per call: in->nbytes becomes the bytes consumed, out->nbytes the bytes produced.
    USC_Status (*Encode)(USC_Handle handle, USC_PCMStream *in, USC_Bitstream *out);
    USC_Status (*Decode)(USC_Handle handle, USC_Bitstream *in, USC_PCMStream *out);
    USC_Status (*GetOutStreamSize)(const USC_Option *options, int bitrate, int nbytesSrc, int *nbytesDst);
    // Frees what Init took beyond the banks; the banks stay the caller's.
    USC_Status (*Release)(USC_Handle handle);
};

extern const USC_Fxns USC_G729A_Fxns;
