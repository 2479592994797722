// A media format descriptor; concrete kinds derive from it.
#pragma once

class MediaInfo
{
public:
    virtual ~MediaInfo() = default;
};
