#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QTimer>
#include <QtWidgets/QMessageBox>

#include <functional>

// Answers the modal windows a test opens, in order: each step gets the active
// modal widget once it appears. Message boxes are recorded as "title|text".
class ModalAnswerer : public QObject
{
    Q_OBJECT
public:
    using Step = std::function<void(QWidget *)>;

    explicit ModalAnswerer(QObject *parent = nullptr);

    // Clicks the standard button of the next message box.
    void press(QMessageBox::StandardButton button);
    // Runs step on the next modal widget (a dialog, for instance).
    void then(Step step);

    QStringList boxes;
    // The button texts of each box, sorted and joined by ",".
    QStringList buttons;
    int pending() const
    {
        return int(m_steps.size());
    }

private:
    void poll();

    QList<Step> m_steps;
    QTimer m_timer;
    QList<QPointer<QWidget>> m_answered;
};
