#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

// Directory record of one PBX extension, kept across extension-list
// refreshes so that its lamp, login and presence survive a rebuild.
class ZctiExtenDetails
{
public:
    ZctiExtenDetails();
    ZctiExtenDetails(const QString &extenNum, const QString &displayName);

    // The key of an extension in the favourites setting: "E" and its number.
    static QString favouriteKey(const QString &extenNum);

    QString name;
    QString email;
    QString exten;
    QString mobile;
    QString company;
    QString department;
    bool ctiLogged = false;
    int blfStatus = -1;
    QStringList statusList;
    int presence = -1;
    QString presenceText;
    bool favourite = false;
    bool stale = false;
    QStringList sipAccounts; // the extension's SIP accounts (queue member names)
};
