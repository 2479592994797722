// Thrown by the SIP handler's constructor when a transport cannot be created (a port in use).
#pragma once

#include <stdexcept>

class SipTransportException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
