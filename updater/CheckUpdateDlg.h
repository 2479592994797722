#pragma once

#include <QObject>

class QProgressDialog;

// Version check with its progress dialog. This build has no update client:
// the check reports an error and nothing is ever downloaded or run.
class CheckUpdateDlg : public QObject
{
    Q_OBJECT
public:
    explicit CheckUpdateDlg(QObject *parent = nullptr);
    ~CheckUpdateDlg() override;

    void setModalDialog(bool modal);
    void setHiddenCheck(bool hidden);
    bool isHiddenCheck() const
    {
        return m_hiddenCheck;
    }
    QProgressDialog *progressDialog() const
    {
        return m_progress;
    }

    // Text of the error the check reports.
    static constexpr char checkUnavailableText[] = "Update check not available in this build";
    static constexpr int checkDelayMillis = 500;

public slots:
    void checkUpdates();
    void startDownload();

signals:
    void newVersionAvailable(const QString &version);
    void noNewVersionAvailable();
    void canceled();
    void error(const QString &message);
    void upgradeStarted();

protected:
    virtual void runVersionCheck();

private:
    QProgressDialog *m_progress;
    bool m_hiddenCheck = false;
};
