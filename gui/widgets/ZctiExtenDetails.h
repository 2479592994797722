#pragma once

#include <QString>
#include <QStringList>

// Directory record of one PBX extension.
struct ZctiExtenDetails {
    ZctiExtenDetails() = default;
    ZctiExtenDetails(const QString &extenNum, const QString &displayName)
        : name(displayName)
        , exten(extenNum)
    {
    }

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
