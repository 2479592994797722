/*
 * Writes the type-of-service byte of IPv4 sockets and fills the callback table. A callback gets a
 * socket but no byte value, so every value has its own template instance, which passes it to the
 * shared marker.
 */
#include "TosMarker.h"

#include <netinet/in.h>
#include <netinet/ip.h>
#include <sys/socket.h>

#include <utility>

TosMarker tosm;
QMap<unsigned char, TosMarkingFunc> g_TosFuncPtrMap;

unsigned char TosMarker::adjustDscpValue(unsigned char value, TAL::DscpAdjustmentPolicyType) const
{
    return value;
}

bool TosMarker::setDscpForSocket(int socket, unsigned char value, const QString &, int) const
{
    if (value == 0)
        return false;
    // The system call is given an int, so the byte is widened first.
    const int tos = value;
    return ::setsockopt(socket, IPPROTO_IP, IP_TOS, &tos, sizeof(tos)) < 0;
}

namespace
{
// Each K adds two keys: 0 gives 0 and 1, 127 gives 254 and 255.
template<std::size_t... K>
void insertTosPairs(std::index_sequence<K...>)
{
    ((g_TosFuncPtrMap.insert(static_cast<unsigned char>(2 * K), &MyTosMarkingFunc<static_cast<unsigned char>(2 * K)>),
      g_TosFuncPtrMap.insert(static_cast<unsigned char>(2 * K + 1),
                             &MyTosMarkingFunc<static_cast<unsigned char>(2 * K + 1)>)),
     ...);
}
} // namespace

void fillTosFuncPtrMap()
{
    insertTosPairs(std::make_index_sequence<128>());
}
