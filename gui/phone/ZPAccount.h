#pragma once

#include <QtCore/QObject>

// The softphone's SIP account; its registration comes with the phone drivers.
class ZPAccount : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    void sipRegister()
    {
        m_registered = true;
    }
    void sipUnregister()
    {
        m_registered = false;
    }
    bool isRegistered() const
    {
        return m_registered;
    }

private:
    bool m_registered = false;
};
