// The gtest fixture of the compiler tests: a fresh document with the test gates per test.
#pragma once

#include "support/CircuitKit.h"

#include <gtest/gtest.h>

class CompilerTest : public ::testing::Test, public TCircuitKit {};
