/*
 * Splits a URI into host and port once, in the constructor, and writes them over the sent-by of
 * each Via value given to decorateMessage. Decorating changes no member, so one object can serve
 * many requests. A value without a space is returned as it came.
 */
#include "ResipViaDecorator.h"

#include <QtCore/QList>

ResipViaDecorator::ResipViaDecorator(const QString &uri)
    : m_uri(uri)
{
    QString hostPort = uri.mid(uri.indexOf(QLatin1Char('@')) + 1);
    hostPort =
        hostPort.left(hostPort.indexOf(QLatin1Char(';')) < 0 ? hostPort.size() : hostPort.indexOf(QLatin1Char(';')));
    // "sip:user@host:5070;x=1" gives host and 5070. Without a port m_port is 0, and
    // decorateMessage then writes the host alone.
    const int colon = hostPort.lastIndexOf(QLatin1Char(':'));
    m_host = colon < 0 ? hostPort : hostPort.left(colon);
    m_port = colon < 0 ? 0 : hostPort.mid(colon + 1).toInt();
}

ResipViaDecorator::~ResipViaDecorator() = default;

QByteArray ResipViaDecorator::decorateMessage(const QByteArray &via) const
{
    // "SIP/2.0/UDP sent-by;param;param"
    const int space = via.indexOf(' ');
    if (space < 0)
        return via;
    const QByteArray protocol = via.left(space);
    QList<QByteArray> parts = via.mid(space + 1).split(';');
    QByteArray sentBy = m_host.toLatin1();
    if (m_port > 0)
        sentBy += ':' + QByteArray::number(m_port);
    parts[0] = sentBy;
    QByteArray out = protocol + ' ' + parts.first();
    for (int i = 1; i < parts.size(); ++i) {
        // The name is compared in lower case and without its value, so "rport" and "RPORT=5062"
        // both go.
        const QByteArray name = parts.at(i).trimmed().split('=').first().toLower();
        if (name != "rport")
            out += ';' + parts.at(i);
    }
    return out;
}

void ResipViaDecorator::rollbackMessage()
{
}

ResipViaDecorator *ResipViaDecorator::clone() const
{
    return new ResipViaDecorator(m_uri);
}

bool ResipViaDecorator::copyToStackCancels() const
{
    return false;
}

bool ResipViaDecorator::copyToStackFailureAcks() const
{
    return false;
}

QString ResipViaDecorator::host() const
{
    return m_host;
}

int ResipViaDecorator::port() const
{
    return m_port;
}
