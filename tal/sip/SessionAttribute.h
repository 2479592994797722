// One SDP session attribute ("a=name:value").
#pragma once

#include <QtCore/QString>

class SessionAttribute
{
public:
    SessionAttribute() = default;
    SessionAttribute(const QString &name, const QString &value);

    bool isValid() const;
    // "a=" name ":" value, without a line end.
    QString toString() const;

    QString name;
    QString value;
};
