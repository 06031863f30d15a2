#pragma once
// The pixel stages of the fast MCU loop: the same samples and pixels as
// InverseDCT and StoreMCU, with exact shortcuts and, on processors that have
// it, AVX2.

struct stJPEGComponent;
struct stJPEGDecoder;

// Whether the AVX2 kernels may run (they do only where the processor has
// AVX2). On by default; tests turn it off to check the portable path.
void SetJPEGSimdEnabled(bool enabled);
// True when the AVX2 kernels run.
bool JPEGSimdActive();

// InverseDCT. dcOnly promises that coefficients 1 to 63 are all zero: then
// every sample is the descaled dequantized DC, as the full transform gives.
void InverseDCTFast(const stJPEGComponent* component, unsigned char* destination, int stride,
                    bool dcOnly);

// StoreMCU.
void StoreMCUFast(stJPEGDecoder* decoder, int H, int V, int x, int y, int width, int height);
