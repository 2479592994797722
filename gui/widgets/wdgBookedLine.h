#pragma once

#include "ui_wdgBookedLine.h"
#include "wdgLineBase.h"

// The page of a call booking on a busy extension: the party, "Chiamata
// prenotata" and one button that asks for the booking to be cancelled.
class wdgBookedLine : public wdgLineBase, private Ui::wdgBookedLine
{
    Q_OBJECT
public:
    explicit wdgBookedLine(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~wdgBookedLine() override;

    void loadZatcStylesheet();

public slots:
    void cancelCallBooking();

signals:
    void sigCancelCallBooking();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
