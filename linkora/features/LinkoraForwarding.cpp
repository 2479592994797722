// Unconditional forwarding and fork-to-mobile of the user's extension. Each
// operation sends one request from the library thread and answers whether
// it was handed to the socket; the resulting service state arrives with the
// service status list.
#include "Linkora.h"

#include "LinkoraFeatureTexts.h"
#include "ServiceRequests.h"
#include "Tracewell.h"

bool Linkora::setUFWD(const QString &number)
{
    static const char sig[] = "bool Linkora::setUFWD(const QString &)";
    if (!inLibraryThread()) {
        return invokeQueued("setUFWD", sig, Q_ARG(QString, number));
    }
    UFWDSetReqMsg request(number);
    return sendLogged(request,
                      sig,
                      {QLatin1String(LinkoraFeatureTexts::ufwdSetSent), loggedNumber(number)},
                      TRWL::PRIO_INFO);
}

bool Linkora::unsetUFWD()
{
    static const char sig[] = "bool Linkora::unsetUFWD()";
    if (!inLibraryThread()) {
        return invokeQueued("unsetUFWD", sig);
    }
    UFWDUnsetReqMsg request;
    return sendLogged(request, sig, {QLatin1String(LinkoraFeatureTexts::ufwdUnsetSent)}, TRWL::PRIO_INFO);
}

bool Linkora::setForkToMobile()
{
    static const char sig[] = "bool Linkora::setForkToMobile()";
    if (!inLibraryThread()) {
        return invokeQueued("setForkToMobile", sig);
    }
    ForkToMobileSetReqMsg request;
    return sendLogged(request, sig, {QLatin1String(LinkoraFeatureTexts::forkToMobileSetSent)}, TRWL::PRIO_INFO);
}

bool Linkora::unsetForkToMobile()
{
    static const char sig[] = "bool Linkora::unsetForkToMobile()";
    if (!inLibraryThread()) {
        return invokeQueued("unsetForkToMobile", sig);
    }
    ForkToMobileUnsetReqMsg request;
    return sendLogged(request, sig, {QLatin1String(LinkoraFeatureTexts::forkToMobileUnsetSent)}, TRWL::PRIO_INFO);
}
