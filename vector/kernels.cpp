#include "vector/kernels.h"

#include "vector/composite_kernels.h"

namespace vec {

const Kernels& ActiveKernels() {
  switch (ActiveKernelSet()) {
#if defined(__x86_64__) && defined(__SSE2__)
    case KernelSet::SSE2:
      return kSse2Kernels;
    case KernelSet::AVX2:
      return kAvx2Kernels;
#endif
    default:
      return kPortableKernels;
  }
}

}  // namespace vec
