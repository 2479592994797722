#pragma once

#include <QtCore/QMap>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

// Chooses an extension, one of its accounts and a penalty, and asks the PBX
// to add that account to a queue as a dynamic member.
class wdgAddDynamicOperator : public QWidget
{
    Q_OBJECT
public:
    wdgAddDynamicOperator(QString queueId, bool penaltyEnabled, QWidget *parent = nullptr);

    void reset();
    void addOperatorForExten(const QString &name, const QString &extension, const QString &account);
    void removeExten(const QString &extension);
    QString queueId() const
    {
        return m_queueId;
    }

    QComboBox *cbExten = nullptr;
    QComboBox *cbAccount = nullptr;
    QLabel *lblPenalty = nullptr;
    QSpinBox *spinPenalty = nullptr;
    QPushButton *pbAdd = nullptr;

public slots:
    void onAddOperatorRequested();
    void onExtenSelected(int index);
    void onExtenFilterChanged(QString text);
    void onAccountSelected(int index);

signals:
    void sigAddOperatorRequested(QString queueId, QString opNum, int penalty);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void clearChoice();

    QString m_queueId;
    QMap<QString, QStringList> m_extenAccounts;
};
