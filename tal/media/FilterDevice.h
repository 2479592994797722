// A filter stage: a pair of devices between which a processing step can sit.
#pragma once

#include <QtCore/QString>

class FilterInputDevice;
class FilterOutputDevice;
class VirtualDeviceGlobalConfig;

class FilterDevice
{
public:
    FilterDevice(const QString &name, VirtualDeviceGlobalConfig *registry);
    virtual ~FilterDevice() = default;
    FilterDevice(const FilterDevice &) = delete;
    FilterDevice &operator=(const FilterDevice &) = delete;

    // Input size, input, output capacity, output (bytes).
    virtual int filter(int inSize, char *in, int outCapacity, char *out) = 0;
    virtual void reset()
    {
    }

    int getFidId() const;
    int getFodId() const;
    int getId() const
    {
        return m_id;
    }
    QString getName() const
    {
        return m_name;
    }
    QString getDescription() const
    {
        return m_description;
    }
    // The two sides are devices with lives of their own.
    FilterInputDevice *getInputSide() const
    {
        return m_input;
    }
    FilterOutputDevice *getOutputSide() const
    {
        return m_output;
    }

protected:
    FilterInputDevice *m_input = nullptr;
    FilterOutputDevice *m_output = nullptr;
    QString m_name;
    int m_id;
    QString m_description;
};
