#pragma once
// The error a step of a test ends with, for the checks that follow.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "devices/errors.hpp"
#include "scripted_host.hpp"

namespace tabulon::testing {

// A step that must fail: when it ends without the error, or waits for keys the script does
// not have, the test fails saying what should have ended it.
template <typename Error, typename Action>
std::optional<Error> errorOf(Action&& action, std::string_view expected) {
  try {
    action();
    ADD_FAILURE() << "it ended without the error: " << expected;
  } catch (const Error& error) {
    return error;
  } catch (const ScriptEnded&) {
    ADD_FAILURE() << "it waited for more keys: " << expected;
  }
  return std::nullopt;
}

// The message of the FatalError that action ends with, or "" when it ends without one: for
// a table in which some cases fail and some do not.
template <typename Action>
std::string failureOf(Action&& action) {
  try {
    action();
  } catch (const FatalError& error) {
    return error.what();
  }
  return "";
}

}  // namespace tabulon::testing
