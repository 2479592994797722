// A condition over device state flags that a waiting thread polls.
#pragma once

#include <QtCore/QString>

class QObject;

class ConditionCheckerIface
{
public:
    virtual bool conditionPassed() = 0;
    virtual QString toString() const = 0;

    bool hasError() const
    {
        return m_error;
    }

protected:
    ~ConditionCheckerIface() = default;
    // Asks a device for one of its invokable bool flags; false and the error flag when it cannot.
    bool invokeFlag(QObject *device, const QString &method, const char *failureText);

    bool m_error = false;
};
