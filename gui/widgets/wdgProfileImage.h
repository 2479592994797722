#pragma once

#include "LinkoraEnums.h"

#include <QString>
#include <QWidget>

// Profile picture with presence ring; stand-in until the chat views exist.
class wdgProfileImage : public QWidget
{
    Q_OBJECT
public:
    explicit wdgProfileImage(QWidget *parent = nullptr)
        : QWidget(parent)
    {
    }

signals:
    void sigPresenceChanged(LINKORA::ChatPresence presence, const QString &message);
};
