/*
 * Cuts a SIP address down to its host: scheme, user part, then port and parameters.
 */
#include "SipUriHost.h"

#include <QtCore/QRegularExpression>

QString sipUriHost(QString address)
{
    address = address.trimmed();
    address.remove(QRegularExpression(QStringLiteral("^sips?:"), QRegularExpression::CaseInsensitiveOption));
    address = address.mid(address.lastIndexOf(QLatin1Char('@')) + 1);
    if (address.startsWith(QLatin1Char('[')))
        return address.mid(1, address.indexOf(QLatin1Char(']')) - 1);
    static const QRegularExpression end(QStringLiteral("[:;>?]"));
    // Without a match indexOf gives -1, and left(-1) keeps the whole string.
    return address.left(address.indexOf(end));
}
