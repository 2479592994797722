// A media format descriptor handed between devices; concrete kinds derive from it.
#pragma once

class MediaInfo
{
public:
    enum Kind { AudioKind = 0 };

    virtual ~MediaInfo() = default;
    virtual int mediaKind() const = 0;
    virtual unsigned char getBytesPerSample() const = 0;
    virtual void reset() = 0;
    // A new copy owned by the caller.
    virtual MediaInfo *clone() const = 0;
    // Copies another format of the same kind; false and no change otherwise.
    virtual bool assign(const MediaInfo *other) = 0;
    virtual bool equals(const MediaInfo *other) const = 0;
    bool notEquals(const MediaInfo *other) const
    {
        return !equals(other);
    }
};
