// The small widgets of the supervisor panel: the operator card, the
// dynamic-member form with its add button, the custom-period dialog, and the
// start and end of each statistics period.
#include "ZspPeriods.h"
#include "dlgPeriod.h"
#include "wdgAddDynamicOperator.h"
#include "wdgNewOperator.h"
#include "wdgOperatorInfo.h"

#include <QtTest/QtTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableWidget>

namespace
{
// Flattens a combo box into "text=data" strings, so one comparison checks the labels, their order
// and the default user data together. Data under further roles is not included and needs its own
// check.
QStringList entries(const QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i) + QLatin1Char('=') + combo->itemData(i).toString();
    return out;
}

// The colour of a card's frame, inside its one-pixel border.
QColor frameColour(wdgOperatorInfo *card)
{
    // Row 0 is the border, so row 1 is the first row that shows the fill. Grabbing renders the
    // widget itself, which gives its colour without reading the screen.
    return card->mainFrame->grab().toImage().pixelColor(card->mainFrame->width() / 2, 1);
}

// Omitted time parts are zero, so at(2024, 3, 5) is local midnight at the start of that day.
QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s, ms));
}
} // namespace

// QtTest runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name. Every test builds its own widgets, so none depends on what another left
// behind.
class TestSupervisorWidgets : public QObject
{
    Q_OBJECT

private slots:
    void cardShowsOneMembership();
    void cardElapsedPause_data();
    void cardElapsedPause();
    void cardOutOfViewCatchesUpWhenSeen();
    void formListsAccountsOfTheTypedExtension();
    void formSendsOnlyAFullChoice_data();
    void formSendsOnlyAFullChoice();
    void addButtonFillsTheFormOnce();
    void periodDates_data();
    void periodDates();
    void periodDialogRefusesAnEmptyPeriod();
};

void TestSupervisorWidgets::cardShowsOneMembership()
{
    wdgOperatorInfo card(QStringLiteral("201"), QStringLiteral("q1"), 3);
    // A card that has received no statistics shows a dash for its calls, which differs from the
    // "0" it shows after resetStats.
    QCOMPARE(card.lblCalls->text(), QStringLiteral("-"));
    QCOMPARE(card.lblLastCall->text(), QStringLiteral("-"));
    QCOMPARE(card.btPause->text(), QStringLiteral("Pausa"));
    QCOMPARE(card.mainFrame->property("status").toString(), QStringLiteral("active"));

    card.setPenalty(3);
    QCOMPARE(card.lblPenalty->text(), QStringLiteral("/3"));
    // A negative penalty empties the label, including the "/3" set just before.
    card.setPenalty(-1);
    QCOMPARE(card.lblPenalty->text(), QString());
    card.setOperatorStatus(1);
    QCOMPARE(card.lblMembership->text(), QStringLiteral("D"));
    card.setOperatorStatus(0);
    QCOMPARE(card.lblMembership->text(), QString());

    // The two totals are divided by the number of calls: 400 / 4 gives 100 and 80 / 4 gives 20.
    card.setStats(4, at(2024, 3, 5, 9, 7), 400, 80);
    QCOMPARE(card.lblCalls->text(), QStringLiteral("4"));
    QCOMPARE(card.lblLastCall->text(), QStringLiteral("05.03.2024 09:07"));
    QCOMPARE(card.getMctStats(), 100.f);
    QCOMPARE(card.getMwtStats(), 20.f);
    card.setStats(0, QDateTime(), 400, 80); // no calls: no division
    QCOMPARE(card.getMctStats(), 0.f);
    card.setStats(4, at(2024, 3, 5, 9, 7), 0, 0);
    // The card holds four calls and a valid date here, so the reset has to replace both: the count
    // becomes 0 and the date a dash.
    card.resetStats();
    QCOMPARE(card.lblCalls->text(), QStringLiteral("0"));
    QCOMPARE(card.lblLastCall->text(), QStringLiteral("-"));

    // The button asks for the opposite; the card turns only with the answer.
    QSignalSpy requests(&card, &wdgOperatorInfo::sigPauseTrigger);
    // The third signal argument is the wanted state: true asks for a pause. The caption stays
    // "Pausa" after the click because only setPaused changes it.
    card.btPause->click();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.at(0), (QList<QVariant>{QStringLiteral("201"), QStringLiteral("q1"), true}));
    QCOMPARE(card.btPause->text(), QStringLiteral("Pausa"));
    card.setPaused(true, QDateTime::currentDateTime());
    QCOMPARE(card.btPause->text(), QStringLiteral("Riattiva"));
    QCOMPARE(card.mainFrame->property("status").toString(), QStringLiteral("paused"));
    // The spy keeps earlier emissions, so this second click is entry 1. The card is now paused, so
    // the button asks for false.
    card.btPause->click();
    QCOMPARE(requests.at(1).at(2).toBool(), false);
}

void TestSupervisorWidgets::cardElapsedPause_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    // 3661 seconds are 3600 + 60 + 1. The next row adds one day of 86400 seconds, which appears as
    // the prefix "1g". A negative number stands for an invalid start time.
    QTest::newRow("one hour, one minute, one second") << qint64(3661) << "1:01:01";
    QTest::newRow("one day more") << qint64(90061) << "1g 1:01:01";
    QTest::newRow("no valid time") << qint64(-1) << "-";
}

void TestSupervisorWidgets::cardElapsedPause()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    wdgOperatorInfo card(QStringLiteral("201"), QStringLiteral("q1"), 0);
    // The pause start is placed the given number of seconds in the past. No event loop runs before
    // the comparison, so setPaused itself has to write the elapsed time, even on a card that was
    // never shown.
    card.setPaused(true, seconds < 0 ? QDateTime() : QDateTime::currentDateTime().addSecs(-seconds));
    QCOMPARE(card.lblStateTime->text(), text);
}

// A card in a cell below the table's view learns its values there and shows
// them, colour included, once scrolled into view.
void TestSupervisorWidgets::cardOutOfViewCatchesUpWhenSeen()
{
    // Forty rows of 48 pixels are far taller than the 200-pixel table. Row 30 starts at 30 * 48 =
    // 1440, well below the visible part.
    QTableWidget table(40, 1);
    table.resize(400, 200);
    table.verticalHeader()->setDefaultSectionSize(48);
    table.horizontalHeader()->setStretchLastSection(true);
    auto *card = new wdgOperatorInfo(QStringLiteral("201"), QStringLiteral("q1"), 0);
    // The table takes ownership of the cell widget, so the card must not be deleted here.
    table.setCellWidget(30, 0, card);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    // Qt counts a widget as visible even when it is scrolled out of its parent's area. The
    // geometry test on the next line is what proves the card is out of view.
    QTRY_VERIFY(card->isVisible());
    QVERIFY(!card->geometry().intersects(table.viewport()->rect()));
    QCOMPARE(frameColour(card), QColor(144, 238, 144)); // lightgreen

    card->setPenalty(3);
    card->setOperatorStatus(1);
    card->setStats(4, at(2024, 3, 5, 9, 7), 400, 0);
    card->setPaused(true, QDateTime::currentDateTime().addSecs(-3661));
    // The status property and the call count must be current at once, while the card is still out
    // of view. The labels and the colour are checked after scrolling.
    QCOMPARE(card->mainFrame->property("status").toString(), QStringLiteral("paused"));
    QCOMPARE(card->getCalls(), 4);

    table.scrollTo(table.model()->index(30, 0));
    QTRY_VERIFY(card->geometry().intersects(table.viewport()->rect()));
    QCOMPARE(card->lblCalls->text(), QStringLiteral("4"));
    QCOMPARE(card->lblLastCall->text(), QStringLiteral("05.03.2024 09:07"));
    QCOMPARE(card->lblPenalty->text(), QStringLiteral("/3"));
    QCOMPARE(card->lblMembership->text(), QStringLiteral("D"));
    QCOMPARE(card->btPause->text(), QStringLiteral("Riattiva"));
    // Time goes on while the table scrolls, so the last digit is left open: the pause began at
    // 1:01:01 and anything up to 1:01:09 passes.
    QVERIFY2(card->lblStateTime->text().startsWith(QLatin1String("1:01:0")), qPrintable(card->lblStateTime->text()));
    // The pixel is checked besides the status property, because a property can change without the
    // frame being drawn in the new colour.
    QCOMPARE(frameColour(card), QColor(255, 170, 0));

    // Out of view again, then back: a statistics reset is seen too.
    table.scrollToTop();
    QTRY_VERIFY(!card->geometry().intersects(table.viewport()->rect()));
    card->resetStats();
    // An invalid start time goes with the end of the pause, and the state time then returns to a
    // dash.
    card->setPaused(false, QDateTime());
    table.scrollTo(table.model()->index(30, 0));
    QTRY_VERIFY(card->geometry().intersects(table.viewport()->rect()));
    QCOMPARE(card->lblCalls->text(), QStringLiteral("0"));
    QCOMPARE(card->lblLastCall->text(), QStringLiteral("-"));
    QCOMPARE(card->lblStateTime->text(), QStringLiteral("-"));
    QCOMPARE(frameColour(card), QColor(144, 238, 144));

    // A pause while the whole table is hidden colours the card when it shows again.
    table.hide();
    // The caption has to follow at once on a hidden card, while the colour is only checked after
    // the table is exposed again.
    card->setPaused(true, QDateTime::currentDateTime());
    QCOMPARE(card->btPause->text(), QStringLiteral("Riattiva"));
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    QCOMPARE(frameColour(card), QColor(255, 170, 0));
}

void TestSupervisorWidgets::formListsAccountsOfTheTypedExtension()
{
    wdgAddDynamicOperator form(QStringLiteral("q1"), true);
    // Two accounts on extension 201 must give one extension entry. An account without a name is
    // listed by its bare extension, as "202" shows.
    form.addOperatorForExten(QStringLiteral("Anna"), QStringLiteral("201"), QStringLiteral("201"));
    form.addOperatorForExten(QStringLiteral("Anna"), QStringLiteral("201"), QStringLiteral("201b"));
    form.addOperatorForExten(QString(), QStringLiteral("202"), QStringLiteral("202"));
    QCOMPARE(entries(form.cbExten), (QStringList{QStringLiteral("Anna (201)=201"), QStringLiteral("202=202")}));
    // Filling the list must not select anything, so the add button stays disabled until an
    // extension is chosen.
    QCOMPARE(form.cbExten->currentIndex(), -1);
    QVERIFY(!form.pbAdd->isEnabled());

    // Setting the text from code emits textChanged but not textEdited, so the form has to react to
    // the former. The exact text selects the entry and fills the account list.
    form.cbExten->lineEdit()->setText(QStringLiteral("Anna (201)"));
    QCOMPARE(form.cbExten->currentIndex(), 0);
    QCOMPARE(entries(form.cbAccount), (QStringList{QStringLiteral("SIP/201=201"), QStringLiteral("SIP/201b=201b")}));
    // The extra role holds the account's extension: account 201b belongs to extension 201.
    QCOMPARE(form.cbAccount->itemData(1, Qt::UserRole + 1).toString(), QStringLiteral("201"));
    QVERIFY(form.pbAdd->isEnabled());

    // Not an exact entry text: no accounts, nothing to add.
    form.cbExten->lineEdit()->setText(QStringLiteral("anna (201)"));
    QCOMPARE(form.cbAccount->count(), 0);
    QVERIFY(!form.pbAdd->isEnabled());

    // Refreshing one extension leaves one entry for it.
    form.removeExten(QStringLiteral("201"));
    form.addOperatorForExten(QStringLiteral("Anna"), QStringLiteral("201"), QStringLiteral("201"));
    QCOMPARE(entries(form.cbExten), (QStringList{QStringLiteral("202=202"), QStringLiteral("Anna (201)=201")}));
    form.cbExten->lineEdit()->setText(QStringLiteral("Anna (201)"));
    QCOMPARE(entries(form.cbAccount), (QStringList{QStringLiteral("SIP/201=201")}));
}

void TestSupervisorWidgets::formSendsOnlyAFullChoice_data()
{
    // An empty request list means that no signal may be sent. Otherwise the list holds the
    // expected arguments: queue, account and penalty.
    QTest::addColumn<bool>("penaltyEnabled");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<QVariant>>("request");
    QTest::newRow("with penalty") << true << "Anna (201)"
                                  << QList<QVariant>{QStringLiteral("q1"), QStringLiteral("201"), 4};
    QTest::newRow("penalty hidden: 0") << false << "Anna (201)"
                                       << QList<QVariant>{QStringLiteral("q1"), QStringLiteral("201"), 0};
    QTest::newRow("no extension chosen") << true << "nobody" << QList<QVariant>{};
}

void TestSupervisorWidgets::formSendsOnlyAFullChoice()
{
    QFETCH(bool, penaltyEnabled);
    QFETCH(QString, typed);
    QFETCH(QList<QVariant>, request);
    wdgAddDynamicOperator form(QStringLiteral("q1"), penaltyEnabled);
    // Child widgets report themselves as not visible while their window is hidden, so the form
    // must be shown before the penalty fields are checked.
    form.show();
    QCOMPARE(form.spinPenalty->isVisible(), penaltyEnabled);
    QCOMPARE(form.lblPenalty->isVisible(), penaltyEnabled);
    form.addOperatorForExten(QStringLiteral("Anna"), QStringLiteral("201"), QStringLiteral("201"));
    form.cbExten->lineEdit()->setText(typed);
    if (penaltyEnabled)
        form.spinPenalty->setValue(4);
    QSignalSpy sent(&form, &wdgAddDynamicOperator::sigAddOperatorRequested);
    // The slot is called directly, not through the button, so it must itself refuse "nobody",
    // which matches no entry.
    form.onAddOperatorRequested();
    QCOMPARE(sent.size(), request.isEmpty() ? 0 : 1);
    if (!request.isEmpty())
        QCOMPARE(sent.at(0), request);
    // Either way the form is cleared and closed.
    QVERIFY(!form.isVisible());
    QCOMPARE(form.cbExten->currentIndex(), -1);
    QCOMPARE(form.cbAccount->count(), 0);
    QCOMPARE(form.spinPenalty->value(), 0);
    // Clearing resets the choice, the accounts and the penalty but keeps the list of extensions,
    // so the form can be opened again without refilling.
    QCOMPARE(form.cbExten->count(), 1);
}

void TestSupervisorWidgets::addButtonFillsTheFormOnce()
{
    auto *form = new wdgAddDynamicOperator(QStringLiteral("q1"), false);
    // The guarded pointer becomes null when the form is destroyed, which lets the test see the
    // deletion without touching freed memory.
    QPointer<wdgAddDynamicOperator> alive(form);
    {
        wdgNewOperator button(form);
        int fills = 0;
        button.setFormFiller([&fills](wdgAddDynamicOperator *f) {
            ++fills;
            f->addOperatorForExten(QStringLiteral("Anna"), QStringLiteral("201"), QStringLiteral("201"));
        });
        // Setting the filler does not run it; the first click does. The second click opens the
        // form again with the fill count still at 1.
        QVERIFY(!button.isFormFilled());
        button.pbAdd->click();
        QVERIFY(form->isVisible());
        QCOMPARE(form->windowTitle(), QStringLiteral("Aggiungi Operatore"));
        QCOMPARE(form->windowModality(), Qt::ApplicationModal);
        QCOMPARE(form->minimumSize(), QSize(300, 150));
        form->close();
        button.pbAdd->click();
        QCOMPARE(fills, 1);
        QCOMPARE(form->cbExten->count(), 1);
        form->close();
    }
    // The button owns its form.
    QTRY_VERIFY(alive.isNull());
}

void TestSupervisorWidgets::periodDates_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    // 6 March 2024 is a Wednesday. Passing the current time in as data keeps the expected dates
    // independent of the clock.
    const QDateTime wed = at(2024, 3, 6, 15, 20, 30);
    QTest::newRow("last hour") << 0 << wed << at(2024, 3, 6, 14, 20, 30) << wed;
    QTest::newRow("today") << 1 << wed << at(2024, 3, 6) << wed;
    // Weeks start on Monday: Sunday 10 March still belongs to the week of 4 March, and a Monday is
    // the start of its own week.
    QTest::newRow("current week on a Sunday") << 2 << at(2024, 3, 10, 8) << at(2024, 3, 4) << at(2024, 3, 10, 8);
    QTest::newRow("current week on a Monday") << 2 << at(2024, 3, 4, 8) << at(2024, 3, 4) << at(2024, 3, 4, 8);
    QTest::newRow("current month") << 3 << wed << at(2024, 3, 1) << wed;
    // Today counts as one of the days: 6 to 29 February are 24 days and 1 to 6 March are 6,
    // together 30. The 90-day row counts the same way.
    QTest::newRow("30 days") << 4 << wed << at(2024, 2, 6) << wed;
    QTest::newRow("90 days") << 6 << wed << at(2023, 12, 8) << wed;
    // Periods that are already over end at the last millisecond of their final day, while running
    // periods end at the current time.
    QTest::newRow("yesterday") << 7 << wed << at(2024, 3, 5) << at(2024, 3, 5, 23, 59, 59, 999);
    QTest::newRow("previous week") << 8 << wed << at(2024, 2, 26) << at(2024, 3, 3, 23, 59, 59, 999);
    QTest::newRow("previous month on 1 March, leap year")
        << 9 << at(2024, 3, 1, 0, 5) << at(2024, 2, 1) << at(2024, 2, 29, 23, 59, 59, 999);
    // Going back one month from January must also step the year back, to December 2024.
    QTest::newRow("previous month in January")
        << 9 << at(2025, 1, 15) << at(2024, 12, 1) << at(2024, 12, 31, 23, 59, 59, 999);
}

void TestSupervisorWidgets::periodDates()
{
    QFETCH(int, type);
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    QDateTime start;
    QDateTime end;
    QVERIFY(ZCTISERVER::datesFromPeriodAt(LINKORA::PeriodType(type), now, &start, &end));
    QCOMPARE(start, from);
    QCOMPARE(end, to);
}

void TestSupervisorWidgets::periodDialogRefusesAnEmptyPeriod()
{
    // Outside 0..9 nothing is computed and the outputs stay.
    QDateTime kept = at(2020, 1, 1);
    // The end pointer is null, so a refused type must return false before anything is written
    // through either pointer.
    QVERIFY(!ZCTISERVER::datesFromPeriod(LINKORA::PERIOD_CUSTOM, &kept, nullptr));
    QVERIFY(!ZCTISERVER::datesFromPeriod(LINKORA::PERIOD_INVALID, &kept, nullptr));
    QCOMPARE(kept, at(2020, 1, 1));

    dlgPeriod dialog;
    QStringList warnings;
    // Replacing the warning hook collects title and text in a list, so the test can compare them
    // without a message box waiting for an answer.
    dialog.warn = [&warnings](const QString &title, const QString &text) {
        warnings << title + QLatin1Char('|') + text;
    };
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    // Start and end are equal, the boundary case: the start must be strictly earlier. Saving then
    // warns once, and the dialog stays open without being accepted.
    dialog.setPeriods(at(2024, 3, 1, 10), at(2024, 3, 1, 10));
    dialog.show();
    dialog.btSave->click();
    QCOMPARE(warnings,
             QStringList{QStringLiteral(
                 "Dati incongruenti|La data di partenza del periodo di osservazione deve essere inferiore a "
                 "quella di fine del periodo.")});
    QVERIFY(dialog.isVisible());
    QCOMPARE(accepted.size(), 0);
    dialog.setPeriods(at(2024, 3, 1, 10), at(2024, 3, 2, 10));
    dialog.btSave->click();
    QCOMPARE(accepted.size(), 1);
    // The count is still the one from the refused attempt, so the valid period raised no second
    // warning.
    QCOMPARE(warnings.size(), 1);
}

// The macro supplies main with an application object. The moc file is included below it because
// the Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(TestSupervisorWidgets)
#include "tst_supervisorwidgets.moc"
