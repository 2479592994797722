/*
 * Checks how a SystemShortcut behaves when key sequences cannot be registered, how it joins and
 * leaves the application's native event filters, and that both widget and logger are optional.
 * Each test gets a fresh logger with a memory writer, and a shortcut logs there only after the
 * test has set its logger pointer. The expected texts are compared with what the writer holds. The
 * tests rely on even a single combination failing to translate into native codes, so registration
 * fails throughout.
 */
#include <QtCore/QAbstractEventDispatcher>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>
#include <QtWidgets/QWidget>

#include <memory>

#include "SystemShortcut.h"
#include "Tracewell.h"

namespace
{

// Counts the native events that reach it.
class CountingShortcut : public SystemShortcut
{
public:
    using SystemShortcut::SystemShortcut;
    // Passes the event on and returns the base class's answer, so counting does not change what is
    // consumed.
    bool nativeEventFilter(const QByteArray &type, void *message, long *result) override
    {
        ++seen;
        return SystemShortcut::nativeEventFilter(type, message, result);
    }
    int seen = 0;
};

// An empty detail still leaves the separating space: "text" and "" give "text ". The rows for
// empty sequences depend on that.
QString line(const char *text, const QString &detail)
{
    return QLatin1String(text) + QLatin1Char(' ') + detail;
}

// Sends a made-up event through the installed filters and returns true if one consumed it. The
// message is null, so a filter must look at the type before reading it.
bool dispatchNativeEvent()
{
    long result = 0;
    return QAbstractEventDispatcher::instance()->filterNativeEvent("zcti_test", nullptr, &result);
}

} // namespace

class TestSystemShortcut : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void registerFails_data();
    void registerFails();
    void unregisterFails();
    void setShortcutLeavesNothingRegistered();
    void emitSignalEmitsOncePerCall();
    void nativeFilterLifecycle();
    void widgetAndLoggerOptional();

private:
    // Must outlive the shortcuts that point to it, because their destructor logs. Test locals are
    // gone by the time cleanup() resets it.
    std::unique_ptr<Logger> m_logger;
    std::shared_ptr<MemoryWriter> m_memory;
};

void TestSystemShortcut::init()
{
    m_logger.reset(Tracewell::instance(QStringLiteral("tst_systemshortcut"))->createLogger(QStringLiteral("hotkeys")));
    m_memory = std::make_shared<MemoryWriter>();
    m_logger->addWriter(m_memory);
    m_logger->setVerbosityAcceptedLevel(TRWL::PRIO_INFO);
}

void TestSystemShortcut::cleanup()
{
    m_logger.reset();
}

void TestSystemShortcut::registerFails_data()
{
    QTest::addColumn<QKeySequence>("keyseq");
    QTest::addColumn<QString>("reasonLine");

    QTest::newRow("empty") << QKeySequence() << line(SystemShortcut::logNoSequence, QString());
    // More than one combination is refused before any translation, so no translation line is
    // expected.
    QTest::newRow("two combinations") << QKeySequence(QStringLiteral("Ctrl+A, Ctrl+B"))
                                      << QString::fromLatin1(SystemShortcut::logMultiple);
    QTest::newRow("one combination") << QKeySequence(QStringLiteral("Ctrl+Alt+K"))
                                     << line(SystemShortcut::logTranslation, QStringLiteral("0"));
}

void TestSystemShortcut::registerFails()
{
    QFETCH(QKeySequence, keyseq);
    QFETCH(QString, reasonLine);

    SystemShortcut shortcut;
    shortcut.logger = m_logger.get();
    QVERIFY(!shortcut.registerShortcut(keyseq));
    const QStringList expected = {line(SystemShortcut::logRegister, keyseq.toString(QKeySequence::PortableText)),
                                  reasonLine};
    QCOMPARE(m_memory->texts(), expected);
    // The map is static and shared between instances, so a failed registration must not leave an
    // entry for others to find.
    QVERIFY(SystemShortcut::sModsKeys2ShortcutMap.isEmpty());

    QList<quint32> mods;
    QList<quint32> keys;
    // Even on failure the lists get one entry per combination: "Ctrl+A, Ctrl+B" has count 2 and
    // gives modifiers {0, 0} and two keys, while an empty sequence gives empty lists.
    QVERIFY(!shortcut.keySeq2ModsKeys(keyseq, mods, keys));
    QCOMPARE(mods, QVector<quint32>(keyseq.count(), 0).toList());
    QCOMPARE(keys.size(), keyseq.count());
}

void TestSystemShortcut::unregisterFails()
{
    SystemShortcut shortcut;
    shortcut.logger = m_logger.get();
    QVERIFY(!shortcut.unregisterShortcut(QKeySequence()));
    QCOMPARE(m_memory->entries().last().priority, int(TRWL::PRIO_WARNING));
    QCOMPARE(m_memory->texts().last(), QString::fromLatin1(SystemShortcut::logInvalidSequence));

    QVERIFY(!shortcut.unregisterShortcut(QKeySequence(QStringLiteral("Ctrl+K"))));
    QCOMPARE(m_memory->texts().last(), line(SystemShortcut::logTranslation, QStringLiteral("0")));

    // Clearing makes first() below refer to the next call. No sequence was ever registered, so the
    // logged name is empty.
    m_memory->clear();
    QVERIFY(!shortcut.unregister());
    QCOMPARE(m_memory->texts().first(), line(SystemShortcut::logUnregistering, QString()));
    QCOMPARE(m_memory->texts().last(), QStringLiteral("0"));
}

void TestSystemShortcut::setShortcutLeavesNothingRegistered()
{
    QWidget widget;
    SystemShortcut shortcut(&widget);
    shortcut.logger = m_logger.get();
    QSignalSpy triggered(&shortcut, &SystemShortcut::triggered);

    shortcut.setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+F")));
    const QStringList texts = m_memory->texts();
    QCOMPARE(texts.first(), QString::fromLatin1(SystemShortcut::logSetShortcut));
    QVERIFY(texts.contains(line(SystemShortcut::logRegisterNew, QStringLiteral("Ctrl+Shift+F"))));
    QCOMPARE(texts.last(), QString::fromLatin1(SystemShortcut::logFailure));
    // A failed setShortcut must not keep the requested sequence as the current one.
    QVERIFY(shortcut.currentSequence().isEmpty());

    // The key press goes straight to the widget and shows that no ordinary widget shortcut was set
    // up in place of the failed one.
    widget.show();
    QTest::keyClick(&widget, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(triggered.count(), 0);
}

void TestSystemShortcut::emitSignalEmitsOncePerCall()
{
    SystemShortcut shortcut;
    QSignalSpy triggered(&shortcut, &SystemShortcut::triggered);
    shortcut.emitSignal();
    QCOMPARE(triggered.count(), 1);
    shortcut.emitSignal();
    shortcut.emitSignal();
    QCOMPARE(triggered.count(), 3);
}

void TestSystemShortcut::nativeFilterLifecycle()
{
    // Allocated on the heap so that the test can delete it midway. The constructor already
    // installs the filter, so the first event is counted.
    auto *shortcut = new CountingShortcut(QKeySequence(QStringLiteral("Ctrl+J")));
    QVERIFY(!dispatchNativeEvent()); // seen, not consumed
    QCOMPARE(shortcut->seen, 1);

    shortcut->restorePrevEventFilter();
    dispatchNativeEvent();
    QCOMPARE(shortcut->seen, 1);
    shortcut->installNewEventFilter();
    dispatchNativeEvent();
    QCOMPARE(shortcut->seen, 2);

    // Set only now, so the first captured line is the one from the destructor.
    shortcut->logger = m_logger.get();
    delete shortcut;
    QCOMPARE(m_memory->texts().first(), QString::fromLatin1(SystemShortcut::logDestructor));
    // A filter left behind would be called here, after its object is gone.
    QVERIFY(!dispatchNativeEvent());
}

void TestSystemShortcut::widgetAndLoggerOptional()
{
    QWidget widget;
    SystemShortcut withWidget(QKeySequence(QStringLiteral("Ctrl+L")), &widget);
    QVERIFY(withWidget.nativeWindowId() != 0);
    QCOMPARE(withWidget.nativeWindowId(), widget.winId());

    SystemShortcut alone;
    QCOMPARE(alone.nativeWindowId(), WId(0));
    alone.setShortcut(QKeySequence(QStringLiteral("Ctrl+M"))); // no logger: nothing logged, no crash
    QVERIFY(!alone.unregister());
    // Neither shortcut was given the logger, so the test's writer must stay empty.
    QCOMPARE(m_memory->count(), 0);
}

// The full application object is needed here because the tests create widgets.
QTEST_MAIN(TestSystemShortcut)
#include "tst_systemshortcut.moc"
