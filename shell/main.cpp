#include <iostream>

#include "shell/HeapSelfCheck.h"

// Until the player exists, the main job is a self-check of the engine's memory foundation.
int main() { return lumio::runHeapSelfCheck(std::cout) ? 0 : 1; }
