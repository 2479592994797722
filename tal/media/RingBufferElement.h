// One unit of media on a ring: the payload bytes (not owned) and their length.
#pragma once

#include <QtCore/QtGlobal>

class RingBufferElement
{
public:
    virtual ~RingBufferElement()
    {
        data = nullptr;
        size = 0;
    }

    char *data = nullptr;
    quint32 size = 0;
};
