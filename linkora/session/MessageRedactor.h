// Masks the secrets of a CTI message text before it goes into a log or the
// message dump: the content of every PWD (the login password and the SIP
// passwords of an identity list), OldPWD, NewPWD and Token element, and of
// every SmsText (a private message).
// redact() works on a text on its own: a secret whose element opens or
// closes outside it is masked up to its edge. An instance follows a stream
// read piece by piece, so a piece that falls wholly inside a secret, or a tag
// cut between pieces, is still recognised.
#pragma once

#include <QtCore/QString>

class MessageRedactor
{
public:
    static constexpr char mask[] = "********";
    // Longest unfinished tag kept from one piece for the next.
    static constexpr int maxCarriedChars = 256;

    static QString redact(const QString &text);

    // The piece as it may be logged, given every piece before it.
    QString redactNext(const QString &piece);
    // A new stream begins outside any secret.
    void reset();

private:
    struct State {
        bool inSecret = false;
        QString name;
        bool escaped = false;
    };
    static QString scan(const QString &work, int visibleFrom, State &state, bool unknownStart, int *carryFrom);

    State m_state;
    QString m_carry; // the end of the last piece that may be the start of a tag
};
