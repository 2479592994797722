/*
 * Builds the right-click menus of the directory and call history trees and carries out the chosen
 * entry. A request handler maps the current row to the source model, reads the contact or number
 * stored there, and gathers a list of actions that buildContextMenu turns into a QMenu. Each
 * action carries its number, extension, address or contact as data, and the slot it triggers reads
 * that back through sender(), so these slots do their work when an action's signal calls them, not
 * when called directly. One menu per kind of tree is kept in a member and dropped at the next
 * request.
 */
#include "ZPGui.h"

#include "CustomTreeView.h"
#include "DirectoryItemRole.h"
#include "DlgContactEdit.h"
#include "GuiUtils.h"
#include "Linkora.h"
#include "Tracewell.h"
#include "ZPGuiDirectoryTexts.h"
#include "ZPGuiPrompt.h"
#include "ZSettings.h"
#include "ZctiLogger.h"
#include "wdgActiveLine.h"
#include "wdgSms.h"

#include <QtCore/QAbstractProxyModel>
#include <QtCore/QRegExp>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QTextDocument>
#include <QtWidgets/QMenu>

namespace T = ZPGuiDirectoryTexts;

namespace
{
// Strips spaces, hyphens, commas, apostrophes, dots, slashes, backslashes and parentheses, so
// "(02) 12-34.56" becomes "02123456". Other characters, such as a leading plus, stay. The argument
// is taken by value, so the caller's string is untouched.
QString cleanedNumber(QString value)
{
    static const QRegExp junk(QStringLiteral("[ \\-,'./\\\\()]"));
    return value.remove(junk);
}

// Gives an empty string when the sender is not a QAction or has no data; the slots below treat
// that as nothing to do.
QString actionData(QObject *sender)
{
    auto *action = qobject_cast<QAction *>(sender);
    return action ? action->data().toString() : QString();
}
} // namespace

// A function set in m_execMenu takes the place of QMenu::exec, which would block in its own event
// loop until the menu closes.
void ZPGui::showContextMenu(QMenu *menu, const QPoint &globalPos)
{
    if (m_execMenu)
        m_execMenu(menu, globalPos);
    else
        menu->exec(globalPos);
}

bool ZPGui::softphoneReady() const
{
    return m_zpEngine && m_sipRegistered;
}

// Empty when there is no current line. The menu builders compare this with the string an entry
// would dial, so that the party already on the line is greyed out.
QString ZPGui::currentRemoteNumber() const
{
    const wdgActiveLine *line = activeLinesMap.value(m_currentCallLine, nullptr);
    return line ? line->getRemoteNum() : QString();
}

// The value -1 means no line in all three members: a transfer needs a current line and neither
// transfer line already taken.
bool ZPGui::transferPossible()
{
    return checkForActiveCalls() && m_currentCallLine != -1 && m_atransferline == -1 && m_utransferline == -1;
}

// Creates one action and keeps its flags beside it; they take effect later, in buildContextMenu.
// The view is only a first parent, so the action has an owner until the menu adopts it. The slot
// must be given through SLOT(), because the connection is made by name, and a null iconPath leaves
// the action without an icon.
ZPGui::CtxMenuAction ZPGui::menuAction(QTreeView *view,
                                       const QString &text,
                                       const QString &data,
                                       const char *iconPath,
                                       const char *slot,
                                       bool shown,
                                       bool enabled)
{
    auto *action = new QAction(text, view);
    action->setData(data);
    if (iconPath)
        action->setIcon(icon(iconPath));
    connect(action, SIGNAL(triggered()), this, slot);
    return {action, enabled, shown};
}

void ZPGui::populateContextualMenuForContactEntry(CtxMenuActionList &list,
                                                  QTreeView *view,
                                                  const ContactEntry &entry,
                                                  const QString &currentRemote)
{
    const bool exten = GuiUtils::isExtenContact(entry);
    const bool fixed = GuiUtils::isFixedContact(entry);
    const bool mobile = GuiUtils::isMobileContact(entry);
    // An entry that is not a phone number can still offer e-mail; one that is neither adds nothing
    // to the list.
    if (!exten && !fixed && !mobile) {
        if (GuiUtils::isEmailContact(entry))
            list << menuAction(view,
                               tr(T::menuEmail).arg(entry.value),
                               entry.value,
                               ":/images/email.png",
                               SLOT(emailFromCtxMenu()));
        return;
    }
    // Extensions are dialled as they are, other numbers get the outbound prefix. With prefix "0",
    // the mobile value "347 12-34" gives number "3471234" and dial "03471234". With no prefix
    // configured, both strings are equal.
    const QString prefix = exten ? QString() : m_servicesCodes.value(LINKORA::SDC_OUTBOUND_PREFIX);
    const QString number = cleanedNumber(entry.value);
    const QString dial = prefix + number;
    // The comparison includes the prefix, since the string to dial is what is matched against the
    // remote number.
    const bool current = currentRemote == dial;
    // The order decides for an entry that fits several kinds: extension first, then fixed. Mobile
    // is what remains after the check above.
    const char *callIcon = exten ? ":/images/extenLine.png"
        : fixed                  ? ":/images/fixedLine.png"
                                 : ":/images/mobilePhone.png";
    // In mode 2 the call goes out only with a registered softphone; the other modes do not ask for
    // one. The entry stays visible but disabled for the number already on the line.
    list << menuAction(view,
                       tr(T::menuCall).arg(number),
                       dial,
                       callIcon,
                       SLOT(callFromCtxMenu()),
                       true,
                       (m_appMode != 2 || softphoneReady()) && !current);
    // Mobile numbers qualify as they are, fixed ones only when the cleaned number starts with 3:
    // "347 1234" stored as fixed gets the entry, "02 1234" does not. The message goes to the
    // number without the dialling prefix.
    if ((m_serverFeatures & LINKORA::FEATURE_SMS) && (mobile || (fixed && number.startsWith(QLatin1Char('3')))))
        list << menuAction(view, tr(T::menuSms).arg(number), number, ":/images/email.png", SLOT(onSmsSendRequest()));
    const bool extenView = view == tvExtensions || view == tvFavourites;
    // Outside modes 1 and 2 the transfer actions are still created, then thrown away by
    // buildContextMenu because they are not shown.
    const bool transferShown = m_appMode == 1 || m_appMode == 2;
    // Mode 1 transfers through m_phoneApi, mode 2 through the softphone, so each checks its own
    // means.
    const bool transferEnabled = (m_appMode == 1 ? m_phoneApi != nullptr : softphoneReady()) && !current;
    if (extenView && transferPossible())
        list << menuAction(view,
                           tr(T::menuUTransfer).arg(number),
                           dial,
                           ":/images/UnattendedTransferActiveCall.png",
                           SLOT(uTransferFromCtxMenu()),
                           transferShown,
                           transferEnabled);
    if (extenView && transferPossible())
        list << menuAction(view,
                           tr(T::menuATransfer).arg(number),
                           dial,
                           ":/images/TransferActiveCall.png",
                           SLOT(transferFromCtxMenu()),
                           transferShown,
                           transferEnabled);
    // Copy and add to contacts take the number without the prefix. A prefix saved with a contact
    // would be put in front a second time when that contact is dialled from its menu.
    if (view == tvCdr) {
        list << menuAction(view, tr(T::menuCopy).arg(number), number, nullptr, SLOT(copyNumberFromCtxMenu()));
        list << menuAction(view, tr(T::menuAddContact).arg(number), number, nullptr, SLOT(addNewContactFromCtxMenu()));
    }
}

// Uses up the list: after the call each action belongs to the menu or is due for deletion. The
// menu keeps the order of the list, and an empty list gives an empty menu, not null.
QMenu *ZPGui::buildContextMenu(QTreeView *view, CtxMenuActionList &list)
{
    auto *menu = new QMenu(view);
    for (const CtxMenuAction &entry : qAsConst(list)) {
        if (!entry.shown) {
            // Without this a hidden action would stay a child of the view for as long as the view
            // lives.
            entry.action->deleteLater();
            continue;
        }
        // QMenu::addAction does not take ownership, so the parent is changed here to let the
        // actions die with their menu.
        entry.action->setParent(menu);
        menu->addAction(entry.action);
        entry.action->setEnabled(entry.enabled);
    }
    list.clear();
    return menu;
}

QMenu *
ZPGui::createContextualMenuForContactEntry(QTreeView *view, const ContactEntry &entry, const QString &currentRemote)
{
    CtxMenuActionList list;
    populateContextualMenuForContactEntry(list, view, entry, currentRemote);
    return buildContextMenu(view, list);
}

// Menu for a whole contact: the entries of all its numbers come first, then those for the contact
// itself, which depend on the view. The status matters only for extensions and favourites, the
// editable flag only for contacts.
QMenu *ZPGui::createContextualMenuForContact(QTreeView *view,
                                             const PhoneBookEntry &contact,
                                             bool editable,
                                             LINKORA::BlfStatus status,
                                             const QString &currentRemote)
{
    CtxMenuActionList list;
    for (const ContactEntry &entry : contact.contacts)
        populateContextualMenuForContactEntry(list, view, entry, currentRemote);
    if (view == tvExtensions || view == tvFavourites) {
        const QString &exten = contact.exten;
        const bool current = currentRemote == exten;
        const bool callModes = m_appMode == 1 || m_appMode == 2;
        // Chat is offered only for an extension with known details and some presence. The lookup
        // uses constFind, so asking about an unknown extension adds nothing to the map.
        const auto details = extenDetailsMap.constFind(exten);
        if (details != extenDetailsMap.cend() && details->presence != LINKORA::PRESENCE_NONE)
            list
                << menuAction(view, tr(T::menuChat).arg(exten), exten, ":/images/chatBig.png", SLOT(chatFromCtxMenu()));
        // Unlike pickup, booking in mode 1 does not need m_phoneApi.
        const bool bookingEnabled = (m_appMode == 1 || softphoneReady()) && !current;
        // At most one of the three entries is added. The booked case must be tested first, or a
        // busy extension already booked would be offered for booking again. If 201 is busy and in
        // bookedCallsMap, the menu shows cancel; if busy only, book; if ringing with no transfer
        // line taken, pickup.
        if (status == LINKORA::BLF_BUSY && bookedCallsMap.contains(exten))
            list << menuAction(view,
                               tr(T::menuCancelBooking),
                               exten,
                               ":/images/cancelbooking.png",
                               SLOT(onCancelBookingFromCtxMenu()),
                               callModes,
                               bookingEnabled);
        else if (status == LINKORA::BLF_BUSY)
            list << menuAction(view,
                               tr(T::menuBooking),
                               exten,
                               ":/images/booking.png",
                               SLOT(onBookingFromCtxMenu()),
                               callModes,
                               bookingEnabled);
        else if (status == LINKORA::BLF_RINGING && m_atransferline == -1 && m_utransferline == -1)
            list << menuAction(view,
                               tr(T::menuPickup).arg(exten),
                               exten,
                               ":/images/callPickup.png",
                               SLOT(pickupFromCtxMenu()),
                               callModes,
                               (m_appMode == 1 ? m_phoneApi != nullptr : softphoneReady()) && !current);
    } else if (view == tvContacts && (m_serverFeatures & LINKORA::FEATURE_EDIT_PRIVATE_CONTACTS) && editable) {
        const QString name = QStringLiteral("%1 %2").arg(contact.firstName, contact.lastName);
        for (const auto &item : {std::make_pair(T::menuEditContact, ":/images/updateContact.png"),
                                 std::make_pair(T::menuDeleteContact, ":/images/cancel.png")}) {
            // The slot is chosen by comparing the address of the text, not its characters. This
            // works because the pair holds a pointer to the very constant it is compared with.
            CtxMenuAction action = menuAction(view,
                                              tr(item.first).arg(name),
                                              QString(),
                                              item.second,
                                              item.first == T::menuEditContact ? SLOT(updateContactFromCtxMenu())
                                                                               : SLOT(deleteContactFromCtxMenu()));
            // Replaces the empty string given to menuAction with a copy of the whole contact,
            // which the update and delete slots take back out as a PhoneBookEntry. It is the
            // contact as it was when the menu was built.
            action.action->setData(QVariant::fromValue(contact));
            list << action;
        }
    }
    return buildContextMenu(view, list);
}

namespace
{
// The source index of the view's current row; invalid when there is none.
QModelIndex currentSourceIndex(QTreeView *view)
{
    // An invalid index comes back for a missing row, and also for a view whose model is not a
    // proxy with a source.
    const QModelIndex index = view->currentIndex();
    auto *proxy = qobject_cast<QAbstractProxyModel *>(view->model());
    if (!index.isValid() || !proxy || !proxy->sourceModel())
        return {};
    // Sorting or filtering gives the view other row numbers than the source, and the callers use
    // rows and columns of the source. One proxy layer is undone here.
    return proxy->mapToSource(index);
}

// Takes the pointer by reference so that the member itself becomes null. Deletion waits for the
// event loop, because events of the old menu may still be in progress.
void dropMenu(QMenu *&menu)
{
    if (!menu)
        return;
    menu->close();
    menu->deleteLater();
    menu = nullptr;
}

// The contact entry of a number row, when it is complete.
bool numberRowEntry(const QModelIndex &source, ContactEntry *entry)
{
    // The contact is stored on column 0 of the parent row, whichever column the parent index
    // points at. The child's row number serves as position in contact.contacts, so number rows
    // must keep the order of that list.
    const PhoneBookEntry contact =
        source.parent().sibling(source.parent().row(), 0).data(EntryRole).value<PhoneBookEntry>();
    // A row with no matching number is refused: child row 2 needs at least three entries. When the
    // entry is found but its type or value is empty, it has been written to the output all the
    // same, so callers must look at the result first.
    if (source.row() < 0 || source.row() >= contact.contacts.size())
        return false;
    *entry = contact.contacts.at(source.row());
    return !entry->type.isEmpty() && !entry->value.isEmpty();
}
} // namespace

// Serves both extension trees. The row comes from the view's current index; pos only decides where
// the menu opens.
void ZPGui::ext_cxtMenu(const QPoint &pos)
{
    auto *view = qobject_cast<QTreeView *>(sender());
    if (!view || (view != tvExtensions && view != tvFavourites))
        return;
    // Comes before the row is checked, so the earlier menu goes away even when no new one follows.
    dropMenu(m_extenContextMenu);
    const QModelIndex source = currentSourceIndex(view);
    if (!source.isValid())
        return;
    const QString remote = currentRemoteNumber();
    // The tree has two levels: a row with a parent is a single number, a top row is a contact.
    if (source.parent().isValid()) {
        ContactEntry entry;
        if (numberRowEntry(source, &entry))
            m_extenContextMenu = createContextualMenuForContactEntry(view, entry, remote);
    } else {
        const PhoneBookEntry contact = source.sibling(source.row(), 0).data(EntryRole).value<PhoneBookEntry>();
        // A row without a readable status must not pass as 0, which the cast would turn into
        // whatever status has that value. BLF_NOTFOUND matches none of the booking and pickup
        // cases.
        bool ok = false;
        int status = source.sibling(source.row(), 1).data(BlfStatusRole).toInt(&ok);
        if (!ok)
            status = LINKORA::BLF_NOTFOUND;
        m_extenContextMenu = createContextualMenuForContact(view, contact, false, LINKORA::BlfStatus(status), remote);
    }
    // Null here means a number row whose entry was incomplete.
    if (m_extenContextMenu)
        showContextMenu(m_extenContextMenu, view->viewport()->mapToGlobal(pos));
}

void ZPGui::cont_cxtMenu(const QPoint &pos)
{
    auto *view = qobject_cast<QTreeView *>(sender());
    if (!view || view != tvContacts)
        return;
    dropMenu(m_contactContextMenu);
    const QModelIndex source = currentSourceIndex(view);
    if (!source.isValid())
        return;
    const QString remote = currentRemoteNumber();
    if (source.parent().isValid()) {
        ContactEntry entry;
        if (numberRowEntry(source, &entry))
            m_contactContextMenu = createContextualMenuForContactEntry(view, entry, remote);
    } else {
        // Column 0 holds both the contact and the mark that allows editing. BLF_NOTFOUND only
        // fills the status argument, which is not used for this view.
        const QModelIndex first = source.sibling(source.row(), 0);
        m_contactContextMenu = createContextualMenuForContact(view,
                                                              first.data(EntryRole).value<PhoneBookEntry>(),
                                                              first.data(PersonalRole).toBool(),
                                                              LINKORA::BLF_NOTFOUND,
                                                              remote);
    }
    if (m_contactContextMenu)
        showContextMenu(m_contactContextMenu, view->viewport()->mapToGlobal(pos));
}

void ZPGui::cdr_cxtMenu(const QPoint &pos)
{
    auto *view = qobject_cast<QTreeView *>(sender());
    if (!view || view != tvCdr)
        return;
    dropMenu(m_cdrContextMenu);
    const QModelIndex source = currentSourceIndex(view);
    // Only top rows stand for calls, so child rows get no menu.
    if (!source.isValid() || source.parent().isValid())
        return;
    const QModelIndex numberIndex = source.sibling(source.row(), 2);
    const int kind = numberIndex.data(KindRole).toInt();
    // A call has no stored contact entry, so one is put together from column 2 to go through the
    // same path as directory numbers. A missing or other kind gets the label "main";
    // NumberKindMobile, for example, gives "mobile". The shown text is cleaned later, when the
    // entries are made.
    ContactEntry entry;
    entry.type = QStringLiteral("phone");
    entry.label = kind == NumberKindExten ? QStringLiteral("exten")
        : kind == NumberKindMobile        ? QStringLiteral("mobile")
                                          : QStringLiteral("main");
    entry.value = numberIndex.data(Qt::DisplayRole).toString();
    m_cdrContextMenu = createContextualMenuForContactEntry(view, entry, currentRemoteNumber());
    if (m_cdrContextMenu)
        showContextMenu(m_cdrContextMenu, view->viewport()->mapToGlobal(pos));
}

// The number already contains any outbound prefix, so none may be added here; the same holds for
// the two transfer slots.
void ZPGui::callFromCtxMenu()
{
    const QString number = actionData(sender());
    if (!number.isEmpty())
        startInternalCall(number);
}

// Unlike the other slots, this one goes on without a number and opens the composer with an empty
// recipient.
void ZPGui::onSmsSendRequest()
{
    auto *action = qobject_cast<QAction *>(sender());
    const QString recipient = action && action->data().isValid() ? action->data().toString() : QString();
    auto *composer = new wdgSms(recipient, QString(), nullptr);
    composer->setWindowTitle(ZSETTINGS::getLongApplicationName() + tr(T::smsTitle));
    wire(composer, SIGNAL(sigSendSms(QString, QString)), this, SLOT(sendSms(QString, QString)));
    composer->show();
}

void ZPGui::uTransferFromCtxMenu()
{
    const QString number = actionData(sender());
    if (!number.isEmpty())
        unattendedTransferCall(number, -1);
}

void ZPGui::transferFromCtxMenu()
{
    const QString number = actionData(sender());
    if (!number.isEmpty())
        attendedTransferCall(number, -1);
}

void ZPGui::copyNumberFromCtxMenu()
{
    const QString number = actionData(sender());
    // Writes to the ordinary clipboard, not to the mouse selection that X11 keeps apart.
    if (!number.isEmpty())
        QGuiApplication::clipboard()->setText(number, QClipboard::Clipboard);
}

void ZPGui::addNewContactFromCtxMenu()
{
    const QString number = actionData(sender());
    if (!number.isEmpty())
        onAddNewContactRequested(number);
}

void ZPGui::emailFromCtxMenu()
{
    const QString address = actionData(sender());
    if (!address.isEmpty())
        openMailTo(address);
}

void ZPGui::chatFromCtxMenu()
{
    const QString exten = actionData(sender());
    if (!exten.isEmpty())
        openChatSession(exten, true);
}

// Picks up by dialling the service code followed by the extension: code "*8" and extension "201"
// call "*8201".
void ZPGui::pickupFromCtxMenu()
{
    const QString exten = actionData(sender());
    if (exten.isEmpty())
        return;
    if (logger)
        *logger << TRWL::PRIO_INFO << T::sigPickup << T::logPickup << exten << TRWL::endl;
    const QString code = m_servicesCodes.value(LINKORA::SDC_DIRECT_PICKUP);
    // Without this return an empty code would leave the bare extension, and the user would call it
    // instead of picking up its ringing call.
    if (code.isEmpty()) {
        if (logger)
            *logger << TRWL::PRIO_WARNING << T::sigPickup << T::logNoPickupCode << TRWL::endl;
        return;
    }
    startAudioCall(code + exten);
}

void ZPGui::onBookingFromCtxMenu()
{
    const QString exten = actionData(sender());
    if (!exten.isEmpty())
        bookCall(exten);
}

void ZPGui::onCancelBookingFromCtxMenu()
{
    const QString exten = actionData(sender());
    if (!exten.isEmpty())
        cancelCallBooking(exten);
}

void ZPGui::updateContactFromCtxMenu()
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!m_zctic || !m_contactEditDialog || !action)
        return;
    // The contact is copied out before the dialog opens, so the action is not needed again once
    // the dialog's own event loop has run.
    PhoneBookEntry contact = action->data().value<PhoneBookEntry>();
    if (contact.contactUuid.isEmpty()) {
        if (logger)
            *logger << TRWL::PRIO_WARNING << T::sigUpdateContact << T::logEmptyUuid << TRWL::endl;
        return;
    }
    // The dialog is reused, so what an earlier contact left in it is cleared before the new one is
    // filled in.
    m_contactEditDialog->clear();
    m_contactEditDialog->setTitle(tr(T::updateContactTitle));
    m_contactEditDialog->setContact(contact);
    if (m_contactEditDialog->exec() != QDialog::Accepted) {
        if (logger)
            *logger << TRWL::PRIO_DETAIL << T::sigUpdateContact
                    << QLatin1String(T::logEditCanceled) + contact.contactUuid + QLatin1String(T::logNotUpdated)
                    << TRWL::endl;
        return;
    }
    // From here on the contact is what the dialog returns, including the contactUuid written to
    // the log. The command goes out first, then the window is told of the edit.
    contact = m_contactEditDialog->getContact();
    m_zctic->updatePhoneBookContact(contact);
    if (logger)
        *logger << TRWL::PRIO_INFO << T::sigUpdateContact << QLatin1String(T::logEditSent) + contact.contactUuid
                << TRWL::endl;
    onContactEdited(contact);
}

void ZPGui::deleteContactFromCtxMenu()
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!m_zctic || !m_contactEditDialog || !action)
        return;
    const PhoneBookEntry contact = action->data().value<PhoneBookEntry>();
    if (contact.contactUuid.isEmpty()) {
        if (logger)
            *logger << TRWL::PRIO_WARNING << T::sigDeleteContact << T::logEmptyUuid << TRWL::endl;
        return;
    }
    const QString title = windowTitle() + QLatin1String(" - ") + tr(T::deleteContactTitle);
    // The test for markup runs on the finished sentence, since the inserted name is what may bring
    // tags. A name with a bold tag gets its angle brackets escaped and so appears with them; a
    // plain name leaves the text unchanged.
    QString text = tr(T::deleteContactText).arg(contact.displayName);
    // The name is phonebook data: shown as written, never as markup.
    if (Qt::mightBeRichText(text))
        text = Qt::convertFromPlainText(text);
    if (!m_prompt->confirm(this, title, text, tr(T::yesText))) {
        if (logger)
            *logger << TRWL::PRIO_DETAIL << T::sigDeleteContact
                    << QLatin1String(T::logEditCanceled) + contact.contactUuid + QLatin1String(T::logNotErased)
                    << TRWL::endl;
        return;
    }
    // Reached only after the user agrees. The command is handed over before onContactDeleted tells
    // the window.
    m_zctic->deletePhoneBookContact(contact);
    if (logger)
        *logger << TRWL::PRIO_INFO << T::sigDeleteContact << QLatin1String(T::logEraseSent) + contact.contactUuid
                << TRWL::endl;
    onContactDeleted(contact);
}
