#pragma once

#include "ZctiConfig.h"

#include <QMainWindow>

class Logger;
class ZSettingsDialog;

// The main window's file logger; null until a main window has created it.
extern Logger *logger;

class ZPGui : public QMainWindow
{
    Q_OBJECT
public:
    explicit ZPGui(const ZctiConfig &config, QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~ZPGui() override;

    // Runs the rest of the start: shows the window and asks for an update check.
    void start();

    ZSettingsDialog *settingsDialog() const
    {
        return m_settings;
    }

    // Event-loop result that makes the program build a new main window.
    static constexpr int RestartExitCode = -123456789;

signals:
    void sigCheckUpdates();
    void sigStartUpgrade();

public slots:
    void onUpdatesAvailable(const QString &version);
    void onNoUpdatesFound();
    void onUpdatesCanceled();
    void onUpdatesError(const QString &message);
    // Ends the event loop; a restart ends it with RestartExitCode.
    void quitApplication(bool restart, bool force);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    ZSettingsDialog *m_settings;
    Logger *m_logger;
};
