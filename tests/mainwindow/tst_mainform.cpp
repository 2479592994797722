/*
 * Builds the main window from its generated form alone, with no program logic behind it, and
 * checks the objects, start values, tab order and style sheet that other code relies on. Each test
 * function, and each data row, gets a new window from init, which cleanup destroys again. Two
 * tables drive the structural tests: one pairs object names with classes, the other gives the
 * order of the focus chain. The appearance tests set dynamic properties, apply the sheet again and
 * compare fonts or pixels of a grabbed picture, for which the window must first be shown.
 */
#include "ui_wdgZeltronaPhone.h"

#include <QtTest/QtTest>

namespace
{
// One expected object of the form. The name is searched through the whole window, and the class is
// compared with inherits, so an object of a derived class passes too.
struct Member {
    const char *name;
    const char *className;
};

// Every named object of the form with the class it must be.
const Member kMembers[] = {
    {"m_actionExtendedMode", "QAction"},
    {"m_actionsSlimMode", "QAction"},
    {"m_alwaysOnTopAction", "QAction"},
    {"m_Layered_0_Action", "QAction"},
    {"m_Layered_20_Action", "QAction"},
    {"m_Layered_40_Action", "QAction"},
    {"m_Layered_60_Action", "QAction"},
    {"m_Layered_80_Action", "QAction"},
    {"m_actionsShowKeypad", "QAction"},
    {"m_actionsShowFunctions", "QAction"},
    {"m_actionsShowQCallsCount", "QAction"},
    {"m_actionsShowVolumes", "QAction"},
    {"actionAdjust_Size", "QAction"},
    {"actionUpdateGeometry", "QAction"},
    {"actionItaliano", "QAction"},
    {"actionInglese", "QAction"},
    {"action0_opaco", "QAction"},
    {"menubar", "QMenuBar"},
    {"menuImpostazioni", "QMenu"},
    {"menuVisualizza", "QMenu"},
    {"transparencyMenu", "QMenu"},
    {"centralwidget", "QWidget"},
    {"gridLayout_7", "QGridLayout"},
    {"topFrame", "QWidget"},
    {"gridLayout", "QGridLayout"},
    {"wdgLines", "QWidget"},
    {"gridLayout_18", "QGridLayout"},
    {"btnLine1", "QPushButton"},
    {"btnLine2", "QPushButton"},
    {"btnLine3", "QPushButton"},
    {"btnLine4", "QPushButton"},
    {"vLineLayout", "QStackedWidget"},
    {"wdgProfile", "QWidget"},
    {"horizontalLayout_5", "QHBoxLayout"},
    {"wdgPicture", "wdgProfileImage"},
    {"gridLayout_17", "QGridLayout"},
    {"verticalLayout_2", "QVBoxLayout"},
    {"lblEmpty", "QLabel"},
    {"lblConnectedName", "QLabel"},
    {"lblNum", "QLabel"},
    {"lblCompany", "QLabel"},
    {"lblAccountInfo", "QLabel"},
    {"queuesCountFrame", "QFrame"},
    {"verticalLayout", "QVBoxLayout"},
    {"lblQueueLabel", "QLabel"},
    {"lblQueueCount", "QLabel"},
    {"gbKeyPad", "QFrame"},
    {"gridLayout_9", "QGridLayout"},
    {"bt0", "QPushButton"},
    {"bt1", "QPushButton"},
    {"bt2", "QPushButton"},
    {"bt3", "QPushButton"},
    {"bt4", "QPushButton"},
    {"bt5", "QPushButton"},
    {"bt6", "QPushButton"},
    {"bt7", "QPushButton"},
    {"bt8", "QPushButton"},
    {"bt9", "QPushButton"},
    {"btAst", "QPushButton"},
    {"btPound", "QPushButton"},
    {"wdgCommand", "QWidget"},
    {"gridLayout_11", "QGridLayout"},
    {"callLineFrame", "QFrame"},
    {"horizontalLayout_2", "QHBoxLayout"},
    {"edtCallerNumber", "CustomLineEdit"},
    {"btnStartAudioCall", "QPushButton"},
    {"buttonsFrame", "QFrame"},
    {"horizontalLayout", "QHBoxLayout"},
    {"btnRedirect", "QPushButton"},
    {"btnDnd", "QPushButton"},
    {"btnMail", "QPushButton"},
    {"btnDualRingToggle", "QPushButton"},
    {"btnSVP", "QPushButton"},
    {"btnPauseAll", "QPushButton"},
    {"btnSendSMS", "QPushButton"},
    {"btnConference", "QPushButton"},
    {"volumesFrame", "QFrame"},
    {"gridLayout_10", "QGridLayout"},
    {"hsldInputAudio", "QSlider"},
    {"hsldOutputAudio", "QSlider"},
    {"horizontalLayout_3", "QHBoxLayout"},
    {"btnInputAudio", "QPushButton"},
    {"btnOutputAudio", "QPushButton"},
    {"wdgStatusLine", "QFrame"},
    {"horizontalLayout_4", "QHBoxLayout"},
    {"lblLedStatus", "QLabel"},
    {"line_2", "QFrame"},
    {"lblStatusText", "QLabel"},
    {"lblContactsUpdating", "QLabel"},
    {"pbMos", "QProgressBar"},
    {"lblQueueStatus", "QLabel"},
    {"lblLedQueueStatus", "QLabel"},
    {"tabContactsWidget", "QTabWidget"},
    {"favouritesTabWidget", "QWidget"},
    {"gridLayout_5", "QGridLayout"},
    {"tvFavourites", "CustomTreeView"},
    {"extTabWidget", "QWidget"},
    {"gridLayout_3", "QGridLayout"},
    {"txtExtSearch", "CustomSearchLineEdit"},
    {"tvExtensions", "CustomTreeView"},
    {"contactsTabWidget", "QWidget"},
    {"gridLayout_2", "QGridLayout"},
    {"horizontalLayout_6", "QHBoxLayout"},
    {"txtContactsSearch", "CustomSearchLineEdit"},
    {"btnAddContact", "QPushButton"},
    {"stackedContacts", "QStackedWidget"},
    {"pageContacts", "QWidget"},
    {"gridLayout_16", "QGridLayout"},
    {"tvContacts", "CustomTreeView"},
    {"pageContactsUpdating", "QWidget"},
    {"gridLayout_12", "QGridLayout"},
    {"frUpdating", "QFrame"},
    {"gridLayout_13", "QGridLayout"},
    {"lblUpdating", "QLabel"},
    {"lblAdvise", "QLabel"},
    {"cdrTabWidget", "QWidget"},
    {"gridLayout_15", "QGridLayout"},
    {"txtCdrSearch", "CustomSearchLineEdit"},
    {"cdrFilterButton", "QPushButton"},
    {"lblDateFrom", "QLabel"},
    {"cdrDateFrom", "QDateEdit"},
    {"lblDateTo", "QLabel"},
    {"cdrDateTo", "QDateEdit"},
    {"cdrStckWidget", "QStackedWidget"},
    {"pageCdrNoResults", "QWidget"},
    {"gridLayout_4", "QGridLayout"},
    {"label", "QLabel"},
    {"pageCdr", "QWidget"},
    {"gridLayout_6", "QGridLayout"},
    {"tvCdr", "CustomTreeView"},
    {"queueTabWidget", "QWidget"},
    {"gridLayout_8", "QGridLayout"},
    {"lblQueueStatsDescription", "QLabel"},
    {"gridLayout_14", "QGridLayout"},
    {"label_2", "QLabel"},
    {"lblFromPeriod", "QLabel"},
    {"label_3", "QLabel"},
    {"lblToPeriod", "QLabel"},
    {"qscrollArea", "queueScrollArea"},
    {"queuesGui", "wdgQueues"},
    {"chatTabWidget", "QWidget"},
    {"gridLayout_19", "QGridLayout"},
    {"chatPanel", "wdgChatPanel"},
    {"voiceMailTabWidget", "QWidget"},
    {"gridLayout_21", "QGridLayout"},
    {"voicemailStckWidget", "QStackedWidget"},
    {"pageVoicemailNoResults", "QWidget"},
    {"gridLayout_20", "QGridLayout"},
    {"label_4", "QLabel"},
    {"pageVoicemail", "QWidget"},
    {"VoicemailLayout", "QVBoxLayout"},
};

// The wanted order of keyboard focus, 41 names. The dial pad runs 1 to 9, star, 0, pound.
// btnConference is absent on purpose of the order: Tab goes from btnSendSMS straight to bt1. From
// tvFavourites on, the names belong to the pages of the tab widget, and the order test splits the
// list there.
const char *const kTabOrder[] = {
    "edtCallerNumber",
    "btnStartAudioCall",
    "btnRedirect",
    "btnDnd",
    "btnMail",
    "btnDualRingToggle",
    "btnSVP",
    "btnPauseAll",
    "btnSendSMS",
    "bt1",
    "bt2",
    "bt3",
    "bt4",
    "bt5",
    "bt6",
    "bt7",
    "bt8",
    "bt9",
    "btAst",
    "bt0",
    "btPound",
    "hsldInputAudio",
    "btnInputAudio",
    "hsldOutputAudio",
    "btnOutputAudio",
    "btnLine1",
    "btnLine2",
    "btnLine3",
    "btnLine4",
    "tabContactsWidget",
    "tvFavourites",
    "txtExtSearch",
    "tvExtensions",
    "txtContactsSearch",
    "btnAddContact",
    "tvContacts",
    "txtCdrSearch",
    "cdrDateFrom",
    "cdrDateTo",
    "tvCdr",
    "qscrollArea",
};

// The tables hold plain ASCII, which Latin-1 converts unchanged.
QString name(const char *text)
{
    return QString::fromLatin1(text);
}

// Re-applies a sheet the way the window does after changing a property it selects on.
void reapply(QWidget *w)
{
    // Setting a dynamic property does not restyle a widget by itself. Setting the sheet again,
    // even with the same text, makes Qt evaluate the property selectors anew for the widget and
    // its children.
    w->setStyleSheet(w->styleSheet());
    w->ensurePolished();
}
} // namespace

class tst_MainForm : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and each data row, so properties, palettes and sheets changed
    // by one do not reach the next. setupUi makes its objects descendants of the window, which
    // therefore owns them.
    void init()
    {
        m_window.reset(new QMainWindow);
        m_ui.reset(new Ui::wdgZeltronaPhone);
        m_ui->setupUi(m_window.get());
    }
    void cleanup()
    {
        // The form object holds only plain pointers into the window and deletes no widget.
        // Dropping it first means that no pointer outlives the widgets it refers to.
        m_ui.reset();
        m_window.reset();
    }

    void everyNamedMemberExists()
    {
        QSet<QString> names;
        for (const Member &m : kMembers) {
            // The search is recursive and returns the first object of that name, so the place of
            // an object in the tree is not tested here.
            QObject *o = m_window->findChild<QObject *>(name(m.name));
            QVERIFY2(o, m.name);
            QVERIFY2(o->inherits(m.className), m.name);
            names.insert(name(m.name));
        }
        // A set counts a doubled name once. With 151 entries in the table, this size shows that
        // they are all different.
        QCOMPARE(names.size(), 151);
        // Nothing else of the form carries a name: a missing or misspelt entry above would show here.
        QStringList extra;
        // The opposite direction: the loop above finds table entries without an object, this one
        // finds named objects without a table entry. Layouts and actions are included because the
        // search is for QObject, not QWidget.
        for (QObject *o : m_window->findChildren<QObject *>()) {
            const QString n = o->objectName();
            // Qt's own parts of tab bars and date fields.
            const bool internal = n.startsWith(QLatin1String("qt_")) || n == QLatin1String("_layout")
                || n == QLatin1String("ScrollLeftButton") || n == QLatin1String("ScrollRightButton");
            // The chat panel builds a form of its own inside the one of the window.
            bool insideChatPanel = false;
            // The walk starts at the parent, so the panel itself still needs its entry in the
            // table and only the objects below it are exempt.
            for (QObject *p = o->parent(); p && !insideChatPanel; p = p->parent())
                insideChatPanel = p->inherits("wdgChatPanel");
            if (!n.isEmpty() && !internal && !insideChatPanel && !names.contains(n))
                extra << n;
        }
        QVERIFY2(extra.isEmpty(), qPrintable(extra.join(QLatin1Char(','))));
        // A scroll area puts its content widget under its viewport, so this parent shows that
        // queuesGui was really set as the content and not merely created as a child.
        QCOMPARE(m_ui->queuesGui->parentWidget(), m_ui->qscrollArea->viewport());
    }

    void objectNameKeptWhenSet()
    {
        // The window of init had no name, so setupUi gave it the form's name. A window named
        // beforehand must keep its own, which the second half checks.
        QCOMPARE(m_window->objectName(), QStringLiteral("wdgZeltronaPhone"));
        QMainWindow named;
        named.setObjectName(QStringLiteral("mine"));
        Ui::wdgZeltronaPhone ui;
        ui.setupUi(&named);
        QCOMPARE(named.objectName(), QStringLiteral("mine"));
    }

    void initialState()
    {
        QCOMPARE(m_window->size(), QSize(625, 688));
        QCOMPARE(m_window->windowTitle(), QStringLiteral("ZeltronaCTI Free"));
        QCOMPARE(m_window->font().family(), QStringLiteral("Roboto"));
        QCOMPARE(m_window->font().pointSize(), 9);
        // The weight is on Qt 5's scale of 0 to 99, where normal text has 50. It is independent of
        // the point size, although both are 9 here.
        QCOMPARE(m_window->font().weight(), 9);
        for (QAction *a : {m_ui->m_actionExtendedMode, m_ui->m_actionsShowQCallsCount, m_ui->m_actionsShowVolumes})
            QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
        // Being checked and being enabled are separate: m_actionExtendedMode and
        // m_actionsShowVolumes are in both lists, so they start switched on but cannot be
        // operated.
        for (QAction *a : {m_ui->m_actionExtendedMode,
                           m_ui->m_actionsShowKeypad,
                           m_ui->m_actionsShowFunctions,
                           m_ui->m_actionsShowVolumes,
                           m_ui->actionItaliano})
            QVERIFY2(a->isChecked(), qPrintable(a->objectName()));
        QVERIFY(!m_ui->m_actionsSlimMode->isChecked());
        QVERIFY(!m_ui->m_alwaysOnTopAction->isChecked());
        QCOMPARE(m_ui->m_actionsShowKeypad->shortcut(), QKeySequence(QStringLiteral("Ctrl+K")));
        QVERIFY(!m_ui->transparencyMenu->isEnabled());
        for (QWidget *b : {m_ui->btnStartAudioCall,
                           m_ui->btnRedirect,
                           m_ui->btnDnd,
                           m_ui->btnMail,
                           m_ui->btnDualRingToggle,
                           m_ui->btnSVP,
                           m_ui->btnPauseAll,
                           m_ui->btnSendSMS,
                           m_ui->btnConference})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));

        // Each entry is reduced to one string: a dash for a separator, otherwise the object name,
        // or the visible text if there is no name. The submenu's own action has no name, which is
        // why the last entry expected is the title "Trasparenza".
        QStringList menu;
        for (QAction *a : m_ui->menuVisualizza->actions())
            menu << (a->isSeparator() ? QStringLiteral("-") : a->objectName().isEmpty() ? a->text() : a->objectName());
        QCOMPARE(menu,
                 QStringList({QStringLiteral("m_actionsShowKeypad"),
                              QStringLiteral("m_actionsShowFunctions"),
                              QStringLiteral("m_actionsShowVolumes"),
                              QStringLiteral("m_actionsShowQCallsCount"),
                              QStringLiteral("-"),
                              QStringLiteral("m_actionExtendedMode"),
                              QStringLiteral("m_actionsSlimMode"),
                              QStringLiteral("-"),
                              QStringLiteral("m_alwaysOnTopAction"),
                              QStringLiteral("Trasparenza")}));
        QCOMPARE(m_ui->transparencyMenu->actions().size(), 5);
        QCOMPARE(m_ui->menubar->actions().size(), 2);

        QCOMPARE(m_ui->hsldInputAudio->value(), 50);
        QCOMPARE(m_ui->hsldOutputAudio->maximum(), 100);
        QCOMPARE(m_ui->pbMos->maximum(), 5);
        QCOMPARE(m_ui->pbMos->value(), 0);
        QCOMPARE(m_ui->lblQueueCount->text(), QStringLiteral("0"));
        QCOMPARE(m_ui->lblStatusText->text(), QStringLiteral("Stato: NON CONNESSO"));
        // The form brings no pages for the lines. The pixel tests use the centre of this empty
        // area as a sample of what lies behind the buttons.
        QCOMPARE(m_ui->vLineLayout->count(), 0);
        // The property is absent at the start, which differs from being set to an empty string as
        // the tests of the line buttons do.
        QVERIFY(!m_ui->btnLine1->property("status").isValid());
        QCOMPARE(m_ui->bt0->accessibleDescription(), QStringLiteral("0"));
        QCOMPARE(m_ui->btPound->text(), QStringLiteral("#"));
    }

    void tabPages()
    {
        const QTabWidget *tabs = m_ui->tabContactsWidget;
        const QList<QPair<QWidget *, QString>> pages = {
            {m_ui->favouritesTabWidget, QStringLiteral("Preferiti")},
            {m_ui->extTabWidget, QStringLiteral("Interni")},
            {m_ui->contactsTabWidget, QStringLiteral("Rubrica")},
            {m_ui->cdrTabWidget, QStringLiteral("Recenti")},
            {m_ui->queueTabWidget, QStringLiteral("Code")},
            {m_ui->chatTabWidget, QStringLiteral("Chat")},
            {m_ui->voiceMailTabWidget, QStringLiteral("Voicemail")},
        };
        // Comparing the counts first keeps the index in range below and also catches an additional
        // tab.
        QCOMPARE(tabs->count(), pages.size());
        for (int i = 0; i < pages.size(); ++i) {
            QCOMPARE(tabs->widget(i), pages[i].first);
            QCOMPARE(tabs->tabText(i), pages[i].second);
            // White picture on the dark unselected tab, coloured one on the selected tab.
            const QIcon icon = tabs->tabIcon(i);
            const QImage off = icon.pixmap(16, QIcon::Normal, QIcon::Off).toImage();
            const QImage on = icon.pixmap(16, QIcon::Normal, QIcon::On).toImage();
            // The null checks come first because a missing picture would also differ from a
            // present one and pass the comparison.
            QVERIFY2(!off.isNull() && !on.isNull() && off != on, qPrintable(pages[i].second));
        }
        // The window opens on the second tab, and the three stacks below open on their updating or
        // "no results" pages.
        QCOMPARE(tabs->currentWidget(), m_ui->extTabWidget);
        QCOMPARE(m_ui->stackedContacts->currentWidget(), m_ui->pageContactsUpdating);
        QCOMPARE(m_ui->cdrStckWidget->currentWidget(), m_ui->pageCdrNoResults);
        QCOMPARE(m_ui->voicemailStckWidget->currentWidget(), m_ui->pageVoicemailNoResults);
        QCOMPARE(m_ui->label->text(),
                 QStringLiteral("Non sono presenti chiamate nell'intervallo temporale selezionato."));
        QCOMPARE(m_ui->label_4->text(), QStringLiteral("Nessun messaggio in casella vocale"));
        QCOMPARE(m_ui->lblQueueStatsDescription->text(), QStringLiteral(" Periodo di raccolta delle statistiche:"));
        QCOMPARE(m_ui->txtExtSearch->accessibleDescription(), QStringLiteral("Cerca interno"));
        // Of the three search fields, only this one starts without an accessible description.
        QVERIFY(m_ui->txtContactsSearch->accessibleDescription().isEmpty());
        QCOMPARE(m_ui->txtCdrSearch->accessibleDescription(), QStringLiteral("Cerca contatto"));
        QCOMPARE(m_ui->txtCdrSearch->placeholderText(), QStringLiteral("Cerca nel registro chiamate"));
        QVERIFY(m_ui->tvCdr->header()->isSortIndicatorShown());
        QCOMPARE(m_ui->tvContacts->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(m_ui->tvContacts->indentation(), 11);
        // Sorting and uniform row heights apply to all four trees, and the missing root decoration
        // means no expand arrows at top level. Selection is off even in tvContacts, whose
        // behaviour is set to whole rows above.
        for (QTreeView *v : {m_ui->tvFavourites, m_ui->tvExtensions, m_ui->tvContacts, m_ui->tvCdr}) {
            QCOMPARE(v->selectionMode(), QAbstractItemView::NoSelection);
            QCOMPARE(v->editTriggers(), QAbstractItemView::NoEditTriggers);
            QVERIFY(v->isSortingEnabled() && v->uniformRowHeights() && !v->rootIsDecorated());
        }
        QVERIFY(!m_ui->queuesGui->parent() || m_ui->queuesGui->parentWidget() == m_ui->qscrollArea->viewport());
    }

    // Both voicemail pages show the tiled pattern, not the white of the other pages.
    void voicemailPagesShowThePattern()
    {
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // The stack lies on a tab that is not the first one shown, so the tab is brought to the
        // front before its pages are grabbed.
        m_ui->tabContactsWidget->setCurrentWidget(m_ui->voiceMailTabWidget);
        const QImage pattern(QStringLiteral(":/images/pattern_chat.png"));
        QVERIFY(!pattern.isNull());
        for (int page : {0, 1}) {
            m_ui->voicemailStckWidget->setCurrentIndex(page);
            const QImage shown = m_ui->voicemailStckWidget->grab().toImage();
            // The pattern is tiled from the top left corner.
            QCOMPARE(QColor(shown.pixel(0, 0)), QColor(pattern.pixel(0, 0)));
            // If the corner of the pattern itself were white, the comparison above could not tell
            // it from a plain page. This check rules that out.
            QVERIFY(QColor(shown.pixel(0, 0)) != QColor(Qt::white));
        }
    }

    // Where a maximum lies below the minimum the minimum wins.
    void minimumSizesPrevail()
    {
        // The layouts give the widgets their final sizes when the window is shown, so sizes read
        // before that would prove nothing.
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QVERIFY(m_ui->bt1->width() >= 45);
        QCOMPARE(m_ui->btnInputAudio->size(), QSize(30, 30));
        QCOMPARE(m_ui->label_2->width(), 35);
        QCOMPARE(m_ui->label_3->width(), 35);
    }

    void tabOrderFollowsTheChain()
    {
        // The names of the chain in the order the focus ring meets them, walking from one of them.
        const auto walk = [](QWidget *from) {
            QSet<QString> wanted;
            for (const char *n : kTabOrder)
                wanted.insert(name(n));
            QStringList chain;
            QWidget *w = from;
            do {
                if (wanted.contains(w->objectName()) && !chain.contains(w->objectName()))
                    chain << w->objectName();
                w = w->nextInFocusChain();
            } while (w != from);
            return chain;
        };
        QStringList expected;
        for (const char *n : kTabOrder)
            expected << name(n);
        // This is 30, as thirty names come before tvFavourites. The first 30 names are compared
        // from edtCallerNumber and the remaining 11 from tvFavourites, so a failure tells which
        // part is out of order before the whole ring is compared.
        const int pagesStart = expected.indexOf(QStringLiteral("tvFavourites"));
        const QStringList window = walk(m_ui->edtCallerNumber);
        QCOMPARE(window.mid(0, pagesStart), expected.mid(0, pagesStart));
        QCOMPARE(walk(m_ui->tvFavourites).mid(0, expected.size() - pagesStart), expected.mid(pagesStart));
        // With the chat panel's own widgets in the chain, the pages' widgets join the window's ring.
        QCOMPARE(window, expected);

        // Tab leaves btnSendSMS for the dial pad, never for the conference button.
        m_ui->btnSendSMS->setEnabled(true);
        // Tab passes over disabled buttons, and the form starts with this one disabled. Enabling
        // it makes sure that it is skipped because of its place in the chain.
        m_ui->btnConference->setEnabled(true);
        m_window->show();
        m_window->activateWindow();
        // Keyboard focus exists only in an active window. Without this wait focusWidget could
        // still be null and the key press would prove nothing.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        m_ui->btnSendSMS->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), m_ui->btnSendSMS);
        QTest::keyClick(m_ui->btnSendSMS, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), m_ui->bt1);
    }

    // Keyboard focus draws no focus rectangle on the window's buttons; without the
    // sheet's outline rule the same key press draws one.
    void noFocusRectangle()
    {
        m_ui->btnSendSMS->setEnabled(true);
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        // The reference picture is taken while the window is active but before the focus is moved
        // to bt1 by key, so the focus is the difference under test.
        const QImage unfocused = m_ui->bt1->grab().toImage();
        m_ui->btnSendSMS->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), m_ui->btnSendSMS);
        // The focus arrives through a real key press, because a style may draw the rectangle only
        // after keyboard use.
        QTest::keyClick(m_ui->btnSendSMS, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), m_ui->bt1);
        QCOMPARE(m_ui->bt1->grab().toImage(), unfocused);

        // The second half is the counter-test: it shows that the grabbed pictures would reveal a
        // rectangle if one were drawn.
        QString sheet = m_window->styleSheet();
        // If the rule were written differently, the replacement would change nothing, so its exact
        // text is required first.
        QVERIFY(sheet.contains(QLatin1String("outline: 0;")));
        sheet.replace(QLatin1String("outline: 0;"), QString());
        m_window->setStyleSheet(sheet);
        m_ui->bt1->setFocus(Qt::TabFocusReason);
        // Tab to bt2 and Backtab to bt1 bring the focus back by key, as in the first half, so the
        // sheet is what differs.
        QTest::keyClick(m_ui->bt1, Qt::Key_Tab);
        QTest::keyClick(m_ui->bt2, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), m_ui->bt1);
        QVERIFY(m_ui->bt1->grab().toImage() != unfocused);
    }

    void enlargedTextFollowsIncrsize_data()
    {
        // A font has its size either in pixels or in points, and Qt returns -1 for the other unit.
        // A -1 in a row therefore means that the size must be given in the other unit.
        QTest::addColumn<QVariant>("incrsize");
        QTest::addColumn<qreal>("smsPx");
        QTest::addColumn<int>("keyPx");
        QTest::addColumn<qreal>("keyPt");
        QTest::addColumn<qreal>("counterPt");
        // An invalid QVariant removes the dynamic property, so this row tests the window without
        // it. It must look the same as with "0".
        QTest::newRow("no property") << QVariant() << 12.0 << 22 << -1.0 << 23.0;
        QTest::newRow("0") << QVariant(QStringLiteral("0")) << 12.0 << 22 << -1.0 << 23.0;
        // With "1" the keys change from 22 pixels to 24 points and the counter grows from 23 to 27
        // points.
        QTest::newRow("1") << QVariant(QStringLiteral("1")) << -1.0 << -1 << 24.0 << 27.0;
    }
    void enlargedTextFollowsIncrsize()
    {
        QFETCH(QVariant, incrsize);
        QFETCH(qreal, smsPx);
        QFETCH(int, keyPx);
        QFETCH(qreal, keyPt);
        QFETCH(qreal, counterPt);
        m_window->setProperty("incrsize", incrsize);
        // The sheet belongs to the window, so applying it there again also reaches the keys, the
        // counter and the SMS button.
        reapply(m_window.get());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QCOMPARE(m_ui->bt5->font().pixelSize(), keyPx);
        QCOMPARE(m_ui->bt5->font().pointSizeF(), keyPt);
        QCOMPARE(m_ui->lblQueueCount->font().pointSizeF(), counterPt);
        // smsPx also selects the unit: 12 is compared as pixels, while -1 leads to the other
        // branch, which expects 16 points.
        if (smsPx > 0)
            QCOMPARE(m_ui->btnSendSMS->font().pixelSize(), int(smsPx));
        else
            QCOMPARE(m_ui->btnSendSMS->font().pointSizeF(), 16.0);
    }

    void lineButtonsFollowStatusAndCurrent_data()
    {
        // Status and current are strings because the sheet's selectors compare property values as
        // text, so "1" stands for the current line.
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("text");
        // An empty line that is current has no row here. It has no colour of its own and is tested
        // by currentEmptyLineIsTransparent.
        QTest::newRow("empty, not current")
            << QString() << QStringLiteral("0") << QColor(0xe6e6e6) << QColor(Qt::black);
        QTest::newRow("starting") << QStringLiteral("starting") << QStringLiteral("0") << QColor(0xfeff92)
                                  << QColor(Qt::black);
        QTest::newRow("ringing0") << QStringLiteral("ringing0") << QStringLiteral("1") << QColor(0xffff4d)
                                  << QColor(Qt::black);
        // The only background with an alpha value: 50 of 255 is about a fifth white over whatever
        // lies below.
        QTest::newRow("ringing1") << QStringLiteral("ringing1") << QStringLiteral("0") << QColor(255, 255, 255, 50)
                                  << QColor(Qt::black);
        QTest::newRow("inprogress") << QStringLiteral("inprogress") << QStringLiteral("1") << QColor(0x59e9a4)
                                    << QColor(Qt::white);
        QTest::newRow("onhold") << QStringLiteral("onhold") << QStringLiteral("0") << QColor(0xadadad)
                                << QColor(Qt::white);
        QTest::newRow("transfer") << QStringLiteral("transfer") << QStringLiteral("0") << QColor(0xffc043)
                                  << QColor(Qt::white);
        QTest::newRow("finished") << QStringLiteral("finished") << QStringLiteral("0") << QColor(0xff7676)
                                  << QColor(Qt::white);
        QTest::newRow("error") << QStringLiteral("error") << QStringLiteral("0") << QColor(0xff7676)
                               << QColor(Qt::white);
        QTest::newRow("booking") << QStringLiteral("booking") << QStringLiteral("0") << QColor(0x76bbff)
                                 << QColor(Qt::black);
    }
    void lineButtonsFollowStatusAndCurrent()
    {
        QFETCH(QString, status);
        QFETCH(QString, current);
        QFETCH(QColor, background);
        QFETCH(QColor, text);
        // A dark window, as under the background picture, so a faint colour stands out.
        QPalette dark = m_window->palette();
        dark.setColor(QPalette::Window, Qt::black);
        m_window->setPalette(dark);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // Two buttons get the same state because their borders differ: only btnLine2 has the top
        // border, and btnLine1 serves as the contrast.
        for (QPushButton *b : {m_ui->btnLine1, m_ui->btnLine2}) {
            b->setProperty("status", status);
            b->setProperty("current", current);
        }
        // The buttons lie inside wdgLines, so restyling this parent is enough for both.
        reapply(m_ui->wdgLines);
        // Read from the whole window: a see-through colour shows over what lies below it.
        const QImage shot = m_window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Takes a point in a widget's own coordinates and reads it from the picture of the window.
        // The two match only if one widget pixel is one picture pixel, that is without display
        // scaling.
        const auto at = [&](QWidget *w, const QPoint &p) {
            return QColor(shot.pixel(w->mapTo(m_window.get(), p)));
        };
        const QColor under = at(m_ui->vLineLayout, m_ui->vLineLayout->rect().center());
        const qreal a = background.alphaF();
        // Ordinary blending of the expected colour with what is below it. An opaque colour has a =
        // 1 and stays as it is. For ringing1 a is 50/255, so over black each channel becomes 255 *
        // 50/255 = 50.
        const QColor shown = QColor::fromRgbF(background.redF() * a + under.redF() * (1 - a),
                                              background.greenF() * a + under.greenF() * (1 - a),
                                              background.blueF() * a + under.blueF() * (1 - a));
        // Up to 2 steps of difference per channel are accepted, as blending in the painter and in
        // the formula above may round differently.
        const auto near = [](const QColor &seen, const QColor &expected) {
            return qAbs(seen.red() - expected.red()) <= 2 && qAbs(seen.green() - expected.green()) <= 2
                && qAbs(seen.blue() - expected.blue()) <= 2;
        };
        QPushButton *first = m_ui->btnLine1;
        QPushButton *second = m_ui->btnLine2;
        // Four pixels in from the lower left corner, clear of the borders at the top and right
        // that are tested separately.
        const QColor inside = at(second, QPoint(4, second->height() - 4));
        QVERIFY2(near(inside, shown), qPrintable(inside.name() + QLatin1String(" != ") + shown.name()));
        // The text colour is taken from the palette, since the pixels of letters are blended at
        // their edges and give no exact colour.
        QCOMPARE(second->palette().color(QPalette::ButtonText), text);
        // Only the lower buttons draw the white top border.
        QVERIFY(near(at(first, QPoint(4, 0)), shown));
        QCOMPARE(at(second, QPoint(4, 0)), QColor(Qt::white));
        // The current line's button opens onto its line: no right border.
        const QColor right = at(second, QPoint(second->width() - 1, second->height() / 2));
        // For ringing0 and inprogress, the rows with current "1", the last column must have the
        // button's own colour. In the other rows it must be white.
        QVERIFY2(near(right, current == QLatin1String("1") ? shown : QColor(Qt::white)), qPrintable(right.name()));
    }

    void currentEmptyLineIsTransparent()
    {
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_ui->btnLine2->setProperty("status", QString());
        m_ui->btnLine2->setProperty("current", QStringLiteral("1"));
        // Both properties are set before this, so one restyling evaluates them together.
        reapply(m_ui->wdgLines);
        const QImage area = m_ui->wdgLines->grab().toImage();
        // A geometry is relative to the parent widget, and the picture is of wdgLines, so no
        // mapping is needed as long as the button and vLineLayout are its direct children.
        const QPoint inButton = m_ui->btnLine2->geometry().bottomLeft() + QPoint(4, -4);
        const QPoint beside = m_ui->vLineLayout->geometry().center();
        QCOMPARE(QColor(area.pixel(inButton)), QColor(area.pixel(beside)));
        // This is the grey of an empty line that is not current. Without the check, a background
        // of the same grey would hide a button that is still painted.
        QVERIFY(QColor(area.pixel(inButton)) != QColor(0xe6e6e6));
    }

private:
    // Owns the widgets of the form. Set from init to cleanup, so test functions may use it without
    // a null check.
    std::unique_ptr<QMainWindow> m_window;
    // Access to the widgets by member name. Its pointers are valid only as long as m_window lives;
    // being declared after it, it is also destroyed before it.
    std::unique_ptr<Ui::wdgZeltronaPhone> m_ui;
};

QTEST_MAIN(tst_MainForm)
#include "tst_mainform.moc"
