/*
 * Calls a bool method of a device by name through Qt's meta-object system and records failures for
 * the checkers.
 */
#include "ConditionCheckerIface.h"

#include <QtCore/QDebug>
#include <QtCore/QMetaObject>

bool ConditionCheckerIface::invokeFlag(QObject *device, const QString &method, const char *failureText)
{
    bool value = false;
    // The direct connection runs the method in the calling thread, so the result is ready on
    // return. The method must be a slot or Q_INVOKABLE and return bool.
    if (!device
        || !QMetaObject::invokeMethod(device,
                                      method.toLatin1().constData(),
                                      Qt::DirectConnection,
                                      Q_RETURN_ARG(bool, value))) {
        qDebug().noquote() << QLatin1String(failureText) << method;
        // Nothing in the checkers clears this flag, so one failed poll marks the checker for good.
        m_error = true;
        return false;
    }
    return value;
}
