#pragma once

#include <QtCore/QObject>

class QCoreApplication;
class UpdaterDlg;
class ZPGui;
struct ZctiConfig;

// Runs main windows one after the other: a window whose event loop ends with
// the restart code is replaced by a new one built from default configuration.
class MainWindowLoop : public QObject
{
    Q_OBJECT
public:
    // The updater may be null (updates skipped).
    explicit MainWindowLoop(UpdaterDlg *updater, QObject *parent = nullptr);

    // Returns the result of the last event loop.
    int run(ZctiConfig &config);

signals:
    // A new main window has been started (shown, its connection scheduled),
    // from a turn of its event loop.
    void windowStarted(ZPGui *window);

private:
    void connectUpdater(ZPGui *window);

    UpdaterDlg *m_updater;
};
