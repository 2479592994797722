// The host of a SIP server address as the settings and the stack write it.
#pragma once

#include <QtCore/QString>

// "sip:user@host:port;params", "sips:[v6]:port", "host:port" or a bare host: the host, an IPv6
// address without its brackets.
QString sipUriHost(QString address);
