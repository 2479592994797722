/*
 * Builds one account's row and turns its button into a pause request. The constructor puts labels
 * and button in a line and starts from the active state. A click goes through triggerPause out as
 * a signal, and the shown state changes when the owner calls setPaused, which emits nothing and so
 * cannot start another request.
 */
#include "wdgQueueAccount.h"

#include "QueuePanelTexts.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

using namespace QueuePanelTexts;

wdgQueueAccount::wdgQueueAccount(const QString &account, QWidget *parent)
    : QWidget(parent)
    , m_account(account)
{
    setObjectName(QStringLiteral("wdgQueueAccount"));
    setWindowTitle(QStringLiteral("Form"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // Qualified because the constructor's parameter of the same name hides the text constant.
    auto *label3 = new QLabel(ui(QueuePanelTexts::account), this);
    label3->setObjectName(QStringLiteral("label_3"));
    lblAccount = new QLabel(this);
    lblAccount->setObjectName(QStringLiteral("lblAccount"));
    // Keeps an account name with markup characters from being rendered as rich text.
    lblAccount->setTextFormat(Qt::PlainText);
    auto *label4 = new QLabel(ui(state), this);
    label4->setObjectName(QStringLiteral("label_4"));
    lblStatus = new QLabel(ui(active), this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    btPause = new QPushButton(ui(pauseText), this);
    btPause->setObjectName(QStringLiteral("btPause"));
    for (QWidget *w : {static_cast<QWidget *>(label3),
                       static_cast<QWidget *>(lblAccount),
                       static_cast<QWidget *>(label4),
                       static_cast<QWidget *>(lblStatus),
                       static_cast<QWidget *>(btPause)})
        row->addWidget(w);

    lblAccount->setText(account);
    // Sets both texts and the flag together, so the row starts consistent.
    setPaused(false);
    connect(btPause, &QPushButton::clicked, this, &wdgQueueAccount::triggerPause);
}

void wdgQueueAccount::setPaused(bool paused)
{
    // The label names the present state, the button the action that leaves it.
    lblStatus->setText(paused ? ui(QueuePanelTexts::paused) : ui(active));
    btPause->setText(paused ? ui(resumeText) : ui(pauseText));
    m_paused = paused;
}

void wdgQueueAccount::triggerPause()
{
    // Asks for the opposite of what is shown; the flag and the texts change
    // only with the PBX's answer (setPaused), so a lost answer cannot leave
    // the row inverted.
    emit sigPauseChanged(!m_paused);
}
