// The texts of the platform wrapper.
#pragma once

namespace CocoaWrapperTexts
{
// Product name and kernel version of the running system.
constexpr char runningOn[] = "Running on %s (kernel %s)\n";
} // namespace CocoaWrapperTexts
