#include "ZPGui.h"

// The softphone's identity and audio controls come with the engine control.

void ZPGui::onSelectedAccountChanged()
{
}

void ZPGui::onAudioDevicesChange()
{
}

void ZPGui::toggleMuteInputAudio()
{
}

void ZPGui::toggleMuteOutputAudio()
{
}

void ZPGui::setInputAudioValue(int)
{
}

void ZPGui::setOutputAudioValue(int)
{
}

void ZPGui::setFocusOnMainNumEdit()
{
    edtCallerNumber->setFocus(Qt::OtherFocusReason);
}

void ZPGui::onSipSettingsReceived(const SipConfiguration &)
{
}

void ZPGui::onIdentitiesReceived(const IdentityList &)
{
}

void ZPGui::loadZctiAccount()
{
}

void ZPGui::onSipAccountNotRegistered()
{
}
