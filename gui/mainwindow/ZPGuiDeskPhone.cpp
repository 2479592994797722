#include "ZPGui.h"

#include "PhoneApi.h"

void ZPGui::resetPhoneApi()
{
    if (m_phoneApi) {
        m_phoneApi->setDisconnected();
        m_phoneApi->disconnect();
        m_phoneApi->deleteLater();
        m_phoneApi = nullptr;
    }
    m_phoneApiAuthorized = false;
}

void ZPGui::onPApiAuthorized(bool)
{
}
