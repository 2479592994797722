// Favourites and phonebook contacts.
// Not built yet: each operation keeps the calling convention and reports
// "not implemented".
#include "Linkora.h"
#include "Tracewell.h"

#include <QtCore/QDebug>

bool Linkora::getFavoriteList()
{
    static const char sig[] = "bool Linkora::getFavoriteList()";
    if (!inLibraryThread()) {
        return invokeQueued("getFavoriteList", sig);
    }
    return notImplementedYet(sig);
}

bool Linkora::addFavourite(const FavoriteEntry& entry)
{
    static const char sig[] = "bool Linkora::addFavourite(const FavoriteEntry &)";
    if (!inLibraryThread()) {
        qRegisterMetaType<FavoriteEntry>("FavoriteEntry");
        return invokeQueued("addFavourite", sig, Q_ARG(FavoriteEntry, entry));
    }
    return notImplementedYet(sig);
}

bool Linkora::deleteFavourite(const FavoriteEntry& entry)
{
    static const char sig[] = "bool Linkora::deleteFavourite(const FavoriteEntry &)";
    if (!inLibraryThread()) {
        qRegisterMetaType<FavoriteEntry>("FavoriteEntry");
        return invokeQueued("deleteFavourite", sig, Q_ARG(FavoriteEntry, entry));
    }
    return notImplementedYet(sig);
}

bool Linkora::addPhoneBookContact(const PhoneBookEntry& entry)
{
    static const char sig[] = "bool Linkora::addPhoneBookContact(const PhoneBookEntry &)";
    if (!inLibraryThread()) {
        qRegisterMetaType<PhoneBookEntry>("PhoneBookEntry");
        return invokeQueued("addPhoneBookContact", sig, Q_ARG(PhoneBookEntry, entry));
    }
    return notImplementedYet(sig);
}

bool Linkora::updatePhoneBookContact(const PhoneBookEntry& entry)
{
    static const char sig[] = "bool Linkora::updatePhoneBookContact(const PhoneBookEntry &)";
    if (!inLibraryThread()) {
        qRegisterMetaType<PhoneBookEntry>("PhoneBookEntry");
        return invokeQueued("updatePhoneBookContact", sig, Q_ARG(PhoneBookEntry, entry));
    }
    return notImplementedYet(sig);
}

bool Linkora::deletePhoneBookContact(const PhoneBookEntry& entry)
{
    static const char sig[] = "bool Linkora::deletePhoneBookContact(const PhoneBookEntry &)";
    if (!inLibraryThread()) {
        qRegisterMetaType<PhoneBookEntry>("PhoneBookEntry");
        return invokeQueued("deletePhoneBookContact", sig, Q_ARG(PhoneBookEntry, entry));
    }
    return notImplementedYet(sig);
}
