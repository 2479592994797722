/*
 * A button that opens a form whose lifetime is tied to this widget. The form's content is produced
 * late: the filler waits until the first click or an explicit fillForm, then is dropped.
 */
#include "wdgNewOperator.h"

#include "SupervisorTexts.h"
#include "wdgAddDynamicOperator.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>

wdgNewOperator::wdgNewOperator(wdgAddDynamicOperator *form, QWidget *parent)
    : QWidget(parent)
    , m_form(form)
{
    setObjectName(QStringLiteral("wdgNewOperator"));
    auto *row = new QHBoxLayout(this);
    pbAdd = new QPushButton(SupervisorTexts::ui(SupervisorTexts::add), this);
    pbAdd->setObjectName(QStringLiteral("pbAdd"));
    pbAdd->setFixedWidth(100);
    pbAdd->setFont(QFont(QStringLiteral("MS Shell Dlg 2"), 8));
    row->addWidget(pbAdd);
    pbAdd->setEnabled(true);
    connect(pbAdd, &QPushButton::clicked, this, &wdgNewOperator::onNewOperatorRequested);
}

wdgNewOperator::~wdgNewOperator()
{
    if (m_form) {
        // Signals are cut before close() so that closing reaches no outside receiver; deleteLater
        // leaves the deletion to the event loop, in case the form is still handling an event.
        m_form->disconnect();
        m_form->close();
        m_form->deleteLater();
    }
}

void wdgNewOperator::fillForm()
{
    if (!m_filler || !m_form)
        return;
    // The member is emptied before the call, so a nested fillForm returns at once. The explicit
    // null is needed because a moved-from std::function has no specified content.
    const auto filler = std::move(m_filler);
    m_filler = nullptr;
    filler(m_form);
}

void wdgNewOperator::onNewOperatorRequested()
{
    if (!m_form)
        return;
    fillForm();
    m_form->setWindowTitle(SupervisorTexts::ui(SupervisorTexts::addTitle));
    m_form->setMinimumSize(300, 150);
    m_form->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    // Must be set before show(), which returns at once instead of waiting for the form to close.
    m_form->setWindowModality(Qt::ApplicationModal);
    m_form->show();
}
