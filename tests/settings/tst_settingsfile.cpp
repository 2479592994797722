// The settings store over zcti.ini: loading, saving, defaults, clamps,
// migration, writers of single groups and the accessors.
#include "ModalAnswerer.h"
#include "SettingsFixture.h"
#include "SimpleObfuscator.h"
#include "ZSettings.h"
#include "ZSettingsDialog.h"
#include "ZSettingsDialogTexts.h"
#include "ZctiLogger.h"

#include <QtGui/QStandardItemModel>
#include <QtTest/QtTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTreeView>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using Getter = std::function<QVariant(ZSettingsDialog &)>;
// QVariant can carry a type of our own only once it is declared here, and the test tables pass a
// Getter through QVariant between addColumn, newRow and QFETCH. The macro specialises a template,
// so it stands at global scope, before the anonymous namespace and before the first table that
// uses the type.
Q_DECLARE_METATYPE(Getter)

// When the dialog's form is built: the store answers the same in each case.
enum class FormAt { Never, BeforeLoad, AfterLoad };
// Declared for the same reason as Getter: the data tables hold FormAt in a column, which QtTest
// stores as a QVariant.
Q_DECLARE_METATYPE(FormAt)

namespace
{

// Gives a store that has read the settings file, and the caller owns it. The file has to exist
// before the call: without one, init() takes the first-run path and opens modal windows, as
// firstRun() shows, and a test with nobody to answer them would hang.
std::unique_ptr<ZSettingsDialog> loadedStore(const ZctiConfig &config = ZctiConfig(), FormAt form = FormAt::Never)
{
    auto store = std::make_unique<ZSettingsDialog>(config);
    // A form built this early still holds its initial values when init() reads the file, so this
    // case fails if loading fills the members but not the widgets, or the other way round.
    if (form == FormAt::BeforeLoad)
        ZSettingsDialogTest::buildForm(*store);
    store->init();
    // Here the widgets are made from values that are already loaded. Together with the case above
    // it shows that the order of the two steps does not change what the accessors return.
    if (form == FormAt::AfterLoad)
        ZSettingsDialogTest::buildForm(*store);
    return store;
}

// One row for each FormAt value. A test that takes its rows from here must fetch a column named
// "form".
void addFormMoments()
{
    QTest::addColumn<FormAt>("form");
    QTest::newRow("no form") << FormAt::Never;
    QTest::newRow("form before the file is read") << FormAt::BeforeLoad;
    QTest::newRow("form after the file is read") << FormAt::AfterLoad;
}

// Finds a widget of the form by its object name, or gives nullptr if no child has both this name
// and this type. The form is built first because the store runs without one until asked; helpers
// call this several times on one dialog, so buildForm() has to cope with a form that is already
// there. The dialog keeps ownership of the widget.
template<typename W>
W *child(ZSettingsDialog &d, const char *name)
{
    ZSettingsDialogTest::buildForm(d);
    return d.findChild<W *>(QLatin1String(name));
}

// Makes a Getter for a setting that is read off its form field. One helper serves both kinds of
// field: a combo box of that name is looked for first, and otherwise a line edit must exist, since
// its pointer is used without a check. The lambda keeps the bare pointer to the name, so pass a
// string literal, which outlives it.
Getter formText(const char *name)
{
    return [name](ZSettingsDialog &d) -> QVariant {
        if (auto *box = child<QComboBox>(d, name))
            return box->currentText();
        return child<QLineEdit>(d, name)->text();
    };
}

// The counterpart of formText() for check boxes. It too keeps only the pointer to the name, and
// the check box must exist in the form.
Getter formChecked(const char *name)
{
    return [name](ZSettingsDialog &d) -> QVariant {
        return child<QCheckBox>(d, name)->isChecked();
    };
}

// Gives the text under which a password stands in the settings file. Tests compare it with what
// the store wrote, so they rely on hide() giving the same result each time for the same input. The
// argument is read as UTF-8, which matters for passwords with umlauts.
QString scrambled(const char *clear)
{
    return SimpleObfuscator::hide(QString::fromUtf8(clear));
}

} // namespace

// QtTest finds the private slots through the meta-object and runs them in the order in which they
// are declared. A slot whose name ends in _data is not a test of its own; it fills the table for
// the slot with the same name without the suffix.
class TestSettingsFile : public QObject
{
    Q_OBJECT

    struct RoundTrip {
        // Declared first so that it is destroyed last: members go in reverse order, so both stores
        // are gone before the fixture with their settings file is taken down.
        SettingsFixture fx;
        // The store that read the file as the test wrote it and then saved it.
        std::unique_ptr<ZSettingsDialog> loaded;
        // The store that read the file after that save. A value that loads well but is saved
        // wrongly shows up here.
        std::unique_ptr<ZSettingsDialog> reloaded;
        // Number of keys in the file straight after the save, which roundTripEnd() compares with
        // the table.
        int saved = 0;
    };
    // Shared by the rows of roundTrip(): null until the first row that runs fills it, and reset by
    // roundTripEnd(). It lives in the test object because each row is a separate call of the slot.
    std::unique_ptr<RoundTrip> m_roundTrip;

private slots:
    void initTestCase();
    void fileNeverOpenToOthers();
    void roundTrip_data();
    void roundTrip();
    // Has to stay directly behind roundTrip(), as it checks and then frees the state which those
    // rows leave behind.
    void roundTripEnd();
    void readRules_data();
    void readRules();
    void defaultsOnEmptyFile_data();
    void defaultsOnEmptyFile();
    void firstRun();
    void languageReadAtConstruction_data();
    void languageReadAtConstruction();
    void registrarMigration_data();
    void registrarMigration();
    void passwordFromOldFile();
    void warningBeforeLoggerIsKept();
    void favourites();
    void actionsLoadAndSave();
    void actionsWithEqualHashStayApart();
    void thresholdsAndReport();
    void audioVolumes();
    void windowState();
    void layouts();
    void tableHeaders();
    void sipSettingsFromServer_data();
    void sipSettingsFromServer();
    void pauseSwitches();
    void accounts();
    void failedWriteIsLogged();
};

void TestSettingsFile::initTestCase()
{
    // QtTest calls initTestCase() ahead of the tests, so the type has its run-time id before the
    // first table with a Getter column is built.
    qRegisterMetaType<Getter>();
}

namespace
{

// One setting as the tests see it from both sides: the raw text in the file, and what an accessor
// of the store makes of it. The two may differ; the password row stores the scrambled text and
// expects the clear one, and the License row stores the text "2" and expects the number 2.
struct KeyRow {
    QString key;
    QString stored;
    Getter getter;
    QVariant expected;
};

// Every key of the file with a value that is not its default.
QList<KeyRow> keyRows()
{
    // The values are chosen to differ from the defaults, as a key that the loader ignored would
    // otherwise still give the expected answer. So switches that are on by default are stored as
    // 0, such as CTI/PopupCall and GUI/keypad, and those that are off by default as 1.
    QList<KeyRow> rows;
    // Turns a reader of ZctiConfig into a Getter, for settings that are checked through
    // getConfig(). The configuration is fetched on each call, so the Getter sees the present state
    // of the store it is given. The reader is captured by value because it must outlive this
    // function.
    const auto cfg = [](std::function<QVariant(const ZctiConfig &)> f) {
        return Getter([f](ZSettingsDialog &d) {
            return f(d.getConfig());
        });
    };
    // Appends one row. It holds a reference to the local list, so it is of use only inside this
    // function, unlike the Getters, which travel on with the rows.
    const auto row = [&rows](const char *key, const QString &stored, Getter g, QVariant expected) {
        rows << KeyRow{QString::fromLatin1(key), stored, g, expected};
    };
    row(
        "CTI/Zaddress",
        QStringLiteral("pbx.example:5039"),
        [](ZSettingsDialog &d) {
            return d.getZAddress();
        },
        QStringLiteral("pbx.example:5039"));
    row(
        "CTI/user",
        QStringLiteral("alice@acme"),
        [](ZSettingsDialog &d) {
            return d.getZUsername();
        },
        QStringLiteral("alice@acme"));
    // The file holds the scrambled form while the accessor gives the clear text, so this row
    // covers both directions: reading has to unscramble, and saving has to produce exactly the
    // same scrambled text again.
    row(
        "CTI/password",
        scrambled("s3cret"),
        [](ZSettingsDialog &d) {
            return d.getZPassword();
        },
        QStringLiteral("s3cret"));
    row(
        "CTI/account",
        QStringLiteral("line-2"),
        [](ZSettingsDialog &d) {
            return d.getSelectedAccount();
        },
        QStringLiteral("line-2"));
    row(
        "CTI/License",
        QStringLiteral("2"),
        [](ZSettingsDialog &d) {
            return d.getSelectedAppMode();
        },
        2);
    row("CTI/SIPProtocol",
        QStringLiteral("TLS"),
        cfg([](const ZctiConfig &c) {
            return c.sipProtocol.value;
        }),
        QStringLiteral("TLS"));
    row(
        "CTI/SIPRegistrarAddress",
        QStringLiteral("10.0.0.9:5070"),
        [](ZSettingsDialog &d) {
            return d.getSipRegistrarAddress();
        },
        QStringLiteral("10.0.0.9:5070"));
    row(
        "CTI/SIPProxyAddress",
        QStringLiteral("proxy.example"),
        [](ZSettingsDialog &d) {
            return d.getSipProxyAddress();
        },
        QStringLiteral("proxy.example"));
    row("CTI/spkdevice",
        QStringLiteral("Speakers"),
        cfg([](const ZctiConfig &c) {
            return c.spkDevice.value;
        }),
        QStringLiteral("Speakers"));
    row("CTI/ringdevice",
        QStringLiteral("Bell"),
        cfg([](const ZctiConfig &c) {
            return c.ringDevice.value;
        }),
        QStringLiteral("Bell"));
    row("CTI/micdevice",
        QStringLiteral("Mic"),
        cfg([](const ZctiConfig &c) {
            return c.micDevice.value;
        }),
        QStringLiteral("Mic"));
    // getAudioVolumes() fills both volumes at once. This row and the next pick one each, and the
    // values 40 and 60 differ so that swapped arguments would be noticed.
    row(
        "CTI/micVol",
        QStringLiteral("40"),
        [](ZSettingsDialog &d) {
            int m, s;
            d.getAudioVolumes(m, s);
            return m;
        },
        40);
    row(
        "CTI/spkVol",
        QStringLiteral("60"),
        [](ZSettingsDialog &d) {
            int m, s;
            d.getAudioVolumes(m, s);
            return s;
        },
        60);
    row("CTI/SipTos",
        QStringLiteral("46"),
        cfg([](const ZctiConfig &c) {
            return int(c.sipTos.value);
        }),
        46);
    row("CTI/AudioTos",
        QStringLiteral("184"),
        cfg([](const ZctiConfig &c) {
            return int(c.audioTos.value);
        }),
        184);
    // The accessor's value is converted to a plain uint, which QVariant can hold and print. The
    // stored 5 is 1 + 4, so two separate bits have to survive the trip.
    row(
        "CTI/cdrFilterValue",
        QStringLiteral("5"),
        [](ZSettingsDialog &d) {
            return uint(d.getCdrFilterValue());
        },
        5u);
    row("CTI/MinJitterBufferMillis",
        QStringLiteral("40"),
        cfg([](const ZctiConfig &c) {
            return int(c.minJitterBufferMillis);
        }),
        40);
    row("CTI/SipMessageTrace",
        QStringLiteral("true"),
        cfg([](const ZctiConfig &c) {
            return c.sipMessageTrace;
        }),
        true);
    row("CTI/MaxJitterBufferMillis",
        QStringLiteral("200"),
        cfg([](const ZctiConfig &c) {
            return int(c.maxJitterBufferMillis);
        }),
        200);
    row("CTI/SecondsWithoutMediaBeforeHangup",
        QStringLiteral("30"),
        cfg([](const ZctiConfig &c) {
            return int(c.secondsWithoutMediaBeforeHangup);
        }),
        30);
    row(
        "CTI/startMinimized",
        QStringLiteral("1"),
        [](ZSettingsDialog &d) {
            return d.isStartMinimizedSet();
        },
        true);
    row(
        "CTI/importOutlookContacts",
        QStringLiteral("1"),
        [](ZSettingsDialog &d) {
            return d.isOutlookImportRequested();
        },
        true);
    row(
        "CTI/actionsToExten",
        QStringLiteral("1"),
        [](ZSettingsDialog &d) {
            return d.isExtenActionsEnabled();
        },
        true);
    row(
        "CTI/outboundActions",
        QStringLiteral("1"),
        [](ZSettingsDialog &d) {
            return d.isOutboundActionsEnabled();
        },
        true);
    row(
        "CTI/actionsOnC2c",
        QStringLiteral("1"),
        [](ZSettingsDialog &d) {
            return d.isC2cActionsEnabled();
        },
        true);
    row(
        "CTI/CopyToCall",
        QStringLiteral("1"),
        [](ZSettingsDialog &d) {
            return d.isCopyToCallEnabled();
        },
        true);
    // Popups are on when the key is absent, so the stored 0 is what proves that the key was read.
    row(
        "CTI/PopupCall",
        QStringLiteral("0"),
        [](ZSettingsDialog &d) {
            return d.isPopupCallEnabled();
        },
        false);
    row(
        "CTI/checkUpdatesAtStartup",
        QStringLiteral("0"),
        [](ZSettingsDialog &d) {
            return d.isCheckUpdatesAtStartupEnabled();
        },
        false);
    row(
        "CTI/checkUpdatesTimeoutMins",
        QStringLiteral("120"),
        [](ZSettingsDialog &d) {
            return d.checkUpdatesTimeoutMinutes();
        },
        120);
    row(
        "CTI/maxCdrViewDays",
        QStringLiteral("7"),
        [](ZSettingsDialog &d) {
            return d.getMaxCdrViewDays();
        },
        7);
    row(
        "CTI/Language",
        QStringLiteral("1"),
        [](ZSettingsDialog &d) {
            return d.getLanguageId();
        },
        1);
    // The store answers true here only while the pause settings are enabled, so the Getter enables
    // them first. This changes the store that the other rows share, but not the file, which was
    // saved before any Getter runs.
    row(
        "CTI/PauseOnLogoff",
        QStringLiteral("1"),
        [](ZSettingsDialog &d) {
            d.setPauseSettingsEnabled(true);
            return d.isPauseOnLogoffRequired();
        },
        true);
    row(
        "CTI/PauseOnIncomingCall",
        QStringLiteral("1"),
        [](ZSettingsDialog &d) {
            d.setPauseSettingsEnabled(true);
            return d.isPauseOnInQueueCallRequired();
        },
        true);
    // These three settings are read from the form's widgets. The first Getter of this kind builds
    // the form on a store that is already loaded, so the widgets must pick up the loaded values
    // and not the initial ones.
    row("CTI/rapidCallMods", QStringLiteral("ALT"), formText("cbRapidCallModifier"), QStringLiteral("ALT"));
    row("CTI/rapidCallKey", QStringLiteral("7"), formText("leRapidCallKey"), QStringLiteral("7"));
    // This key is stored as the words true and false, where many other switches use 1 and 0. The
    // file is compared as text, so a save that wrote 1 here would fail the row.
    row("CTI/useLocalSipRegistrar", QStringLiteral("true"), formChecked("cbUseLocalSIPRegistrar"), true);
    row("CTI/queueNames",
        QStringLiteral("sales,support"),
        cfg([](const ZctiConfig &c) {
            return c.queueNames;
        }),
        QStringLiteral("sales,support"));
    row("CTI/contactsRefreshTimeoutSecs",
        QStringLiteral("1200"),
        cfg([](const ZctiConfig &c) {
            return int(c.contactsRefreshTimeoutSecs);
        }),
        1200);
    row("CTI/cdrRefreshTimeoutSecs",
        QStringLiteral("45"),
        cfg([](const ZctiConfig &c) {
            return int(c.cdrRefreshTimeoutSecs);
        }),
        45);
    row("CTI/codecOrderRefreshTimeoutSecs",
        QStringLiteral("60"),
        cfg([](const ZctiConfig &c) {
            return int(c.codecOrderRefreshTimeoutSecs);
        }),
        60);
    row("CTI/identitiesRefreshTimeoutSecs",
        QStringLiteral("100"),
        cfg([](const ZctiConfig &c) {
            return int(c.identitiesRefreshTimeoutSecs);
        }),
        100);
    row("CTI/queueStatsRefreshTimeoutSecs",
        QStringLiteral("150"),
        cfg([](const ZctiConfig &c) {
            return int(c.queueStatsRefreshTimeoutSecs);
        }),
        150);
    // The empty middle part is on purpose. The text splits at each semicolon into "Spam", an empty
    // entry and "Old", which joined with bars gives "Spam||Old"; a loader that dropped empty
    // entries would give "Spam|Old", and the save could not restore the stored text.
    row("CTI/excludedOutlookFolders",
        QStringLiteral("Spam;;Old"),
        cfg([](const ZctiConfig &c) {
            return c.excludedOutlookFolders.join(QLatin1Char('|'));
        }),
        QStringLiteral("Spam||Old"));
    row(
        "CTI/chatKeepAliveSendIntervalSecs",
        QStringLiteral("60"),
        [](ZSettingsDialog &d) {
            return d.getChatKeepAliveSendIntervalSecs();
        },
        60);
    // The echo switches use the words on and off. The canceller and the suppressor are on by
    // default and so are stored as off, while the LMS filter is off by default and stored as on.
    row("CTI/echoCanceller",
        QStringLiteral("off"),
        cfg([](const ZctiConfig &c) {
            return c.echoCanceller;
        }),
        false);
    row("CTI/echoCancellerLmsFilter",
        QStringLiteral("on"),
        cfg([](const ZctiConfig &c) {
            return c.echoCancellerLmsFilter;
        }),
        true);
    row("CTI/echoSuppressor",
        QStringLiteral("off"),
        cfg([](const ZctiConfig &c) {
            return c.echoSuppressor;
        }),
        false);
    // A value with a fraction, so that a threshold read or written as a whole number is caught:
    // 12.5 would come back as 12 or 13.
    row("CTI/suppressorLowerThreshold",
        QStringLiteral("12.5"),
        cfg([](const ZctiConfig &c) {
            return c.suppressorLowerThreshold;
        }),
        12.5);
    row("CTI/suppressorUpperThreshold",
        QStringLiteral("30.5"),
        cfg([](const ZctiConfig &c) {
            return c.suppressorUpperThreshold;
        }),
        30.5);
    row("CTI/suppressorDivider",
        QStringLiteral("10"),
        cfg([](const ZctiConfig &c) {
            return c.suppressorDivider;
        }),
        10);
    row("CTI/suppressorConvergenceMillis",
        QStringLiteral("2000"),
        cfg([](const ZctiConfig &c) {
            return c.suppressorConvergenceMillis;
        }),
        2000);
    row(
        "DEBUG/dumpLinkoraMessages",
        QStringLiteral("1"),
        [](ZSettingsDialog &d) {
            return d.isLinkoraMessagesDumpEnabled();
        },
        true);
    row(
        "GUI/x",
        QStringLiteral("10"),
        [](ZSettingsDialog &d) {
            return d.getSavedPosition().x();
        },
        10);
    row(
        "GUI/y",
        QStringLiteral("20"),
        [](ZSettingsDialog &d) {
            return d.getSavedPosition().y();
        },
        20);
    row(
        "GUI/width",
        QStringLiteral("300"),
        [](ZSettingsDialog &d) {
            return d.getSavedWidth();
        },
        300);
    row(
        "GUI/height",
        QStringLiteral("400"),
        [](ZSettingsDialog &d) {
            return d.getSavedHeigth();
        },
        400);
    row(
        "GUI/slimMode",
        QStringLiteral("1"),
        [](ZSettingsDialog &d) {
            return d.isSlimMode();
        },
        true);
    row(
        "GUI/keypad",
        QStringLiteral("0"),
        [](ZSettingsDialog &d) {
            return d.isKeyPadVisible();
        },
        false);
    row(
        "GUI/volumes",
        QStringLiteral("0"),
        [](ZSettingsDialog &d) {
            return d.isVolumesFrameVisible();
        },
        false);
    row(
        "GUI/qcallsCount",
        QStringLiteral("1"),
        [](ZSettingsDialog &d) {
            return d.isQCallsCountVisible();
        },
        true);
    row(
        "GUI/funcButtons",
        QStringLiteral("0"),
        [](ZSettingsDialog &d) {
            return d.isFuncButtonsFrameVisible();
        },
        false);
    row(
        "GUI/layoutLock",
        QStringLiteral("1"),
        [](ZSettingsDialog &d) {
            return d.isLayoutLocked();
        },
        true);
    row(
        "GUI/visuallyImpaired",
        QStringLiteral("1"),
        [](ZSettingsDialog &d) {
            return d.isVisuallyImpaired();
        },
        true);
    row(
        "GUI/playTones",
        QStringLiteral("1"),
        [](ZSettingsDialog &d) {
            return d.isPlayTonesEnabled();
        },
        true);
    // The file holds the period's name and the accessor gives an enumerator. Both sides are cast
    // to int because roundTrip() compares the values as strings.
    row(
        "CCReport/period",
        QStringLiteral("CURRWEEK"),
        [](ZSettingsDialog &d) {
            return int(d.getLastReportPeriod());
        },
        int(LINKORA::PERIOD_CURRWEEK));
    row(
        "CCReport/outputFileName",
        QStringLiteral("/tmp/report.pdf"),
        [](ZSettingsDialog &d) {
            return d.getLastReportFileName();
        },
        QStringLiteral("/tmp/report.pdf"));
    return rows;
}

} // namespace

// One file holding every key: loaded, saved, loaded again. A save writes each
// key back unchanged, or leaves alone the keys that only the loader knows.
void TestSettingsFile::roundTrip_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<Getter>("getter");
    QTest::addColumn<QVariant>("expected");
    // Each row is named after its key, so a failure report points at the setting, and a single key
    // can be chosen on the command line.
    for (const KeyRow &r : keyRows())
        QTest::newRow(qPrintable(r.key)) << r.key << r.stored << r.getter << r.expected;
}

// The first row that runs does the work for the whole table and the others only compare. One file
// with all keys present at once shows that no key disturbs another, and the work sits here rather
// than in the _data slot so that a row run by itself still gets its state.
void TestSettingsFile::roundTrip()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(Getter, getter);
    QFETCH(QVariant, expected);

    if (!m_roundTrip) {
        m_roundTrip = std::make_unique<RoundTrip>();
        QMap<QString, QVariant> values;
        for (const KeyRow &r : keyRows())
            values.insert(r.key, r.stored);
        // The order from here on matters: write the file, load it, save from that store, count the
        // keys, then load a second store from the saved file. Loading the second store before the
        // save would only read the test's own text again.
        m_roundTrip->fx.write(values);
        m_roundTrip->loaded = loadedStore();
        m_roundTrip->loaded->saveParameters();
        // Counted through a QSettings of its own, which reads the file anew and so sees what was
        // really written rather than what the store remembers.
        m_roundTrip->saved = QSettings(m_roundTrip->fx.file(), QSettings::IniFormat).allKeys().size();
        m_roundTrip->reloaded = loadedStore();
    }
    // Compared as strings because the Getters return bool, int, uint, double or text, while the
    // table's values were written by hand. In this form true is "true" and 5u is "5", whatever the
    // exact type was.
    QCOMPARE(getter(*m_roundTrip->loaded).toString(), expected.toString());
    // Compares the text in the file after the save with the text written before it. Equal meaning
    // is not enough: a 1 turned into true fails here even though it would load the same.
    QCOMPARE(m_roundTrip->fx.read(key).toString(), stored);
    QCOMPARE(getter(*m_roundTrip->reloaded).toString(), expected.toString());
}

void TestSettingsFile::roundTripEnd()
{
    // Fails when this slot is run without roundTrip(), as there is nothing to count then.
    QVERIFY(m_roundTrip);
    // eulaOk and utf8pwd come on top of the keys written.
    QCOMPARE(m_roundTrip->saved, keyRows().size() + 2);
    // Frees the stores and their fixture now, so that the next test's fixture does not overlap
    // with this one.
    m_roundTrip.reset();
}

// Values the loader clamps or reads with a fixed rule.
void TestSettingsFile::readRules_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<Getter>("getter");
    QTest::addColumn<QVariant>("expected");

    const Getter mode = [](ZSettingsDialog &d) {
        return d.getSelectedAppMode();
    };
    // The shared Getter for the microphone rows; the speaker volume is fetched only because the
    // call fills both.
    const Getter mic = [](ZSettingsDialog &d) {
        int m, s;
        d.getAudioVolumes(m, s);
        return m;
    };
    const Getter cdr = [](ZSettingsDialog &d) {
        return uint(d.getCdrFilterValue());
    };
    const Getter minutes = [](ZSettingsDialog &d) {
        return d.checkUpdatesTimeoutMinutes();
    };
    const Getter days = [](ZSettingsDialog &d) {
        return d.getMaxCdrViewDays();
    };
    const Getter language = [](ZSettingsDialog &d) {
        return d.getLanguageId();
    };
    const Getter echo = [](ZSettingsDialog &d) {
        return d.getConfig().echoCanceller;
    };
    const Getter lms = [](ZSettingsDialog &d) {
        return d.getConfig().echoCancellerLmsFilter;
    };
    const Getter proto = [](ZSettingsDialog &d) {
        return d.getConfig().sipProtocol.value;
    };

    // The stored modes 5 and -1 give 0, and so does text that is no number. The row with 1 shows
    // that the fallback does not swallow a valid mode.
    QTest::newRow("License 5") << "CTI/License"
                               << "5" << mode << QVariant(0);
    QTest::newRow("License -1") << "CTI/License"
                                << "-1" << mode << QVariant(0);
    QTest::newRow("License text") << "CTI/License"
                                  << "pro" << mode << QVariant(0);
    QTest::newRow("License 1") << "CTI/License"
                               << "1" << mode << QVariant(1);
    // Values outside 0 to 100 become 100 on both sides: 150 gives 100, and -1 gives 100 too, not
    // 0. Text is treated the same way. A stored 0 is valid and has to stay 0, or a muted
    // microphone would come back at full volume.
    QTest::newRow("micVol 150") << "CTI/micVol"
                                << "150" << mic << QVariant(100);
    QTest::newRow("micVol -1") << "CTI/micVol"
                               << "-1" << mic << QVariant(100);
    QTest::newRow("micVol text") << "CTI/micVol"
                                 << "loud" << mic << QVariant(100);
    QTest::newRow("micVol 0") << "CTI/micVol"
                              << "0" << mic << QVariant(0);
    // 4095 has its twelve lowest bits set, and what comes back is 1023, the ten lowest. That is
    // also the value used when the key is absent.
    QTest::newRow("cdrFilterValue 4095") << "CTI/cdrFilterValue"
                                         << "4095" << cdr << QVariant(1023u);
    // Zero is raised to 10 and 5000 is lowered to 1440, but a negative value is not raised to the
    // minimum: -5 gives -1. Text gives -1 as well, which differs from an absent key, for which the
    // store answers 60.
    QTest::newRow("timeout 0") << "CTI/checkUpdatesTimeoutMins"
                               << "0" << minutes << QVariant(10);
    QTest::newRow("timeout 5000") << "CTI/checkUpdatesTimeoutMins"
                                  << "5000" << minutes << QVariant(1440);
    QTest::newRow("timeout -5") << "CTI/checkUpdatesTimeoutMins"
                                << "-5" << minutes << QVariant(-1);
    QTest::newRow("timeout text") << "CTI/checkUpdatesTimeoutMins"
                                  << "often" << minutes << QVariant(-1);
    // The range is 1 to 30, so 0 gives 1 and 45 gives 30. Text gives the upper end, 30, which is
    // the default too, and not the lower end that reading it as 0 would lead to.
    QTest::newRow("days 0") << "CTI/maxCdrViewDays"
                            << "0" << days << QVariant(1);
    QTest::newRow("days 45") << "CTI/maxCdrViewDays"
                             << "45" << days << QVariant(30);
    QTest::newRow("days text") << "CTI/maxCdrViewDays"
                               << "week" << days << QVariant(30);
    // Valid ids are 0 to 2. Anything else, including a language code such as "it", gives 0 and not
    // the nearest valid id, so 3 becomes 0 while 2 is kept.
    QTest::newRow("Language 3") << "CTI/Language"
                                << "3" << language << QVariant(0);
    QTest::newRow("Language -1") << "CTI/Language"
                                 << "-1" << language << QVariant(0);
    QTest::newRow("Language text") << "CTI/Language"
                                   << "it" << language << QVariant(0);
    QTest::newRow("Language 2") << "CTI/Language"
                                << "2" << language << QVariant(2);
    // The words are matched with their case: "OFF" is not "off", so the canceller keeps its
    // default of true, and "ON" leaves the LMS filter at false. Accepting other spellings would
    // change what existing files mean.
    QTest::newRow("echo OFF") << "CTI/echoCanceller"
                              << "OFF" << echo << QVariant(true);
    QTest::newRow("LMS ON") << "CTI/echoCancellerLmsFilter"
                            << "ON" << lms << QVariant(false);
    // Writes an unrelated key so that the file exists and is not empty while the protocol is
    // missing from it. The store then answers UDP.
    QTest::newRow("protocol absent") << "CTI/other"
                                     << "x" << proto << QVariant(QStringLiteral("UDP"));
}

// Each row writes one key and loads it three times, once for each moment at which the form can be
// built. A clamp that is applied only in the members or only in the widgets would show as a
// difference between the three.
void TestSettingsFile::readRules()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(Getter, getter);
    QFETCH(QVariant, expected);

    SettingsFixture fx;
    fx.write({{key, stored}});
    for (const FormAt form : {FormAt::Never, FormAt::BeforeLoad, FormAt::AfterLoad}) {
        auto store = loadedStore(ZctiConfig(), form);
        const QVariant value = getter(*store);
        // The row's name does not tell which of the three passes failed, so the message does: 0 is
        // no form, 1 is a form before loading and 2 a form after it.
        QVERIFY2(value == expected, qPrintable(QStringLiteral("form %1: %2").arg(int(form)).arg(value.toString())));
    }
}

void TestSettingsFile::defaultsOnEmptyFile_data()
{
    addFormMoments();
}

void TestSettingsFile::defaultsOnEmptyFile()
{
    QFETCH(FormAt, form);
    SettingsFixture fx;
    // Creates the file with no content; the temporary QFile closes it at the end of the statement.
    // Without this step there would be no file, and init() would take the first-run path with its
    // modal windows instead of using the defaults.
    QFile(fx.file()).open(QIODevice::WriteOnly);
    auto store = loadedStore(ZctiConfig(), form);
    // Loading by itself must not build the form: with FormAt::Never there has to be none after
    // init(). Otherwise the three rows would all test the same case.
    QCOMPARE(ZSettingsDialogTest::hasForm(*store), form != FormAt::Never);
    QVERIFY(!store->isFirstRun());

    const ZctiConfig c = store->getConfig();
    QCOMPARE(store->getZAddress(), QString());
    QCOMPARE(store->getZPassword(), QString());
    QCOMPARE(store->getSipRegistrarAddress(), QString());
    QCOMPARE(c.sipProtocol.value, QStringLiteral("UDP"));
    // Set to 0 first, so that the 100 checked below can only have come from the call.
    int mic = 0, spk = 0;
    store->getAudioVolumes(mic, spk);
    QCOMPARE(mic, 100);
    QCOMPARE(spk, 100);
    QCOMPARE(uint(store->getCdrFilterValue()), 1023u);
    QCOMPARE(c.minJitterBufferMillis, quint16(0));
    QCOMPARE(c.sipTos.value, quint8(0));
    QCOMPARE(c.contactsRefreshTimeoutSecs, quint16(600));
    QCOMPARE(c.cdrRefreshTimeoutSecs, quint16(90));
    QCOMPARE(c.codecOrderRefreshTimeoutSecs, quint16(30));
    QCOMPARE(c.identitiesRefreshTimeoutSecs, quint16(300));
    QCOMPARE(c.queueStatsRefreshTimeoutSecs, quint16(300));
    QCOMPARE(c.excludedOutlookFolders, QStringList());
    QCOMPARE(c.chatKeepAliveSendIntervalSecs, 120);
    QVERIFY(c.echoCanceller);
    QVERIFY(!c.echoCancellerLmsFilter);
    QVERIFY(c.echoSuppressor);
    QCOMPARE(c.suppressorLowerThreshold, 10.0);
    QCOMPARE(c.suppressorUpperThreshold, 40.0);
    QCOMPARE(c.suppressorDivider, 15);
    QCOMPARE(c.suppressorConvergenceMillis, 4000);

    QVERIFY(!store->isStartMinimizedSet());
    QVERIFY(!store->isOutlookImportRequested());
    QVERIFY(store->isPopupCallEnabled());
    QVERIFY(!store->isCopyToCallEnabled());
    QVERIFY(store->isCheckUpdatesAtStartupEnabled());
    QCOMPARE(store->checkUpdatesTimeoutMinutes(), 60);
    QCOMPARE(store->getMaxCdrViewDays(), 30);
    QCOMPARE(store->getLanguageId(), 0);
    QCOMPARE(store->getSelectedAppMode(), 0);
    QVERIFY(!store->isLinkoraMessagesDumpEnabled());
    QVERIFY(!store->isExtenActionsEnabled());
    QCOMPARE(store->getClientApiServerLocalPort(), quint16(5039));

    // The file exists, so an absent window geometry reads as 0.
    QCOMPARE(store->getSavedPosition(), QPoint(0, 0));
    QCOMPARE(store->getSavedWidth(), 0);
    QCOMPARE(store->getSavedHeigth(), 0);
    QVERIFY(store->isKeyPadVisible());
    QVERIFY(store->isFuncButtonsFrameVisible());
    QVERIFY(store->isVolumesFrameVisible());
    QVERIFY(!store->isSlimMode());
    QVERIFY(!store->isQCallsCountVisible());
    QVERIFY(!store->isLayoutLocked());
    QCOMPARE(store->getLastReportPeriod(), LINKORA::PERIOD_TODAY);
    QCOMPARE(store->getAnswCallsTimeThresholdList(), QList<int>());
    // An empty file has no actions, so no event asks for one.
    QVERIFY(!store->isActionRequested(ZctiAction::EventRinging));

    // Now the other direction: which keys a save creates in a file that had none. The checks below
    // fix the spelling of the values too, for example "false" for the local registrar but "1" for
    // the popup.
    store->saveParameters();
    QCOMPARE(fx.read(QStringLiteral("CTI/utf8pwd")).toString(), QStringLiteral("true"));
    QCOMPARE(fx.read(QStringLiteral("CTI/rapidCallMods")).toString(), QStringLiteral("0"));
    QCOMPARE(fx.read(QStringLiteral("CTI/rapidCallKey")).toString(), QStringLiteral("1"));
    QCOMPARE(fx.read(QStringLiteral("CTI/useLocalSipRegistrar")).toString(), QStringLiteral("false"));
    QCOMPARE(fx.read(QStringLiteral("CTI/PopupCall")).toString(), QStringLiteral("1"));
    QCOMPARE(fx.read(QStringLiteral("CTI/cdrFilterValue")).toString(), QStringLiteral("1023"));
    // Keys that a save must not add when the file did not have them. Writing today's default into
    // the file would pin it there, and a later change of the default would no longer reach that
    // user. The volume and the layout lock are written by calls of their own, saveAudioVolumes()
    // and saveLayoutsLock().
    for (const char *k : {"CTI/queueNames",
                          "CTI/contactsRefreshTimeoutSecs",
                          "CTI/cdrRefreshTimeoutSecs",
                          "CTI/codecOrderRefreshTimeoutSecs",
                          "CTI/identitiesRefreshTimeoutSecs",
                          "CTI/queueStatsRefreshTimeoutSecs",
                          "CTI/excludedOutlookFolders",
                          "CTI/micVol",
                          "GUI/layoutLock",
                          "CTI/chatKeepAliveSendIntervalSecs"})
        QVERIFY2(!fx.contains(QLatin1String(k)), k);
    // The mask leaves only the group and other bits named in it, so the comparison with an empty
    // set holds whatever rights the owner has.
    QCOMPARE(QFile::permissions(fx.file())
                 & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup),
             QFileDevice::Permissions());
}

// Without a settings file the store asks for the connection data first.
// Stats every file as soon as it appears in the settings folder, from a
// thread of its own, while the store writes its first file. A file that is
// made owner-only only after it was written is caught in most rounds.
void TestSettingsFile::fileNeverOpenToOthers()
{
    // The checks up to the start of the thread may leave the function early, as no thread exists
    // yet. Between the start and the join there is deliberately none: QVERIFY returns on failure,
    // and destroying a std::thread that was not joined ends the whole program.
    SettingsFixture fx;
    // inotify and stat take the path as raw bytes in the encoding of the file system, hence
    // encodeName() and not a plain conversion.
    const QByteArray dir = QFile::encodeName(QFileInfo(fx.file()).absolutePath());
    // Non-blocking, so that the read in the observer cannot get stuck if poll reported data that
    // is then not there.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(watch >= 0);
    // The folder is watched and not the file, since the file is removed and made again. IN_CREATE
    // reports files made in place, and IN_MOVED_TO those written under a temporary name and then
    // renamed. The watch is set before the first save so that no file is missed.
    QVERIFY(::inotify_add_watch(watch, dir.constData(), IN_CREATE | IN_MOVED_TO) >= 0);
    // Written by the test and read by the observer without a lock, which is why it is atomic.
    std::atomic<bool> done{false};
    std::mutex mutex;
    // Filled by the observer under the mutex with one entry for each file it could stat, such as
    // "name 600". The test reads it only after the join.
    QStringList seen;
    std::thread observer([&] {
        // The buffer is read as inotify_event records, so it needs their alignment; a plain char
        // array does not promise it.
        alignas(inotify_event) char buffer[4096];
        pollfd poller{watch, POLLIN, 0};
        while (!done) {
            // The 20 ms limit lets the loop look at the stop flag again when nothing happens. A
            // timeout and an error both just start the next pass.
            if (::poll(&poller, 1, 20) <= 0)
                continue;
            const ssize_t n = ::read(watch, buffer, sizeof buffer);
            // One read can return several events packed one after the other. If the read fails, n
            // is -1 and the loop body does not run.
            for (ssize_t at = 0; at < n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                // Moves on before anything can skip the event; otherwise a continue below would
                // look at the same record for ever. A record is the fixed header plus len bytes of
                // name, and len includes the padding.
                at += ssize_t(sizeof(inotify_event) + event->len);
                // QSettings' lock file holds only a process id and a host name.
                if (!event->len || QByteArray(event->name).endsWith(".lock"))
                    continue;
                const QByteArray path = dir + '/' + event->name;
                struct stat info;
                // A temporary file may already have been renamed or removed by the time it is
                // looked at. That is no failure, so the event is dropped.
                if (::stat(path.constData(), &info) != 0)
                    continue;
                std::lock_guard<std::mutex> lock(mutex);
                // Keeps the nine permission bits and prints them in octal, so a file with read and
                // write for its owner alone ends in " 600", the form the check below looks for.
                seen << QStringLiteral("%1 %2").arg(QString::fromLocal8Bit(event->name)).arg(info.st_mode & 0777, 0, 8);
            }
        }
    });
    // Each round writes a new file; a rewrite follows the first write.
    for (int round = 0; round < 20; ++round) {
        // Without the removal only the first round would create the file, and the short moment
        // after its creation would be observed once instead of twenty times.
        QFile::remove(fx.file());
        // The store is not given an init(): with the file gone that would open the first-run
        // windows, and saving works without it.
        ZSettingsDialog store{ZctiConfig()};
        store.saveParameters();
        store.saveParameters();
    }
    done = true;
    // After this the observer no longer touches the list or the watch, so the descriptor can be
    // closed and the list read without the mutex.
    observer.join();
    ::close(watch);
    QVERIFY(QFile::exists(fx.file()));
    // Guards the loop below, which would pass without checking anything if the observer had seen
    // no file.
    QVERIFY(!seen.isEmpty());
    for (const QString &entry : qAsConst(seen))
        QVERIFY2(entry.endsWith(QLatin1String(" 600")), qPrintable(seen.join(QLatin1String(", "))));
}

// Runs init() with no settings file at all. A message box is expected first and then the dialog
// itself, and both block, so the answers must be queued before init() is called.
void TestSettingsFile::firstRun()
{
    SettingsFixture fx;
    ZSettingsDialog store{ZctiConfig()};
    // The window geometry that holds before any file is read. The width is checked again after
    // init(), since a first run must keep 508 instead of reading 0, as it would from an existing
    // file without the key.
    QCOMPARE(store.getSavedWidth(), 508);
    QCOMPARE(store.getSavedHeigth(), 604);
    QCOMPARE(store.getSavedPosition(), QPoint(200, 100));

    // Connected before init(), because the signal is sent during that call.
    QSignalSpy copy2call(&store, &ZSettingsDialog::sigCopy2CallToggled);
    ModalAnswerer answerer;
    answerer.press(QMessageBox::Ok);
    bool dialogShown = false;
    // Notes whether the second window really is the store and then rejects it, which closes the
    // dialog and lets init() return. The flag is only recorded here and checked after the call.
    answerer.then([&](QWidget *w) {
        dialogShown = w == &store;
        store.reject();
    });
    store.init();
    // Each entry is the title and the text of a message box, joined by a bar. Comparing the whole
    // list also shows that there was exactly one box.
    QCOMPARE(answerer.boxes,
             QStringList{QStringLiteral("Zeltrona CTI 4|Sembra che sia la prima volta che si esegue Zeltrona CTI 4.\n"
                                        "Prego inserire i dati di connessione a ZedaraziZID.")});
    QVERIFY(dialogShown);
    QVERIFY(store.isFirstRun());
    QCOMPARE(store.getSavedWidth(), 508);
    // The copy-to-call state is announced once even though the dialog was cancelled, with the
    // default of false.
    QCOMPARE(copy2call.count(), 1);
    QCOMPARE(copy2call.at(0).at(0).toBool(), false);
}

void TestSettingsFile::languageReadAtConstruction_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("language");
    QTest::newRow("spanish") << "2" << 2;
    QTest::newRow("beyond the list") << "7" << 0;
    QTest::newRow("not a number") << "en" << 0;
}

void TestSettingsFile::languageReadAtConstruction()
{
    QFETCH(QString, stored);
    QFETCH(int, language);
    SettingsFixture fx;
    fx.write({{QStringLiteral("CTI/Language"), stored}});
    // No init() here: the language has to be known as soon as the store is constructed. The
    // fallback is the same as in readRules(), so 7 and "en" give 0 while 2 is kept.
    ZSettingsDialog store{ZctiConfig()};
    QCOMPARE(store.getLanguageId(), language);
}

void TestSettingsFile::registrarMigration_data()
{
    QTest::addColumn<QString>("old");
    QTest::addColumn<QString>("registrar");
    QTest::newRow("old key with a value") << "10.1.1.1:5060"
                                          << "10.1.1.1:5060";
    QTest::newRow("empty old key") << ""
                                   << "pbx.example";
}

// A file with the older key CTI/SIPaddress is converted while it is loaded. An address in it moves
// to CTI/SIPRegistrarAddress. An empty one is dropped without making the new key, and the store
// then answers with the address of CTI/Zaddress, here pbx.example.
void TestSettingsFile::registrarMigration()
{
    QFETCH(QString, old);
    QFETCH(QString, registrar);
    SettingsFixture fx;
    fx.write(
        {{QStringLiteral("CTI/SIPaddress"), old}, {QStringLiteral("CTI/Zaddress"), QStringLiteral("pbx.example")}});
    auto store = loadedStore();
    QCOMPARE(store->getSipRegistrarAddress(), registrar);
    // The old key is gone although nothing was saved explicitly, so the loader itself changes the
    // file. If the key stayed, it would be carried over again at each start.
    QVERIFY(!fx.contains(QStringLiteral("CTI/SIPaddress")));
    QCOMPARE(fx.contains(QStringLiteral("CTI/SIPRegistrarAddress")), !old.isEmpty());
    if (!old.isEmpty())
        QCOMPARE(fx.read(QStringLiteral("CTI/SIPRegistrarAddress")).toString(), old);
}

// With no credential store reachable the scrambled password stays in the file:
// an old file logs in as before, and saving writes the same text again.
void TestSettingsFile::passwordFromOldFile()
{
    SettingsFixture fx;
    // A password with umlauts, to catch a step that goes through Latin-1 or ASCII on one side and
    // UTF-8 on the other.
    const QString hidden = scrambled("pässwörd");
    fx.write({{QStringLiteral("CTI/password"), hidden}});
    auto store = loadedStore();
    QCOMPARE(store->getZPassword(), QStringLiteral("pässwörd"));
    QCOMPARE(store->getConfig().password.value, QStringLiteral("pässwörd"));
    store->saveParameters();
    QCOMPARE(fx.read(QStringLiteral("CTI/password")).toString(), hidden);
    // Saved twice on purpose: text that was scrambled a second time, or a password lost by the
    // first save, would show only now.
    store->saveParameters();
    QCOMPARE(fx.read(QStringLiteral("CTI/password")).toString(), hidden);
    QVERIFY(!fx.text().contains(QStringLiteral("pässwörd")));

    store->setCtiPassword(QStringLiteral("new one"));
    store->saveParameters();
    QCOMPARE(fx.read(QStringLiteral("CTI/password")).toString(), scrambled("new one"));
    // Keeping the password in the file must leave a warning in the log, recognised by its fixed
    // beginning. The loop at the end makes sure that no log line quotes the new password in clear.
    const QStringList lines = fx.logLines();
    QVERIFY(std::any_of(lines.cbegin(), lines.cend(), [](const QString &l) {
        return l.startsWith(QStringLiteral("100 ") + QLatin1String(ZSettingsDialogTexts::logCredentialStore));
    }));
    for (const QString &line : lines)
        QVERIFY2(!line.contains(QStringLiteral("new one")), qPrintable(line));
}

// The credential store is out of reach here, so saving a password warns;
// at start-up that happens before the program's log exists.
void TestSettingsFile::warningBeforeLoggerIsKept()
{
    SettingsFixture fx;
    // The global logger is taken away to reproduce the time before the program's log exists, and
    // put back before the first check. A check that failed while it was null would return and
    // leave the following tests without a logger.
    Logger *const programLog = logger;
    logger = nullptr;
    {
        ZSettingsDialog store{ZctiConfig()};
        store.setCtiPassword(QStringLiteral("early one"));
        // The store is destroyed at the end of this block, before any flush. The warning therefore
        // has to be kept outside the object, which is also why flushPendingLog() is called on the
        // class.
        store.saveParameters();
    }
    logger = programLog;
    const QString warning = QStringLiteral("100 ") + QLatin1String(ZSettingsDialogTexts::logCredentialStore);
    // Counts the matching lines by reading the log again at each call, so the same lambda can be
    // used before and after each flush.
    auto warned = [&fx, &warning] {
        const QStringList lines = fx.logLines();
        return std::count_if(lines.cbegin(), lines.cend(), [&warning](const QString &l) {
            return l.startsWith(warning);
        });
    };
    // Nothing appears just because a logger is there again; the kept warning waits for the flush.
    // The first flush writes it once, and the second must add nothing, which shows that the first
    // emptied the list.
    QCOMPARE(warned(), 0);
    ZSettingsDialog::flushPendingLog();
    QCOMPARE(warned(), 1);
    ZSettingsDialog::flushPendingLog();
    QCOMPARE(warned(), 1);
}

void TestSettingsFile::favourites()
{
    SettingsFixture fx;
    // The numbers have a gap: the groups are 1, 2 and 7. The loader goes by how many groups there
    // are and not by their names, so it reads 1 to 3 and never reaches 7.
    fx.write({{QStringLiteral("FAVOURITES/1/contact"), QStringLiteral("c-1")},
              {QStringLiteral("FAVOURITES/2/contact"), QStringLiteral("c-2")},
              {QStringLiteral("FAVOURITES/7/contact"), QStringLiteral("c-7")}});
    auto store = loadedStore();
    // Three child groups: entries 1, 2 and 3 (the third missing, so empty).
    QVERIFY(store->isContactFavourite(QStringLiteral("c-1")));
    QVERIFY(store->isContactFavourite(QStringLiteral("c-2")));
    QVERIFY(!store->isContactFavourite(QStringLiteral("c-7")));
    QVERIFY(store->isContactFavourite(QString()));

    // Removes the empty entry that came from the missing group 3, and then adds c-1 although it is
    // in the list already. Duplicates are kept, so the list becomes c-1, c-2, c-1. Both calls
    // write the file at once, numbered from 1, and the old group 7 disappears with that.
    store->removeFavourites(QString());
    store->addFavourites(QStringLiteral("c-1"));
    QCOMPARE(fx.read(QStringLiteral("FAVOURITES/1/contact")).toString(), QStringLiteral("c-1"));
    QCOMPARE(fx.read(QStringLiteral("FAVOURITES/2/contact")).toString(), QStringLiteral("c-2"));
    QCOMPARE(fx.read(QStringLiteral("FAVOURITES/3/contact")).toString(), QStringLiteral("c-1"));
    QVERIFY(!fx.contains(QStringLiteral("FAVOURITES/7/contact")));

    // Only the first match goes, so c-1, c-2, c-1 turns into c-2, c-1. The rest moves up by one
    // number, and the group at the end must not stay behind.
    store->removeFavourites(QStringLiteral("c-1"));
    QCOMPARE(fx.read(QStringLiteral("FAVOURITES/1/contact")).toString(), QStringLiteral("c-2"));
    QCOMPARE(fx.read(QStringLiteral("FAVOURITES/2/contact")).toString(), QStringLiteral("c-1"));
    QVERIFY(!fx.contains(QStringLiteral("FAVOURITES/3/contact")));
}

void TestSettingsFile::actionsLoadAndSave()
{
    SettingsFixture fx;
    // Gives the three keys of one action group as pairs, ready to go into the map for the file.
    const auto entry = [](int i, int event, int type, const char *text) {
        const QString g = QStringLiteral("ACTIONS/%1/").arg(i);
        return QList<QPair<QString, QVariant>>{{g + QLatin1String("event"), event},
                                               {g + QLatin1String("actionType"), type},
                                               {g + QLatin1String("actionText"), QString::fromUtf8(text)}};
    };
    QMap<QString, QVariant> values;
    // Entries 1 and 2 are the same action under two numbers. Loading keeps one of them, so five
    // groups give four actions: two for the answered event (1 and 4), one for ringing and one for
    // closed.
    for (const auto &list : {entry(1, 1, 0, "http://crm.example/?n=<callernum>"),
                             entry(2, 1, 0, "http://crm.example/?n=<callernum>"),
                             entry(3, 0, 1, "/usr/bin/notify <callername>"),
                             entry(4, 1, 1, "/usr/bin/log <uid>"),
                             entry(5, 2, 0, "http://crm.example/close?<uid>")}) {
        for (const auto &kv : list)
            values.insert(kv.first, kv.second);
    }
    fx.write(values);
    auto store = loadedStore();

    const QList<ZctiAction> answered = store->getEventActions(ZctiAction::EventAnswered);
    QCOMPARE(answered.size(), 2);
    // The order is that of the hash keys and not that of the file, so the test may not expect
    // entry 1 ahead of entry 4.
    QVERIFY(answered.at(0).hashKey() <= answered.at(1).hashKey());
    for (const ZctiAction &a : answered)
        QCOMPARE(a.event, 1);
    QCOMPARE(store->getEventActions(ZctiAction::EventRinging).size(), 1);
    QVERIFY(store->isActionRequested(ZctiAction::EventClosed));
    QVERIFY(!store->isActionRequested(3));
    ZctiAction probe(1, 0, QStringLiteral("abc"));
    // The key is the hash of event, type and text written one after the other: 1, 0 and "abc" make
    // "10abc". The seed is fixed at 0, because with Qt's random seed for each process the order of
    // the actions could change from run to run.
    QCOMPARE(store->getActionKey(&probe), quint32(qHash(QStringLiteral("10abc"), 0)));

    store->saveParameters();
    // Four actions remain after the duplicate was dropped and are numbered 1 to 4, so group 5 of
    // the old file has to be removed.
    QVERIFY(!fx.contains(QStringLiteral("ACTIONS/5/event")));
    QList<quint32> keys;
    for (int i = 1; i <= 4; ++i) {
        const QString g = QStringLiteral("ACTIONS/%1/").arg(i);
        // Rebuilds each action from the saved file and takes its key. Ascending keys show that the
        // save writes the actions in the order in which the store holds them.
        const ZctiAction a(fx.read(g + QLatin1String("event")).toInt(),
                           fx.read(g + QLatin1String("actionType")).toInt(),
                           fx.read(g + QLatin1String("actionText")).toString());
        keys << a.hashKey();
    }
    QVERIFY(std::is_sorted(keys.cbegin(), keys.cend()));
}

// Two different actions whose 32-bit hashes are equal are both kept.
void TestSettingsFile::actionsWithEqualHashStayApart()
{
    const auto text = [](int i) {
        return QStringLiteral("http://crm.example/?id=%1").arg(i);
    };
    // Maps each hash met so far to the number whose text produced it. With 32 bits and evenly
    // spread hashes, a first collision can be expected after some 80,000 texts, so two million
    // tries leave ample room. The search stops as soon as a second text is found.
    QHash<quint32, int> seen;
    QString first, second;
    for (int i = 0; i < 2000000 && second.isEmpty(); ++i) {
        const quint32 h = ZctiAction(0, 0, text(i)).hashKey();
        const auto it = seen.constFind(h);
        if (it != seen.cend()) {
            first = text(it.value());
            second = text(i);
        }
        seen.insert(h, i);
    }
    QVERIFY2(!second.isEmpty(), "no hash collision found");
    // Confirms the premise before the store is involved: the two texts differ but their keys are
    // equal. A store that used the key alone to detect duplicates would lose one of them.
    QCOMPARE(ZctiAction(0, 0, first).hashKey(), ZctiAction(0, 0, second).hashKey());

    SettingsFixture fx;
    fx.write({{QStringLiteral("ACTIONS/1/event"), 0},
              {QStringLiteral("ACTIONS/1/actionType"), 0},
              {QStringLiteral("ACTIONS/1/actionText"), first},
              {QStringLiteral("ACTIONS/2/event"), 0},
              {QStringLiteral("ACTIONS/2/actionType"), 0},
              {QStringLiteral("ACTIONS/2/actionText"), second}});
    auto store = loadedStore();
    QStringList texts;
    for (const ZctiAction &a : store->getEventActions(0))
        texts << a.text;
    // With equal keys the order of the two is not laid down, so both lists are sorted before they
    // are compared.
    texts.sort();
    QStringList expected{first, second};
    expected.sort();
    QCOMPARE(texts, expected);
}

void TestSettingsFile::thresholdsAndReport()
{
    SettingsFixture fx;
    // The size says 2 while three entries follow, unsorted, and the period is a name that does not
    // exist.
    fx.write({{QStringLiteral("AnsweredCallsTimeThreshold/size"), 2},
              {QStringLiteral("AnsweredCallsTimeThreshold/1/threshold"), 30},
              {QStringLiteral("AnsweredCallsTimeThreshold/2/threshold"), 10},
              {QStringLiteral("AnsweredCallsTimeThreshold/3/threshold"), 20},
              {QStringLiteral("CCReport/period"), QStringLiteral("nonsense")}});
    auto store = loadedStore();
    // Five entries are read whatever the size says; unset ones drop out.
    QCOMPARE(store->getAnswCallsTimeThresholdList(), (QList<int>{30, 10, 20}));
    QCOMPARE(store->getLostCallsTimeThresholdList(), QList<int>());
    // An unknown period name gives -1, unlike an absent key, for which the store answers
    // PERIOD_TODAY.
    QCOMPARE(int(store->getLastReportPeriod()), -1);

    QSignalSpy changed(store.get(), &ZSettingsDialog::sigChangeThresholds);
    // Loading keeps the order of the file, 30, 10, 20. This call sorts the list and sends the
    // signal once.
    store->checkThresholds();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(store->getAnswCallsTimeThresholdList(), (QList<int>{10, 20, 30}));

    // Writes the file at once, without saveParameters(). The array of three shrinks to two, so
    // entry 3 of the old file has to go: the loader ignores the size and would otherwise read 5,
    // 15 and 20.
    store->saveReportParameters(LINKORA::PERIOD_PREVMONTH, {5, 15}, {60}, QStringLiteral("/tmp/out.csv"));
    QCOMPARE(fx.read(QStringLiteral("CCReport/period")).toString(), QStringLiteral("PREVMONTH"));
    QCOMPARE(fx.read(QStringLiteral("CCReport/outputFileName")).toString(), QStringLiteral("/tmp/out.csv"));
    QCOMPARE(fx.read(QStringLiteral("AnsweredCallsTimeThreshold/size")).toInt(), 2);
    QVERIFY(!fx.contains(QStringLiteral("AnsweredCallsTimeThreshold/3/threshold")));
    QCOMPARE(fx.read(QStringLiteral("LostCallsTimeThreshold/1/threshold")).toInt(), 60);

    auto reloaded = loadedStore();
    QCOMPARE(reloaded->getLastReportPeriod(), LINKORA::PERIOD_PREVMONTH);
    QCOMPARE(reloaded->getLastReportFileName(), QStringLiteral("/tmp/out.csv"));
    QCOMPARE(reloaded->getAnswCallsTimeThresholdList(), (QList<int>{5, 15}));
    QCOMPARE(reloaded->getLostCallsTimeThresholdList(), QList<int>{60});
}

void TestSettingsFile::audioVolumes()
{
    SettingsFixture fx;
    fx.write({{QStringLiteral("CTI/micVol"), 20}});
    auto store = loadedStore();
    // One value above the range and one at its lower end. The store takes both as they are, so
    // until the next load the accessor gives 150; a later load would turn that into 100, as
    // readRules() shows.
    store->saveAudioVolumes(150, 0);
    int mic = 0, spk = 0;
    store->getAudioVolumes(mic, spk);
    QCOMPARE(mic, 150);
    QCOMPARE(spk, 0);
    // The setting remembers the value it replaced, here the 20 from the file.
    QCOMPARE(store->getConfig().micVol.previous, 20);
    // Written unchanged; the loader clamps.
    QCOMPARE(fx.read(QStringLiteral("CTI/micVol")).toInt(), 150);
    QCOMPARE(fx.read(QStringLiteral("CTI/spkVol")).toInt(), 0);
}

void TestSettingsFile::windowState()
{
    SettingsFixture fx;
    fx.write({{QStringLiteral("GUI/keypad"), 1}});
    auto store = loadedStore();
    store->setKeyPadVisible(false);
    QVERIFY(!store->isKeyPadVisible());
    // Changing one panel must leave the others alone; this one is still at its default.
    QVERIFY(store->isFuncButtonsFrameVisible());
    store->setFuncButtonsVisible(false);
    store->setVolumesVisible(false);
    store->setQCallsCountVisible(true);
    store->setSlimMode(true);
    store->setVisuallyImpaired(true);
    store->setPlayTonesEnabled(true);
    // A negative position is valid, for example on a screen to the left of the main one, and must
    // not be clamped or mistaken for an unset value.
    store->savePos(-5, 7);
    store->saveDimension(640, 480);
    // Setters change memory only.
    QCOMPARE(fx.read(QStringLiteral("GUI/keypad")).toInt(), 1);
    store->saveParameters();
    const QMap<QString, int> expected{{QStringLiteral("keypad"), 0},
                                      {QStringLiteral("funcButtons"), 0},
                                      {QStringLiteral("volumes"), 0},
                                      {QStringLiteral("qcallsCount"), 1},
                                      {QStringLiteral("slimMode"), 1},
                                      {QStringLiteral("visuallyImpaired"), 1},
                                      {QStringLiteral("playTones"), 1},
                                      {QStringLiteral("x"), -5},
                                      {QStringLiteral("y"), 7},
                                      {QStringLiteral("width"), 640},
                                      {QStringLiteral("height"), 480}};
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(fx.read(QStringLiteral("GUI/") + it.key()).toString(), QString::number(it.value()));

    // Unlike the setters above, this call writes its key immediately, and no saveParameters()
    // follows.
    store->saveLayoutsLock(true);
    QCOMPARE(fx.read(QStringLiteral("GUI/layoutLock")).toString(), QStringLiteral("1"));
    QVERIFY(store->isLayoutLocked());
}

void TestSettingsFile::layouts()
{
    SettingsFixture fx;
    ZSettingsDialog store{ZctiConfig()};
    QSplitter source;
    source.addWidget(new QWidget);
    source.addWidget(new QWidget);
    source.resize(300, 100);
    // Uneven sizes, so that the saved state differs from the even split of the two target
    // splitters. With equal sizes a restore that did nothing would pass.
    source.setSizes({50, 250});
    // Only the first state has content. The second is empty, as if that splitter had never been
    // saved.
    store.saveLayouts(source.saveState(), QByteArray());

    QSplitter mainSplitter, linesSplitter;
    for (QSplitter *s : {&mainSplitter, &linesSplitter}) {
        s->addWidget(new QWidget);
        s->addWidget(new QWidget);
        s->resize(300, 100);
        s->setSizes({150, 150});
    }
    // Kept for the comparison below: an empty stored state must leave the lines splitter exactly
    // as it was, while the main one takes over the saved state.
    const QByteArray linesBefore = linesSplitter.saveState();
    store.restoreLayouts(&mainSplitter, &linesSplitter);
    QCOMPARE(mainSplitter.saveState(), source.saveState());
    QCOMPARE(linesSplitter.saveState(), linesBefore);
    // Null pointers have to be accepted, with nothing to restore. The check is simply that the
    // call returns.
    store.restoreLayouts(nullptr, nullptr);
}

void TestSettingsFile::tableHeaders()
{
    SettingsFixture fx;
    ZSettingsDialog store{ZctiConfig()};
    // The store picks the saved state by the view's object name, so the name is part of the
    // set-up. The model is a child of the view and is deleted with it, so the pointer returned
    // owns both.
    const auto makeView = [](const char *name, int columns) {
        auto *view = new QTreeView;
        view->setObjectName(QLatin1String(name));
        auto *model = new QStandardItemModel(0, columns, view);
        view->setModel(model);
        return std::unique_ptr<QTreeView>(view);
    };

    auto saved = makeView("tvCdr", 4);
    saved->header()->resizeSection(1, 123);
    // Only the last argument is a real header state, from the view with the 123 pixel column.
    // "fav" and "ext" are plain bytes that no header accepts, and the third is empty; the loop
    // further down relies on that.
    store.saveTablesHeaders(QByteArray("fav"), QByteArray("ext"), QByteArray(), saved->header()->saveState());
    QCOMPARE(fx.read(QStringLiteral("GUI/favTabState")).toByteArray(), QByteArray("fav"));
    QCOMPARE(fx.read(QStringLiteral("GUI/extTabState")).toByteArray(), QByteArray("ext"));

    // A view with a name the store does not know is refused, whatever its columns are.
    auto other = makeView("tvOther", 4);
    QVERIFY(!store.restoreTableHeaders(other.get()));

    // A fresh view with the same name and number of columns, so the width of 123 can only come
    // from the stored state.
    auto cdr = makeView("tvCdr", 4);
    QVERIFY(store.restoreTableHeaders(cdr.get()));
    QCOMPARE(cdr->header()->sectionSize(1), 123);

    // A state that cannot be applied is reverted: the view keeps its state and
    // the call says that the restore failed.
    for (const char *name : {"tvFavourites", "tvContacts"}) {
        auto view = makeView(name, 3);
        // Gives the view a state of its own that differs from the default, so that a revert which
        // merely reset the header would not pass the comparison of the saved states.
        view->header()->resizeSection(2, 77);
        const QByteArray before = view->header()->saveState();
        QVERIFY(!store.restoreTableHeaders(view.get()));
        QCOMPARE(view->header()->count(), 3);
        QCOMPARE(view->header()->saveState(), before);
        const QString failure = QStringLiteral("100 %1 Failed to restore %2 header, reverting changes...")
                                    .arg(QLatin1String(ZSettingsDialogTexts::logRestoreHeaders), QLatin1String(name));
        QVERIFY2(fx.logLines().contains(failure), qPrintable(fx.logLines().join(QLatin1Char('\n'))));
    }
}

void TestSettingsFile::sipSettingsFromServer_data()
{
    QTest::addColumn<bool>("localRegistrar");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("proxyHost");
    QTest::addColumn<int>("proxyPort");
    QTest::addColumn<QString>("registrar");
    QTest::addColumn<QString>("proxy");

    // With no host from the server the registrar falls back to the address in CTI/Zaddress, and
    // the 5060 sent along is ignored: the result is pbx.example without a port.
    QTest::newRow("empty host") << false << "" << 5060 << "" << 0 << "pbx.example"
                                << "";
    QTest::newRow("host and port") << false << "10.0.0.1" << 5060 << "10.0.0.2" << 5070 << "10.0.0.1:5060"
                                   << "10.0.0.2:5070";
    QTest::newRow("port 0") << false << "10.0.0.1" << 0 << "10.0.0.2" << 0 << "10.0.0.1"
                            << "10.0.0.2";
    // When the local registrar is chosen, the server's host is not used and the address from the
    // file, reg.local, stays.
    QTest::newRow("local registrar") << true << "10.0.0.1" << 5060 << "" << 0 << "reg.local"
                                     << "";
}

void TestSettingsFile::sipSettingsFromServer()
{
    QFETCH(bool, localRegistrar);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, proxyHost);
    QFETCH(int, proxyPort);
    QFETCH(QString, registrar);
    QFETCH(QString, proxy);

    SettingsFixture fx;
    fx.write({{QStringLiteral("CTI/Zaddress"), QStringLiteral("pbx.example")},
              {QStringLiteral("CTI/SIPRegistrarAddress"), QStringLiteral("reg.local")},
              {QStringLiteral("CTI/useLocalSipRegistrar"), localRegistrar}});
    auto store = loadedStore();
    store->setZPhoneSipSettings(QStringLiteral("UDP"), host, quint16(port), proxyHost, quint16(proxyPort));
    QCOMPARE(store->getSipRegistrarAddress(), registrar);
    // The form is built here, after the server's settings have arrived, so its fields have to show
    // the values now in force and not those of the file.
    QCOMPARE(child<QLineEdit>(*store, "txtSipAddress")->text(), registrar);
    QCOMPARE(child<QLineEdit>(*store, "txtSipProxyAddress")->text(), proxy);
    // The log names the hosts as received, before any fallback and without ports. In the first row
    // it therefore has an empty registrar although the store answers pbx.example.
    QVERIFY(fx.logLines().contains(
        QStringLiteral("1000 Received Sip Settings with Registrar IP:%1 and Proxy IP:%2").arg(host, proxyHost)));
    if (host.isEmpty() && !localRegistrar) {
        const ZctiConfig c = store->getConfig();
        // In the fallback the registrar follows the CTI address in its previous value as well as
        // in its current one, so both settings report the same change.
        QCOMPARE(c.sipRegistrarAddress.previous, c.ctiAddress.previous);
    }
}

void TestSettingsFile::pauseSwitches()
{
    SettingsFixture fx;
    fx.write({{QStringLiteral("CTI/PauseOnLogoff"), 1}, {QStringLiteral("CTI/PauseOnIncomingCall"), 1}});
    auto store = loadedStore();
    // Both switches are 1 in the file, yet the store answers false until the pause settings are
    // enabled.
    QVERIFY(!store->isPauseOnLogoffRequired());
    QVERIFY(!store->isPauseOnInQueueCallRequired());
    store->setPauseSettingsEnabled(true);
    QVERIFY(store->isPauseOnLogoffRequired());
    QVERIFY(store->isPauseOnInQueueCallRequired());
    store->setPauseSettingsEnabled(false);
    QVERIFY(!store->isPauseOnLogoffRequired());
    // Saved while the pause settings are disabled. The file must still get the user's own choice,
    // 1, and not the false that the accessor gives at this moment; otherwise the choice would be
    // lost for the next session.
    store->saveParameters();
    QCOMPARE(fx.read(QStringLiteral("CTI/PauseOnLogoff")).toInt(), 1);
}

void TestSettingsFile::accounts()
{
    SettingsFixture fx;
    fx.write({{QStringLiteral("CTI/account"), QStringLiteral("200")}});
    auto store = loadedStore();
    IdentityList list;
    for (const char *name : {"100", "200", "300"}) {
        IdentityEntry e;
        e.name = QLatin1String(name);
        list << e;
    }
    store->setAccountList(list);
    QCOMPARE(store->getAccountList().size(), 3);
    // The form is built after the list was set, so the rows come from accounts the store already
    // holds. The row for 200 has to be selected, as that account was in the file.
    auto *rows = child<QListWidget>(*store, "lstAccounts");
    QCOMPARE(rows->count(), 3);
    QVERIFY(rows->item(1)->isSelected());
    QVERIFY(rows->itemWidget(rows->item(0)) != nullptr);

    // From here on the form exists, so the selection in the list has to follow the store: it moves
    // to the third row, and 200 becomes the previous value.
    store->setSelectedAccount(QStringLiteral("300"));
    QCOMPARE(store->getSelectedAccount(), QStringLiteral("300"));
    QCOMPARE(store->getConfig().account.previous, QStringLiteral("200"));
    QCOMPARE(rows->selectedItems(), QList<QListWidgetItem *>{rows->item(2)});
    // A name that is not in the list leaves no row selected, rather than keeping the old selection
    // or jumping to the first row.
    store->setSelectedAccount(QStringLiteral("none"));
    QVERIFY(rows->selectedItems().isEmpty());
}

// A settings file that cannot be written is noticed after the flush.
void TestSettingsFile::failedWriteIsLogged()
{
    SettingsFixture fx;
    ZSettingsDialog store{ZctiConfig()};
    QFile::remove(fx.file());
    // A folder in the place of the file makes the write fail for any user. Taking away the write
    // permission would not do, since a test run as root could still write.
    QVERIFY(QDir().mkdir(fx.file()));
    store.saveParameters();
    const QStringList lines = fx.logLines();
    // Only the beginning of the line is compared, up to the path of the file, so the text after it
    // may vary. On failure the whole log is printed.
    QVERIFY2(
        std::any_of(
            lines.cbegin(),
            lines.cend(),
            [&](const QString &l) {
                return l.startsWith(
                    QStringLiteral("10 %1 %2").arg(QLatin1String(ZSettingsDialogTexts::logWriteFailed), fx.file()));
            }),
        qPrintable(lines.join(QLatin1Char('\n'))));
}

// Supplies main() with a QApplication, which the widgets need. The class is declared in this
// source file, so the moc output is included after it; without that the slots would not be known
// to QtTest and the program would not link.
QTEST_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
