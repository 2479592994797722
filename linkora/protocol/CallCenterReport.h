// One contact-centre report.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QMetaType>
#include <QtCore/QString>

// Pairs a report's bytes with its format text; QVariant can hold it.
struct CallCenterReport {
    QByteArray data;
    QString format;
};

Q_DECLARE_METATYPE(CallCenterReport)
