/*
 * Measures how late a timer of the GUI thread fires, and tracks where named buttons and line edits
 * are on screen. fromEnvironment() decides whether an object exists at all; the constructor then
 * starts one timer for each requested kind. Both timers end in write(), which picks the sink or
 * stderr. What earlier ticks left behind (last tick, longest gap, reported positions) decides
 * whether the next one has anything to write.
 */
#include "GuiDiagnostics.h"

#include "GuiDiagnosticsTexts.h"

#include <QtCore/QDateTime>
#include <QtCore/QTimer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QWidget>

#include <cstdio>

using namespace GuiDiagnosticsTexts;

namespace
{

// The call line a widget sits in, if any.
const QWidget *lineOf(const QWidget *widget)
{
    // The search starts at the parent, so a line is not its own line, and the nearest enclosing
    // one wins. inherits() compares class names, so subclasses of the line class match too.
    for (const QWidget *w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (w->inherits(lineClass))
            return w;
    }
    return nullptr;
}

} // namespace

GuiDiagnostics *GuiDiagnostics::fromEnvironment(QObject *parent)
{
    const QStringList kinds = qEnvironmentVariable(variable).split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Entries are compared exactly and not trimmed: "stalls, widgets" starts the stall timer only,
    // and unknown words alone give null.
    if (!kinds.contains(QLatin1String(kindStalls)) && !kinds.contains(QLatin1String(kindWidgets)))
        return nullptr;
    return new GuiDiagnostics(kinds, parent);
}

GuiDiagnostics::GuiDiagnostics(const QStringList &kinds, QObject *parent)
    : QObject(parent)
{
    if (kinds.contains(QLatin1String(kindStalls))) {
        m_stallTimer = new QTimer(this);
        // A coarse timer, the default, may have its timeouts shifted by Qt, which would show up as
        // false gaps.
        m_stallTimer->setTimerType(Qt::PreciseTimer);
        m_stallTimer->setInterval(stallTickMs);
        connect(m_stallTimer, &QTimer::timeout, this, &GuiDiagnostics::onStallTick);
        m_stallTimer->start();
    }
    if (kinds.contains(QLatin1String(kindWidgets))) {
        m_widgetTimer = new QTimer(this);
        m_widgetTimer->setInterval(widgetPollMs);
        connect(m_widgetTimer, &QTimer::timeout, this, &GuiDiagnostics::reportWidgets);
        m_widgetTimer->start();
    }
}

void GuiDiagnostics::onStallTick()
{
    if (!m_clock.isValid()) {
        // The first tick: the event loop runs; gaps count from here.
        m_clock.start();
        m_lastTick = 0;
        return;
    }
    const qint64 now = m_clock.elapsed();
    const qint64 gap = now - m_lastTick;
    m_lastTick = now;
    const bool longest = gap > m_longestGap;
    if (longest)
        m_longestGap = gap;
    // A new longest gap is written even below the threshold. With gaps of 10, 12, 11, 60 and 55
    // ms, the lines are for 10, 12 and 60 (each a new longest) and for 55, which is over 50; 11 is
    // dropped.
    if (!longest && gap < stallReportMs)
        return;
    write(QLatin1String(stallLine).arg(QString::number(gap),
                                       QDateTime::currentDateTime().toString(QLatin1String(stallTimeFormat)),
                                       longest ? QLatin1String(stallLongest) : QString()));
}

void GuiDiagnostics::reportWidgets()
{
    QHash<QString, QPoint> seen;
    QHash<const QWidget *, QString> lineNames;
    QHash<QString, int> linesOfClass;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget *window : windows) {
        if (!window->isVisible())
            continue;
        QList<QWidget *> widgets;
        for (QWidget *w : window->findChildren<QWidget *>()) {
            if ((qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w)) && !w->objectName().isEmpty()
                && w->isVisible())
                widgets << w;
        }
        for (const QWidget *w : qAsConst(widgets)) {
            QString name = w->objectName();
            if (const QWidget *line = lineOf(w)) {
                // The reference points into the hash, so the name made for the first widget of a
                // line serves its other widgets in this look. Counting runs across all windows:
                // btnHold in a second wdgActiveLine becomes "wdgActiveLine.2.btnHold".
                QString &lineName = lineNames[line];
                if (lineName.isEmpty()) {
                    const QString cls = QString::fromLatin1(line->metaObject()->className());
                    const int n = ++linesOfClass[cls];
                    lineName = n == 1 ? cls : cls + QLatin1Char('.') + QString::number(n);
                }
                name = lineName + QLatin1Char('.') + name;
            }
            const QPoint centre = w->mapToGlobal(w->rect().center());
            seen.insert(name, centre);
            // contains() is needed because value() gives (0,0) for an unknown name, which would
            // hide a new widget centred exactly there.
            if (!m_reported.contains(name) || m_reported.value(name) != centre)
                write(QLatin1String(widgetAt).arg(name, QString::number(centre.x()), QString::number(centre.y())));
        }
    }
    // Must run before m_reported is replaced, as the names missing from this look are found by
    // comparing the two.
    for (auto it = m_reported.cbegin(); it != m_reported.cend(); ++it) {
        if (!seen.contains(it.key()))
            write(QLatin1String(widgetGone) + it.key());
    }
    m_reported = seen;
}

void GuiDiagnostics::write(const QString &line)
{
    if (m_sink) {
        m_sink(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    std::fflush(stderr);
}
