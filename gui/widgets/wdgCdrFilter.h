#pragma once

#include "ZctiConfig.h"

#include <QWidget>

class ZSettingsDialog;

// Call-history filter window bound to the settings store; its form comes
// with the call-history view.
class wdgCdrFilter : public QWidget
{
    Q_OBJECT
public:
    wdgCdrFilter(ZSettingsDialog *settings, QWidget *parent)
        : QWidget(parent)
        , m_settings(settings)
    {
    }

    // The "group" and "queue" boxes, which firmware before 4.7.16 cannot serve.
    void disableQueueGroupCheckboxes()
    {
        m_queueGroupEnabled = false;
    }
    void enableQueueGroupCheckboxes()
    {
        m_queueGroupEnabled = true;
    }
    bool areQueueGroupCheckboxesEnabled() const
    {
        return m_queueGroupEnabled;
    }

signals:
    void sigCdrFilterChanged(ZctiConfig::ZCdrFilterFlags flags);
    void sigCdrFilterClosed();

private:
    ZSettingsDialog *m_settings;
    bool m_queueGroupEnabled = true;
};
