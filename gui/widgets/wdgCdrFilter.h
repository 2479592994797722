#pragma once

#include "ZctiConfig.h"

#include <QtWidgets/QWidget>

class QCheckBox;
class QCloseEvent;
class QPushButton;
class ZSettingsDialog;

// Call-history filter window: one check box per category of calls, bound to
// the filter value of the settings store. The "Gruppo" and "Coda" boxes are
// unavailable while the PBX cannot report such calls (firmware before
// 4.7.16); meanwhile their flags stay stored but are left out of the value
// applied to the history.
class wdgCdrFilter : public QWidget
{
    Q_OBJECT
public:
    wdgCdrFilter(ZSettingsDialog *settingsDialog, QWidget *parent);
    ~wdgCdrFilter() override;

    void updateGui();
    void putOnTop();
    void setAllCheckboxes(bool checked);
    void enableQueueGroupCheckboxes();
    void disableQueueGroupCheckboxes();
    bool areQueueGroupCheckboxesEnabled() const
    {
        return queueGroupAvailable;
    }
    // The stored value as the history applies it: without the queue and
    // group flags while their boxes are unavailable.
    ZctiConfig::ZCdrFilterFlags effectiveCdrFilterValue() const;

signals:
    void sigCdrFilterChanged(ZctiConfig::ZCdrFilterFlags value);
    void sigCdrFilterClosed();

public slots:
    void on_selectAllButton_clicked();
    void on_unselectAllButton_clicked();
    void on_restoreButton_clicked();
    void on_missedCallsButton_clicked();
    void on_okButton_clicked();
    void on_incoming_cB_stateChanged(int state);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    struct Ui;

    ZctiConfig::ZCdrFilterFlags storedValue() const;
    QList<QCheckBox *> originAndDestinationBoxes() const;

    Ui *ui;
    ZSettingsDialog *settingsDialog;
    bool queueGroupAvailable = true;
};
