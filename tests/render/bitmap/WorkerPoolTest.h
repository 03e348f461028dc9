#pragma once

#include <gtest/gtest.h>

#include "tests/platform/system/InstanceHeapTestSupport.h"

namespace lumio::bitmaptest {

// Background workers run their threads inside the process heap, which these tests set up.
class WorkerPoolTest : public ::platform::testing::ProcessHeapTest {};

}  // namespace lumio::bitmaptest
