// Condition: one invokable flag of one device.
#pragma once

#include "ConditionCheckerIface.h"

class VirtualDevice;

class ConditionCheckerForOneVD : public ConditionCheckerIface
{
public:
    ConditionCheckerForOneVD(VirtualDevice *device, const QString &method);

    bool conditionPassed() override;
    QString toString() const override;

private:
    // Not owned: the device must outlive the checker, because every poll calls into it.
    VirtualDevice *m_device;
    // The name is looked up at run time, so renaming the device's method breaks the condition
    // without a compile error.
    QString m_method;
};
