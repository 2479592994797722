#pragma once

// Operating-system services the Qt code cannot reach by itself: OS version and
// microphone permission. One implementation per platform.
class cocoaWrapper
{
public:
    // Prints the OS version on standard output; returns 0.
    int GetOS();
    bool isMicrophoneAccessGranted();
    // Asks the user for microphone access and returns at once.
    void requestMicrophoneAccess();
};
