#pragma once

#include "ui_wdgChatMsg.h"

#include <QtCore/QDateTime>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

// One message bubble of a conversation: sender, time and text, at the right
// with a white background for the user's own messages (type 0), at the left in
// blue for the peer's. Its height follows the text at the width it is given.
class wdgChatMsg : public QWidget, private Ui::wdgChatMsg
{
    Q_OBJECT
public:
    enum Type { Local = 0, Remote = 1 };

    wdgChatMsg(const QString &sender,
               const QString &text,
               const QDateTime &time,
               int type,
               const QString &id,
               QWidget *parent = nullptr,
               Qt::WindowFlags flags = Qt::WindowFlags());

    QString getId() const
    {
        return m_id;
    }
    // Sender, four tabs, time, newline, text, newline.
    QString toString() const;
    void updateWidgetSize(int width);
    QString getMessage() const;
    // Adds a line to the text.
    void updateMessage(const QString &text);

    // The time text a bubble shows for a time; the current time for an invalid one.
    static QString timeTextFor(const QDateTime &time);
    static QString textForm(const QString &sender, const QString &timeText, const QString &text);

    int type() const
    {
        return m_type;
    }
    QString timeText() const;

signals:
    void sigSizeChanged(QSize size);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int m_type;
    QString m_id;
    // The whole name: the label shows it cut to the room the time leaves.
    QString m_sender;
    QSize m_lastSize = QSize(-1, -1);
    QSize m_bubbleSize = QSize(-1, -1);
};
