// The GUI-thread diagnostics: the stall watchdog and the widget positions.
#include "GuiDiagnostics.h"
#include "wdgOnHoldLine.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QThread>
#include <QtTest/QtTest>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

class TestGuiDiagnostics : public QObject
{
    Q_OBJECT

private slots:
    // Off unless the variable names a kind it knows.
    void environment_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("made");
        QTest::newRow("unset") << QByteArray() << false;
        QTest::newRow("unknown") << QByteArray("colours") << false;
        QTest::newRow("stalls") << QByteArray("stalls") << true;
        QTest::newRow("both") << QByteArray("widgets,stalls") << true;
    }
    void environment()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, made);
        if (value.isNull())
            qunsetenv("ZCTI_DIAGNOSTICS");
        else
            qputenv("ZCTI_DIAGNOSTICS", value);
        QObject parent;
        QCOMPARE(GuiDiagnostics::fromEnvironment(&parent) != nullptr, made);
        qunsetenv("ZCTI_DIAGNOSTICS");
    }

    // A blocked GUI thread shows as a gap with the time it ended; only gaps
    // from 50 ms, or a new longest one, are written.
    void stalls()
    {
        QStringList lines;
        GuiDiagnostics diagnostics({QStringLiteral("stalls")}, nullptr);
        diagnostics.setSink([&lines](const QString &line) {
            lines << line;
        });
        QTest::qWait(100);
        QThread::msleep(300);
        QTest::qWait(100);
        QThread::msleep(120);
        QTest::qWait(50);
        QVERIFY2(diagnostics.longestGapMs() >= 300, qPrintable(lines.join(QLatin1Char('\n'))));
        const QRegularExpression pattern(QStringLiteral(
            "^GUI stall: gap (\\d+) ms ending (\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3})( \\(longest\\))?$"));
        qint64 longest = 0;
        QList<qint64> gaps;
        for (const QString &line : qAsConst(lines)) {
            const QRegularExpressionMatch m = pattern.match(line);
            QVERIFY2(m.hasMatch(), qPrintable(line));
            const qint64 gap = m.captured(1).toLongLong();
            QCOMPARE(!m.captured(3).isEmpty(), gap > longest);
            QVERIFY2(gap >= 50 || gap > longest, qPrintable(line));
            longest = std::max(longest, gap);
            gaps << gap;
        }
        QCOMPARE(longest, diagnostics.longestGapMs());
        // The shorter block after the longest is written too.
        QVERIFY2(std::count_if(gaps.cbegin(),
                               gaps.cend(),
                               [](qint64 g) {
                                   return g >= 120;
                               })
                     >= 2,
                 qPrintable(lines.join(QLatin1Char('\n'))));
    }

    // Named buttons of visible windows, once when they appear, again when they
    // move, and once gone; inside call lines named by the line's class, a second line
    // of the class numbered.
    void widgets()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *plain = new QPushButton(QStringLiteral("A"));
        plain->setObjectName(QStringLiteral("btnPlain"));
        layout->addWidget(plain);
        layout->addWidget(new QPushButton(QStringLiteral("unnamed")));
        auto *first = new wdgOnHoldLine;
        auto *second = new wdgOnHoldLine;
        layout->addWidget(first);
        layout->addWidget(second);
        window.move(40, 30);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QStringList lines;
        GuiDiagnostics diagnostics({}, nullptr);
        diagnostics.setSink([&lines](const QString &line) {
            lines << line;
        });
        diagnostics.reportWidgets();
        const QPoint centre = plain->mapToGlobal(plain->rect().center());
        QVERIFY(lines.contains(QStringLiteral("AT btnPlain %1 %2").arg(centre.x()).arg(centre.y())));
        QCOMPARE(lines.filter(QStringLiteral("unnamed")), QStringList());
        const auto hold = [](QWidget *line) {
            const auto *b = line->findChild<QPushButton *>(QStringLiteral("btnHold"));
            const QPoint c = b->mapToGlobal(b->rect().center());
            return QStringLiteral("%1 %2").arg(c.x()).arg(c.y());
        };
        QVERIFY2(lines.contains(QStringLiteral("AT wdgOnHoldLine.btnHold ") + hold(first)),
                 qPrintable(lines.join(QLatin1Char('\n'))));
        QVERIFY(lines.contains(QStringLiteral("AT wdgOnHoldLine.2.btnHold ") + hold(second)));

        // Nothing moved: nothing new. Then the first line goes: the second
        // is the only one, so it takes the plain name at its new place.
        lines.clear();
        diagnostics.reportWidgets();
        QCOMPARE(lines, QStringList());
        first->hide();
        layout->activate();
        diagnostics.reportWidgets();
        QVERIFY2(lines.contains(QStringLiteral("AT wdgOnHoldLine.btnHold ") + hold(second)),
                 qPrintable(lines.join(QLatin1Char('\n'))));
        QVERIFY(lines.contains(QStringLiteral("GONE wdgOnHoldLine.2.btnHold")));
        QCOMPARE(lines.filter(QStringLiteral("btnPlain")), QStringList());
    }
};

QTEST_MAIN(TestGuiDiagnostics)
#include "tst_guidiagnostics.moc"
