#pragma once

#include "LinkoraEnums.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QDialog>

#include <functional>

class QComboBox;
class QDialogButtonBox;
class QLineEdit;

// The contact-centre report request: the period, up to five answered-call and
// five lost-call thresholds in seconds, and the output file.
class DlgReportThreshold : public QDialog
{
    Q_OBJECT
public:
    explicit DlgReportThreshold(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    void setDefaultValues(LINKORA::PeriodType period, QList<int> answered, QList<int> lost, QString fileName);
    void setAnswerThresholdList(QList<int> list);
    void setLostThresholdList(QList<int> list);
    QList<int> getAnswerThresholdList() const;
    QList<int> getLostThresholdList() const;

    // Asks for the output file (parent, title, start directory, filter); tests
    // replace it to answer without a nested event loop.
    std::function<QString(QWidget *, const QString &, const QString &, const QString &)> askSaveFileName;

    QComboBox *cbTimeRange = nullptr;
    QLineEdit *txtThrAnsw[5] = {};
    QLineEdit *txtThrLost[5] = {};
    QDialogButtonBox *buttonBox = nullptr;

public slots:
    void chooseOutputDir();

signals:
    void sigCCReportRequested(LINKORA::PeriodType period, QList<int> answered, QList<int> lost, QString fileName);

private:
    void setupUi();
    static void fill(QLineEdit *const (&edits)[5], QList<int> list);
    static QList<int> read(const QLineEdit *const (&edits)[5]);

    QString m_fileName;
};
