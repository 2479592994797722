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
    // By name only: a line replaces or removes an attribute by its name.
    bool operator==(const SessionAttribute &other) const
    {
        return name == other.name;
    }

    QString name;
    QString value;
};
