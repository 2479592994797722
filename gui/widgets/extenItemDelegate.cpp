/*
 * Paints extension rows by turning model values into pictures: presence in column 0, lamp in
 * column 1, favourite in column 7, with normal drawing elsewhere. Ringing lamps blink through
 * shared state: ringingPixmap points at the red or green picture, a timer flips it, and the view
 * is asked to repaint the affected lamp cells. Painting only reads the current pointer;
 * startRinging and stopRinging control the timer.
 */
#include "extenItemDelegate.h"

#include "CustomTreeView.h"
#include "DirectoryItemRole.h"
#include "DirectoryViewTexts.h"

#include <QtGui/QPainter>

namespace
{
// A role value as an int; false when it is missing or no integer.
bool intValue(const QVariant &value, int &out)
{
    if (!value.isValid())
        return false;
    bool ok = false;
    out = value.toInt(&ok);
    return ok;
}

// paint and repaintRingingItems must agree on this column, or the blinking would refresh the wrong
// cells.
const int lampColumn = 1;
const int favouriteColumn = 7;
} // namespace

extenItemDelegate::extenItemDelegate(CustomTreeView *view, int rowHeight)
    : CustomItemDelegate(view, rowHeight)
    , fixedPixmap(loadPicture(DirectoryViewTexts::pictureFixed))
    , extenPixmap(loadPicture(DirectoryViewTexts::pictureExten))
    , mobilePixmap(loadPicture(DirectoryViewTexts::pictureMobile))
    , emailPixmap(loadPicture(DirectoryViewTexts::pictureEmail))
    , readyPixmap(loadPicture(DirectoryViewTexts::pictureReady))
    , awayPixmap(loadPicture(DirectoryViewTexts::pictureAway))
    , busyPixmap(loadPicture(DirectoryViewTexts::pictureBusy))
    , unavailablePixmap(loadPicture(DirectoryViewTexts::pictureUnavailable))
    , offlinePixmap(loadPicture(DirectoryViewTexts::pictureOffline))
    , favouriteOffPixmap(loadPicture(DirectoryViewTexts::pictureFavouriteOff))
    , favouriteOnPixmap(loadPicture(DirectoryViewTexts::pictureFavouriteOn))
    , ledGrayPixmap(loadPicture(DirectoryViewTexts::pictureLedGray))
    , ledRedPixmap(loadPicture(DirectoryViewTexts::pictureLedRed))
    , ledGreenPixmap(loadPicture(DirectoryViewTexts::pictureLedGreen))
    , ledOrangePixmap(loadPicture(DirectoryViewTexts::pictureLedOrange))
    , ringingPixmap(&ledGreenPixmap)
{
    ringingTimer.setInterval(250);
    // Slots run in the order they were connected, so the pointer flips before the repaint is
    // requested. A full red and green cycle takes 500 ms.
    connect(&ringingTimer, &QTimer::timeout, this, &extenItemDelegate::changeRingingPixmap);
    connect(&ringingTimer, &QTimer::timeout, this, &extenItemDelegate::repaintRingingItems);
}

QSize extenItemDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(16, rowHeight);
}

const QPixmap *extenItemDelegate::presencePicture(const QVariant &presence) const
{
    int value = -1;
    // A missing or non-numeric presence counts as offline, whereas an integer outside -1 to 5 gets
    // a null picture.
    if (!intValue(presence, value))
        return &offlinePixmap;
    switch (value) {
    case -1:
    case 5:
        return &offlinePixmap;
    case 0:
    case 1:
        return &readyPixmap;
    case 2:
        return &awayPixmap;
    case 3:
        return &busyPixmap;
    case 4:
        return &unavailablePixmap;
    default:
        return nullptr;
    }
}

const QPixmap *extenItemDelegate::lampPicture(const QVariant &blfStatus) const
{
    int value = -1;
    if (!intValue(blfStatus, value))
        return &ledGrayPixmap;
    switch (value) {
    case -1:
    case 4:
        return &ledGrayPixmap;
    case 0:
        return &ledGreenPixmap;
    case 1:
    case 2:
    case 17:
        return &ledRedPixmap;
    case 8:
    case 9:
        // States 8 and 9 return the shared pointer, so ringing lamps painted at the same moment
        // show the same colour. repaintRingingItems tests for the same two values; another
        // blinking state would have to be added in both places.
        return ringingPixmap;
    case 16:
        return &ledOrangePixmap;
    default:
        return nullptr;
    }
}

void extenItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt;
    const QPixmap *const kinds[4] = {&fixedPixmap, &extenPixmap, &mobilePixmap, &emailPixmap};
    if (!beginEntryPaint(painter, option, index, opt, kinds))
        return;
    const QPixmap *picture = nullptr;
    switch (index.column()) {
    case 0:
        picture = presencePicture(index.data(PresenceRole));
        break;
    case lampColumn:
        picture = lampPicture(index.data(BlfStatusRole));
        break;
    case favouriteColumn:
        // Only the exact text F counts; a missing value shows the off picture.
        picture = index.data(FavouriteRole).toString() == QLatin1String("F") ? &favouriteOnPixmap : &favouriteOffPixmap;
        break;
    default:
        drawNormally(painter, opt);
        return;
    }
    drawBackground(painter, opt);
    drawCentred(painter, opt.rect, picture);
}

void extenItemDelegate::startRinging()
{
    if (ringing)
        return;
    ringing = true;
    // Flips from green to red at once instead of waiting out the first 250 ms interval.
    changeRingingPixmap();
    ringingTimer.start();
}

void extenItemDelegate::stopRinging()
{
    if (!ringing)
        return;
    ringingTimer.stop();
    // Back to green, so that the next startRinging begins with red again.
    ringingPixmap = &ledGreenPixmap;
    ringing = false;
}

void extenItemDelegate::changeRingingPixmap()
{
    ringingPixmap = ringingPixmap == &ledGreenPixmap ? &ledRedPixmap : &ledGreenPixmap;
}

void extenItemDelegate::repaintRingingItems()
{
    // A hidden view needs no refresh; the pointer still keeps flipping, as changeRingingPixmap is
    // a separate slot.
    if (!view || !view->isVisible() || !view->model())
        return;
    const QAbstractItemModel *model = view->model();
    // rowCount() without a parent counts the top-level rows, so child rows are not visited.
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex lamp = model->index(row, lampColumn);
        int state = -1;
        if (intValue(lamp.data(BlfStatusRole), state) && (state == 8 || state == 9))
            view->update(lamp);
    }
}
