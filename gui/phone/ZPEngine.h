#pragma once

#include "ZctiConfig.h"

#include <QMap>
#include <QObject>
#include <QString>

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
};
