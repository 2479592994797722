/*
 * Compares account lists regardless of order and looks names up in them.
 */
#include "IdentityLists.h"

#include <algorithm>

bool identityEntriesEqual(const IdentityEntry &a, const IdentityEntry &b)
{
    return a.name == b.name && a.type == b.type && a.appAccount == b.appAccount && a.user == b.user && a.pwd == b.pwd
        && a.sipCodecs == b.sipCodecs && a.sipTos == b.sipTos && a.audioTos == b.audioTos && a.videoTos == b.videoTos
        && a.dtmfMode == b.dtmfMode && a.status == b.status && a.ip == b.ip && a.port == b.port && a.ua == b.ua
        && a.brand == b.brand && a.model == b.model && a.macAddress == b.macAddress && a.note == b.note;
}

bool identityListsEqual(const IdentityList &a, const IdentityList &b)
{
    // With equal sizes a one-way search is enough: once each entry of a has its partner, nothing
    // of b is left over.
    if (a.size() != b.size())
        return false;
    // Matches are struck from this copy, so a repeated entry needs as many partners: {A, A, B}
    // against {A, B, B} fails at the second A.
    IdentityList unmatched = b;
    for (const IdentityEntry &x : a) {
        const auto partner = std::find_if(unmatched.begin(), unmatched.end(), [&x](const IdentityEntry &y) {
            return identityEntriesEqual(x, y);
        });
        if (partner == unmatched.end())
            return false;
        unmatched.erase(partner);
    }
    return true;
}

bool identityListHasName(const IdentityList &list, const QString &name)
{
    return std::any_of(list.cbegin(), list.cend(), [&name](const IdentityEntry &entry) {
        return entry.name == name;
    });
}
