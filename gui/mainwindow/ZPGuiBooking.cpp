/*
 * Keeps a list of busy extensions the user wants to reach, one line widget per number in
 * bookedCallsMap. When the status of a booked extension turns idle, the booking is removed and a
 * balloon offers the call.
 */
#include "ZPGui.h"

#include "Tracewell.h"
#include "ZPGuiCallTexts.h"
#include "ZctiLogger.h"
#include "wdgBookedLine.h"

using namespace ZPGuiCallTexts;

void ZPGui::bookCall(const QString &number)
{
    // A second booking would replace the map entry and leave the first widget in the layout with
    // no owner entry.
    if (bookedCallsMap.contains(number))
        return;
    const QString name = extenDetailsMap.contains(number) ? extenDetailsMap.value(number).name : QString();
    auto *line = new wdgBookedLine(nullptr);
    line->setRemoteName(name);
    line->setRemoteNum(number);
    connect(line, &wdgBookedLine::sigCancelCallBooking, this, &ZPGui::onLineBookingCanceled);
    bookedCallsMap.insert(number, line);
    vLineLayout->addWidget(line);
    updateLinesButtonStatus();
    if (logger)
        *logger << TRWL::PRIO_INFO << logCallTo << number << logBooked << TRWL::endl;
}

void ZPGui::cancelCallBooking(const QString &number)
{
    // take() gives null for a number that is not booked, so cancelling twice is harmless.
    wdgBookedLine *line = bookedCallsMap.take(number);
    if (!line)
        return;
    discardLineWdg(line);
    if (logger)
        *logger << TRWL::PRIO_INFO << logCallBookingTo << number << logBookingCanceled << TRWL::endl;
}

void ZPGui::onLineBookingCanceled()
{
    if (auto *line = qobject_cast<wdgBookedLine *>(sender()))
        cancelCallBooking(line->getRemoteNum());
}

void ZPGui::onBookedExtensionStatus(const QString &extension, int blfStatus)
{
    if (blfStatus != blfIdle || !bookedCallsMap.contains(extension))
        return;
    // Removed before the offer is made, so a booking leads to one offer: a repeated idle status
    // finds nothing booked.
    cancelCallBooking(extension);
    Balloon::OutgoingCallBaloonInfo offer(Balloon::InternalCallBalloon);
    offer.number = extension;
    openBalloon(tr(extensionFreed).arg(extension), offer);
}
