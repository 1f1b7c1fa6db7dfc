#pragma once
// The operation picked on the operation bar: keys 1 to 4 pick add, subtract, multiply and
// divide, 5 goes back to the menu; any other key picks nothing (None).

#include <array>
#include <string>

namespace tabulon {

enum class Operation { None = 0, Add = 1, Subtract = 2, Multiply = 3, Divide = 4, Menu = 5 };

// A value for each of the four operations, in the order of their keys.
template <typename T>
using PerOperation = std::array<T, 4>;

template <typename T>
const T& forOperation(const PerOperation<T>& values, Operation operation) {
  return values[static_cast<int>(operation) - 1];
}

inline bool isArithmetic(Operation operation) {
  return operation >= Operation::Add && operation <= Operation::Divide;
}

struct OperationTexts {
  std::string line;           // shown on row 1 in place of the operation bar
  std::string headingSuffix;  // appended to the printed titles
  std::string operatorText;   // "+", "-", "x", or ")" for the long-division bracket
};

// The row-1 lines of the four operations.
inline PerOperation<std::string> operationLines(const PerOperation<OperationTexts>& texts) {
  return {texts[0].line, texts[1].line, texts[2].line, texts[3].line};
}

// The operation of a key: "1" to "5"; None for every other key, extended keys included.
inline Operation operationOfKey(const std::string& key) {
  if (key.size() != 1 || key[0] < '1' || key[0] > '5') return Operation::None;
  return static_cast<Operation>(key[0] - '0');
}

}  // namespace tabulon
