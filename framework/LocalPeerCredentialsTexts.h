// The kernel's socket tables the owner of a loopback peer is read from.
#pragma once

namespace LocalPeerCredentialsTexts
{
inline constexpr char tcpTable[] = "/proc/net/tcp";
inline constexpr char tcp6Table[] = "/proc/net/tcp6";
} // namespace LocalPeerCredentialsTexts
