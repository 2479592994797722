#pragma once

#include "wdgLineBase.h"

// A ringing or active page: besides the party it has its line and CTI call
// ids and the additional-info line (the queue, group or returning party the
// call came through), a label and a text, and knows which of the three known
// labels it carries.
class wdgInfoLineBase : public wdgLineBase
{
    Q_OBJECT
public:
    void setLineId(qint64 lineId)
    {
        m_lineId = lineId;
    }
    qint64 getLineId() const
    {
        return m_lineId;
    }
    void setCallId(const QString &callId)
    {
        m_callId = callId;
    }
    QString getCallId() const
    {
        return m_callId;
    }

    static QString queueLabel();
    static QString groupLabel();
    static QString xferReturnLabel();

    // An empty text (after trimming) leaves the line as it was.
    void setAdditionalInfo(QString label, QString text);
    void setQueueInfo(QString text);
    void setGroupInfo(QString text);
    void setXferReturnInfo(QString text);
    QString getQueueInfo() const;
    QString getGroupInfo() const;
    QString getXferReturnInfo() const;
    // The text and label of a line that carries none of the known labels.
    QString getAdditionalInfo() const;
    QString getAdditionalInfoLabel() const;

protected:
    using wdgLineBase::wdgLineBase;
    // Both labels belong to the page's form.
    void bindInfo(QLabel *label, QLabel *text);

private:
    bool carriesOther() const
    {
        return !m_queue && !m_group && !m_xferReturn;
    }
    QString textIf(bool marker) const;

    qint64 m_lineId = -1;
    QString m_callId;
    QLabel *m_infoLabel = nullptr;
    QLabel *m_infoText = nullptr;
    bool m_queue = false;
    bool m_group = false;
    bool m_xferReturn = false;
};
