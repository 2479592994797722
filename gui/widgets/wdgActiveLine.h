/*
 * Keeps the state of one call line in plain fields: who is at the far end, the channels, the queue
 * or group and the call's status. Callers fill it through the setters and read it back through the
 * getters; nothing here emits a signal or repaints. The status field is shared: setCallStatus
 * writes it directly, while setTransferInProgress and notifyError change it as part of a larger
 * step, so the last call among them decides what getCallStatus returns.
 */
#pragma once

#include "ZSettings.h"

#include <QWidget>

// Active call line of the line stack; its body comes with the call-line widgets.
class wdgActiveLine : public QWidget
{
    Q_OBJECT
public:
    // A line built this way starts with status 0 and transfer mark -1, from the field defaults.
    explicit wdgActiveLine(QWidget *parent = nullptr)
        : QWidget(parent)
    {
    }
    // Mode, dual ring, desk phone, initial status, transfer mark (1: the
    // consultation call of an attended transfer, -1 an ordinary line), accessible layout.
    wdgActiveLine(ZSETTINGS::AppMode,
                  bool,
                  bool,
                  int initialStatus,
                  int transferMark,
                  bool,
                  QWidget *parent = nullptr,
                  Qt::WindowFlags flags = Qt::WindowFlags())
        : QWidget(parent, flags)
        , m_callStatus(initialStatus)
        , m_transferMark(transferMark)
    {
    }
    int getTransferMark() const
    {
        return m_transferMark;
    }
    // Blank text is ignored rather than stored, so a later call with nothing to say keeps the
    // earlier label and text, and an entry cannot be cleared through here. Text is trimmed, the
    // label is kept as given.
    void setAdditionalInfo(const QString &label, const QString &text)
    {
        if (text.trimmed().isEmpty())
            return;
        m_additionalLabel = label;
        m_additionalText = text.trimmed();
    }
    QString getAdditionalInfo() const
    {
        return m_additionalText;
    }
    QString getAdditionalInfoLabel() const
    {
        return m_additionalLabel;
    }
    // Works only on an ordinary line (mark -1); a consultation call keeps its status and target.
    // Ending a transfer empties the target and sets status 1, whatever the status was before the
    // transfer began.
    void setTransferInProgress(bool inProgress, const QString &target)
    {
        if (m_transferMark != -1)
            return;
        m_transferTarget = inProgress ? target : QString();
        m_callStatus = inProgress ? 2 : 1;
    }
    // Keeps the text and moves the line to status -1. A later setCallStatus changes the status but
    // leaves this text in place.
    void notifyError(const QString &text)
    {
        m_errorText = text;
        m_callStatus = -1;
    }

    void setLineId(qint64 id)
    {
        m_lineId = id;
    }
    qint64 getLineId() const
    {
        return m_lineId;
    }
    void setRemoteName(const QString &name)
    {
        m_remoteName = name;
    }
    void setRemoteNum(const QString &number)
    {
        m_remoteNum = number;
    }
    void setRemoteChannel(const QString &channel)
    {
        m_remoteChannel = channel;
    }
    // Empty when it only repeats the number.
    QString getRemoteName() const
    {
        // Compared on reading, so the name and number may be set in either order.
        return m_remoteName == m_remoteNum ? QString() : m_remoteName;
    }
    QString getRemoteNum() const
    {
        return m_remoteNum;
    }
    QString getRemoteChannel() const
    {
        return m_remoteChannel;
    }
    void setCallId(const QString &id)
    {
        m_callId = id;
    }
    QString getCallId() const
    {
        return m_callId;
    }
    void setLocalChannel(const QString &channel)
    {
        m_localChannel = channel;
    }
    QString getLocalChannel() const
    {
        return m_localChannel;
    }
    void setQueueInfo(const QString &queue)
    {
        m_queueInfo = queue;
    }
    QString getQueueInfo() const
    {
        return m_queueInfo;
    }
    void setGroupInfo(const QString &group)
    {
        m_groupInfo = group;
    }
    QString getGroupInfo() const
    {
        return m_groupInfo;
    }
    // -1 error, 0 starting, 1 in progress, 2 transfer, 3 finished.
    void setCallStatus(int status)
    {
        m_callStatus = status;
    }
    int getCallStatus() const
    {
        return m_callStatus;
    }

private:
    // Stays -1 until setLineId is called.
    qint64 m_lineId = -1;
    QString m_remoteName;
    QString m_remoteNum;
    QString m_remoteChannel;
    QString m_callId;
    QString m_localChannel;
    QString m_queueInfo;
    QString m_groupInfo;
    int m_callStatus = 0;
    int m_transferMark = -1;
    QString m_additionalLabel;
    QString m_additionalText;
    QString m_transferTarget;
    QString m_errorText;
};
