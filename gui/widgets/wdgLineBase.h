#pragma once

#include <QtWidgets/QWidget>

class QLabel;

// What the four pages of the line stack share: the other party, shown in
// three labels of the page's form (the name, the number without what a dial
// string cannot hold, the name's first character as the picture), and the
// background that the page's style sheet gives it. Name and number are kept
// exactly as given.
class wdgLineBase : public QWidget
{
    Q_OBJECT
public:
    // The number without the characters matched by "[^\d+*#]".
    static QString filterNumber(const QString &number);

    void setRemoteName(QString name);
    // Shows the number filtered; a party without a name is named by that text.
    void setRemoteNum(QString number);
    // The stored name, or an empty text when it is only the number again.
    QString getRemoteName() const;
    QString getRemoteNum() const;

protected:
    wdgLineBase(QWidget *parent, Qt::WindowFlags flags);
    // After setupUi: takes the party labels of the form (lblSpeaker, lblNum,
    // lblPic), clears the design-time texts and hides the account and the
    // additional-info label. A name starting with pictureSkip shows the
    // character after it as the picture.
    void prepareForm(const QString &pictureSkip = QString());
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_remoteName;
    QString m_remoteNum;
    QString m_pictureSkip;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_numberLabel = nullptr;
    QLabel *m_pictureLabel = nullptr;
};
