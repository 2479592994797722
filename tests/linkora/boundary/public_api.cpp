// Built against liblinkora alone: its public headers are enough for a host.
#include "CallInfo.h"
#include "Linkora.h"
#include "LinkoraEnums.h"

int main()
{
    return Linkora::numAnonymizer(QStringLiteral("0123456")) == QStringLiteral("0123XXX") ? 0 : 1;
}
