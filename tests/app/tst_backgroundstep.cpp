// A background step started before the application object leaves the thread
// that starts it Qt's main thread, whichever thread uses Qt first.
#include <QtCore/QProcess>
#include <QtTest/QtTest>

class TestBackgroundStep : public QObject
{
    Q_OBJECT

private slots:
    void applicationStaysOnTheStartingThread()
    {
        QProcess helper;
        helper.start(QCoreApplication::applicationDirPath() + QStringLiteral("/backgroundstep_helper"), QStringList());
        QVERIFY(helper.waitForFinished(10000));
        const QByteArray errors = helper.readAllStandardError();
        QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
        QCOMPARE(helper.exitCode(), 0);
        QVERIFY2(!errors.contains("not created in the main() thread"), errors.constData());
    }
};

QTEST_GUILESS_MAIN(TestBackgroundStep)
#include "tst_backgroundstep.moc"
