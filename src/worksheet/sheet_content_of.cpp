#include "worksheet/sheet_content_of.hpp"

#include <algorithm>

#include "devices/cp437.hpp"
#include "devices/number_text.hpp"

namespace tabulon {

std::string trimmedText(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string();
  const auto last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::string pictureText(std::string_view picture, Number value) {
  // A value too wide for its field prints whole after a "%"; the mark is the field's, not
  // the number's, and a page with room to spare has no use for it.
  std::string text = trimmedText(formatPicture(picture, value));
  if (!text.empty() && text.front() == '%') text.erase(0, 1);
  return text;
}

std::string printedText(Number value) {
  return trimmedText(numberString(value));
}

ProblemOperator problemOperatorOf(Operation operation) {
  switch (operation) {
    case Operation::Subtract:
      return ProblemOperator::Minus;
    case Operation::Multiply:
      return ProblemOperator::Times;
    case Operation::Divide:
      return ProblemOperator::Divide;
    default:
      return ProblemOperator::Plus;
  }
}

std::string plainTitleOf(Operation operation, const std::string& kindName) {
  switch (operation) {
    case Operation::Subtract:
      return "Subtraction of " + kindName;
    case Operation::Multiply:
      return "Multiplication of " + kindName;
    case Operation::Divide:
      return "Division of " + kindName;
    default:
      return "Addition of " + kindName;
  }
}

std::vector<Operation> operationsOf(const std::vector<Operation>& perProblem, Operation one) {
  std::vector<Operation> operations;
  for (std::size_t i = 1; i < perProblem.size(); ++i) {
    if (std::find(operations.begin(), operations.end(), perProblem[i]) == operations.end()) {
      operations.push_back(perProblem[i]);
    }
  }
  if (operations.empty()) operations.push_back(one);
  // Named in the order of the operation bar, however the problems fell.
  std::sort(operations.begin(), operations.end());
  return operations;
}

std::string plainTitleOf(const std::vector<Operation>& operations, const std::string& kindName) {
  if (operations.size() == 1) return plainTitleOf(operations.front(), kindName);
  std::string title;
  for (std::size_t i = 0; i < operations.size(); ++i) {
    // The first word of each title: "Addition", "subtraction"...
    std::string word = plainTitleOf(operations[i], "");
    word.resize(word.size() - 4);  // " of "
    if (i > 0) {
      word[0] = static_cast<char>(word[0] - 'A' + 'a');
      title += i + 1 == operations.size() ? " and " : ", ";
    }
    title += word;
  }
  return title + " of " + kindName;
}

std::shared_ptr<SheetContent> contentOf(const SheetPlan& plan, std::string title) {
  auto content = std::make_shared<SheetContent>();
  // The site file is DOS text; the classroom page and the browser read UTF-8.
  content->siteText = utf8FromCp437(plan.siteText);
  content->title = std::move(title);
  content->sheetNumber = trimmedText(plan.sheetLabel);
  content->settings = plan.settings;
  return content;
}

}  // namespace tabulon
