// Readers and builders of the small structured texts of the CTI protocol
// and of SIP: versions, address and port, channel names, URIs.
#pragma once

#include "linkora_global.h"

#include <QtCore/QPair>
#include <QtCore/QString>

namespace LINKORA
{

// Compares dotted versions ("." "," and "-" separate parts) part by part:
// numerically where both parts are numbers, by text otherwise; a missing or
// empty part counts as 0 and an empty version is older than any other.
// Returns -1, 0 or 1 as a is older than, equal to or newer than b. Every
// API-version decision goes through this one function.
LINKORA_EXPORT int compareVersions(const QString &a, const QString &b);
// The same against a version the library names (a literal): without a copy
// of it for the usual dotted digits.
LINKORA_EXPORT int compareVersions(const QString &a, QLatin1String b);

// "host:port" -> (host, port); the text unchanged and 0 when it has no port.
LINKORA_EXPORT QPair<QString, quint16> getIpPort(const QString &text);

// "SIP/201-0000001a" -> "201".
LINKORA_EXPORT QString getAccountFromChannel(const QString &channel);

// "\"Name\" <sip:201@host>" -> ("Name", "201").
LINKORA_EXPORT QPair<QString, QString> getNameNumPairFromUri(const QString &uri);

LINKORA_EXPORT bool isNumAnonymous(const QString &number);

LINKORA_EXPORT QString getSrcRevision();

} // namespace LINKORA
