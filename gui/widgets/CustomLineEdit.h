#pragma once

#include <QtCore/QStringList>
#include <QtWidgets/QLineEdit>

class QToolButton;

// The dial field: digits, "*" and "#" only, a clear button, window shortcuts
// handed back, every dialled key reported (and toned on request), pasted
// text cleaned.
class CustomLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CustomLineEdit(QWidget *parent = nullptr);

    // The on-screen keypad enters a key ("Pound" and "Ast" stand for "#" and "*").
    void insertNum(QString key);
    // Virtual so that tests can hear the tones.
    virtual void playsoundfile(QString key);
    void setShortcutsList(const QStringList &list);

    bool playTones = false;

signals:
    void sigDigitClicked(QString key, QString keyName);
    void sigClear();
    void sigEnter();
    void sigShowCompleter();
    void sigShortcutRequested(QString name);

public slots:
    void updateCloseButton(const QString &text);
    void paste();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QToolButton *clearButton;
    QStringList shortcutsList;
};
