#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

// The softphone's SIP account; its registration comes with the phone drivers.
class ZPAccount : public QObject
{
    Q_OBJECT
public:
    explicit ZPAccount(const QString &user, QObject *parent = nullptr)
        : QObject(parent)
        , m_user(user)
    {
    }

    QString getUserName() const
    {
        return m_user;
    }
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
    QString m_user;
    bool m_registered = false;
};
