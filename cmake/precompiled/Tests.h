// The test programs' shared headers: the project's common ones and GoogleTest.
#include "cmake/precompiled/Common.h"

#include <gtest/gtest.h>
