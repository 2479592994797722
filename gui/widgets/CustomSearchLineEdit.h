#pragma once

#include <QtCore/QStringList>
#include <QtWidgets/QLineEdit>

class QToolButton;

// Search field of the directory tabs: a clear button, window shortcuts
// handed back, Down hands over to the result list.
class CustomSearchLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CustomSearchLineEdit(QWidget *parent = nullptr);

    void setShortcutsList(const QStringList &list);

signals:
    void sigDownArrowClicked();
    void sigShortcutRequested(QString name);
    void sigClear();

public slots:
    void updateCloseButton(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QToolButton *clearButton;
    QStringList shortcutsList;
};
