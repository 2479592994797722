/*
 * Lays out a period list and two columns of five number fields, and turns them into one report
 * request. setDefaultValues() puts the caller's period and thresholds into the widgets, which then
 * hold the state: the lists are read back from the field texts whenever they are asked for. OK
 * does not close the dialog directly but runs chooseOutputDir(), which asks for a file, emits the
 * request and then accepts.
 */
#include "DlgReportThreshold.h"
#include "ReportThresholdTexts.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtGui/QIntValidator>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

using namespace ReportThresholdTexts;

namespace
{

struct Period {
    const char *text;
    LINKORA::PeriodType period;
};
// The order here is the order of the rows in the list, which is not the numeric order of the
// enumerators: the third row carries 7 and the fourth 2. The value therefore travels as item data,
// and a row index must not be cast to a period.
const Period periods[] = {
    {periodLastHour, LINKORA::PeriodType(0)},
    {periodToday, LINKORA::PeriodType(1)},
    {periodYesterday, LINKORA::PeriodType(7)},
    {periodThisWeek, LINKORA::PeriodType(2)},
    {periodThisMonth, LINKORA::PeriodType(3)},
    {periodLastMonth, LINKORA::PeriodType(9)},
    {periodLast30Days, LINKORA::PeriodType(4)},
    {periodLast60Days, LINKORA::PeriodType(5)},
    {periodLast90Days, LINKORA::PeriodType(6)},
};

const char *const rowCaptions[] = {row1, row2, row3, row4, row5};

// Translates at the moment of the call, so texts already put into widgets stay as they are if the
// language changes later.
QString trd(const char *text)
{
    return QCoreApplication::translate(context, text);
}

} // namespace

DlgReportThreshold::DlgReportThreshold(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    askSaveFileName = [](QWidget *p, const QString &title, const QString &dir, const QString &filter) {
        return QFileDialog::getSaveFileName(p, title, dir, filter);
    };
    // Creates buttonBox, so it has to run before the connections below.
    setupUi();
    // Wired to the file question instead of accept(), so a cancelled question leaves the dialog
    // open with its entries.
    connect(buttonBox, &QDialogButtonBox::accepted, this, &DlgReportThreshold::chooseOutputDir);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void DlgReportThreshold::setupUi()
{
    setObjectName(QStringLiteral("dlgReportThreshold"));
    setWindowTitle(trd(dialogTitle));
    resize(480, 191);
    QFont font(QStringLiteral("Arial"));
    setFont(font);
    setWindowIcon(QIcon(QLatin1String(dialogIcon)));

    auto *layout = new QVBoxLayout(this);
    auto *periodRow = new QHBoxLayout;
    auto *label = new QLabel(trd(periodLabel), this);
    label->setObjectName(QStringLiteral("label"));
    cbTimeRange = new QComboBox(this);
    cbTimeRange->setObjectName(QStringLiteral("cbTimeRange"));
    for (const Period &p : periods)
        cbTimeRange->addItem(trd(p.text), int(p.period));
    // Preselects the second row, the periodToday entry, until setDefaultValues() finds another
    // period in the list.
    cbTimeRange->setCurrentIndex(1);
    periodRow->addWidget(label);
    periodRow->addWidget(cbTimeRange, 1);
    layout->addLayout(periodRow);

    auto *group = new QGroupBox(trd(thresholdsBox), this);
    group->setObjectName(QStringLiteral("groupBox_4"));
    auto *grid = new QGridLayout(group);
    auto *answered = new QLabel(trd(onAnswered), group);
    answered->setObjectName(QStringLiteral("label_5"));
    auto *lost = new QLabel(trd(onLost), group);
    lost->setObjectName(QStringLiteral("label_6"));
    grid->addWidget(answered, 0, 1);
    grid->addWidget(lost, 0, 2);
    // Grid row 0 holds the column heads, so threshold i sits in row i + 1.
    for (int i = 0; i < 5; ++i) {
        auto *caption = new QLabel(trd(rowCaptions[i]), group);
        caption->setObjectName(QStringLiteral("label_%1").arg(7 + i));
        grid->addWidget(caption, i + 1, 0);
        txtThrAnsw[i] = new QLineEdit(group);
        txtThrAnsw[i]->setObjectName(QStringLiteral("txtThrAnsw%1").arg(i + 1));
        txtThrLost[i] = new QLineEdit(group);
        txtThrLost[i]->setObjectName(QStringLiteral("txtThrLost%1").arg(i + 1));
        // Each validator belongs to its field and is deleted with it. It has no range set, so a
        // minus sign can be typed; read() drops negative values.
        for (QLineEdit *edit : {txtThrAnsw[i], txtThrLost[i]})
            edit->setValidator(new QIntValidator(edit));
        grid->addWidget(txtThrAnsw[i], i + 1, 1);
        grid->addWidget(txtThrLost[i], i + 1, 2);
    }
    layout->addWidget(group);
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(buttonBox);
}

void DlgReportThreshold::setDefaultValues(LINKORA::PeriodType period,
                                          QList<int> answered,
                                          QList<int> lost,
                                          QString fileName)
{
    m_fileName = fileName;
    // The items store int, so the period is searched for as int; -1 means it is not in the list
    // and the current row stays.
    const int index = cbTimeRange->findData(int(period));
    if (index >= 0)
        cbTimeRange->setCurrentIndex(index);
    setAnswerThresholdList(answered);
    setLostThresholdList(lost);
}

// Sorts its own copy, so the caller's list keeps its order. Spare fields are emptied: {30, 10}
// gives 10, 30 and three blanks. With more than five values the largest are left out.
void DlgReportThreshold::fill(QLineEdit *const (&edits)[5], QList<int> list)
{
    std::sort(list.begin(), list.end());
    for (int i = 0; i < 5; ++i)
        edits[i]->setText(i < list.size() ? QString::number(list.at(i)) : QString());
}

// Skips blank, unparsable and negative fields, so the result holds zero to five values and
// positions need not match the rows: 30, blank, 10, -5, 20 reads as {10, 20, 30}. Duplicates stay.
QList<int> DlgReportThreshold::read(const QLineEdit *const (&edits)[5])
{
    QList<int> out;
    for (const QLineEdit *edit : edits) {
        bool ok = false;
        const int value = edit->text().toInt(&ok, 10);
        if (ok && value >= 0)
            out << value;
    }
    std::sort(out.begin(), out.end());
    return out;
}

void DlgReportThreshold::setAnswerThresholdList(QList<int> list)
{
    fill(txtThrAnsw, list);
}

void DlgReportThreshold::setLostThresholdList(QList<int> list)
{
    fill(txtThrLost, list);
}

QList<int> DlgReportThreshold::getAnswerThresholdList() const
{
    return read(txtThrAnsw);
}

QList<int> DlgReportThreshold::getLostThresholdList() const
{
    return read(txtThrLost);
}

void DlgReportThreshold::chooseOutputDir()
{
    // The stored name gives only the start folder; the file chosen here is not written back to it.
    const QString dir = m_fileName.isEmpty() ? QString() : QFileInfo(m_fileName).absolutePath();
    const QString filter = QString::fromLatin1(fileFilter);
    QString name = askSaveFileName(this, trd(saveTitle), dir, filter);
    if (name.isEmpty())
        return;
    const QString extension = filter.mid(1);
    if (!name.contains(extension, Qt::CaseInsensitive))
        name += extension;
    const auto period = LINKORA::PeriodType(cbTimeRange->currentData().toInt());
    // Emitted before accept(), so directly connected receivers run while the dialog is still open.
    emit sigCCReportRequested(period, getAnswerThresholdList(), getLostThresholdList(), name);
    accept();
}
