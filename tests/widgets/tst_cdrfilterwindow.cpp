/*
 * Checks the call filter window against a real settings dialog, with the filter value handled as
 * one integer of ten flag bits. Typically a value is stored, updateGui() copies it to the check
 * boxes, boxes or buttons are operated, and then the boxes, the announced values and the stored
 * value are compared with plain numbers. Announced and stored values can differ: while the queue
 * and group boxes are unavailable, their bits are masked in what is announced but kept in the
 * settings. One settings dialog serves the whole run, so its value is reset before every test.
 */
#include "ZSettings.h"
#include "ZSettingsDialog.h"
#include "ZctiConfig.h"
#include "wdgCdrFilter.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>

namespace
{
// The position of a name is its bit: queue_cB at index 7 gives 128, notAnswered_cB at index 9
// gives 512. The sums are compared with stored filter integers, so the order here has to follow
// the flag values.
const char *const boxNames[] = {"incoming_cB",
                                "outcoming_cB",
                                "int_source_cB",
                                "ext_source_cB",
                                "other_source_cB",
                                "direct_cB",
                                "group_cB",
                                "queue_cB",
                                "answered_cB",
                                "notAnswered_cB"};

// The boxes as flags: checked ones, and enabled ones.
int checkedFlags(const QWidget &window)
{
    int flags = 0;
    for (int i = 0; i < 10; ++i)
        if (window.findChild<QCheckBox *>(QLatin1String(boxNames[i]))->isChecked())
            flags |= 1 << i;
    return flags;
}

int enabledFlags(const QWidget &window)
{
    int flags = 0;
    for (int i = 0; i < 10; ++i)
        if (window.findChild<QCheckBox *>(QLatin1String(boxNames[i]))->isEnabled())
            flags |= 1 << i;
    return flags;
}

QCheckBox *box(const QWidget &window, const char *name)
{
    return window.findChild<QCheckBox *>(QLatin1String(name));
}

void click(const QWidget &window, const char *button)
{
    window.findChild<QPushButton *>(QLatin1String(button))->click();
}

// The values the window announced, in order.
struct Announced {
    // The connection belongs to the context member, so it ends with this object and the captured
    // pointer is not used afterwards. Values announced before construction are not recorded.
    explicit Announced(wdgCdrFilter &window)
    {
        QObject::connect(&window, &wdgCdrFilter::sigCdrFilterChanged, &context, [this](ZctiConfig::ZCdrFilterFlags v) {
            values << int(v);
        });
    }
    QObject context;
    QList<int> values;
};

// Bits 2 to 7, together 252. 1023 & ~252 is 771, which leaves incoming, outcoming, answered and
// notAnswered.
const int originAndDestination = 4 | 8 | 16 | 32 | 64 | 128;
} // namespace

class TestCdrFilterWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The folder is set before the dialog is built, so that the dialog starts with the
        // temporary one in place.
        ZSETTINGS::setSettingsDirPath(m_dir.path());
        m_settings.reset(new ZSettingsDialog(ZctiConfig()));
    }

    void init()
    {
        // Qt Test runs this before every data row too, so a value stored by one row does not reach
        // the next.
        m_settings->setCdrFilterValue(ZctiConfig::CdrAll);
    }

    void form()
    {
        wdgCdrFilter window(m_settings.data(), nullptr);
        QCOMPARE(window.objectName(), QStringLiteral("wdgCdrFilter"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Filtro Registro"));
        QCOMPARE(window.minimumSize(), QSize(450, 360));
        QCOMPARE(window.maximumSize(), QSize(450, 360));
        // All flags are stored at this point, yet no box is checked: the constructor does not load
        // the value, updateGui() does.
        QCOMPARE(checkedFlags(window), 0);
        QCOMPARE(enabledFlags(window), 1023);
        QCOMPARE(box(window, "outcoming_cB")->text(), QStringLiteral("Uscenti"));
        QCOMPARE(box(window, "notAnswered_cB")->text(), QStringLiteral("Non risposte"));
        QVERIFY(window.areQueueGroupCheckboxesEnabled());
    }

    void showsStoredValue_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("checked");
        QTest::addColumn<int>("enabled");
        QTest::newRow("all") << 1023 << 1023 << 1023;
        QTest::newRow("none") << 0 << 0 << (1023 & ~originAndDestination);
        QTest::newRow("origins kept while incoming is off")
            << (2 | 4 | 64 | 256) << (2 | 4 | 64 | 256) << (1023 & ~originAndDestination);
        // 765 is 1023 - 2 - 256: outcoming_cB and answered_cB are off. incoming_cB is on, so no
        // box is locked.
        QTest::newRow("missed only") << 765 << 765 << 1023;
    }

    void showsStoredValue()
    {
        QFETCH(int, stored);
        QFETCH(int, checked);
        QFETCH(int, enabled);
        wdgCdrFilter window(m_settings.data(), nullptr);
        // Stored after the window was built, so the boxes can only show it through updateGui().
        m_settings->setCdrFilterValue(ZctiConfig::ZCdrFilterFlags(stored));
        window.updateGui();
        QCOMPARE(checkedFlags(window), checked);
        QCOMPARE(enabledFlags(window), enabled);
    }

    // Unchecking "Entranti" clears and locks the six boxes; checking it again
    // frees them unchecked.
    void incomingRule()
    {
        wdgCdrFilter window(m_settings.data(), nullptr);
        window.updateGui();
        box(window, "incoming_cB")->setChecked(false);
        // 1023 - 1 - 252 = 770: only outcoming, answered and notAnswered remain checked.
        QCOMPARE(checkedFlags(window), 1023 & ~1 & ~originAndDestination);
        QCOMPARE(enabledFlags(window), 1023 & ~originAndDestination);
        box(window, "incoming_cB")->setChecked(true);
        QCOMPARE(checkedFlags(window), 1023 & ~originAndDestination);
        QCOMPARE(enabledFlags(window), 1023);

        // Both locks together: checking incoming_cB again must free the origin boxes but not
        // group_cB and queue_cB while those are unavailable.
        window.disableQueueGroupCheckboxes();
        box(window, "incoming_cB")->setChecked(false);
        box(window, "incoming_cB")->setChecked(true);
        QCOMPARE(enabledFlags(window), 1023 & ~(64 | 128));
    }

    void buttons_data()
    {
        QTest::addColumn<bool>("queueGroup");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("applied");
        QTest::addColumn<int>("stored");
        QTest::newRow("missed only") << true << "missedCallsButton" << 765 << 765;
        QTest::newRow("missed only, old PBX: flags of the locked boxes kept")
            << false << "missedCallsButton" << 573 << 765;
        QTest::newRow("hide all") << true << "unselectAllButton" << 0 << 0;
        // The boxes give 0, and the stored 1023 contributes its masked bits 64 and 128, so 192 is
        // saved.
        QTest::newRow("hide all, old PBX") << false << "unselectAllButton" << 0 << 192;
        QTest::newRow("show all, old PBX") << false << "selectAllButton" << 831 << 1023;
    }

    // "Applica" stores and announces the value of the boxes, then closes.
    void buttons()
    {
        QFETCH(bool, queueGroup);
        QFETCH(QString, button);
        QFETCH(int, applied);
        QFETCH(int, stored);
        wdgCdrFilter window(m_settings.data(), nullptr);
        if (!queueGroup)
            window.disableQueueGroupCheckboxes();
        Announced changed(window);
        QSignalSpy closed(&window, &wdgCdrFilter::sigCdrFilterClosed);
        window.putOnTop();
        QVERIFY(window.isVisible());
        window.updateGui();
        click(window, qPrintable(button));
        QCOMPARE(int(m_settings->getCdrFilterValue()), 1023); // nothing applied yet
        // Drops whatever was announced before, so that the comparison below covers okButton alone.
        changed.values.clear();
        click(window, "okButton");
        QCOMPARE(changed.values, QList<int>{applied});
        QCOMPARE(int(m_settings->getCdrFilterValue()), stored);
        QCOMPARE(closed.size(), 1);
        QVERIFY(!window.isVisible());
    }

    // An old PBX masks the queue and group flags without losing them; a
    // newer one brings them back.
    void queueGroupAvailability()
    {
        wdgCdrFilter window(m_settings.data(), nullptr);
        Announced changed(window);
        window.disableQueueGroupCheckboxes();
        QVERIFY(!window.areQueueGroupCheckboxesEnabled());
        // 1023 - 192 = 831: the effective value changed, so it is announced although the stored
        // one did not change.
        QCOMPARE(changed.values, QList<int>{831});
        QCOMPARE(int(m_settings->getCdrFilterValue()), 1023);
        QCOMPARE(int(window.effectiveCdrFilterValue()), 831);
        window.updateGui();
        QCOMPARE(checkedFlags(window), 831);
        QCOMPARE(enabledFlags(window), 1023 & ~192);

        window.enableQueueGroupCheckboxes();
        QVERIFY(window.areQueueGroupCheckboxesEnabled());
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        QCOMPARE(changed.values, (QList<int>{831, 1023}));
        QCOMPARE(int(window.effectiveCdrFilterValue()), 1023);
        window.enableQueueGroupCheckboxes(); // already available: nothing new
        QCOMPARE(changed.values.size(), 2);
        window.updateGui();
        QCOMPARE(checkedFlags(window), 1023);
        QCOMPARE(enabledFlags(window), 1023);
    }

    // "Ripristina" drops unapplied changes; closing applies nothing.
    void restoreAndClose()
    {
        wdgCdrFilter window(m_settings.data(), nullptr);
        m_settings->setCdrFilterValue(ZctiConfig::ZCdrFilterFlags(765));
        window.putOnTop();
        window.updateGui();
        Announced changed(window);
        QSignalSpy closed(&window, &wdgCdrFilter::sigCdrFilterClosed);
        click(window, "selectAllButton");
        QCOMPARE(checkedFlags(window), 1023);
        click(window, "restoreButton");
        QCOMPARE(checkedFlags(window), 765);
        click(window, "unselectAllButton");
        QVERIFY(window.close());
        QCOMPARE(closed.size(), 1);
        // Neither the three buttons nor closing may announce anything; only okButton applies a
        // value.
        QCOMPARE(changed.values.size(), 0);
        QCOMPARE(int(m_settings->getCdrFilterValue()), 765);
    }

private:
    QTemporaryDir m_dir;
    // Declared after m_dir and therefore destroyed first, while the folder still exists.
    QScopedPointer<ZSettingsDialog> m_settings;
};

QTEST_MAIN(TestCdrFilterWindow)
#include "tst_cdrfilterwindow.moc"
