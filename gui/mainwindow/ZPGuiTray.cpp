#include "ZPGui.h"

#include <QCloseEvent>

void ZPGui::onWindowStateChanged(Qt::WindowStates)
{
}

void ZPGui::mousePressEvent(QMouseEvent *event)
{
    QMainWindow::mousePressEvent(event);
}

void ZPGui::mouseMoveEvent(QMouseEvent *event)
{
    QMainWindow::mouseMoveEvent(event);
}

void ZPGui::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
}

void ZPGui::closeEvent(QCloseEvent *event)
{
    // Closing the window ends the program.
    event->accept();
    quitApplication(false, false);
}

void ZPGui::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
}
