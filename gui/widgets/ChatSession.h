#pragma once

#include <QtCore/QString>

class QListWidgetItem;
class wdgChat;

// One peer's chat in the sessions panel: its row in the list (owned by the
// list) and its conversation window (owned by the session).
struct ChatSession {
    QString exten;
    QString text; // handed on with every signal of the session
    QListWidgetItem *item = nullptr;
    wdgChat *chat = nullptr;
    int unreadCount = 0;
};
