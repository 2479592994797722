/*
 * Turns request objects into XML bodies, which getXmlBody composes on the call from the fields as
 * they stand then. Requests without parameters come out as one empty element, a lone UUID goes
 * into a child element, and the contact changes share contactRequest so that their layouts cannot
 * drift apart. The two identity requests also look at apiVersion, so it has to be set before their
 * body is asked for.
 */
#include "DirectoryRequests.h"

#include "LinkoraHelpers.h"
#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

namespace
{

// Servers before this API version want the identity requests in the long
// form "<Name></Name>".
const char kShortIdentityRequestSince[] = "5.2";

// Both forms say the same in XML; only the spelling differs. Version 5.1 gets the start and end
// tag pair, while 5.2 itself already gets what emptyElement writes.
QString identityRequest(const QString &name, const QString &apiVersion)
{
    // The single arg() call fills both tags, since QString::arg replaces each occurrence of %1.
    if (LINKORA::compareVersions(apiVersion, QLatin1String(kShortIdentityRequestSince)) < 0)
        return QStringLiteral("<%1></%1>").arg(name);
    return XmlBodyWriter::emptyElement(name);
}

// <top><UserContact><User>...</User></UserContact></top>
QString contactRequest(const QString &top, const PhoneBookEntry &entry)
{
    XmlBodyWriter body;
    QXmlStreamWriter &w = body.xml();
    w.writeStartElement(top);
    w.writeStartElement(ZXML::PhoneBook::UserContact());
    // The entry writes itself into the UserContact element left open here, so it must close
    // whatever it opens; otherwise the two end calls below would close the wrong elements.
    entry.writeXml(w);
    w.writeEndElement();
    w.writeEndElement();
    return body.text();
}

} // namespace

GetIdentitiesReqMsg::~GetIdentitiesReqMsg() = default;

QString GetIdentitiesReqMsg::getXmlBody() const
{
    return identityRequest(ZXML::Req::GetPeerStatus(), apiVersion);
}

GetBuddyIdentitiesReqMsg::~GetBuddyIdentitiesReqMsg() = default;

QString GetBuddyIdentitiesReqMsg::getXmlBody() const
{
    return identityRequest(ZXML::Req::GetPeerList(), apiVersion);
}

GetPBookReqMsg::~GetPBookReqMsg() = default;

QString GetPBookReqMsg::getXmlBody() const
{
    return XmlBodyWriter::emptyElement(ZXML::Req::GetPhonebook());
}

GetCdrReqMsg::GetCdrReqMsg(const QString &start, const QString &end, const QString &lastUid)
    : startDate(start)
    , endDate(end)
    , lastEntryUid(lastUid)
{
}

GetCdrReqMsg::~GetCdrReqMsg() = default;

// An empty limit is left out altogether instead of being sent as an empty element. With only
// startDate set the body has the one child StartDate; with all three empty it is the outer element
// without children.
QString GetCdrReqMsg::getXmlBody() const
{
    using namespace ZXML::CdrRequest;
    XmlBodyWriter body;
    QXmlStreamWriter &w = body.xml();
    w.writeStartElement(ZXML::Req::GetCDR());
    if (!startDate.isEmpty())
        w.writeTextElement(StartDate(), startDate);
    if (!endDate.isEmpty())
        w.writeTextElement(EndDate(), endDate);
    if (!lastEntryUid.isEmpty())
        w.writeTextElement(LastEntryUid(), lastEntryUid);
    w.writeEndElement();
    return body.text();
}

GetBuddiesReqMsg::~GetBuddiesReqMsg() = default;

QString GetBuddiesReqMsg::getXmlBody() const
{
    return XmlBodyWriter::emptyElement(ZXML::Req::GetExtenList());
}

GetExtenStatusReqMsg::~GetExtenStatusReqMsg() = default;

QString GetExtenStatusReqMsg::getXmlBody() const
{
    return XmlBodyWriter::emptyElement(ZXML::Req::GetExtenStatus());
}

// Keeps its own copy of the contact, so later edits to the caller's entry do not reach the
// request.
AddPBookContactReqMsg::AddPBookContactReqMsg(const PhoneBookEntry &contact)
    : entry(contact)
{
}

AddPBookContactReqMsg::~AddPBookContactReqMsg() = default;

QString AddPBookContactReqMsg::getXmlBody() const
{
    return contactRequest(ZXML::Req::AddPhoneBookContact(), entry);
}

UpdatePBookContactReqMsg::UpdatePBookContactReqMsg(const PhoneBookEntry &contact)
    : entry(contact)
{
}

UpdatePBookContactReqMsg::~UpdatePBookContactReqMsg() = default;

QString UpdatePBookContactReqMsg::getXmlBody() const
{
    return contactRequest(ZXML::Req::UpdatePhoneBookContact(), entry);
}

DeletePBookContactReqMsg::DeletePBookContactReqMsg(const QString &uuid)
    : contactUuid(uuid)
{
}

DeletePBookContactReqMsg::~DeletePBookContactReqMsg() = default;

// The contact is named by its UUID alone; none of its other fields is needed to delete it.
QString DeletePBookContactReqMsg::getXmlBody() const
{
    return XmlBodyWriter::textElements(ZXML::Req::DeletePhoneBookContact(),
                                       {{ZXML::PhoneBook::ContactUuid(), contactUuid}});
}

GetTenantsReqMsg::~GetTenantsReqMsg() = default;

QString GetTenantsReqMsg::getXmlBody() const
{
    return XmlBodyWriter::emptyElement(ZXML::Req::GetTenantList());
}

SubscribeTenantEventsReqMsg::SubscribeTenantEventsReqMsg(const QString &uuid)
    : tenantUuid(uuid)
{
}

SubscribeTenantEventsReqMsg::~SubscribeTenantEventsReqMsg() = default;

QString SubscribeTenantEventsReqMsg::getXmlBody() const
{
    return XmlBodyWriter::textElements(ZXML::Req::SubscribeTenantEvents(), {{ZXML::Tenants::TenantUuid(), tenantUuid}});
}
