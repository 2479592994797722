#pragma once

#include <QMap>
#include <QObject>
#include <QString>

class Linkora;

// Desk-phone driver of mode 1; the phone commands come with the phone drivers.
class PhoneApi : public QObject
{
    Q_OBJECT
public:
    PhoneApi(Linkora *session,
             const QString &displayedNum,
             const QString &pbxAddress,
             const QString &firmware,
             int vendor,
             QMap<int, QString> &servicesCodes,
             QObject *parent = nullptr)
        : QObject(parent)
        , ready(session != nullptr)
        , m_session(session)
        , m_displayedNum(displayedNum)
        , m_pbxAddress(pbxAddress)
        , m_firmware(firmware)
        , m_vendor(vendor)
        , m_servicesCodes(servicesCodes)
    {
    }

    void setDisconnected()
    {
        m_session = nullptr;
    }

    bool ready;
    bool perKeyDtmf = true;

private:
    Linkora *m_session;
    QString m_displayedNum;
    QString m_pbxAddress;
    QString m_firmware;
    int m_vendor;
    QMap<int, QString> &m_servicesCodes;
};
