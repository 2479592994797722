/*
 * Makes phone calls out of text that is copied or dropped on the window. A clipboard change leads,
 * after a short wait, to startRapidCall(), which reduces the text to a number and then dials it,
 * offers it in a balloon or only logs it. Which one depends on m_rapidCallArmed, set by the
 * shortcut for one call, and on the settings dialog. The shortcut and the copy-to-call switch
 * share one connection to the clipboard, so either can start or end the watching. Dropped text
 * takes its own path in dropEvent() and is dialled at once.
 */
#include "ZPGui.h"

#include "Linkora.h"
#include "Tracewell.h"
#include "ZPGuiCallTexts.h"
#include "ZSettingsDialog.h"
#include "ZctiLogger.h"

#include <QtCore/QMimeData>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>

using namespace ZPGuiCallTexts;

namespace
{
// A key of m_servicesCodes, not the prefix itself: dropEvent() looks the digits up with it.
constexpr int outboundPrefixCode = 21;
} // namespace

void ZPGui::onCopy2CallToggled(bool on)
{
    if (!m_clipboard)
        return;
    // With Qt::UniqueConnection a second "on" adds nothing; two connections would handle each copy
    // twice.
    if (on)
        connect(m_clipboard, &QClipboard::dataChanged, this, &ZPGui::onClipboardChanged, Qt::UniqueConnection);
    else
        disconnect(m_clipboard, &QClipboard::dataChanged, this, &ZPGui::onClipboardChanged);
}

void ZPGui::onClipboardChanged()
{
    // The copying program may still be writing: read a moment later.
    if (m_settingsDialog)
        defer(clipboardSettleMs, [this] {
            // The clipboard is read when the wait is over, so this takes what it holds then, which
            // may be newer than the change that started the wait.
            startRapidCall();
        });
}

// Digits with at most one plus in front: "+390212345" passes, while "+", an empty text and "02
// 123" do not.
bool ZPGui::isPhoneNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\+?\\d+$"));
    return number.match(text).hasMatch();
}

void ZPGui::startRapidCall()
{
    const QString text = m_clipboard ? m_clipboard->text(QClipboard::Clipboard) : QString();
    if (text.isEmpty()) {
        if (logger)
            *logger << TRWL::PRIO_DETAIL << logClipboardEmpty << TRWL::endl;
        return;
    }
    // Keeps digits and plus signs alone: "Tel. (02) 123-45" becomes "0212345".
    static const QRegularExpression notDialable(QStringLiteral("[^\\+0-9]"));
    QString number = text;
    number.remove(notDialable);
    // Asked before the plus signs are removed, as only a leading one means an international
    // number: "+39 02+12" ends as "+390212" and "02+12" as "0212".
    const bool international = number.startsWith(QLatin1Char('+'));
    number.remove(QLatin1Char('+'));
    if (international)
        number.prepend(QLatin1Char('+'));

    // The clipboard may hold anything the user copied, passwords too: only its length is logged.
    const auto logUnhandled = [&text]() {
        if (logger)
            *logger << TRWL::PRIO_DETAIL << logClipboardUnhandled << text.size() << logClipboardUnhandledLength
                    << TRWL::endl;
    };
    // Fails when the text held no digit, as what is left is then empty or a lone plus.
    if (!isPhoneNumber(number)) {
        logUnhandled();
        return;
    }
    // A number that is a key of this map is a known extension, and copying it neither dials nor
    // offers a call.
    if (extenDetailsMap.contains(number)) {
        if (logger)
            *logger << TRWL::PRIO_DETAIL << logClipboardExten << number << logClipboardExtenTail << TRWL::endl;
        return;
    }
    // The armed shortcut comes before the balloon: with both settings on, the user who pressed it
    // gets the call without a question.
    if (m_settingsDialog && m_settingsDialog->isSystemShortcutsEnabled() && m_rapidCallArmed) {
        // Disarmed before dialling, so one press of the shortcut gives one call at most and the
        // next copied number is not dialled by itself.
        m_rapidCallArmed = false;
        if (logger)
            *logger << TRWL::PRIO_INFO << logClipboardCall << Linkora::numAnonymizer(number) << TRWL::endl;
        startExternalCall(number);
    } else if (m_settingsDialog && m_settingsDialog->isCopyToCallEnabled()) {
        if (logger)
            *logger << TRWL::PRIO_INFO << logClipboardBalloon << Linkora::numAnonymizer(number) << TRWL::endl;
        // Nothing is dialled here; the number only travels with the offer.
        Balloon::OutgoingCallBaloonInfo offer(Balloon::ExternalCallBalloon);
        offer.number = number;
        openBalloon(tr(copyToCallText).arg(number), offer);
    } else {
        logUnhandled();
    }
}

void ZPGui::enableSystemShortcuts(bool on)
{
    if (m_settingsDialog) {
        if (on)
            connect(m_settingsDialog,
                    &ZSettingsDialog::sigRapidCallRequested,
                    this,
                    &ZPGui::globalCopyForRapidCall,
                    Qt::UniqueConnection);
        else
            disconnect(m_settingsDialog, &ZSettingsDialog::sigRapidCallRequested, this, &ZPGui::globalCopyForRapidCall);
    }
    // Runs for on and off alike: an armed call is given up, and the clipboard is not watched until
    // a later toggle or shortcut connects it again.
    onClipboardInactivity();
}

void ZPGui::globalCopyForRapidCall()
{
    if (logger)
        *logger << TRWL::PRIO_INFO << logRapidCall << TRWL::endl;
    // Arming and connecting come before the copy, so that the clipboard change it causes finds
    // both in place.
    m_rapidCallArmed = true;
    if (m_clipboard)
        connect(m_clipboard, &QClipboard::dataChanged, this, &ZPGui::onClipboardChanged, Qt::UniqueConnection);
    if (!globalCopy()) {
        // No copied text will follow, so the request is undone. A flag left armed would dial the
        // next number the user happens to copy.
        onClipboardInactivity();
        if (logger)
            *logger << TRWL::PRIO_WARNING << logRapidCallFailed << TRWL::endl;
    }
}

bool ZPGui::globalCopy()
{
    // No way to send the copy command to another program here.
    return false;
}

void ZPGui::onClipboardInactivity()
{
    if (m_clipboard)
        disconnect(m_clipboard, &QClipboard::dataChanged, this, &ZPGui::onClipboardChanged);
    m_rapidCallArmed = false;
}

void ZPGui::dragEnterEvent(QDragEnterEvent *)
{
}

void ZPGui::dropEvent(QDropEvent *event)
{
    if (!event->mimeData() || !event->mimeData()->hasText())
        return;
    // simplified() has already turned tabs and line breaks into single spaces, which go out here
    // with the rest: "+39 02/1234-5" ends as "00390212345".
    static const QRegularExpression separators(QStringLiteral("[ \\-,'./\\\\()]"));
    QString number = event->mimeData()->text().simplified();
    number.replace(QLatin1Char('+'), QLatin1String("00"));
    number.remove(separators);
    bool isNumber = false;
    // Only the yes or no is used. The number stays a text, as a numeric value would lose its
    // leading zeros.
    number.toDouble(&isNumber);
    if (!isNumber)
        return;
    const QString prefix = m_servicesCodes.value(outboundPrefixCode);
    // An extension is dialled as it is, and a number that already starts with the prefix does not
    // get it twice. With prefix "0", "3331234" becomes "03331234". If the server gave no prefix,
    // value() returns an empty text and the number stays unchanged.
    if (!extenDetailsMap.contains(number) && !number.startsWith(prefix))
        number.prepend(prefix);
    if (logger)
        *logger << TRWL::PRIO_INFO << logDropCall << Linkora::numAnonymizer(number) << TRWL::endl;
    startAudioCall(number);
}

void ZPGui::onDropCallToCallList(QDropEvent *)
{
}

void ZPGui::onDropCallToContactTable(QDropEvent *)
{
}
