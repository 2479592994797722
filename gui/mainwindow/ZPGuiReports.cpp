/*
 * Takes a contact-centre report from the settings dialog's defaults to a file on disk.
 * createCCReport shows a dialog whose signal starts onCCReportRequested; that stores the target
 * path, sends the request and disables the menu action. One of the two outcome slots follows, and
 * both enable the action again. The path lives in m_ccReportFilePath between request and answer,
 * so the design allows one report at a time.
 */
#include "DlgReportThreshold.h"
#include "Linkora.h"
#include "Tracewell.h"
#include "ZPGui.h"
#include "ZPGuiPrompt.h"
#include "ZPGuiQueueTexts.h"
#include "ZSettingsDialog.h"
#include "ZctiLogger.h"

#include <QtCore/QSaveFile>
#include <QtWidgets/QAction>

using namespace ZPGuiQueueTexts;

void ZPGui::createCCReport()
{
    if (!m_zctic)
        return;
    if (logger)
        *logger << TRWL::PRIO_DETAIL << logReportDialog << TRWL::endl;
    QString fileName;
    // Defaults for the case without a settings dialog: today, no thresholds and no file name.
    LINKORA::PeriodType period = LINKORA::PERIOD_TODAY;
    QList<int> answered;
    QList<int> lost;
    if (m_settingsDialog) {
        fileName = m_settingsDialog->getLastReportFileName();
        period = m_settingsDialog->getLastReportPeriod();
        answered = m_settingsDialog->getAnswCallsTimeThresholdList();
        lost = m_settingsDialog->getLostCallsTimeThresholdList();
    }
    auto *dialog = new DlgReportThreshold;
    dialog->setDefaultValues(period, answered, lost, fileName);
    // Losing the connection or leaving the program rejects the dialog, so it does not stay open
    // for a request that can no longer be sent.
    connect(this, &ZPGui::sigDisconnected, dialog, &QDialog::reject);
    connect(this, &ZPGui::sigAboutToExit, dialog, &QDialog::reject);
    // Registers the enum by name, which Qt needs to carry it through queued signal connections.
    qRegisterMetaType<LINKORA::PeriodType>("LINKORA::PeriodType");
    connect(dialog, &DlgReportThreshold::sigCCReportRequested, this, &ZPGui::onCCReportRequested);
    // The dialog has no parent to delete it, so both ways of ending it, accepted and rejected,
    // schedule its deletion.
    connect(dialog, &QDialog::accepted, dialog, &QObject::deleteLater);
    connect(dialog, &QDialog::rejected, dialog, &QObject::deleteLater);
    m_prompt->runDialog(dialog);
}

void ZPGui::onCCReportRequested(LINKORA::PeriodType period, QList<int> answered, QList<int> lost, QString fileName)
{
    if (!m_zctic)
        return;
    if (logger)
        *logger << TRWL::PRIO_INFO << logReportRequested << TRWL::endl;
    // Language id 0 gives IT and 2 gives ES; any other id, or no settings dialog, leaves EN.
    QString locale = QStringLiteral("EN");
    if (m_settingsDialog) {
        const int language = m_settingsDialog->getLanguageId();
        if (language == 0)
            locale = QStringLiteral("IT");
        else if (language == 2)
            locale = QStringLiteral("ES");
    }
    m_createReportAction->setEnabled(false);
    if (m_settingsDialog)
        m_settingsDialog->saveReportParameters(period, answered, lost, fileName);
    // Kept before the request is sent, because onCCReportSucceded takes the target path from here.
    m_ccReportFilePath = fileName;
    m_zctic->requestCCReport(period, answered, lost, locale, QDateTime(), QDateTime());
    if (logger)
        *logger << TRWL::PRIO_DETAIL << logReportWaiting << TRWL::endl;
}

void ZPGui::onCCReportSucceded(const CallCenterReport &report)
{
    if (logger)
        *logger << TRWL::PRIO_INFO << logReportStore << m_ccReportFilePath << TRWL::endl;
    // Copied before the member is cleared, since the path is still needed for the file and the
    // final message.
    const QString path = m_ccReportFilePath;
    m_ccReportFilePath.clear();
    m_createReportAction->setEnabled(true);
    // Written aside and renamed into place only when whole: a full disk leaves
    // neither a partial report nor a success message.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        onCCReportFailed(file.errorString());
        return;
    }
    const qint64 written = file.write(report.data);
    // write() returns -1 on error or the number of bytes taken, so one comparison covers both a
    // failure and a short write.
    if (written != report.data.size()) {
        const QString reason = file.errorString().isEmpty() ? tr(reportShortWrite) : file.errorString();
        file.cancelWriting();
        onCCReportFailed(reason);
        return;
    }
    // Only commit() puts the file under its final name, so success is announced after it and not
    // after write().
    if (!file.commit()) {
        onCCReportFailed(file.errorString().isEmpty() ? tr(reportShortWrite) : file.errorString());
        return;
    }
    m_prompt->notice(this, QMessageBox::Information, tr(reportTitle), tr(reportDone).arg(path));
}

// Reached for a refusal by the server as well as for the local file errors above, so it enables
// the action itself.
void ZPGui::onCCReportFailed(QString error)
{
    if (logger)
        *logger << TRWL::PRIO_WARNING << logReportFailed << error << TRWL::endl;
    m_createReportAction->setEnabled(true);
    m_prompt->notice(this, QMessageBox::Warning, tr(reportTitle), tr(reportError).arg(error));
}
