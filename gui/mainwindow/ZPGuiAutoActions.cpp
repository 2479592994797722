/*
 * Runs the actions that the settings attach to a phone event: it opens a URL or starts a program,
 * with call data put in place of the placeholders. One list of placeholders and values is built
 * from the arguments; then each action read from m_settingsDialog is checked, filled in and
 * launched in turn. The checks look at the text as configured, before any call data enters it. A
 * refused action is skipped and the loop goes on with the next one.
 */
#include "ZPGui.h"

#include "Linkora.h"
#include "Tracewell.h"
#include "ZPGuiTexts.h"
#include "ZSettingsDialog.h"
#include "ZctiLogger.h"

#include <QtCore/QProcess>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>

#include <functional>

namespace
{
// A placeholder and the value that replaces it, in the order of replacement.
using Fill = QList<QPair<QLatin1String, QString>>;

// The encoding touches the values alone, while the text around them stays as configured. A
// placeholder is replaced wherever it occurs, and case counts: "<extennum>" is not "<extenNum>".
QString filled(QString text, const Fill &fill, const std::function<QString(const QString &)> &encode)
{
    // Each replacement works on the result of the one before.
    for (const auto &p : fill)
        text.replace(p.first, encode(p.second));
    return text;
}

bool holdsPlaceholder(const QString &text, const Fill &fill)
{
    for (const auto &p : fill) {
        if (text.contains(p.first))
            return true;
    }
    return false;
}
} // namespace

void ZPGui::triggerAutomaticActions(ZctiAction::ZEvent actionType,
                                    const QString &callerNum,
                                    const QString &callerName,
                                    const QString &uid,
                                    const QString &companyName,
                                    const QString &unitName,
                                    const QString &calledNum,
                                    const QString &queueName,
                                    const QString &groupName)
{
    // The actions are read from the dialog, so without it there is nothing to run.
    if (!m_settingsDialog)
        return;
    Fill fill = {
        {QLatin1String("<callernum>"), callerNum.trimmed()},
        {QLatin1String("<callername>"), callerName.trimmed()},
        {QLatin1String("<callercompany>"), companyName.trimmed()},
        {QLatin1String("<callerunit>"), unitName.trimmed()},
        {QLatin1String("<callednum>"), calledNum.trimmed()},
    };
    // Without a session there is no own number: the placeholder stays as written.
    if (m_zctic)
        fill.append({QLatin1String("<extenNum>"), m_zctic->getDisplayedNum()});
    fill.append({QLatin1String("<queueName>"), queueName});
    fill.append({QLatin1String("<groupName>"), groupName});
    fill.append({QLatin1String("<uid>"), uid.isEmpty() ? tr(ZPGuiTexts::unknownUid) : uid});
    // Every placeholder, for the check of where call data may go.
    Fill all = fill;
    // With a session this name is in the list twice, which does no harm because holdsPlaceholder
    // looks at the names alone. Without a session it is what lets the check find the name.
    all.append({QLatin1String("<extenNum>"), QString()});

    // For the log lines; the actions themselves get the full number.
    const QString masked = Linkora::numAnonymizer(callerNum);
    const QList<ZctiAction> actions = m_settingsDialog->getEventActions(actionType);
    for (const ZctiAction &action : actions) {
        if (action.actionType == ZctiAction::ActionOpenUrl) {
            if (logger)
                *logger << TRWL::PRIO_INFO << ZPGuiTexts::sigTriggerActions << ZPGuiTexts::logActionUrl << masked
                        << TRWL::endl;
            // Call data never picks the scheme or the host.
            ZctiAction probe(action);
            // The probe is a copy, so action.text keeps its group placeholder. Renamed like this,
            // a group name is judged by placeholderError under the rule for queue names.
            probe.text.replace(QLatin1String("<groupName>"), QLatin1String("<queueName>"));
            const QString refusal = probe.placeholderError();
            if (!refusal.isEmpty()) {
                if (logger)
                    *logger << TRWL::PRIO_WARNING << ZPGuiTexts::sigTriggerActions << ZPGuiTexts::logActionRefused
                            << refusal << TRWL::endl;
                continue;
            }
            // Encoding keeps a value from changing the shape of the URL: "a&b" becomes "a%26b" and
            // adds no parameter. Since "<" becomes "%3C", a value cannot be mistaken for a
            // placeholder that is replaced later either.
            const QString text = filled(action.text, fill, [](const QString &value) {
                return QString::fromLatin1(QUrl::toPercentEncoding(value));
            });
            QDesktopServices::openUrl(QUrl(text, QUrl::TolerantMode));
        } else if (action.actionType == ZctiAction::ActionStartProcess) {
            if (logger)
                *logger << TRWL::PRIO_INFO << ZPGuiTexts::sigTriggerActions << ZPGuiTexts::logActionProcess << masked
                        << TRWL::endl;
            // Folder up to the last separator, the program up to the first blank
            // after it, then the arguments; values go into single arguments only.
            const QString command = action.text.trimmed();
            // For "C:/Tools/app.exe -n <callernum>" the folder is "C:/Tools/", the program
            // "app.exe" and the argument text "-n <callernum>". Without a separator sep is -1, so
            // the folder is empty and rest is the whole command.
            const int sep = qMax(command.lastIndexOf(QLatin1Char('/')), command.lastIndexOf(QLatin1Char('\\')));
            const QString workDir = command.left(sep + 1);
            const QString rest = command.mid(sep + 1);
            const int blank = rest.indexOf(QLatin1Char(' '));
            const QString program = blank < 0 ? rest : rest.left(blank);
            const QString argText = blank < 0 ? QString() : rest.mid(blank).simplified();
            // An empty program also covers an empty action and one that ends with a separator,
            // such as "C:/Tools/".
            if (program.isEmpty() || holdsPlaceholder(workDir + program, all)) {
                if (logger)
                    *logger << TRWL::PRIO_WARNING << ZPGuiTexts::sigTriggerActions << ZPGuiTexts::logActionRefused
                            << ZctiAction::errorPlaceholderInProgram << TRWL::endl;
                continue;
            }
            QStringList arguments;
            // Split first, fill afterwards: a caller name "Front Desk" stays one argument, whereas
            // the other order would make two of it.
            const QStringList parts = argText.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (const QString &part : parts)
                arguments << filled(part, fill, [](const QString &value) {
                    return value;
                });
            // Detached, the program goes on when this application ends. The result tells whether
            // it could be started, not how it ended.
            if (!QProcess::startDetached(workDir + program, arguments, workDir)) {
                if (logger)
                    *logger << TRWL::PRIO_WARNING << ZPGuiTexts::sigTriggerActions << ZPGuiTexts::logActionProcessFailed
                            << masked << TRWL::endl;
            }
        }
    }
}
