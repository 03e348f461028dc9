// Prints the statistics of OracleScenes.h's scenes in Box2D 2.4.1 (Box2DEngine.h).
#include "Box2DEngine.h"

int main() {
  oracle::run<oracle::Box2DEngine>();
  return 0;
}
