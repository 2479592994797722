// Directory, contacts book and call-history requests. The replies come back
// through the dispatcher, which updates the caches and calls
// updateContactsBook().
#include "Linkora.h"
#include "LinkoraFeatureTexts.h"
#include "LinkoraSignalQueue.h"
#include "SimpleXmlParser.h"

#include "DirectoryRequests.h"
#include "Persistence.h"
#include "ProtocolConstants.h"
#include "Tracewell.h"

#include <QtCore/QDateTime>
#include <QtNetwork/QSslSocket>

using namespace LinkoraFeatureTexts;

// Off the library thread the call is handed to invokeQueued by name, so the string must change
// with the method. True means the request was passed on, not that the identities are there.
bool Linkora::getIdentities()
{
    static const char sig[] = "bool Linkora::getIdentities()";
    if (!inLibraryThread()) {
        return invokeQueued("getIdentities", nullptr);
    }
    log(TRWL::PRIO_INFO) << sig << gettingIdentities << TRWL::endl;
    sendRequest(GetIdentitiesReqMsg().toXml(m_apiVersion), false);
    return true;
}

// With current set, types is ignored and the cached book is announced again. Otherwise each of the
// two flags tested below sends its own request, so both together bring two replies, and neither
// sends nothing.
bool Linkora::getContactsList(bool current, LINKORA::PhonebookTypeFlags types)
{
    if (!inLibraryThread()) {
        // A queued call copies its arguments by type name, so the type must be registered first,
        // under the same text that Q_ARG uses.
        qRegisterMetaType<LINKORA::PhonebookTypeFlags>("LINKORA::PhonebookTypeFlags");
        return invokeQueued("getContactsList",
                            nullptr,
                            Q_ARG(bool, current),
                            Q_ARG(LINKORA::PhonebookTypeFlags, types));
    }
    if (current) {
        m_signalQueue->emitSignal(&Linkora::sigPhonebookChanged, m_contactsBook, m_receivedPhoneBookFlags);
        return true;
    }
    if (types.testFlag(LINKORA::PB_TYPE_ZELTRONA))
        getPhoneBook();
    if (types.testFlag(LINKORA::PB_TYPE_EXTEN))
        getExtenList();
    return true;
}

bool Linkora::setServerMessageBound(int chars)
{
    if (!inLibraryThread())
        return invokeQueued("setServerMessageBound", nullptr, Q_ARG(int, chars));
    // The bound lives only in the parser: without one the value is dropped and the answer is still
    // true.
    if (m_xmlParser)
        m_xmlParser->setMaxBufferSize(chars);
    return true;
}

bool Linkora::getCDR(bool current, QString lastUid)
{
    static const char sig[] = "bool Linkora::getCDR(bool, QString)";
    if (!inLibraryThread()) {
        return invokeQueued("getCDR", nullptr, Q_ARG(bool, current), Q_ARG(QString, lastUid));
    }
    log(TRWL::PRIO_DETAIL) << currentAppMode << m_appMode.load() << TRWL::endl;

    // Tested before anything else: in mobile mode current has no effect and the local store is not
    // read. The request carries no dates, only the caller's last entry.
    if (isInMobileAppMode()) {
        log(TRWL::PRIO_INFO) << sig << cdrForMobileFrom << lastUid << TRWL::endl;
        log(TRWL::PRIO_DETAIL) << cdrForMobile << TRWL::endl;
        const QString request = GetCdrReqMsg(QString(), QString(), lastUid).toXml(m_apiVersion);
        if (m_socket)
            sendRequest(request, false);
        return true;
    }
    // Both paths below read the store, so without one the call ends here with nothing sent or
    // emitted.
    if (!m_persistence)
        return true;
    if (current) {
        m_signalQueue->emitSignal(&Linkora::sigCdrChanged, m_persistence->getCdr());
        return true;
    }

    // The last month, local time without zone; addMonths keeps the time of
    // day and clamps the day to the shorter month.
    const QDateTime end = QDateTime::currentDateTime();
    // For example, 31 March 10:15 gives 28 February 10:15, or 29 February in a leap year.
    const QDateTime start = end.addMonths(-1);
    const QString startDate = start.toString(ZCONST::DATE_FORMAT());
    const QString endDate = end.toString(ZCONST::DATE_FORMAT());
    // The caller's entry wins; an empty one means going on from the last entry in the store.
    const QString uid = lastUid.isEmpty() ? m_persistence->lastCdrEntryUid() : lastUid;
    log(TRWL::PRIO_INFO) << sig << cdrFrom << startDate << cdrTo << endDate << cdrStartingFrom << uid << TRWL::endl;
    const QString request = GetCdrReqMsg(startDate, endDate, uid).toXml(m_apiVersion);
    if (m_socket)
        sendRequest(request, false);
    return true;
}

void Linkora::getPhoneBook()
{
    log(TRWL::PRIO_INFO) << getPhoneBookSig << gettingPhoneBook << TRWL::endl;
    // Raised before sending, so it is already set whenever the reply is handled.
    m_phoneBookPending = true;
    sendRequest(GetPBookReqMsg().toXml(m_apiVersion), false);
}

// Outlook books are announced by flag 4, so they are part of the book too,
// after the PBX phonebooks.
void Linkora::onOutlookPhoneBookUpdated(const PhoneBookList &outlookPb)
{
    // The new list replaces the former Outlook books, while the flag is added to those of the
    // other sources. Both must be in place before the rebuild, which emits them.
    m_outlookBooks = outlookPb;
    m_receivedPhoneBookFlags |= LINKORA::PB_TYPE_OUTLOOK;
    updateContactsBook();
}

void Linkora::getExtenList()
{
    log(TRWL::PRIO_INFO) << getExtenListSig << gettingExtenList << TRWL::endl;
    sendRequest(GetBuddiesReqMsg().toXml(m_apiVersion), false);
}

// Rebuilds the whole book from the three caches, so a caller changes its cache first. Clearing
// prevents doubled books, and the order of the appends is the order receivers see.
void Linkora::updateContactsBook()
{
    log(TRWL::PRIO_DETAIL) << contactsUpdateStarted << TRWL::endl;
    m_contactsBook.clear();
    m_contactsBook.append(m_extenPhoneBook);
    m_contactsBook.append(m_phoneBooks);
    m_contactsBook.append(m_outlookBooks);
    m_signalQueue->emitSignal(&Linkora::sigPhonebookChanged, m_contactsBook, m_receivedPhoneBookFlags);
    log(TRWL::PRIO_DETAIL) << contactsUpdateFinished << TRWL::endl;
}
