// The pool of call lines. Only what the SIP layer needs so far: the pool is passed to it.
#pragma once

class MoIpLineManager
{
public:
    MoIpLineManager() = default;
};
