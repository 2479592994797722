// The record on one call's dialog set: ties the stack's session to its line.
#pragma once

#include <QtCore/QString>

struct nua_handle_s;

class ResipCallData
{
public:
    // Why a session ended, as the termination handling tells them apart.
    enum TerminationReason { Unknown = 0, LocalBye = 3, RemoteBye = 4, RemoteCancel = 6 };

    ResipCallData() = default;

    QString callId;
    QString localTag;
    QString remoteTag;
    nua_handle_s *session = nullptr; // the invite session; null until the session exists
    int lineId = -1;
    bool incoming = false;
    bool accepted = false;
    bool hasRemoteOfferAnswer = false;
    TerminationReason reason = Unknown;
    // Origin of the last SDP sent in this session: a new offer keeps the id and counts the
    // version on.
    quint64 originId = 0;
    quint64 originVersion = 0;
    // Host of the peer's Contact in its latest offer or answer.
    QString remoteContactHost;
};
