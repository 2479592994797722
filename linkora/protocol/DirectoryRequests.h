// Requests for identities, phonebooks, call records, extensions and
// tenants, and the contact changes.
#pragma once

#include "PhoneBookEntry.h"
#include "ZXmlRequestMessage.h"

// Own identities; the body form depends on the API version.
class GetIdentitiesReqMsg : public ZXmlRequestMessage
{
public:
    QString getXmlBody() const override;
    ~GetIdentitiesReqMsg() override;
};

// Other users' identities; the body form depends on the API version.
class GetBuddyIdentitiesReqMsg : public ZXmlRequestMessage
{
public:
    QString getXmlBody() const override;
    ~GetBuddyIdentitiesReqMsg() override;
};

// Has no parameters, so a caller cannot narrow the request to part of the phonebook.
class GetPBookReqMsg : public ZXmlRequestMessage
{
public:
    QString getXmlBody() const override;
    ~GetPBookReqMsg() override;
};

// The fields are public and read only when the body is built, so they may still be changed after
// construction.
class GetCdrReqMsg : public ZXmlRequestMessage
{
public:
    GetCdrReqMsg(const QString &startDate, const QString &endDate, const QString &lastEntryUid);
    QString getXmlBody() const override;
    ~GetCdrReqMsg() override;

    // Each written only when set.
    QString startDate;
    QString endDate;
    // Independent of the two dates: it is sent whether or not they are set.
    QString lastEntryUid;
};

// On the wire this is the GetExtenList request; look for that name, not for buddies, when
// following it through the protocol.
class GetBuddiesReqMsg : public ZXmlRequestMessage
{
public:
    QString getXmlBody() const override;
    ~GetBuddiesReqMsg() override;
};

// Takes no extension, so it cannot ask for the state of a single one.
class GetExtenStatusReqMsg : public ZXmlRequestMessage
{
public:
    QString getXmlBody() const override;
    ~GetExtenStatusReqMsg() override;
};

// Carries a whole entry. Its body differs from that of UpdatePBookContactReqMsg only in the outer
// element.
class AddPBookContactReqMsg : public ZXmlRequestMessage
{
public:
    explicit AddPBookContactReqMsg(const PhoneBookEntry &entry);
    QString getXmlBody() const override;
    ~AddPBookContactReqMsg() override;

    PhoneBookEntry entry;
};

// Sends the full entry, not just the changed fields, so fill in the entry completely before
// sending.
class UpdatePBookContactReqMsg : public ZXmlRequestMessage
{
public:
    explicit UpdatePBookContactReqMsg(const PhoneBookEntry &entry);
    QString getXmlBody() const override;
    ~UpdatePBookContactReqMsg() override;

    PhoneBookEntry entry;
};

class DeletePBookContactReqMsg : public ZXmlRequestMessage
{
public:
    explicit DeletePBookContactReqMsg(const QString &contactUuid);
    QString getXmlBody() const override;
    ~DeletePBookContactReqMsg() override;

    QString contactUuid;
};

class GetTenantsReqMsg : public ZXmlRequestMessage
{
public:
    QString getXmlBody() const override;
    ~GetTenantsReqMsg() override;
};

// Holds one tenant UUID, so subscribing to several tenants takes one message for each.
class SubscribeTenantEventsReqMsg : public ZXmlRequestMessage
{
public:
    explicit SubscribeTenantEventsReqMsg(const QString &tenantUuid);
    QString getXmlBody() const override;
    ~SubscribeTenantEventsReqMsg() override;

    QString tenantUuid;
};
