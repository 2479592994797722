#pragma once

#include "ChatMessage.h"
#include "ChatPresencePictures.h"
#include "LinkoraEnums.h"
#include "ui_wdgChat.h"

#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QTimer>
#include <QtCore/QVector>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

class wdgChatMsg;
class QListWidgetItem;

// One conversation with one peer extension: header with name, presence and
// typing notice, the message bubbles in arrival order, the input line, and the
// buttons to mail or save the conversation and to move it out of the chat tab.
// It reports typing, sending and having been seen through signals.
class wdgChat : public QWidget, private Ui::wdgChat
{
    Q_OBJECT
public:
    static constexpr int stopComposingMs = 3000;
    static constexpr int displayedMs = 1000;
    // Bubbles built for the newest messages of a long history; older ones are
    // built when the list is scrolled to its top.
    static constexpr int shownBubbles = 40;
    // Bubbles built per turn of the event loop while a history or a burst is shown.
    static constexpr int bubblesPerTurn = 2;
    // How often a view in a burst catches up with the messages that came.
    static constexpr int burstRefreshMs = 100;

    wdgChat(const QString &exten,
            const QString &name,
            bool detached,
            QWidget *parent = nullptr,
            Qt::WindowFlags flags = Qt::WindowFlags());
    ~wdgChat() override;

    QString getExten() const
    {
        return m_exten;
    }
    QString getRemoteName() const
    {
        return m_name;
    }
    bool isDetached() const
    {
        return m_detached;
    }
    // The picture the presence label shows.
    QPixmap presencePixmap() const;

    void setRemoteName(const QString &name);
    void setRemotePresence(LINKORA::ChatPresence presence, const QString &text);
    void setRemoteComposing(bool composing);
    void setDetached(bool detached);
    // While the chat server is unreachable the send is refused: the typed
    // text stays in the input, which says why.
    void setSendAllowed(bool allowed);
    // What the header says while the send is refused; empty: that the chat is down.
    void setOfflineState(const QString &state);
    // The text typed and not sent yet.
    QString draft() const;
    void setDraft(const QString &text);

    void addMessage(const ChatMessage &message, bool history);
    void newRxMessage(const QString &text, bool history, const QString &id, QDateTime time);
    void newTxMessage(const QString &text, bool history, const QString &id, QDateTime time);
    void appendNewMessage(wdgChatMsg *bubble);

    bool findChatId(QString id) const;
    // The conversation shows the message already: the same archive id, or the
    // same message id where one of the two has no archive id.
    bool knows(const ChatMessage &message) const;
    bool hasFocus() const;
    void putOnTop();
    void startDisplayedTimer();

    // The bubbles built so far, in list order.
    QList<wdgChatMsg *> bubbles() const;
    // Messages of the conversation, bubbles built or not.
    int messageCount() const
    {
        return m_records.size();
    }
    // Whether every message has its bubble down to the oldest shown.
    bool hasPendingBubbles() const
    {
        return m_shownEnd < m_records.size() || m_firstShown > m_fillFloor || m_burstView;
    }
    // Every bubble's text form, "\n" between them.
    QString conversationText() const;
    // Writes the conversation as UTF-8; false with a reason when the file cannot be written.
    bool writeConversation(const QString &fileName, QString *error) const;

public slots:
    void sendMessage();
    void onTextChanged(QString text);
    void sendStopComposing();
    void sendChatEmail();
    void saveChatToFile();
    void toggleDetach();
    void onChatMsgSizeChanged(QSize size);

signals:
    void sigSendChatMessage(QString exten, QString text);
    void sigStartComposing(QString exten);
    void sigStopComposing(QString exten);
    void sigDisplayed();
    void sigDetachRequested(bool detach);

protected:
    // The file to save to; empty when the user cancels. Replaced by tests.
    virtual QString askSaveFileName();
    // Tells the user that the conversation could not be saved. Replaced by tests.
    virtual void warnSaveFailed(const QString &reason);

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void showPending();
    void onScrollAction(int action);
    void showOlder();

private:
    struct Record {
        QString sender;
        QString text;
        QString id;
        QDateTime time;
        QString timeText;
        int type;
    };

    wdgChatMsg *bubbleFor(const Record &record) const;
    void showOfflineState();
    void prependBubble(const Record &record);
    void schedulePending(int delayMs = 0);
    void showPendingBubbles();
    // How many bubbles of one line the list has room for.
    int bubblesInView() const;
    bool takeBubbleTurn();
    void clearBubbles();
    void sendStartComposing();
    void newMessage(const QString &text, bool history, const QString &id, QDateTime time, bool received);
    void noteIds(const QString &id, const QString &archiveId);

    QString m_exten;
    QString m_name;
    LINKORA::ChatPresence m_presence = LINKORA::PRESENCE_NONE;
    QString m_statusMessage;
    QTimer m_stopComposingTimer;
    QTimer m_displayedTimer;
    bool m_composing = false;
    bool m_detached = false;
    bool m_sendAllowed = true;
    QString m_offlineState;
    QString m_placeholder;
    QMap<wdgChatMsg *, QListWidgetItem *> m_bubbles;
    // For the duplicate check: message id -> its archive id (empty when
    // unknown), and the archive ids of every message.
    QHash<QString, QString> m_ids;
    QSet<QString> m_archiveIds;
    QVector<Record> m_records; // every message in arrival order
    int m_firstShown = 0; // the bubbles stand for m_records[m_firstShown, m_shownEnd)
    int m_shownEnd = 0;
    // After a jump to the newest messages, bubbles are built from the end up to here.
    int m_fillFloor = 0;
    bool m_pendingScheduled = false;
    // In a burst the view holds only the bubbles it has room for; the rest follow once it is over.
    bool m_burstView = false;
    QElapsedTimer m_lastLive; // since the last live message
    int m_liveRun = 0; // live messages that came less than a refresh apart
    QElapsedTimer m_lastJump; // since the view last jumped to the newest messages
    // Bubbles built in this turn of the event loop; past bubblesPerTurn, more wait.
    int m_bubblesThisTurn = 0;
    QPixmap m_presencePixmaps[ChatPresencePictures::count];
};
