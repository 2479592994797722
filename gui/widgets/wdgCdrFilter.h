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

signals:
    void sigCdrFilterChanged(ZctiConfig::ZCdrFilterFlags flags);
    void sigCdrFilterClosed();

private:
    ZSettingsDialog *m_settings;
};
