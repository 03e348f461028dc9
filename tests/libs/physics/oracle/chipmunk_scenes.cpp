// Prints the statistics of OracleScenes.h's scenes in Chipmunk 7.0.3 (ChipmunkEngine.h).
#include "ChipmunkEngine.h"

int main() {
  oracle::run<oracle::ChipmunkEngine>();
  return 0;
}
