// Directory, contacts book and call-history requests.
// Not built yet: each operation keeps the calling convention and reports
// "not implemented".
#include "Linkora.h"
#include "Tracewell.h"

#include <QtCore/QDebug>

bool Linkora::getIdentities()
{
    static const char sig[] = "bool Linkora::getIdentities()";
    if (!inLibraryThread()) {
        return invokeQueued("getIdentities", nullptr);
    }
    return notImplementedYet(sig);
}

bool Linkora::getContactsList(bool current, LINKORA::PhonebookTypeFlags types)
{
    static const char sig[] = "bool Linkora::getContactsList(bool, LINKORA::PhonebookTypeFlags)";
    if (!inLibraryThread()) {
        qRegisterMetaType<LINKORA::PhonebookTypeFlags>("LINKORA::PhonebookTypeFlags");
        return invokeQueued("getContactsList", nullptr, Q_ARG(bool, current),
            Q_ARG(LINKORA::PhonebookTypeFlags, types));
    }
    return notImplementedYet(sig);
}

bool Linkora::getCDR(bool current, QString lastUid)
{
    static const char sig[] = "bool Linkora::getCDR(bool, QString)";
    if (!inLibraryThread()) {
        return invokeQueued("getCDR", nullptr, Q_ARG(bool, current), Q_ARG(QString, lastUid));
    }
    return notImplementedYet(sig);
}

void Linkora::getPhoneBook() { notImplementedYet("void Linkora::getPhoneBook()"); }

void Linkora::onOutlookPhoneBookUpdated(const PhoneBookList& outlookPb)
{
    Q_UNUSED(outlookPb)
    notImplementedYet("void Linkora::onOutlookPhoneBookUpdated(const PhoneBookList &)");
}

void Linkora::getExtenList() { notImplementedYet("void Linkora::getExtenList()"); }

void Linkora::updateContactsBook() { notImplementedYet("void Linkora::updateContactsBook()"); }
