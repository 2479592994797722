// One contact-centre report: the decompressed document and its format.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QMetaType>
#include <QtCore/QString>

struct CallCenterReport {
    QByteArray data;
    QString format; // "xml" for every report from the server
};

Q_DECLARE_METATYPE(CallCenterReport)
