#pragma once

#include <QtWidgets/QLabel>

// A label that reports a left click and still passes the press to its parent.
class ZPClickableLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ZPClickableLabel(QWidget *parent = nullptr);

    // A null path clears the picture; the flag has no effect.
    void showAsImage(const char *path, bool scaled);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
};
