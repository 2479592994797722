/*
 * Sets up the page of a booked call and turns a press of its cancel button into a signal, leaving
 * the cancelling to the receiver.
 */
#include "wdgBookedLine.h"

#include "LineWidgetStyle.h"
#include "LineWidgetTexts.h"

#include <QtGui/QMouseEvent>

wdgBookedLine::wdgBookedLine(QWidget *parent, Qt::WindowFlags flags)
    : wdgLineBase(parent, flags)
{
    setupUi(this);
    prepareForm();
    connect(btBookingCancel, &QPushButton::clicked, this, &wdgBookedLine::cancelCallBooking);
}

wdgBookedLine::~wdgBookedLine() = default;

void wdgBookedLine::loadZatcStylesheet()
{
    setStyleSheet(LineWidgetStyle::readStyleSheet(QLatin1String(LineWidgetTexts::qssBooked)));
}

// The page neither hides nor closes itself here.
void wdgBookedLine::cancelCallBooking()
{
    emit sigCancelCallBooking();
}

void wdgBookedLine::mousePressEvent(QMouseEvent *event)
{
    // A press on the page goes on to the line stack.
    event->ignore();
}
