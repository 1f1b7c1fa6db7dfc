#pragma once
// The page: one form whose fields are the sheet address's parameters, rendered on the
// server so that it works with scripts off (the kind's questions come back from GET /?kind=)
// and with the keyboard alone. Every text put into it is escaped.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/batch.hpp"
#include "web/sheet_request.hpp"

namespace tabulon {

std::string htmlEscaped(std::string_view text);

// One question of the form: its parameter, its label, the range it takes for a kind (the
// family's own rule), and the value the batch command line takes when it is not given.
struct FormQuestion {
  std::string name;
  std::string label;
  std::string range;
  std::string initial;
};

// The questions a kind asks, in the order its dialogue asks them, read from its family's
// table of questions (families/family_rules.hpp).
std::vector<FormQuestion> familyQuestions(SheetKind kind);

// The kinds that ask the question of a parameter ("places": decimal).
std::vector<SheetKind> kindsAsking(const std::string& name);

// What the page shows: the values asked for, a message beside a field, and the options
// the batch command line of this build takes (style, large, keys, duplex).
struct PageState {
  SheetKind kind = SheetKind::Whole;
  std::map<std::string, std::string> values;
  std::string errorField;
  std::string errorMessage;
  std::string siteText;
  bool canPrint = false;
  std::vector<std::string> extraOptions;  // of "style", "large", "keys", "duplex"
  // A page asked for with no parameters: it starts with the classroom page, exact digits
  // and sensible problems.
  bool fresh = false;
};

// The state for a query to the page; unknown parameters are left out.
PageState pageStateFor(const QueryParameters& query);

std::string renderPage(const PageState& state);

// The kind named on the command line ("fraction"), or nothing.
std::optional<SheetKind> sheetKindNamed(std::string_view name);

}  // namespace tabulon
