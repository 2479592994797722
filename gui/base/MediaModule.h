#pragma once

class MediaBackend;

// The media module, loaded once on first use from the program's folder (or
// the build folder, for the tests). Null when it cannot be loaded: that is
// logged once, and the callers then list no devices and play nothing.
class MediaModule
{
public:
    static MediaBackend *backend();
};
