// Signal-processing pieces shared by the iLBC encoder and decoder.
#pragma once

namespace ilbc
{

// Geometry of one of the two frame lengths.
struct Mode {
    int ms; // 20 or 30
    int block; // samples per frame
    int subs; // 40-sample sub-blocks
    int adaptiveSubs; // sub-blocks coded from the codebook
    int lpcSets; // LSF sets per frame
    int stateShort; // scalar-coded samples of the start state
    int bytes; // payload bytes

    static const Mode &forMs(int ms);
};

// In place: x[n] -= sum a[k] x[n-k], history in x[-order..-1].
void allPoleFilter(float *x, const float *a, int length);
// out[n] = sum b[k] in[n-k], history in in[-order..-1].
void allZeroFilter(const float *in, const float *b, int length, float *out);
// Synthesis filter 1/A(z) with a state of the last kOrder outputs.
void synthFilter(float *x, const float *a, int length, float *mem);
void bandwidthExpand(float *out, const float *in, float chirp);
void lsfToLpc(float *a, const float *lsf);
// Keeps the LSFs ordered and apart so the synthesis filter stays stable.
void lsfCheck(float *lsf, int sets);
void lsfDequantise(float *lsf, const int *index, int sets);
void lsfInterpolateToLpc(float *a, const float *lsf1, const float *lsf2, float coef);
float gainDequantise(int index, float maxIn, int levels);
// Codebook vector of index for a memory of lMem samples.
void codebookVector(float *vec, const float *mem, int index, int lMem, int length);
void codebookConstruct(float *out, const int *index, const int *gainIndex, const float *mem, int lMem, int length);
// All-pass filter A(1/z)/A(z) over length samples, made circular by folding the tail back.
void circularAllPass(const float *in, const float *a, int length, float *out);
// Decodes the scalar-coded part of the start state.
void stateConstruct(int scaleIndex, const int *idx, const float *a, float *out, int length);
// Second-order section: zero coefficients b, pole coefficients a, 4 floats of state.
void biquad(const float *in, int length, float *out, float *mem, const float *b, const float *a);
float crossCorrelationCoef(const float *target, const float *regressor, int length);
// Lag in [from, to) whose past best predicts target.
int bestLag(const float *target, int length, int from, int to);
// Appends one sub-block to a codebook memory of kCbMemory samples.
void pushMemory(float *mem, const float *vec);

}
