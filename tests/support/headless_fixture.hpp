/*
 * Creates a new runtime before each test and destroys it afterwards; a derived fixture overrides
 * options() to configure it, and owner() works only in between.
 */
#pragma once
// A fresh headless runtime per test.
#include <gtest/gtest.h>

#include <memory>

#include "platform/headless.hpp"
#include "platform/runtime.hpp"

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override { rt = pf::Runtime::create(options()); }
  void TearDown() override { rt.reset(); }
  virtual pf::Runtime::Options options() { return {}; }
  pf::Owner owner(const char* label = "test") { return rt->newOwner(label); }
  std::unique_ptr<pf::Runtime> rt;
};
