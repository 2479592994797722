// Derivations that several call-event parsers share.
#pragma once

#include <QtCore/QString>

namespace CallEventRules
{

// The SIP account as sent; servers up to API 4.2 that leave it out name it
// only in the local channel.
QString sipAccount(const QString &sent, const QString &localChannel, const QString &api);

// A withheld number becomes "anonymous"/"Anonymous", whatever name the
// server sent. Returns whether it was withheld.
bool hideAnonymous(QString &remote, QString &remoteName);

} // namespace CallEventRules
