// Shows one directory view or dialog for the screenshots a person looks at:
//   directoryshots extensions|favourites|contacts|contactdialog|cdrfilter TITLE
// For the dialogs it prints "click X Y": the centre of the button the script
// presses, in window coordinates.
#include "ContactFilterProxyModel.h"
#include "CustomTreeView.h"
#include "DirectoryItemRole.h"
#include "DlgContactEdit.h"
#include "ExtenFavouriteFilterProxyModel.h"
#include "ExtenFilterProxyModel.h"
#include "WdgContactEntry.h"
#include "ZSettings.h"
#include "ZSettingsDialog.h"
#include "contactItemDelegate.h"
#include "extenItemDelegate.h"
#include "wdgCdrFilter.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QTextStream>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <cstdio>

namespace
{
// One row of the extension list. extenModel() splits `name` at its first space into two columns,
// so each name needs a space for the surname column to be filled.
struct Exten {
    const char *number;
    const char *name;
    // Goes into column 1 as BlfStatusRole data, apart from `lampText`, the visible text of that
    // cell. The two are not derived from each other, so a changed code needs its text changed by
    // hand.
    int lamp;
    // Stored as PresenceRole data on the item in column 0. The rows together take every value from
    // -1 to 5.
    int presence;
    // Becomes "F" or "N" in column 7, both as text and as FavouriteRole data.
    bool favourite;
    const char *lampText;
};

// Four rows are favourites: 201, 203, 205 and 208. The lamp codes include combined texts, such as
// 9 and 17, as well as -1 and a 4 described as not recognised, so a removed row takes a drawn
// state out of the picture.
const Exten extensions[] = {
    {"201", "Mario Rossi", 0, 0, true, "Libero"},
    {"202", "Anna Verdi", 1, 2, false, "In uso"},
    {"203", "Bruno Neri", 2, 3, true, "Occupato"},
    {"204", "Carla Bianchi", 8, 1, false, "Squilla"},
    {"205", "Dario Gallo", 9, 4, true, "In uso e squilla"},
    {"206", "Elena Riva", 16, 5, false, "In attesa"},
    {"207", "Franco Conti", 17, -1, false, "In uso, in attesa"},
    {"208", "Gina Ferri", -1, -1, true, "Sconosciuto"},
    {"209", "Ivo Marino", 4, 0, false, "Stato non riconosciuto"},
};

// Builds the rows first and hands each to the model complete with its children. The model has no
// parent: the caller owns it, and it owns the items.
QStandardItemModel *extenModel()
{
    auto *model = new QStandardItemModel(0, 8);
    model->setHorizontalHeaderLabels({QStringLiteral("C"),
                                      QStringLiteral("T"),
                                      QStringLiteral("Num"),
                                      QStringLiteral("Nome"),
                                      QStringLiteral("Cognome"),
                                      QStringLiteral("Azienda"),
                                      QStringLiteral("Reparto"),
                                      QStringLiteral("Pref.")});
    for (const Exten &e : extensions) {
        // section() cuts at spaces: for "Mario Rossi" field 0 is "Mario", and everything from
        // field 1 on is "Rossi". A third word would stay with the surname.
        const QString name = QString::fromUtf8(e.name);
        QList<QStandardItem *> row{new QStandardItem(),
                                   new QStandardItem(QString::fromUtf8(e.lampText)),
                                   new QStandardItem(QString::fromLatin1(e.number)),
                                   new QStandardItem(name.section(QLatin1Char(' '), 0, 0)),
                                   new QStandardItem(name.section(QLatin1Char(' '), 1)),
                                   new QStandardItem(QStringLiteral("ACME")),
                                   new QStandardItem(),
                                   new QStandardItem(e.favourite ? QStringLiteral("F") : QStringLiteral("N"))};
        // The codes are kept as role data beside the visible text, each on the item of the column
        // it belongs to: 0, 1 and 7. Moving a column means moving its role and the header settings
        // in main() as well.
        row[0]->setData(e.presence, PresenceRole);
        row[1]->setData(e.lamp, BlfStatusRole);
        row[7]->setData(e.favourite ? QStringLiteral("F") : QStringLiteral("N"), FavouriteRole);
        const struct {
            int kind;
            QString value;
        } numbers[] = {{1, QString::fromLatin1(e.number)},
                       {2, QStringLiteral("333 12345") + QString::fromLatin1(e.number)},
                       {3, name.section(QLatin1Char(' '), 0, 0).toLower() + QStringLiteral("@acme.it")}};
        for (const auto &n : numbers) {
            auto *child = new QStandardItem(n.value);
            child->setData(n.kind, KindRole);
            // Children hang from the item in column 0, since a tree view looks for child rows
            // under the first column's index.
            row[0]->appendRow(child);
        }
        model->appendRow(row);
    }
    return model;
}

// Same shape as extenModel() with three columns: the details hang under column 0, and the caller
// owns the result.
QStandardItemModel *contactModel()
{
    auto *model = new QStandardItemModel(0, 3);
    model->setHorizontalHeaderLabels({QStringLiteral(""), QStringLiteral("Nome"), QStringLiteral("Azienda")});
    // Each entry is name, company and a "1" or "0" flag. Marta Greco is the row with both an empty
    // company and a cleared flag.
    const char *names[][3] = {{"Luca Sala", "Beta Srl", "1"}, {"Marta Greco", "", "0"}, {"Nadia Costa", "Gamma", "1"}};
    for (const auto &n : names) {
        QList<QStandardItem *> row{new QStandardItem(),
                                   new QStandardItem(QString::fromUtf8(n[0])),
                                   new QStandardItem(QString::fromUtf8(n[1]))};
        // qstrcmp() gives 0 for equal strings, so "1" is stored as true and "0" as false.
        row[0]->setData(qstrcmp(n[2], "1") == 0, SyncedRole);
        // Kinds 0 to 2 get a number with the kind as its digit, "02 550 123" to "02 552 123"; kind
        // 3 gets the mail address.
        for (int kind = 0; kind < 4; ++kind) {
            auto *child = new QStandardItem(kind == 3 ? QStringLiteral("info@example.it")
                                                      : QStringLiteral("02 55%1 123").arg(kind));
            child->setData(kind, KindRole);
            row[0]->appendRow(child);
        }
        model->appendRow(row);
    }
    return model;
}

// Expects `window` to be an ancestor of `button`, as mapTo() requires, and both to be laid out
// already, or the printed point would not be where the button ends up.
void printClick(QWidget *window, QWidget *button)
{
    // The centre is taken in the button's own coordinates and then moved to the window's: an 80 by
    // 24 button placed at 300,400 has its centre at 39,11 and prints 339 411.
    const QPoint centre = button->mapTo(window, button->rect().center());
    std::printf("click %d %d\n", centre.x(), centre.y());
    // Output to a pipe is buffered and the program goes on into its event loop, so without the
    // flush the script would wait for a line that is still held back.
    std::fflush(stdout);
}
} // namespace

// Exits with 2 on a wrong argument count or an unknown state; otherwise the result is that of the
// event loop.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString state = QString::fromLatin1(argv[1]);
    const QString title = QString::fromLocal8Bit(argv[2]);
    // Lives until main() returns and then removes the directory, so it has to stay declared ahead
    // of the widgets that run on these settings.
    QTemporaryDir dir;
    ZSETTINGS::setSettingsDirPath(dir.path());

    if (state == QLatin1String("extensions") || state == QLatin1String("favourites")
        || state == QLatin1String("contacts")) {
        const bool contacts = state == QLatin1String("contacts");
        // Model, proxy, view and delegate are destroyed in reverse order of declaration, so the
        // view is gone before the proxy it shows, and the proxy before its source model.
        QScopedPointer<QStandardItemModel> model(contacts ? contactModel() : extenModel());
        QScopedPointer<QSortFilterProxyModel> proxy;
        if (contacts) {
            proxy.reset(new ContactFilterProxyModel);
        } else if (state == QLatin1String("favourites")) {
            proxy.reset(new ExtenFavouriteFilterProxyModel);
            proxy->setFilterFixedString(QStringLiteral("F"));
        } else {
            proxy.reset(new ExtenFilterProxyModel);
        }
        proxy->setSourceModel(model.data());
        CustomTreeView view;
        view.setIconSize(QSize(20, 20));
        view.setModel(proxy.data());
        // Without tracking, Qt reports mouse moves only while a button is held. The hover
        // attribute goes on the viewport because that is the widget the rows are painted on.
        view.setMouseTracking(true);
        view.viewport()->setAttribute(Qt::WA_Hover);
        QScopedPointer<CustomItemDelegate> delegate;
        if (contacts) {
            delegate.reset(new contactItemDelegate(&view, 32));
        } else {
            // Kept in a pointer of its own type for startRinging(), then handed to the scoped
            // pointer: setItemDelegate() does not take ownership.
            auto *exten = new extenItemDelegate(&view, 32);
            exten->startRinging();
            delegate.reset(exten);
        }
        view.setItemDelegate(delegate.data());
        if (!contacts) {
            // Sections exist once the view has a model with columns, so these calls must follow
            // setModel(). Fixed mode stops the user from dragging a section, while resizeSection()
            // still works.
            QHeaderView *header = view.header();
            header->setSectionResizeMode(0, QHeaderView::Fixed);
            header->setSectionResizeMode(1, QHeaderView::Fixed);
            header->setSectionResizeMode(7, QHeaderView::Fixed);
            header->resizeSection(0, 26);
            header->resizeSection(1, 26);
            header->resizeSection(7, 39);
            // Column 6 is "Reparto", which extenModel() leaves empty in every row.
            view.setColumnHidden(6, true);
            // These are proxy indexes, counted after filtering, so row 2 need not be the third
            // entry of `extensions`.
            view.expand(proxy->index(0, 0));
            view.expand(proxy->index(2, 0));
        } else {
            view.header()->resizeSection(0, 40);
            view.expandAll();
        }
        view.setWindowTitle(title);
        view.resize(contacts ? 460 : 620, 560);
        view.show();
        return app.exec();
    }
    if (state == QLatin1String("contactdialog")) {
        DlgContactEdit dialog;
        dialog.clear();
        dialog.setTitle(QStringLiteral("Aggiungi nuovo contatto"));
        dialog.setPhoneNumber(QStringLiteral("0212345"));
        dialog.addNewContactEntry();
        dialog.addNewContactEntry();
        // Indexes 1 and 2 are used below. Two rows were added, so the dialog must already hold one
        // after clear(); row 0 is left as it is.
        QList<WdgContactEntry *> rows = dialog.contactEntries();
        // The enum value serves as the combo box index, so the items must stand in the order of
        // the enum.
        rows[1]->cbType->setCurrentIndex(WdgContactEntry::Email);
        rows[1]->txtValue->setText(QStringLiteral("anna@verdi"));
        rows[2]->cbType->setCurrentIndex(WdgContactEntry::Mobile);
        rows[2]->txtValue->setText(QStringLiteral("+39 333 1234"));
        dialog.txtSurname->setText(QStringLiteral("Verdi"));
        dialog.setWindowTitle(title);
        dialog.show();
        dialog.txtName->setFocus();
        // Called after show(), when the layout has given the button its place.
        printClick(&dialog, dialog.btSave);
        return app.exec();
    }
    if (state == QLatin1String("cdrfilter")) {
        // Declared before the window, which gets a pointer to it, so it is destroyed after the
        // window.
        ZSettingsDialog settings{ZctiConfig()};
        settings.setCdrFilterValue(ZctiConfig::CdrAll);
        wdgCdrFilter window(&settings, nullptr);
        window.updateGui();
        window.disableQueueGroupCheckboxes();
        window.updateGui();
        window.putOnTop();
        window.setWindowTitle(title);
        // The button is found by object name. The name must match the one set in the widget, since
        // printClick() uses the result without a null test.
        printClick(&window, window.findChild<QPushButton *>(QStringLiteral("missedCallsButton")));
        return app.exec();
    }
    return 2;
}
