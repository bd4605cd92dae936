// The worker threads that AfxBeginThread started and that have not yet
// returned from their procedure. Private to the layer (the entry point reads
// it) and its tests.
#pragma once

namespace qivthreads {

bool WorkersRunning();

}  // namespace qivthreads
