// The debug texts of the single-instance guard.
#pragma once

namespace ProcessSingletonTexts
{
inline constexpr char sigConstructor[] = "ProcessSingleton::ProcessSingleton(const QString &)";
inline constexpr char segmentExists[] = "Shmem segment already exists, attaching to it";
inline constexpr char attachResult[] = "Shmem attach succeded:";
inline constexpr char sigAlreadyInUse[] = "bool ProcessSingleton::alreadyInUse() const";
inline constexpr char readPid[] = "Read pid: ";
} // namespace ProcessSingletonTexts
