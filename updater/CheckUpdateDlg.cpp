#include "CheckUpdateDlg.h"

#include <QProgressDialog>
#include <QTimer>

CheckUpdateDlg::CheckUpdateDlg(QObject *parent)
    : QObject(parent)
    , m_progress(new QProgressDialog)
{
    m_progress->setRange(0, 0);
    m_progress->setLabelText(tr("Verifica aggiornamenti in corso..."));
    // The dialog would show itself after its minimum duration otherwise.
    m_progress->reset();
    m_progress->hide();
    connect(m_progress, &QProgressDialog::canceled, this, &CheckUpdateDlg::canceled);
}

CheckUpdateDlg::~CheckUpdateDlg()
{
    delete m_progress;
}

void CheckUpdateDlg::setModalDialog(bool modal)
{
    m_progress->setModal(modal);
}

void CheckUpdateDlg::setHiddenCheck(bool hidden)
{
    m_hiddenCheck = hidden;
}

void CheckUpdateDlg::checkUpdates()
{
    if (m_hiddenCheck)
        m_progress->hide();
    else
        m_progress->show();
    QTimer::singleShot(checkDelayMillis, this, &CheckUpdateDlg::runVersionCheck);
}

void CheckUpdateDlg::startDownload()
{
    // Only a version found by a check may be installed, and this build finds none.
}

void CheckUpdateDlg::runVersionCheck()
{
    m_progress->hide();
    emit error(tr(checkUnavailableText));
}
