#pragma once

// Settings scope of the program.
namespace ZSETTINGS {

// Application mode of the client, stored as its integer value.
enum AppMode {
    AppModeCtiOnly = 0,
    AppModeDeskPhone = 1,
    AppModeSoftphone = 2
};

} // namespace ZSETTINGS
