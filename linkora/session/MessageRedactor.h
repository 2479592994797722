// Masks the secrets of a CTI message text before it goes into a log or the
// message dump: the content of every PWD (the login password and the SIP
// passwords of an identity list), OldPWD, NewPWD and Token element. Works on
// fragments too, as read from the socket: a secret whose element opens or
// closes outside the fragment is masked up to the fragment's edge.
#pragma once

#include <QtCore/QString>

class MessageRedactor
{
public:
    static constexpr char mask[] = "********";

    static QString redact(const QString &text);

    MessageRedactor() = delete;
};
