// The debug texts of the single-instance guard.
#pragma once

namespace ProcessSingletonTexts
{
constexpr char sigConstructor[] = "ProcessSingleton::ProcessSingleton(const QString &)";
constexpr char segmentExists[] = "Shmem segment already exists, attaching to it";
constexpr char attachResult[] = "Shmem attach succeded:";
constexpr char sigAlreadyInUse[] = "bool ProcessSingleton::alreadyInUse() const";
constexpr char readPid[] = "Read pid: ";
} // namespace ProcessSingletonTexts
