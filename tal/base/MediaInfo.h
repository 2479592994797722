// A media format descriptor handed between devices; concrete kinds derive from it.
// The defaults describe a format of no known kind, which no device accepts.
#pragma once

class MediaInfo
{
public:
    enum Kind { AudioKind = 0, UnknownKind = -1 };

    virtual ~MediaInfo() = default;
    virtual int mediaKind() const
    {
        return UnknownKind;
    }
    virtual unsigned char getBytesPerSample() const
    {
        return 0;
    }
    virtual void reset()
    {
    }
    // A new copy owned by the caller.
    virtual MediaInfo *clone() const
    {
        return nullptr;
    }
    // Copies another format of the same kind; false and no change otherwise.
    virtual bool assign(const MediaInfo *)
    {
        return false;
    }
    virtual bool equals(const MediaInfo *) const
    {
        return false;
    }
    bool notEquals(const MediaInfo *other) const
    {
        return !equals(other);
    }
};
