// Turns the line's local SDP and the peer's SDP into the media flows a line sets up.
#pragma once

#include "NetMediaFlowInfo.h"

#include <QtCore/QString>
#include <QtCore/QVector>

class Logger;

class SdpNegotiator
{
public:
    virtual QVector<NetMediaFlowInfo> negotiateSdp(QString &offered, QString &answered, int &telephoneEventPt) = 0;

    void setLogger(Logger *logger)
    {
        m_logger = logger;
    }

protected:
    ~SdpNegotiator() = default;
    Logger *m_logger = nullptr;
};
