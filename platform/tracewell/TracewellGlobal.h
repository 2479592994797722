#pragma once

// Every symbol of the library is exported; the other targets build with hidden visibility.
#define TRACEWELL_EXPORT __attribute__((visibility("default")))
