/*
 * Declares the row that wdgQueueStats creates per account: it shows a pause state and signals a
 * wish to change it.
 */
#pragma once

#include <QtWidgets/QWidget>

class QLabel;
class QPushButton;

// One account row of a queue box, with its own pause button.
class wdgQueueAccount : public QWidget
{
    Q_OBJECT
public:
    explicit wdgQueueAccount(const QString &account, QWidget *parent = nullptr);

    QString account() const
    {
        return m_account;
    }
    bool isPaused() const
    {
        return m_paused;
    }
    void setPaused(bool paused);

    QLabel *lblAccount = nullptr;
    QLabel *lblStatus = nullptr;
    QPushButton *btPause = nullptr;

public slots:
    void triggerPause();

signals:
    void sigPauseChanged(bool paused);

private:
    // Fixed at construction; wdgQueueStats reads it back to name the account in a request.
    QString m_account;
    bool m_paused = false;
};
