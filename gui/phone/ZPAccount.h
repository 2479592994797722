#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QTimer>

// The softphone's view of its SIP account: who it registers as, where, whether the last
// REGISTER succeeded, and when the registration must be renewed. The SIP work itself is the
// voice engine's; this object only times the renewals.
class ZPAccount : public QObject
{
    Q_OBJECT
public:
    ZPAccount();
    ~ZPAccount() override;

    void sipRegister();
    void sipUnregister();

    bool isRegistered() const
    {
        return registered;
    }
    QString getUserName() const
    {
        return userName;
    }
    // Test seam: the renewal interval in milliseconds (2,400,000 by default).
    void setRefreshInterval(int msecs)
    {
        refreshTimer.setInterval(msecs);
    }
    int refreshInterval() const
    {
        return refreshTimer.interval();
    }
    bool isRefreshPending() const
    {
        return refreshTimer.isActive();
    }

    bool registered = false;
    QString accountName;
    QTimer refreshTimer;
    int registerExpirationSecs = 3600;
    QString userName;
    QString registrar;
    int registrarPort = 5060;

signals:
    void sigRegisterRefreshNeeded();

protected slots:
    void refreshSipRegister();
};
