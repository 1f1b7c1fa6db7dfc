#pragma once
// A value the command line refuses: the line it prints ("--count takes a multiple of 3 from
// 3 to 99"), and for a form that asks the same values, the option the refusal is about
// ("count") and what it takes in words that name no option ("a multiple of 3 from 3 to 99").
// A refusal about no one option has no option, and its words are its line.

#include <string>
#include <utility>

namespace tabulon {

struct OptionRefusal {
  std::string message;
  std::string option;
  std::string words;

  // About no one option. Implicit, so that a checker's plain line is still a refusal.
  OptionRefusal(std::string line) : message(std::move(line)), words(message) {}
  OptionRefusal(std::string line, std::string about, std::string inWords)
      : message(std::move(line)), option(std::move(about)), words(std::move(inWords)) {}
};

// "--NAME takes WORDS", about NAME.
inline OptionRefusal optionTakes(const std::string& name, const std::string& words) {
  return {"--" + name + " takes " + words, name, words};
}

}  // namespace tabulon
