/*
 * Evaluates one named bool flag of a device through the base class's invokeFlag().
 */
#include "ConditionCheckerForOneVD.h"

#include "MediaCoreTexts.h"
#include "VirtualDevice.h"

ConditionCheckerForOneVD::ConditionCheckerForOneVD(VirtualDevice *device, const QString &method)
    : m_device(device)
    , m_method(method)
{
}

bool ConditionCheckerForOneVD::conditionPassed()
{
    // A failed call reads as false and sets the error flag, so callers need hasError() to tell it
    // from a real false.
    return invokeFlag(m_device, m_method, MediaCoreTexts::couldNotInvoke);
}

QString ConditionCheckerForOneVD::toString() const
{
    // A null device is printed with id 0.
    return QString(QLatin1String(MediaCoreTexts::oneVdFormat))
        .arg(m_device ? m_device->getDeviceId() : 0)
        .arg(m_method);
}
