// Device disconnection and disposal at shutdown.
#include "TALCoreEngine.h"

#include "EngineTexts.h"
#include "TalGlobals.h"
#include "Tracewell.h"
#include "VirtualDevice.h"
#include "VirtualDeviceGlobalConfig.h"
#include "VirtualInputDevice.h"
#include "VirtualOutputDevice.h"

void TALCoreEngine::disconnectAllVDs()
{
    QMap<int, int> connections;
    {
        // Held only while copying: disconnectDevices takes it again.
        QMutexLocker lock(muxCD);
        connections = m_registry->getConnectionInfo(-1, -1);
    }
    for (auto it = connections.constBegin(); it != connections.constEnd(); ++it)
        disconnectDevices(it.key(), it.value());
}

int TALCoreEngine::disconnectDevices(int inputId, int outputId)
{
    QMutexLocker lock(muxCD);
    VirtualInputDevice *input = m_registry->findVidById(inputId);
    VirtualOutputDevice *output = m_registry->findVodById(outputId);
    if (!input || !output)
        return -200;
    const int result = output->unregisterInputDevice(input);
    if (result == 0 && m_deviceConnectionCount > 0)
        --m_deviceConnectionCount;
    return result;
}

void TALCoreEngine::disposeVDs()
{
    m_registry->disposeAllVODs();
    m_registry->disposeAllVIDs();
}

void TALCoreEngine::disposeSingleVD(VirtualDevice *device)
{
    if (!device)
        return;
    if (device->QThread::isRunning()) {
        device->stopStream();
        m_logger->log(100000, QString::asprintf(EngineTexts::waitingForVd, int(device->getDeviceId())));
        while (!device->wait(10)) { }
        m_logger->log(100000, QString::asprintf(EngineTexts::stoppedWaitingForVd, int(device->getDeviceId())));
    }
    delete device;
}
