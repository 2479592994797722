#pragma once

#include <exception>

// Thrown by ProcessSingleton when another live process holds the key.
class ProcessSingletonAlreadyInUseException : public std::exception
{
public:
    const char *what() const noexcept override
    {
        return "process singleton already in use";
    }
};
