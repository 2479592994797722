/*
 * Arms a single-shot timer on each successful registration and asks for a renewal when it fires;
 * the next sipRegister() arms it again.
 */
#include "ZPAccount.h"

ZPAccount::ZPAccount()
    : QObject(nullptr)
{
    refreshTimer.setSingleShot(true);
    connect(&refreshTimer, &QTimer::timeout, this, &ZPAccount::refreshSipRegister);
    // Renew at two thirds of the lifetime.
    refreshTimer.setInterval((2 * registerExpirationSecs / 3) * 1000);
}

ZPAccount::~ZPAccount()
{
    // Disconnected first, so no timeout can reach an account being destroyed.
    refreshTimer.disconnect();
    refreshTimer.stop();
    registered = false;
}

void ZPAccount::sipRegister()
{
    registered = true;
    refreshTimer.start();
}

void ZPAccount::sipUnregister()
{
    refreshTimer.stop();
    registered = false;
}

void ZPAccount::refreshSipRegister()
{
    if (registered)
        emit sigRegisterRefreshNeeded();
}
