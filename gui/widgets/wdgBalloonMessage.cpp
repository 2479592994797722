/*
 * Builds a notice window from a copy of the given information, slides it in from beyond the right
 * edge of the screen and later slides it back out. The information's type decides in the
 * constructor which buttons show and what they do, so it stays fixed for the balloon's life. A
 * caller sets the message first, then the stack position, which depends on the resulting height,
 * and then starts the show animation. Button presses and the timer lead to startHideAnimation, and
 * when that slide ends the balloon deletes itself.
 */
#include "wdgBalloonMessage.h"

#include "OutsideText.h"
#include "ui_wdgBalloonMessage.h"

#include <QtCore/QPropertyAnimation>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QScreen>

namespace
{
// Serves both the timer and the animations, since each has stop(). They are created without a
// parent, so the balloon has to release them itself. Disconnecting comes first so that none of
// their signals reaches a balloon being destroyed, and the pointer is nulled through the
// reference.
template<typename T>
void releaseLater(T *&object)
{
    if (!object)
        return;
    object->disconnect();
    object->stop();
    object->deleteLater();
    object = nullptr;
}

// A range test that relies on the order of the enum: a type inserted between these two values
// counts as a call balloon too.
bool isCallBalloon(int type)
{
    return type >= Balloon::IncomingCallBalloon && type <= Balloon::ClickToCallBalloon;
}
} // namespace

wdgBalloonMessage::wdgBalloonMessage(ZSETTINGS::AppMode mode, const Balloon::BalloonInfo &info, QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::wdgBalloonMessage>())
    , m_balloonAppMode(mode)
{
    ui->setupUi(this);
    // Long names and version lines break into the balloon's lines, never past
    // its edge; what is left elides in the middle, so a caller's number stays.
    ui->lblMsg->setWordWrap(true);
    ui->lblMsg->setElideMode(Qt::ElideMiddle);
    ui->gridLayout->setColumnStretch(1, 1);
    // Shown without taking the focus from what the user types, but its
    // buttons take it when it is activated: Tab goes answer, refuse, forward.
    setWindowFlags(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_Hover, false);
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    setFocusPolicy(Qt::NoFocus);
    QWidget *previous = nullptr;
    for (QPushButton *b : {ui->btnStartCall, ui->btnHangupCall, ui->btnTransferCall, ui->btnAccept, ui->btnIgnore}) {
        b->setFocusPolicy(Qt::StrongFocus);
        if (previous)
            setTabOrder(previous, b);
        previous = b;
    }

    m_showAnimation = new QPropertyAnimation(this, "geometry", nullptr);
    m_hideAnimation = new QPropertyAnimation(this, "geometry", nullptr);
    // The balloon owns this copy; updateBalloonInfo replaces it and the destructor deletes it.
    m_balloonInfo = info.clone();
    m_hideTimer = new QTimer(nullptr);
    m_hideTimer->setSingleShot(true);

    hide();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Parks the balloon just outside the right edge, where the slide-in starts. QRect::right()
        // is the last column inside: an area 1920 wide and 1040 high from 0,0 gives x = 1919 + 1 =
        // 1920, and a balloon 100 high gets y = 1039 - 100 + 1 = 940.
        move(area.right() + 1, area.bottom() - height() + 1);
    }

    connect(m_showAnimation, &QPropertyAnimation::finished, this, &wdgBalloonMessage::onShowAnimationFinished);
    connect(m_hideAnimation, &QPropertyAnimation::finished, this, &wdgBalloonMessage::onHideAnimationFinished);
    connect(m_hideTimer, &QTimer::timeout, this, &wdgBalloonMessage::startHideAnimation);

    ui->lblLogo->hide();
    QPushButton *const buttons[] = {ui->btnStartCall,
                                    ui->btnHangupCall,
                                    ui->btnTransferCall,
                                    ui->btnAccept,
                                    ui->btnIgnore};
    // Everything starts disabled; the switch enables what the type needs, and the loop after it
    // hides whatever is still disabled.
    for (QPushButton *b : buttons)
        b->setEnabled(false);

    const bool phoneMode = mode == ZSETTINGS::AppModeSoftphone;
    switch (m_balloonInfo->type) {
    case Balloon::IncomingCallBalloon:
        // Outside softphone mode a ringing call can at first only be refused. The answer and
        // transfer clicks are connected all the same, so enablePhoneApi only has to show those
        // buttons.
        ui->btnStartCall->setEnabled(phoneMode);
        connect(ui->btnStartCall, &QPushButton::clicked, this, &wdgBalloonMessage::onAnswerAudioCallSelected);
        ui->btnHangupCall->setEnabled(true);
        connect(ui->btnHangupCall, &QPushButton::clicked, this, &wdgBalloonMessage::onRefuseCallSelected);
        ui->btnTransferCall->setEnabled(phoneMode);
        connect(ui->btnTransferCall, &QPushButton::clicked, this, &wdgBalloonMessage::onTransferCall);
        break;
    case Balloon::InternalCallBalloon:
    case Balloon::ExternalCallBalloon:
        ui->btnStartCall->setEnabled(true);
        // The same button starts a new call here, while on a ringing call it answers.
        connect(ui->btnStartCall, &QPushButton::clicked, this, &wdgBalloonMessage::onStartAudioCallSelected);
        ui->btnIgnore->setEnabled(true);
        connect(ui->btnIgnore, &QPushButton::clicked, this, &wdgBalloonMessage::startHideAnimation);
        break;
    case Balloon::ClickToCallBalloon:
        ui->btnStartCall->setEnabled(phoneMode);
        connect(ui->btnStartCall, &QPushButton::clicked, this, &wdgBalloonMessage::onAnswerAudioCallSelected);
        ui->btnHangupCall->setEnabled(true);
        connect(ui->btnHangupCall, &QPushButton::clicked, this, &wdgBalloonMessage::onRefuseCallSelected);
        break;
    case Balloon::UpdatesBalloon:
        ui->btnAccept->setEnabled(true);
        connect(ui->btnAccept, &QPushButton::clicked, this, &wdgBalloonMessage::onStartUpgrade);
        ui->btnIgnore->setEnabled(true);
        connect(ui->btnIgnore, &QPushButton::clicked, this, &wdgBalloonMessage::startHideAnimation);
        break;
    default:
        ui->btnIgnore->setEnabled(true);
        connect(ui->btnIgnore, &QPushButton::clicked, this, &wdgBalloonMessage::startHideAnimation);
        break;
    }
    for (QPushButton *b : buttons)
        setButtonOn(b, b->isEnabled());
    // A call balloon names its queue, group or returning party from the start.
    if (const auto *call = callInfo())
        setAdditionalInfo(call->infoLabel, call->infoText);
    else
        setAdditionalInfo(QString(), QString());
}

wdgBalloonMessage::~wdgBalloonMessage()
{
    delete m_balloonInfo;
    m_balloonInfo = nullptr;
    releaseLater(m_hideTimer);
    releaseLater(m_showAnimation);
    releaseLater(m_hideAnimation);
}

void wdgBalloonMessage::setButtonOn(QWidget *button, bool on)
{
    button->setEnabled(on);
    button->setVisible(on);
}

// Does nothing for types outside the call range. The transfer button appears only for an incoming
// call, whatever is asked.
void wdgBalloonMessage::enablePhoneApi(bool enable)
{
    if (!isCallBalloon(m_balloonInfo->type))
        return;
    setButtonOn(ui->btnStartCall, enable);
    setButtonOn(ui->btnTransferCall, m_balloonInfo->type == Balloon::IncomingCallBalloon && enable);
}

QString wdgBalloonMessage::message() const
{
    return ui->lblMsg->text();
}

QString wdgBalloonMessage::additionalInfo() const
{
    return ui->lblAdditionalInfo->text();
}

// Null when the information is of another kind, which callers use as the test for a ringing call.
// The pointer is valid only until the next updateBalloonInfo.
const Balloon::IncomingCallBaloonInfo *wdgBalloonMessage::callInfo() const
{
    return dynamic_cast<const Balloon::IncomingCallBaloonInfo *>(m_balloonInfo);
}

// Another type is refused because the buttons and their connections were chosen for the first one.
// The message is left alone; only the additional line follows the new data.
void wdgBalloonMessage::updateBalloonInfo(const Balloon::BalloonInfo &balloonInfo)
{
    if (balloonInfo.type != m_balloonInfo->type)
        return;
    // Cloned before the old copy is deleted, since the argument may be the very object that
    // balloonInfo() handed out.
    Balloon::BalloonInfo *copy = balloonInfo.clone();
    delete m_balloonInfo;
    m_balloonInfo = copy;
    if (const auto *call = callInfo())
        setAdditionalInfo(call->infoLabel, call->infoText);
}

// With label "Queue:" and info "Sales" the line reads "Queue: Sales"; without a label the info
// stands alone. When both are empty the line is hidden and takes no room.
void wdgBalloonMessage::setAdditionalInfo(const QString &label, const QString &info)
{
    const QString text = label.isEmpty() ? info : QStringLiteral("%1 %2").arg(label, info);
    OutsideText::show(ui->lblAdditionalInfo, text);
    ui->lblAdditionalInfo->setVisible(!text.isEmpty());
}

void wdgBalloonMessage::setMessage(const QString &msg, const QString &keptEnd)
{
    OutsideText::showLines(ui->lblMsg, msg);
    ui->lblMsg->setKeptEnd(OutsideText::clean(keptEnd));
    // A window of its own: the task bar and screen readers name it by what it says.
    setWindowTitle(QString(ui->lblMsg->text()).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    // The height may change here while the top left corner stays, so setVerticalOffset has to
    // follow for the balloon to sit on its slot.
    adjustSize();
}

namespace
{
QRect screenArea()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}
} // namespace

// Slot 0 is the lowest. With the screen's bottom at 1040 and a height of 100, slot 0 gives y =
// 1040 - 100 - 5 = 935 and slot 1 gives 1040 - 100 - 110 = 830, leaving 5 pixels between them.
// Slots are counted in this balloon's own height, so the gaps hold for balloons of equal height.
// Call it before startShowAnimation, which takes its row from the geometry.
void wdgBalloonMessage::setVerticalOffset(int counter)
{
    m_stackSlot = counter;
    // From the screen's bottom: the message may have made the balloon taller.
    const QRect area = screenArea();
    const int bottom = area.isValid() ? area.bottom() + 1 : y() + height();
    move(x(), bottom - height() - (counter * (height() + StackGap) + StackGap));
}

int wdgBalloonMessage::stackCapacity() const
{
    const QRect area = screenArea();
    if (!area.isValid())
        return 1;
    // A height of 1040 and a balloon of 100 give (1040 - 100 - 5) / 105 + 1 = 9: slot 8 starts at
    // y = 95, slot 9 would start at -10. A balloon taller than the screen still counts as one.
    return qMax(1, (area.height() - height() - StackGap) / (height() + StackGap) + 1);
}

void wdgBalloonMessage::startShowAnimation(int visibilityMs)
{
    if (isVisible())
        return;
    if (m_hideAnimation->state() == QAbstractAnimation::Running)
        m_hideAnimation->pause();
    const QRect start = geometry();
    // Far enough left to leave a gap at the edge: from x = 1920 with a width of 300 it ends at
    // 1615, so its right side is 5 pixels short of 1920.
    const QRect end = start.translated(-(start.width() + StackGap), 0);
    m_hideAnimation->stop();
    m_showAnimation->setStartValue(start);
    m_showAnimation->setEndValue(end);
    m_showAnimation->setDuration(SlideMs);
    show();
    m_showAnimation->start();
    setAccessibleDescription(ui->lblMsg->text());

    // A positive time from the caller wins. Otherwise call offers and updates get their own
    // defaults, and other types get no timer and stay until something hides them. The time runs
    // from the start of the slide, so 8000 ms includes the 500 ms of sliding in.
    int visible = visibilityMs;
    if (visible <= 0) {
        const int type = m_balloonInfo->type;
        if (type == Balloon::InternalCallBalloon || type == Balloon::ExternalCallBalloon)
            visible = OfferVisibleMs;
        else if (type == Balloon::UpdatesBalloon)
            visible = UpdateVisibleMs;
    }
    if (visible > 0)
        m_hideTimer->start(visible);
}

// A balloon that is not visible only has its timer stopped: no slide, no closing signal and no
// deletion follow.
void wdgBalloonMessage::startHideAnimation()
{
    m_hideTimer->stop();
    if (!isVisible())
        return;
    // Paused so that the time and position read below belong to the same moment. A balloon
    // dismissed halfway in turns back from where it is instead of jumping to its full position.
    if (m_showAnimation->state() == QAbstractAnimation::Running)
        m_showAnimation->pause();
    const int current = m_showAnimation->currentTime();
    const int duration = m_showAnimation->duration();
    const QVariant from = m_showAnimation->currentValue();
    const QVariant to = m_showAnimation->startValue();
    m_showAnimation->stop();
    m_hideAnimation->setStartValue(from);
    m_hideAnimation->setEndValue(to);
    // As long as the slide-in had run, so the balloon leaves at the same pace.
    m_hideAnimation->setDuration(qMax(1, current - duration + SlideMs));
    m_hideAnimation->start();
    // Sent as the slide-out begins, while the balloon is still on screen and its information still
    // exists.
    emit sigBaloonMsgClosing(m_balloonInfo->keyPair());
}

// One path for the four call signals, passed in as member pointers. Without call information
// nothing happens and the balloon stays.
void wdgBalloonMessage::emitCallChoice(QWidget *button, void (wdgBalloonMessage::*choice)(qlonglong, QString))
{
    const auto *call = callInfo();
    if (!call)
        return;
    // Copied first, because startHideAnimation emits the closing signal and a receiver could
    // replace the information in response. Receivers therefore hear of the closing before the
    // choice.
    const qint64 lineId = call->lineId;
    const QString number = call->callerNumber;
    // Prevents a second click while the balloon slides out.
    if (button)
        button->setEnabled(false);
    startHideAnimation();
    emit(this->*choice)(lineId, number);
}

void wdgBalloonMessage::onAnswerAudioCallSelected()
{
    emitCallChoice(ui->btnStartCall, &wdgBalloonMessage::sigAnswerAudioCallSelected);
}

void wdgBalloonMessage::onRefuseCallSelected()
{
    emitCallChoice(ui->btnHangupCall, &wdgBalloonMessage::sigRefuseCallSelected);
}

void wdgBalloonMessage::onIgnoreCallSelected()
{
    emitCallChoice(nullptr, &wdgBalloonMessage::sigIgnoreCallSelected);
}

void wdgBalloonMessage::onTransferCall()
{
    emitCallChoice(nullptr, &wdgBalloonMessage::sigTransferIncomingCall);
}

// Works only on the information of a call offer. The number is copied before the closing signal
// goes out, as in emitCallChoice.
void wdgBalloonMessage::onStartAudioCallSelected()
{
    const auto *offer = dynamic_cast<const Balloon::OutgoingCallBaloonInfo *>(m_balloonInfo);
    if (!offer)
        return;
    const QString number = offer->number;
    ui->btnStartCall->setEnabled(false);
    startHideAnimation();
    emit sigStartAudioCallSelected(number);
}

void wdgBalloonMessage::onStartUpgrade()
{
    const auto *update = dynamic_cast<const Balloon::UpdatesBaloonInfo *>(m_balloonInfo);
    if (!update)
        return;
    const QString version = update->newVersion;
    startHideAnimation();
    emit sigStartUpgrade(version);
}

void wdgBalloonMessage::onShowAnimationFinished()
{
}

// The balloon ends its own life here, so holders must drop their pointer by then. Deletion is
// deferred because this runs inside a signal of its own animation.
void wdgBalloonMessage::onHideAnimationFinished()
{
    hide();
    deleteLater();
}

// Draws only a border 2 pixels wide and leaves the middle to the widget's background. Corners keep
// their size and edges stretch in one direction: at a width of 300 the top edge is drawn 296 wide.
// Without the image no frame is drawn.
void wdgBalloonMessage::paintEvent(QPaintEvent *)
{
    const QPixmap frame(QStringLiteral(":/images/baloon.png"));
    if (frame.isNull())
        return;
    QPainter p(this);
    const int b = 2;
    const int w = width();
    const int h = height();
    const int fw = frame.width();
    const int fh = frame.height();
    // Corners, then the four edges stretched between them.
    p.drawPixmap(QRect(0, 0, b, b), frame, QRect(0, 0, b, b));
    p.drawPixmap(QRect(w - b, 0, b, b), frame, QRect(fw - b, 0, b, b));
    p.drawPixmap(QRect(0, h - b, b, b), frame, QRect(0, fh - b, b, b));
    p.drawPixmap(QRect(w - b, h - b, b, b), frame, QRect(fw - b, fh - b, b, b));
    p.drawPixmap(QRect(0, b, b, h - 2 * b), frame, QRect(0, b, b, fh - 2 * b));
    p.drawPixmap(QRect(w - b, b, b, h - 2 * b), frame, QRect(fw - b, b, b, fh - 2 * b));
    p.drawPixmap(QRect(b, 0, w - 2 * b, b), frame, QRect(b, 0, fw - 2 * b, b));
    p.drawPixmap(QRect(b, h - b, w - 2 * b, b), frame, QRect(b, fh - b, fw - 2 * b, b));
}
