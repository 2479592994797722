#pragma once

#include "ui_wdgSms.h"

#include <QtWidgets/QWidget>

// A small window to write one SMS: recipient, text of at most 160 bytes of
// UTF-8 with a counter of what is left, and a send button that hands both on.
class wdgSms : public QWidget, private Ui::wdgSms
{
    Q_OBJECT
public:
    static constexpr char remainingSuffix[] = QT_TRANSLATE_NOOP("wdgSms", " caratteri disponibili");

    wdgSms(QString recipient,
           QString text = QString(),
           QWidget *parent = nullptr,
           Qt::WindowFlags flags = Qt::WindowFlags());
    ~wdgSms() override;

public slots:
    void updateCharCounter();
    void onSendSMSrequested();

signals:
    void sigSendSms(QString recipient, QString text);

protected:
    void closeEvent(QCloseEvent *event) override;
};
