#pragma once

#include <QtCore/Qt>

// Item data roles of the contact, extension and call-history models. A role's
// meaning depends on the model and on the row's level (entry or number row).
enum DirectoryItemRole {
    SourceRole = 1002,
    KindRole = 1003,
    ContactUuidRole = 1004,
    EntryRole = 1005,
    ExtenRole = 1006,
    SearchTextRole = 1007,
    FavouriteRole = 1008,
    BlfStatusRole = 1009,
    CtiLoggedRole = 1010,
    PresenceRole = 1011,
    LabelRole = 1012,
    PersonalRole = 1013,
    SyncedRole = 1014,
    NumberRole = 1015
};

// Kind of a number row (KindRole on a child row).
enum DirectoryNumberKind { NumberKindFixed = 0, NumberKindExten = 1, NumberKindMobile = 2, NumberKindEmail = 3 };
