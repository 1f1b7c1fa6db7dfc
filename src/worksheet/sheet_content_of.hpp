#pragma once
// A sheet's content as its family prints it (devices/sheet_content.hpp): the numbers are
// the key's own texts without the printer's padding, so that a page typeset from the
// content agrees with the printed key, Single rounding and all.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "devices/number.hpp"
#include "devices/sheet_content.hpp"
#include "worksheet/operation.hpp"
#include "worksheet/sheet_run.hpp"

namespace tabulon {

// Text without its leading and trailing blanks: " 417" is "417".
std::string trimmedText(std::string_view text);

// A value through a picture, as printed, without the field's blanks and without the "%" that
// marks a value too wide for its field: "1,234", "41,515,706.9862".
std::string pictureText(std::string_view picture, Number value);

// A value as printNumber writes it, without its sign place and trailing blank: "-45".
std::string printedText(Number value);

ProblemOperator problemOperatorOf(Operation operation);

// "Multiplication of whole numbers", from the kind's plain name ("whole numbers").
std::string plainTitleOf(Operation operation, const std::string& kindName);
// The operations of a sheet: those of its problems (indexes 1 on) in the order of the
// operation bar, or its one operation when the problems have none of their own.
std::vector<Operation> operationsOf(const std::vector<Operation>& perProblem, Operation one);
// A mixed sheet's: "Addition and subtraction of whole numbers"; one operation's as above.
std::string plainTitleOf(const std::vector<Operation>& operations, const std::string& kindName);

// The plan's texts (site, sheet number, settings) under the plain title, no problems yet.
std::shared_ptr<SheetContent> contentOf(const SheetPlan& plan, std::string title);

}  // namespace tabulon
