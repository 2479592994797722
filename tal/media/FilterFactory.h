// Creates filter stages by name.
#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

class FilterDevice;
class VirtualDeviceGlobalConfig;

class FilterFactory
{
public:
    explicit FilterFactory(VirtualDeviceGlobalConfig *registry)
        : m_registry(registry)
    {
    }
    virtual ~FilterFactory() = default;

    // A new stage owned by the caller, or null for an unknown name.
    FilterDevice *createFilterDevice(const QString &name);

private:
    QList<FilterDevice *> m_filters;
    VirtualDeviceGlobalConfig *m_registry;
};
