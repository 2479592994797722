// A command for the CTI server to execute, as handed to the library.
#pragma once

#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtCore/QStringList>

struct ServerCommand {
    QString id; // not sent
    QString command;
    QStringList params;
};

Q_DECLARE_METATYPE(ServerCommand)
