// The five integers a media flow hands to its devices.
#pragma once

struct MediaFlowParams {
    int readToleranceMs = 40;
    int minJitterBufferMs = 100;
    int maxJitterBufferMs = 120;
    int param4 = 150;
    int param5 = 300;
};
