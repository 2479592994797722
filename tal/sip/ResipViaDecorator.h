// Makes an outgoing request advertise another address: the first Via's sent-by becomes the
// host and port of the URI and its "rport" parameter goes.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

class ResipViaDecorator
{
public:
    // uri: "sip:user@host:port"
    explicit ResipViaDecorator(const QString &uri);
    virtual ~ResipViaDecorator();

    // A Via header value ("SIP/2.0/UDP host:port;params") as it goes out.
    virtual QByteArray decorateMessage(const QByteArray &via) const;
    virtual void rollbackMessage();
    virtual ResipViaDecorator *clone() const;
    // Requests the stack makes itself (CANCEL, ACK of a failure) are left as they are.
    virtual bool copyToStackCancels() const;
    virtual bool copyToStackFailureAcks() const;

    QString host() const;
    int port() const;

private:
    QString m_uri;
    QString m_host;
    int m_port = 0;
};
