// The kernel's socket tables the owner of a loopback peer is read from.
#pragma once

namespace LocalPeerCredentialsTexts
{
constexpr char tcpTable[] = "/proc/net/tcp";
constexpr char tcp6Table[] = "/proc/net/tcp6";
} // namespace LocalPeerCredentialsTexts
