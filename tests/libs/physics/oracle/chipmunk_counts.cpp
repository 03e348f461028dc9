// Prints the interaction counts of CountScenes.h's scenes in Chipmunk 7.0.3 (ChipmunkEngine.h).
#include "ChipmunkEngine.h"
#include "CountScenes.h"

int main() {
  oracle::runCounts<oracle::ChipmunkEngine>();
  return 0;
}
