#include "cocoaWrapper.h"
#include "cocoaWrapperTexts.h"

#include <QtCore/QString>
#include <QtCore/QSysInfo>

#include <cstdio>

int cocoaWrapper::GetOS()
{
    std::printf(CocoaWrapperTexts::runningOn,
                QSysInfo::prettyProductName().toLocal8Bit().constData(),
                QSysInfo::kernelVersion().toLocal8Bit().constData());
    return 0;
}

// Linux has no microphone permission of its own: capture is always allowed.
bool cocoaWrapper::isMicrophoneAccessGranted()
{
    return true;
}

void cocoaWrapper::requestMicrophoneAccess()
{
}
