// Condition: two invokable device flags joined by "&&", "||", "==" or "!=".
#pragma once

#include "ConditionCheckerIface.h"

class VirtualDevice;

class ConditionCheckerForTwoVD : public ConditionCheckerIface
{
public:
    // The device pointers are stored as given, without taking ownership; either may be null, which
    // makes its flag unreadable at the poll.
    ConditionCheckerForTwoVD(VirtualDevice *first,
                             const QString &firstMethod,
                             VirtualDevice *second,
                             const QString &secondMethod,
                             const QString &op);

    bool conditionPassed() override;
    QString toString() const override;

private:
    VirtualDevice *m_first;
    VirtualDevice *m_second;
    QString m_firstMethod;
    QString m_secondMethod;
    // Not constant: conditionPassed() trims it in place.
    QString m_operator;
};
