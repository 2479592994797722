#pragma once

#include "ui_wdgVoicemailLine.h"

#include "MediaPlayback.h"
#include "VoicemailLineTexts.h"
#include "VoicemailMessage.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QIcon>
#include <QtWidgets/QWidget>

#include <memory>

class Linkora;

// One message of the voicemail box: sender, arrival and length; downloads
// the audio into a temporary folder of its own, plays it with a position
// slider, marks a new message read once played to the end, and deletes it.
class wdgVoicemailLine : public QWidget
{
    Q_OBJECT
public:
    static constexpr auto &rowStyleSheet = VoicemailLineTexts::rowStyleSheet;
    static constexpr auto &dateFormat = VoicemailLineTexts::dateFormat;
    static constexpr auto &unknownSender = VoicemailLineTexts::unknownSender;
    static constexpr auto &errorTitle = VoicemailLineTexts::errorTitle;
    static constexpr auto &downloadErrorText = VoicemailLineTexts::downloadErrorText;
    static constexpr auto &downloadFailedText = VoicemailLineTexts::downloadFailedText;

    wdgVoicemailLine(const VoicemailMessage &message, Linkora *linkora, QWidget *parent = nullptr);
    ~wdgVoicemailLine() override;

    QString uuid() const;
    QString id() const;
    // A later list may name the same message with another box ID.
    void setId(const QString &id);
    bool isPlaying() const
    {
        return playing;
    }

public slots:
    void startDownload();
    void deleteMessage();
    void onVoiceMailDownloaded(const QString &filePath);
    // The row says so, and the button stays for another try.
    void onVoiceMailDownloadFailed();
    void onPositionChanged(qint64 positionMs);
    void onDurationChanged(qint64 durationMs);
    void onAudioAvabilityChanged(bool available);
    void displayErrorMessage();
    void seek(int milliseconds);
    void togglePlay();
    void play();
    void pause();

protected:
    void paintEvent(QPaintEvent *event) override;
    // The critical message box; tests answer it without a nested loop.
    virtual void showCritical(const QString &title, const QString &text);

private:
    void askForList();
    QString arrivalText() const;
    void showArrival();

    Ui::wdgVoicemailLine ui;
    VoicemailMessage message;
    QTemporaryDir tempDir;
    Linkora *linkora = nullptr;
    // Null when the media module cannot be loaded: the row then plays nothing.
    std::unique_ptr<MediaPlayback> player;
    bool playing = false;
    QIcon pauseIcon;
    QIcon playIcon;
};
