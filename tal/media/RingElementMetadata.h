// The record an element ring keeps for every element written into it.
#pragma once

#include <QtCore/QtGlobal>

struct RingElementMetadata {
    quint64 traitPosition = 0;
    quint64 payloadPosition = 0;
    quint64 reserved = 0;
};
static_assert(sizeof(RingElementMetadata) == 24, "a metadata record is 24 bytes on the ring");
