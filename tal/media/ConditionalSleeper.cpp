/*
 * Blocks the calling thread while a checker's condition holds, polling it between short sleeps,
 * and reports why the wait ended. The checker's error flag takes precedence over both other
 * outcomes.
 */
#include "ConditionalSleeper.h"

#include "ConditionCheckerIface.h"
#include "MediaCoreTexts.h"
#include "MediaLog.h"

#include <QtCore/QElapsedTimer>

#include <unistd.h>

ConditionalSleeper::ConditionalSleepReturnType
ConditionalSleeper::sleepWhileConditionTrueOrTimeoutHappens(ConditionCheckerIface *checker,
                                                            unsigned int timeoutMs,
                                                            Logger *logger)
{
    QElapsedTimer watch;
    watch.start();
    int pass = 0;
    // The time-out is compared as a signed number: 4294967295 reads as -1.
    const qint64 limit = qint32(timeoutMs);
    // True means keep waiting. A condition that is false on entry returns at once, without any
    // sleep.
    while (checker->conditionPassed()) {
        if (logger) {
            // The temporary Latin-1 text lives until the end of this statement, long enough for
            // the call.
            MediaLog::printf(logger,
                             TRWL::PRIO_DETAIL,
                             MediaCoreTexts::waitingForCondition,
                             checker->toString().toLatin1().constData(),
                             pass);
            ++pass;
        }
        usleep(1000);
        // Tested after the sleep, so the condition is polled at least once even with a limit of 0
        // or -1. A limit of 100 expires when the clock first reads 101 ms or more.
        if (watch.elapsed() > limit)
            return checker->hasError() ? Error : Timeout;
    }
    // A checker that cannot read its flag also returns false, so the error flag must be asked
    // before reporting success.
    return checker->hasError() ? Error : ConditionFulfilled;
}

QString ConditionalSleeper::getExitReasonString(ConditionalSleepReturnType reason)
{
    switch (reason) {
    case ConditionFulfilled:
        return QLatin1String(MediaCoreTexts::exitFulfilled);
    case Timeout:
        return QLatin1String(MediaCoreTexts::exitTimeout);
    case Error:
        return QLatin1String(MediaCoreTexts::exitError);
    }
    // Serves values outside the enum, which a cast integer can produce.
    return QLatin1String(MediaCoreTexts::exitUnknown);
}
