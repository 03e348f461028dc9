// Prints the interaction counts of CountScenes.h's scenes in Box2D 2.4.1 (Box2DEngine.h).
#include "Box2DEngine.h"
#include "CountScenes.h"

int main() {
  oracle::runCounts<oracle::Box2DEngine>();
  return 0;
}
