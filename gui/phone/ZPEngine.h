#pragma once

#include "ZPAccount.h"
#include "ZctiConfig.h"

#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QString>

// Softphone driver of mode 2; the voice engine behind it comes with the phone drivers.
class ZPEngine : public QObject
{
    Q_OBJECT
public:
    ZPEngine(const QMap<int, QString> &servicesCodes, const ZctiConfig &config)
        : m_servicesCodes(servicesCodes)
        , m_config(config)
    {
    }

    // Loads the SIP account, which registers it.
    bool init()
    {
        if (!m_account) {
            m_account = new ZPAccount(this);
            m_account->sipRegister();
        }
        return true;
    }
    // Null before init.
    ZPAccount *getAccount() const
    {
        return m_account;
    }

    bool isStarted() const
    {
        return false;
    }
    bool isShutdownInProgress() const
    {
        return m_shuttingDown;
    }
    void shutdown()
    {
        m_shuttingDown = true;
    }

private:
    const QMap<int, QString> &m_servicesCodes;
    ZctiConfig m_config;
    bool m_shuttingDown = false;
    ZPAccount *m_account = nullptr;
};
