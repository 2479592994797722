// The stage that copies its input.
#pragma once

#include "FilterDevice.h"

class FilterDummy : public FilterDevice
{
public:
    static constexpr char stageName[] = "DUMMY_FILTER";

    explicit FilterDummy(VirtualDeviceGlobalConfig *registry);
    int filter(int inSize, char *in, int outCapacity, char *out) override;
};
