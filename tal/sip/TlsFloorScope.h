// The stack makes its TLS context from the process's OpenSSL policy and sets no floor of its
// own. While a TlsFloorScope lives, a policy that lets TLS below 1.2 through is replaced by one
// that does not; the system's policy is loaded back when it ends. Contexts made meanwhile (the
// stack's, at its start) keep the floor.
#pragma once

class TlsFloorScope
{
public:
    TlsFloorScope();
    ~TlsFloorScope();
    TlsFloorScope(const TlsFloorScope &) = delete;
    TlsFloorScope &operator=(const TlsFloorScope &) = delete;

    // Whether the policy had to be raised.
    bool raised() const
    {
        return m_raised;
    }

private:
    bool m_raised = false;
};
