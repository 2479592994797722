/*
 * Plain storage for one ringing call: setters put values into members and getters hand them back,
 * with no repaint, signal or layout. Queue, group and additional info are separate members here,
 * so setting one leaves the others as they were. Two accessors do more than copy: the remote name
 * is judged against the number when it is read, and the additional info refuses blank text.
 * Setters can therefore be called in whatever order the call data arrives.
 */
#pragma once

#include "CallAttribute.h"

#include <QWidget>

// Ringing call line of the line stack; its body comes with the call-line widgets.
class wdgIncomingCallLine : public QWidget
{
    Q_OBJECT
public:
    explicit wdgIncomingCallLine(QWidget *parent = nullptr)
        : QWidget(parent)
    {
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
    // A blank text returns before either member is touched, so label and text stay a matching
    // pair: after "Note" with " vip " the text is "vip", and a later call with "Other" and "  "
    // still leaves "Note" and "vip".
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
    void setCallType(LINKORA::CallAttributeFlags type)
    {
        m_callType = type;
    }
    LINKORA::CallAttributeFlags getCallType() const
    {
        return m_callType;
    }

private:
    // Stays at -1 until setLineId is called.
    qint64 m_lineId = -1;
    QString m_remoteName;
    QString m_remoteNum;
    QString m_remoteChannel;
    QString m_callId;
    QString m_localChannel;
    QString m_queueInfo;
    QString m_groupInfo;
    LINKORA::CallAttributeFlags m_callType;
    QString m_additionalLabel;
    QString m_additionalText;
};
