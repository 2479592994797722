/*
 * Draws initials, a coloured status ring and a presence badge into a cached image, which
 * paintEvent copies to the screen and image() hands out. Setters for drawn values mark the cache
 * stale; updateImage rebuilds it when next needed. Clicking the badge opens a menu of presences
 * with a message field, and both report through sigPresenceChanged. A chosen presence is only
 * requested: the badge changes when setChatPresence is called.
 */
#include "wdgProfileImage.h"

#include "ChatPresencePictures.h"
#include "ProfileImageTexts.h"
#include "ZPGuiStatusNames.h"

#include <QtGui/QBitmap>
#include <QtGui/QHelpEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QRegion>
#include <QtWidgets/QAction>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QWidgetAction>

wdgProfileImage::wdgProfileImage(QWidget *parent)
    : QWidget(parent)
{
    setContextMenuPolicy(Qt::CustomContextMenu);
    setAutoFillBackground(false);
    for (int i = 0; i < ChatPresencePictures::count; ++i)
        m_pictures[i] = QPixmap(ChatPresencePictures::path(i));
}

wdgProfileImage::~wdgProfileImage() = default;

// repaint() draws at once when the widget is visible. For a hidden one the flag remains, so the
// next image() or paint rebuilds the picture.
void wdgProfileImage::markDirty()
{
    m_redraw = true;
    repaint();
}

void wdgProfileImage::setLoggedIn(bool loggedIn)
{
    if (m_loggedIn == loggedIn)
        return;
    m_loggedIn = loggedIn;
    markDirty();
}

void wdgProfileImage::setInitials(const QString &initials)
{
    m_initials = initials;
    markDirty();
}

void wdgProfileImage::setChatConnected(bool connected)
{
    if (m_chatConnected == connected)
        return;
    m_chatConnected = connected;
    markDirty();
}

void wdgProfileImage::setChatPresence(LINKORA::ChatPresence presence)
{
    if (m_presence == presence)
        return;
    m_presence = presence;
    markDirty();
}

void wdgProfileImage::setStatusMessage(const QString &message)
{
    // No redraw, as the message appears in the tooltip and the menu but not in the image.
    m_statusMessage = message;
}

void wdgProfileImage::setBlfStatus(int status)
{
    if (m_blfStatus == status)
        return;
    m_blfStatus = status;
    markDirty();
}

QColor wdgProfileImage::getBlfColor() const
{
    switch (m_blfStatus) {
    case LINKORA::BLF_IDLE:
        return QColor(QStringLiteral("#31e492"));
    case LINKORA::BLF_INUSE:
    case LINKORA::BLF_BUSY:
    case LINKORA::BLF_INUSE_ONHOLD:
        return QColor(QStringLiteral("#d71614"));
    case LINKORA::BLF_UNKNOWN:
        return QColor(QStringLiteral("#cbcbcb"));
    case LINKORA::BLF_RINGING:
    case LINKORA::BLF_INUSE_RINGING:
    case LINKORA::BLF_ONHOLD:
        return QColor(QStringLiteral("#fdba09"));
    default:
        // An invalid colour means no ring, and getTextColor then turns the initials grey.
        return QColor();
    }
}

QColor wdgProfileImage::getTextColor() const
{
    return getBlfColor().isValid() ? QColor(Qt::black) : QColor(QStringLiteral("#cbcbcb"));
}

// The lower right corner. Fractions are cut off: were badgeFraction 0.25, a side of 50 would give
// offset 37 and size 12, ending one pixel before the edge.
QRect wdgProfileImage::badgeRect() const
{
    const int w = width();
    const int h = height();
    return QRect(int((1 - badgeFraction) * w),
                 int((1 - badgeFraction) * h),
                 int(badgeFraction * w),
                 int(badgeFraction * h));
}

const QPixmap &wdgProfileImage::presencePicture(int presence) const
{
    return m_pictures[ChatPresencePictures::indexOf(presence)];
}

// Decides whether the badge answers to tooltip and click. Drawing it depends on the connection and
// on having a picture.
bool wdgProfileImage::badgeActive() const
{
    return m_chatConnected && m_presence != LINKORA::PRESENCE_NONE;
}

// Brings the cache up to date first, so it also works for a widget that has not been painted.
QImage wdgProfileImage::image()
{
    updateImage();
    return m_image ? *m_image : QImage();
}

void wdgProfileImage::updateImage()
{
    // A hidden widget gets no resize event; its new size still counts.
    if (m_image && !m_redraw && m_image->size() == size())
        return;
    m_redraw = false;
    if (m_image && m_image->size() != size())
        m_image.reset();
    if (!m_image)
        m_image = std::make_unique<QImage>(size(), QImage::Format_ARGB32_Premultiplied);
    // A widget with no area gives a null image, which cannot be painted on.
    if (m_image->isNull())
        return;

    QPainter painter(m_image.get());
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Source mode replaces pixels, so the fill really clears the reused image; with SourceOver a
    // transparent fill would change nothing and old drawing would show through.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(m_image->rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);

    const QRect all = rect();
    const QPixmap &picture = presencePicture(m_presence);
    const bool withBadge = m_chatConnected && !picture.isNull();
    QRegion ringClip(all);
    if (withBadge) {
        const int g = int(gap);
        // The badge area grown by the gap on each side. Its picture's outline is cut out of the
        // ring, which leaves a clear margin following the badge's shape.
        const QRect grown = badgeRect().adjusted(-g, -g, g, g);
        const QPixmap shape = picture.scaled(grown.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QRegion cut(QBitmap::fromImage(shape.toImage().createAlphaMask()));
        // Keeping the aspect ratio can leave the shape smaller than its box, so it is centred: a
        // 24 by 12 shape in a 24 by 24 box moves down by 6. The badge itself is centred the same
        // way below, so cut and badge line up.
        cut.translate(grown.topLeft()
                      + QPoint((grown.width() - shape.width()) / 2, (grown.height() - shape.height()) / 2));
        ringClip -= cut;
    }

    if (!m_initials.isEmpty()) {
        const int inset = int(2 * gap + ringWidth);
        const QRect textRect = all.adjusted(inset, inset, -inset, -inset);
        QFont f = font();
        f.setWeight(QFont::Normal);
        // Scaled to the shorter side of the text area. In a tiny widget the inset can leave
        // nothing or less, and a pixel size must be at least 1.
        f.setPixelSize(qMax(1, int(fontFraction * qMin(textRect.width(), textRect.height()))));
        painter.setFont(f);
        painter.setPen(getTextColor());
        painter.drawText(textRect, Qt::AlignCenter, m_initials);
    }

    if (!m_loggedIn) {
        painter.setPen(Qt::NoPen);
        // Logged out, a translucent disc fades the initials and the method ends, so neither ring
        // nor badge is drawn.
        painter.setBrush(QColor(240, 240, 240, 160));
        painter.drawEllipse(all);
        return;
    }

    const QColor ring = getBlfColor();
    if (ring.isValid()) {
        // A pen is centred on its path, so the ellipse moves in by half the ring's width to keep
        // the outer edge inside the widget.
        const int half = int(ringWidth / 2);
        painter.save();
        painter.setClipRegion(ringClip);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(ring, ringWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawEllipse(all.adjusted(half, half, -half, -half));
        // Lifts the clip, which would otherwise cut away the very area where the badge goes.
        painter.restore();
    }

    if (withBadge) {
        const QRect badge = badgeRect();
        const QPixmap scaled = picture.scaled(badge.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        painter.drawPixmap(badge.topLeft()
                               + QPoint((badge.width() - scaled.width()) / 2, (badge.height() - scaled.height()) / 2),
                           scaled);
    }
}

void wdgProfileImage::paintEvent(QPaintEvent *)
{
    updateImage();
    if (!m_image)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.drawImage(rect(), *m_image);
}

void wdgProfileImage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_redraw = true;
}

QString wdgProfileImage::toolTipText() const
{
    QString text = ProfileImageTexts::ui(ProfileImageTexts::presenceToolTip)
                       .arg(ZPGUI::translatePresenceStatus(m_presence), m_statusMessage);
    if (m_statusMessage.isEmpty())
        text.chop(2);
    return text;
}

bool wdgProfileImage::event(QEvent *e)
{
    if (e->type() != QEvent::ToolTip)
        return QWidget::event(e);
    auto *help = static_cast<QHelpEvent *>(e);
    if (badgeActive() && badgeRect().contains(help->pos()))
        QToolTip::showText(help->globalPos(), toolTipText(), this);
    // The event counts as handled outside the badge too, so QWidget's own tooltip handling does
    // not run.
    return true;
}

void wdgProfileImage::mousePressEvent(QMouseEvent *e)
{
    if (!badgeActive() || !badgeRect().contains(e->pos()))
        return;
    auto *menu = new QMenu(this);
    // The menu is made anew for each click and deletes itself after hiding.
    connect(menu, SIGNAL(aboutToHide()), menu, SLOT(deleteLater()));
    for (int presence : {LINKORA::PRESENCE_AVAILABLE,
                         LINKORA::PRESENCE_AWAY,
                         LINKORA::PRESENCE_BUSY,
                         LINKORA::PRESENCE_XAWAY,
                         LINKORA::PRESENCE_OFFLINE}) {
        QAction *action = menu->addAction(QIcon(presencePicture(presence)),
                                          ZPGUI::translatePresenceStatus(LINKORA::ChatPresence(presence)));
        // The slot reads the presence back from here through sender().
        action->setData(presence);
        connect(action, SIGNAL(triggered(bool)), this, SLOT(onPresenceActionClicked()));
    }
    menu->addSeparator();
    auto *edit = new QLineEdit(menu);
    edit->setObjectName(QStringLiteral("txtPresenceMessage"));
    edit->setPlaceholderText(ProfileImageTexts::ui(ProfileImageTexts::statusMessagePlaceholder));
    edit->setText(m_statusMessage);
    auto *editAction = new QWidgetAction(menu);
    editAction->setDefaultWidget(edit);
    menu->addAction(editAction);
    // Connected ahead of close(), as slots run in the order of connection: the message is taken
    // before the menu goes. Return fires both signals, but the second call finds the text
    // unchanged and emits nothing.
    connect(edit, SIGNAL(returnPressed()), this, SLOT(onPresenceMessageChanged()));
    connect(edit, SIGNAL(editingFinished()), this, SLOT(onPresenceMessageChanged()));
    connect(edit, SIGNAL(returnPressed()), menu, SLOT(close()));
    connect(edit, SIGNAL(editingFinished()), menu, SLOT(close()));
    menu->exec(e->globalPos());
}

void wdgProfileImage::onPresenceActionClicked()
{
    // Tested again because the connection may have dropped while the menu was open.
    if (!m_chatConnected)
        return;
    auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    const int presence = action->data().toInt();
    if (presence == LINKORA::PRESENCE_NONE || presence == m_presence)
        return;
    emit sigPresenceChanged(LINKORA::ChatPresence(presence), m_statusMessage);
}

void wdgProfileImage::onPresenceMessageChanged()
{
    if (!m_chatConnected)
        return;
    auto *edit = qobject_cast<QLineEdit *>(sender());
    if (!edit || edit->text() == m_statusMessage)
        return;
    // Unlike a presence, the message is kept right away, so repeated signals for the same text are
    // recognised and the next menu starts with it.
    m_statusMessage = edit->text();
    emit sigPresenceChanged(m_presence, m_statusMessage);
}
