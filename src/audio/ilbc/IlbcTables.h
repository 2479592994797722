// Constant tables of the iLBC coder (RFC 3951).
#pragma once

#include <array>

namespace ilbc
{

constexpr int kSubLength = 40;
constexpr int kStateLength = 80;
constexpr int kOrder = 10;
constexpr int kMaxBlock = 240;
// Equals kMaxBlock / kSubLength, 240 / 40. The start state fills kStateLength / kSubLength = 2
// sub-blocks, which leaves kMaxAdaptiveSub = 4, so these constants have to change together.
constexpr int kMaxSub = 6;
constexpr int kMaxAdaptiveSub = 4;
constexpr int kStages = 3;
constexpr int kCbMemory = 147;
constexpr int kCbFilterLength = 8;
constexpr int kCbHalfFilter = 4;
constexpr int kExtraMemory = 85;
constexpr int kLsfSplits = 3;
// Vectors times dimension, summed over the kLsfSplits tables: 192 + 384 + 512 = 1088 floats. The
// dimensions 3 + 3 + 4 add up to kOrder.
constexpr int kLsfCodebookSize = 64 * 3 + 128 * 3 + 128 * 4;
constexpr float kChirpSynth = 0.9025f;
constexpr float kChirpWeight = 0.4222f;

constexpr int kEnhBlock = 80;
constexpr int kEnhBlockHalf = 40;
constexpr int kEnhHalfLength = 3;
constexpr int kEnhSlop = 2;
constexpr int kEnhOverhang = 2;
constexpr int kEnhUpsample = 4;
constexpr int kEnhFilterHalf = 3;
// One block with kEnhFilterHalf samples of margin on either side: 80 + 2 * 3 = 86.
constexpr int kEnhVectorLength = kEnhBlock + 2 * kEnhFilterHalf;
constexpr int kEnhBlocksExtra = 5;
constexpr int kEnhBlocksTotal = 8;
// 8 blocks of 80 samples, 640 in all.
constexpr int kEnhBufferLength = kEnhBlocksTotal * kEnhBlock;
constexpr float kEnhAlpha = 0.05f;

extern const std::array<float, kLsfCodebookSize> kLsfCodebook;
extern const int kLsfSplitDim[kLsfSplits];
extern const int kLsfSplitSize[kLsfSplits];
extern const float kLsfMean[kOrder];
extern const float kLsfWeight20[4];
extern const float kLsfWeight30[6];
extern const float kStateScale[64];
extern const float kStateLevels[8];
extern const float kGain3[8];
extern const float kGain4[16];
extern const float kGain5[32];
extern const float kCbFilter[kCbFilterLength];
extern const float kHpInZero[3];
extern const float kHpInPole[3];
extern const float kHpOutZero[3];
extern const float kHpOutPole[3];
extern const float kDownsampleFilter[7];
// One filter of 2 * 3 + 1 = 7 taps for each of the 4 upsampling phases, 28 values.
extern const float kPolyphase[kEnhUpsample * (2 * kEnhFilterHalf + 1)];
extern const float kEnhPlocs[kEnhBlocksTotal];
extern const int kSearchRange[5][kStages];

}
