// The sound-card mux/demux: owns the card interface of its direction.
#pragma once

#include "MediaMuxDem.h"

class AudioCardInterfaceParams;
class AudioCardRWMediaInterface;
class AudioMediaInfo;
struct AudioDeviceInfo;

class AudioCardRWRawMediaMuxDem : public RawMediaMuxDem
{
public:
    AudioCardRWRawMediaMuxDem(AudioDeviceInfo *audioInfo,
                              AudioCardInterfaceParams *params,
                              TALMediaSupport::MediaDirectionEnum direction,
                              AudioMediaInfo *format);
    // Needs its body in a source file that includes the card interface's header: the class is only
    // declared here, and an incomplete type cannot be deleted properly.
    ~AudioCardRWRawMediaMuxDem() override;
    int startStream() override;
    int stopStream() override;
    int muxMedia() override;
    int demuxMedia() override;
    int initAudioDevice();
    int closeAudioDevice();

private:
    // Held as a plain pointer, so the record has to stay alive for as long as it is used through
    // this object.
    AudioDeviceInfo *m_audioInfo;
    AudioCardRWMediaInterface *m_card;
};
