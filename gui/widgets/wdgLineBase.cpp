/*
 * Holds the other party of a call and writes it into labels looked up by object name in the
 * derived page's form. prepareForm has to come first, because the setters write through the
 * pointers it fills. The raw name and number stay in members, while the labels get a display form.
 */
#include "wdgLineBase.h"

#include "OutsideText.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStyleOption>

wdgLineBase::wdgLineBase(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
}

QString wdgLineBase::filterNumber(const QString &number)
{
    // Deletes what the class does not list: "+420 (2) 55-10#" becomes "+42025510#". Being static,
    // the pattern is compiled once.
    static const QRegularExpression notDialable(QStringLiteral("[^\\d+*#]"));
    return QString(number).remove(notDialable);
}

void wdgLineBase::prepareForm(const QString &pictureSkip)
{
    const auto formLabel = [this](const char *name) {
        auto *label = findChild<QLabel *>(QLatin1String(name));
        Q_ASSERT(label);
        return label;
    };
    m_nameLabel = formLabel("lblSpeaker");
    m_numberLabel = formLabel("lblNum");
    m_pictureLabel = formLabel("lblPic");
    m_pictureSkip = pictureSkip;
    for (const char *name : {"lblAccountInfo", "lblQueueInfo", "lblCallTimer", "lblCompany"})
        formLabel(name)->clear();
    for (QLabel *label : {m_nameLabel, m_numberLabel, m_pictureLabel})
        label->clear();
    formLabel("lblAccountInfo")->hide();
    formLabel("lblQueueText")->hide();
}

void wdgLineBase::setRemoteName(QString name)
{
    m_remoteName = name;
    OutsideText::show(m_nameLabel, name);
    const QString shown = m_nameLabel->text();
    // The prefix is tested on the text the label ended up with. With "*" to skip, a shown "*Anna"
    // gives "A" and "Anna" also gives "A"; a shown text that is just "*" leaves the picture empty.
    const bool skip = !m_pictureSkip.isEmpty() && shown.startsWith(m_pictureSkip);
    m_pictureLabel->setText(shown.mid(skip ? m_pictureSkip.size() : 0, 1));
}

void wdgLineBase::setRemoteNum(QString number)
{
    m_remoteNum = number;
    const QString shown = filterNumber(number);
    OutsideText::show(m_numberLabel, shown);
    if (m_remoteName.isEmpty())
        setRemoteName(shown);
}

QString wdgLineBase::getRemoteName() const
{
    return m_remoteName == m_remoteNum ? QString() : m_remoteName;
}

QString wdgLineBase::getRemoteNum() const
{
    return m_remoteNum;
}

void wdgLineBase::paintEvent(QPaintEvent *)
{
    // A plain QWidget subclass draws its style sheet's background only so.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
