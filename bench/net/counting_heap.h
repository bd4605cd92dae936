// The benchmark's heap counter: every operator new of the process is
// counted, so that a stretch of work can report its peak.
#pragma once

#include <cstddef>

namespace heapcount {

size_t InUse();
// Starts a new peak from what is in use now.
void ResetPeak();
size_t Peak();

}  // namespace heapcount
