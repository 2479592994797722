// Parameters of a media interface; for a sound card the PortAudio index and the log file.
#pragma once

#include <QtCore/QString>

template<typename T>
class MediaInterfaceParams
{
public:
    virtual ~MediaInterfaceParams() = default;
    T value{};
    QString logFile;
};

class AudioCardInterfaceParams : public MediaInterfaceParams<int>
{
};
