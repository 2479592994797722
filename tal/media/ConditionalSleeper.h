// Polls a condition every millisecond until it turns false or a time-out expires.
#pragma once

#include <QtCore/QString>

class ConditionCheckerIface;
class Logger;

class ConditionalSleeper
{
public:
    enum ConditionalSleepReturnType { ConditionFulfilled = 0, Timeout = 1, Error = 2 };

    static ConditionalSleepReturnType
    sleepWhileConditionTrueOrTimeoutHappens(ConditionCheckerIface *checker, unsigned int timeoutMs, Logger *logger);
    static QString getExitReasonString(ConditionalSleepReturnType reason);
};
