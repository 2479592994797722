/*
 * Reads two device flags by name and joins them with an operator given as text. Each poll calls
 * both devices afresh, and an unreadable flag or an unknown operator is remembered in the
 * inherited error flag.
 */
#include "ConditionCheckerForTwoVD.h"

#include "MediaCoreTexts.h"
#include "VirtualDevice.h"

ConditionCheckerForTwoVD::ConditionCheckerForTwoVD(VirtualDevice *first,
                                                   const QString &firstMethod,
                                                   VirtualDevice *second,
                                                   const QString &secondMethod,
                                                   const QString &op)
    : m_first(first)
    , m_second(second)
    , m_firstMethod(firstMethod)
    , m_secondMethod(secondMethod)
    , m_operator(op)
{
}

bool ConditionCheckerForTwoVD::conditionPassed()
{
    // Both flags are always read: no short-cut.
    const bool a = invokeFlag(m_first, m_firstMethod, MediaCoreTexts::couldNotInvoke);
    // Uses its own failure text, so the log shows which of the two calls went wrong.
    const bool b = invokeFlag(m_second, m_secondMethod, MediaCoreTexts::couldNotInvoke2);
    // Lets " && " work like "&&". The trimmed form is kept, so toString() prints it from the first
    // poll on.
    m_operator = m_operator.trimmed();
    if (m_operator == QLatin1String("&&"))
        return a && b;
    if (m_operator == QLatin1String("||"))
        return a || b;
    if (m_operator == QLatin1String("=="))
        return a == b;
    if (m_operator == QLatin1String("!="))
        return a != b;
    // An unknown operator shows up only here, at the first poll; the constructor accepts any text.
    m_error = true;
    return false;
}

QString ConditionCheckerForTwoVD::toString() const
{
    // The first method and the operator are filled in by one arg() call, so a "%1" inside the
    // method name is not taken as a place marker.
    return QString(QLatin1String(MediaCoreTexts::twoVdFormat))
        .arg(m_first ? m_first->getDeviceId() : 0)
        .arg(m_firstMethod, m_operator)
        .arg(m_second ? m_second->getDeviceId() : 0)
        .arg(m_secondMethod);
}
