/*
 * A 5 ms timer polls for the active modal widget and hands it to the oldest queued step. Tests
 * queue answers with press or then before the call that blocks in a modal window, whose nested
 * event loop keeps the timer firing. What the message boxes showed stays in boxes and buttons for
 * comparison afterwards.
 */
#include "ModalAnswerer.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>

#include <algorithm>

ModalAnswerer::ModalAnswerer(QObject *parent)
    : QObject(parent)
{
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::poll);
    m_timer.start();
}

void ModalAnswerer::press(QMessageBox::StandardButton button)
{
    m_steps << [this, button](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (!box) {
            boxes << QStringLiteral("not a message box: %1").arg(w->objectName());
            return;
        }
        boxes << box->windowTitle() + QLatin1Char('|') + box->text();
        QStringList texts;
        for (QAbstractButton *b : box->buttons())
            texts << b->text();
        // Button order varies with the platform style; sorted, the texts "OK" and "Cancel" give
        // "Cancel,OK" everywhere.
        texts.sort();
        buttons << texts.join(QLatin1Char(','));
        if (QAbstractButton *b = box->button(button))
            b->click();
        else
            box->reject();
    };
}

void ModalAnswerer::then(Step step)
{
    m_steps << step;
}

void ModalAnswerer::poll()
{
    QWidget *w = QApplication::activeModalWidget();
    // A window counts as answered while it stays visible; shown again, it is new.
    m_answered.erase(std::remove_if(m_answered.begin(),
                                    m_answered.end(),
                                    [](const QPointer<QWidget> &p) {
                                        return !p || !p->isVisible();
                                    }),
                     m_answered.end());
    if (!w || m_steps.isEmpty() || !w->isVisible() || m_answered.contains(w))
        return;
    const Step step = m_steps.takeFirst();
    // The step may delete the window, so the check after it needs a pointer that turns null then.
    QPointer<QWidget> window(w);
    step(w);
    // A step that left the window open must not meet it again.
    if (window && window->isVisible())
        m_answered << window;
}
