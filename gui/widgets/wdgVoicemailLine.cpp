/*
 * Shows one voicemail message as a row and drives its download, playback and deletion. The
 * download button asks Linkora for the audio; once the file is there it goes to the player, whose
 * duration report brings up the slider page. From then on the player's position reports move the
 * slider, and the report that reaches the end resets the row and marks a new message as heard. The
 * playing flag, kept here and not read from the player, decides what the button does and whether a
 * position counts as the end.
 */
#include "wdgVoicemailLine.h"

#include "GuiUtils.h"
#include "Linkora.h"
#include "MediaBackend.h"
#include "MediaModule.h"
#include "OutsideText.h"
#include "VoicemailLineTexts.h"

#include <QtCore/QDebug>
#include <QtGui/QPainter>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QStyleOption>

using namespace VoicemailLineTexts;

// Both linkora and the media backend may be null, so later uses test them first. The icon texts
// are qualified because the members of the same name would hide them here.
wdgVoicemailLine::wdgVoicemailLine(const VoicemailMessage &msg, Linkora *cti, QWidget *parent)
    : QWidget(parent)
    , message(msg)
    , linkora(cti)
    , pauseIcon(QLatin1String(VoicemailLineTexts::pauseIcon))
    , playIcon(QLatin1String(VoicemailLineTexts::playIcon))
{
    ui.setupUi(this);
    // The empty page stays until onDurationChanged gives the slider a real range.
    ui.stackedWidget->setCurrentWidget(ui.pageEmpty);
    setStyleSheet(QLatin1String(rowStyleSheet));
    ui.horizontalSlider->setRange(0, 0);
    ui.horizontalSlider->setValue(0);

    QString sender = message.callerName.isEmpty() ? message.callerNum.trimmed() : message.callerName.trimmed();
    // Runs after trimming, so a sender made of blanks alone also gets the placeholder text.
    if (sender.isEmpty())
        sender = tr(unknownSender);
    // New wins over urgent: a message that is both shows only the new mark.
    const QString mark = message.isNew ? QLatin1String(markNew)
        : message.isUrgent             ? QLatin1String(markUrgent)
                                       : QString();
    // Both values go into one arg call, so a caller name that contains "%2" is not filled in with
    // the mark.
    OutsideText::show(ui.senderLabel, QLatin1String(senderLabel).arg(sender, mark));
    ui.dateOfArrivalLabel->setText(arrivalText());
    ui.lengthLabel->setText(GuiUtils::secondToMinSecString(message.duration));

    if (MediaBackend *media = MediaModule::backend()) {
        // The callbacks capture this, so the player must not outlive the row; as its member it
        // cannot.
        MediaPlayback::Events events;
        events.positionChanged = [this](qint64 ms) {
            onPositionChanged(ms);
        };
        events.durationChanged = [this](qint64 ms) {
            onDurationChanged(ms);
        };
        events.audioAvailableChanged = [this](bool available) {
            onAudioAvabilityChanged(available);
        };
        events.error = [this] {
            displayErrorMessage();
        };
        player = media->createPlayback(std::move(events));
    }
    connect(ui.downloadButton, &QPushButton::pressed, this, &wdgVoicemailLine::startDownload);
    connect(ui.trashBin, &QPushButton::pressed, this, &wdgVoicemailLine::deleteMessage);
    // sliderMoved comes only from the user's dragging. With valueChanged, each setValue in
    // onPositionChanged would seek the player again.
    connect(ui.horizontalSlider, &QSlider::sliderMoved, this, &wdgVoicemailLine::seek);
    connect(ui.playButton, &QPushButton::pressed, this, &wdgVoicemailLine::togglePlay);

    qDebug() << logSender << message.callerName << message.callerNum << message.duration << message.id << message.msgId
             << message.originMailbox;
}

// Members go in reverse order of declaration: the player is destroyed before tempDir removes the
// folder with the audio file it may have open.
wdgVoicemailLine::~wdgVoicemailLine() = default;

// Gives msgId, which setId leaves alone, whereas id() follows the latest list.
QString wdgVoicemailLine::uuid() const
{
    return message.msgId;
}

QString wdgVoicemailLine::id() const
{
    return message.id;
}

void wdgVoicemailLine::setId(const QString &id)
{
    message.id = id;
}

void wdgVoicemailLine::startDownload()
{
    qDebug() << logDownloadStarting;
    if (!tempDir.isValid()) {
        qCritical() << logNoTemporaryDirectory;
        showCritical(tr(errorTitle), tr(downloadErrorText));
        return;
    }
    // Clears the failure text and style of an earlier try before the new request goes out.
    showArrival();
    if (linkora)
        linkora->downloadVoicemailMessage(message.id, message.msgId, tempDir.path());
}

// The failure text takes the place of the arrival date, which moves to the tooltip; showArrival
// undoes all three changes.
void wdgVoicemailLine::onVoiceMailDownloadFailed()
{
    const QString text = tr(downloadFailedText);
    ui.dateOfArrivalLabel->setText(text);
    ui.dateOfArrivalLabel->setStyleSheet(QLatin1String(failedStyleSheet));
    ui.dateOfArrivalLabel->setToolTip(arrivalText());
}

QString wdgVoicemailLine::arrivalText() const
{
    return message.date.toLocalTime().toString(QLatin1String(dateFormat));
}

void wdgVoicemailLine::showArrival()
{
    ui.dateOfArrivalLabel->setText(arrivalText());
    ui.dateOfArrivalLabel->setStyleSheet(QString());
    ui.dateOfArrivalLabel->setToolTip(QString());
}

// Removes nothing from the screen itself: it requests the deletion and then a new list, in that
// order.
void wdgVoicemailLine::deleteMessage()
{
    qDebug() << logDelete << message.id;
    if (linkora)
        linkora->deleteVoicemailMessage(message.id);
    askForList();
}

void wdgVoicemailLine::onVoiceMailDownloaded(const QString &filePath)
{
    if (player)
        player->setFile(filePath);
}

void wdgVoicemailLine::onPositionChanged(qint64 positionMs)
{
    qDebug() << logPositionChanged << positionMs;
    // The end is a position equal to the slider's maximum while playing. With a duration of 12000,
    // 11950 only moves the slider and 12000 ends playback; a paused message dragged to 12000 is
    // not marked as heard.
    if (!playing || positionMs != ui.horizontalSlider->maximum()) {
        ui.horizontalSlider->setValue(int(positionMs));
        return;
    }
    if (player)
        player->stop();
    ui.horizontalSlider->setValue(0);
    playing = false;
    ui.playButton->setIcon(playIcon);
    if (message.isNew) {
        if (linkora)
            linkora->markVoicemailMessage(message.id, LINKORA::VM_MSG_OLD);
        askForList();
    }
}

void wdgVoicemailLine::onDurationChanged(qint64 durationMs)
{
    if (durationMs <= 0)
        qCritical() << logUnexpectedDuration << durationMs;
    // The slider counts in milliseconds, so seek can pass its value on unchanged. An int holds
    // about 24 days of them.
    ui.horizontalSlider->setMaximum(int(durationMs));
    ui.horizontalSlider->setValue(0);
    ui.stackedWidget->setCurrentWidget(ui.pageSlider);
}

void wdgVoicemailLine::onAudioAvabilityChanged(bool available)
{
    if (!available)
        qCritical() << logAudioUnavailable;
}

void wdgVoicemailLine::displayErrorMessage()
{
    // The player is still null if an error is reported from inside createPlayback, before its
    // result is assigned.
    qCritical() << logPlayerError << (player ? player->errorString() : QString());
}

void wdgVoicemailLine::seek(int milliseconds)
{
    qDebug() << logSeeking << milliseconds;
    if (player)
        player->setPosition(milliseconds);
}

void wdgVoicemailLine::togglePlay()
{
    if (playing)
        pause();
    else
        play();
}

// Flag and icon change even without a player, so the button keeps toggling.
void wdgVoicemailLine::play()
{
    qDebug() << logPlaying;
    if (player)
        player->play();
    playing = true;
    ui.playButton->setIcon(pauseIcon);
}

void wdgVoicemailLine::pause()
{
    qDebug() << logPausing;
    if (player)
        player->pause();
    playing = false;
    ui.playButton->setIcon(playIcon);
}

void wdgVoicemailLine::paintEvent(QPaintEvent *event)
{
    // A plain QWidget subclass draws its style sheet background only this way.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}

void wdgVoicemailLine::showCritical(const QString &title, const QString &text)
{
    QMessageBox::critical(this, title, text, QMessageBox::Ok);
}

void wdgVoicemailLine::askForList()
{
    if (linkora)
        linkora->getVoicemail(LINKORA::VM_FLAG_ALL);
}
