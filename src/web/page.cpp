/*
 * Builds the worksheet page's HTML from a `PageState`. `pageStateFor` keeps only the known sheet
 * parameters of a query and works out the kind. `renderPage` then joins the head, the problem
 * fields, the problem choices, the paper fields, the action bar and the preview. The fields of
 * every kind and every problem choice are written each time. Those that do not fit the current
 * kind or operation are hidden and disabled, so the browser leaves them out of the submitted form.
 * `data-` attributes carry what the script needs to show them again. An error is shown beside the
 * field named by `errorField`, or at the top when no field is named.
 */
#include "web/page.hpp"

#include <algorithm>
#include <span>
#include <utility>

#include "families/family_rules.hpp"
#include "shell/batch_options.hpp"
#include "shell/problem_choices.hpp"
#include "shell/sheet_choices.hpp"

namespace tabulon {
namespace {

// What the page calls a parameter, and what it holds when the box is left as it came: the
// batch command line's own default.
struct FieldText {
  const char* name;
  const char* label;
  std::string initial;
};

const std::vector<FieldText>& fieldTexts() {
  static const SheetArguments defaults;
  // These names are matched against question option names in `familyQuestions`. A question with no
  // entry here keeps its option name as its label and starts empty.
  static const std::vector<FieldText> texts = {
      {"digits", "Digits of the two numbers", defaults.digits},
      {"places", "Decimal places", defaults.places},
      {"max-denominator", "Denominators below", defaults.request.maxDenominator},
      {"max-numerator", "Numerators below", defaults.request.maxNumerator},
      {"count", "Problems on a sheet", defaults.request.count}};
  return texts;
}

const char* kindName(SheetKind kind) {
  // This indexes `kSheetKinds` by the enum's value, so that table must stay in `SheetKind`'s
  // order.
  return kSheetKinds[static_cast<int>(kind)].value;
}

std::string valueOf(const PageState& state, const std::string& name, const std::string& initial) {
  const auto found = state.values.find(name);
  // A parameter that is present but empty gives the empty text, not the initial.
  return found == state.values.end() ? initial : found->second;
}

std::string options(std::span<const SettingWord> choices, const std::string& chosen) {
  std::string out;
  for (const SettingWord& choice : choices) {
    // A chosen value matching no word marks no option, and the browser then shows the first.
    out += "<option value=\"" + htmlEscaped(choice.value) + "\"" +
           (chosen == choice.value ? " selected" : "") + ">" + htmlEscaped(choice.text) +
           "</option>";
  }
  return out;
}

// The message beside a field, and the attributes that tie it to the control.
struct FieldError {
  std::string described;
  std::string invalid;
  std::string html;
};

FieldError errorFor(const PageState& state, const std::string& name) {
  FieldError error;
  // Both ids are always named, and the error paragraph is always written, empty unless this field
  // holds the error.
  error.described = name + "-range " + name + "-error";
  const bool here = state.errorField == name;
  error.invalid = here ? " aria-invalid=\"true\"" : "";
  error.html = "<p class=\"error\" id=\"" + name + "-error\">" +
               (here ? htmlEscaped(state.errorMessage) : std::string()) + "</p>";
  return error;
}

std::string selectField(const PageState& state, const std::string& name, const std::string& label,
                        std::span<const SettingWord> choices, const std::string& range) {
  const FieldError error = errorFor(state, name);
  return "<div class=\"field\"><label for=\"" + name + "\">" + htmlEscaped(label) +
         "</label><select id=\"" + name + "\" name=\"" + name + "\" aria-describedby=\"" +
         error.described + "\"" + error.invalid + ">" +
         options(choices, valueOf(state, name, choices[0].value)) +
         "</select><p class=\"range\" id=\"" + name + "-range\">" + htmlEscaped(range) + "</p>" +
         error.html + "</div>";
}

std::string textField(const PageState& state, const FormQuestion& question, bool shown,
                      const std::string& rangeData) {
  const FieldError error = errorFor(state, question.name);
  const std::string& name = question.name;
  // A hidden field is also disabled, because browsers do not submit disabled controls.
  return "<div class=\"field\" data-field=\"" + name + "\"" + (shown ? "" : " hidden") +
         "><label for=\"" + name + "\">" + htmlEscaped(question.label) + "</label><input id=\"" +
         name + "\" name=\"" + name + "\" value=\"" +
         htmlEscaped(valueOf(state, name, question.initial)) +
         "\" autocomplete=\"off\" spellcheck=\"false\" aria-describedby=\"" + error.described +
         "\"" + error.invalid + (shown ? "" : " disabled") + rangeData +
         "><p class=\"range\" id=\"" + name + "-range\">" + htmlEscaped(question.range) + "</p>" +
         error.html + "</div>";
}

// The operations of the operation field: "add,subtract" is two.
std::vector<Operation> operationsNamed(const std::string& text) {
  std::vector<Operation> operations;
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = text.find(',', from);
    // `substr` with npos takes the rest of the text. Example: for "add,subtract" the comma is at
    // 3, giving "add"; from 4 there is no comma, giving "subtract". Unknown words are passed over,
    // and `Operation` counts from 1, hence i + 1.
    const std::string word = text.substr(from, comma == std::string::npos ? comma : comma - from);
    for (int i = 0; i < 4; ++i) {
      if (word == kSheetOperations[i].value) operations.push_back(static_cast<Operation>(i + 1));
    }
    if (comma == std::string::npos) return operations;
    from = comma + 1;
  }
}

// "whole:add whole:subtract ...": the kinds and operations a choice fits, for the script.
std::string fitsData(const ProblemChoiceOption& option) {
  std::string pairs;
  // All 16 pairs of kind and operation are put to `option.fits`, in table order.
  for (int k = 0; k < 4; ++k) {
    for (int o = 0; o < 4; ++o) {
      if (option.fits(static_cast<SheetKind>(k), static_cast<Operation>(o + 1))) {
        pairs += std::string(pairs.empty() ? "" : " ") + kSheetKinds[k].value + ":" +
                 kSheetOperations[o].value;
      }
    }
  }
  return pairs;
}

bool fitsState(const PageState& state, const ProblemChoiceOption& option) {
  // With no operation parameter, addition is assumed. A mixed "add,subtract" shows a choice that
  // fits either of the two.
  const std::vector<Operation> operations =
      operationsNamed(valueOf(state, "operation", kSheetOperations[0].value));
  return std::any_of(operations.begin(), operations.end(),
                     [&](Operation op) { return option.fits(state.kind, op); });
}

// The problem choices that fit the kind and operation, in teachers' words; the others are
// on the page hidden and left out of the form until the kind or operation changes. The first
// choice sets them all aside for the draw as the original program made it.
std::string choiceFields(const PageState& state) {
  // When this is on, every problem choice below is hidden and disabled.
  const bool faithful = valueOf(state, "faithful", "off") == "on";
  std::string html = "<fieldset><legend>Problem choices</legend>";
  html += "<div class=\"field check\"><input type=\"checkbox\" id=\"faithful\" name=\"faithful\"" +
          std::string(faithful ? " checked" : "") +
          "><label for=\"faithful\">Problems as the original program draws them</label></div>";
  for (const ProblemChoiceOption& option : problemChoiceOptions()) {
    const std::string name(option.option);
    const bool shown = !faithful && fitsState(state, option);
    const FieldError error = errorFor(state, name);
    const std::string common = " id=\"" + name + "\" name=\"" + name + "\" aria-describedby=\"" +
                               error.described + "\"" + error.invalid + (shown ? "" : " disabled");
    html += "<div class=\"field" + std::string(option.typeName.empty() ? " check" : "") +
            "\" data-fits=\"" + fitsData(option) + "\"" + (shown ? "" : " hidden") + ">";
    const std::string label =
        "<label for=\"" + name + "\">" + htmlEscaped(option.label) + "</label>";
    if (option.typeName.empty()) {
      // Only a page opened with no query starts with these two boxes ticked. After that, a box is
      // on only when its parameter is "on", since browsers send nothing for an unticked box.
      const bool startsOn = state.fresh && (name == "exact-digits" || name == "sensible");
      const bool on = startsOn || valueOf(state, name, "off") == "on";
      html += "<input type=\"checkbox\"" + common + (on ? " checked" : "") + ">" + label;
    } else if (!option.words.empty()) {
      // The last word in the table (the default) is selected when the parameter is absent.
      const std::string chosen = valueOf(state, name, std::string(option.words.back().word));
      html += label + "<select" + common + ">";
      for (const ChoiceWord& word : option.words) {
        html += "<option value=\"" + htmlEscaped(word.word) + "\"" +
                (chosen == word.word ? " selected" : "") + ">" + htmlEscaped(word.teacherWords) +
                "</option>";
      }
      html += "</select>";
    } else {
      // A choice with a type name but no words is a free text box, such as a list.
      html += label + "<input" + common + " value=\"" + htmlEscaped(valueOf(state, name, "")) +
              "\" autocomplete=\"off\" spellcheck=\"false\" placeholder=\"2, 5, 10\">";
    }
    html += "<p class=\"range\" id=\"" + name + "-range\">" + htmlEscaped(option.hint) + "</p>" +
            error.html + "</div>";
  }
  return html + "</fieldset>";
}

bool offers(const PageState& state, const char* option) {
  // The style, large print, keys and duplex fields appear only when the state lists them.
  return std::find(state.extraOptions.begin(), state.extraOptions.end(), option) !=
         state.extraOptions.end();
}

// The kinds that ask a question and its range for each, for the script to show:
// data-range-whole="..." data-range-integer="..." data-kinds="whole integer".
std::string rangesByKind(const std::string& name, const std::vector<SheetKind>& asking) {
  std::string data;
  std::string kinds;
  for (const SheetKind kind : asking) {
    // Example: a question asked only by decimals gives data-range-decimal="..."
    // data-kinds="decimal".
    kinds += std::string(kinds.empty() ? "" : " ") + kindName(kind);
    for (const FormQuestion& question : familyQuestions(kind)) {
      if (question.name == name) {
        data += std::string(" data-range-") + kindName(kind) + "=\"" + htmlEscaped(question.range) +
                "\"";
      }
    }
  }
  return data + " data-kinds=\"" + kinds + "\"";
}

// The document's head, the page's title and the school's line, and a message about no one
// field.
std::string pageHead(const PageState& state) {
  std::string html =
      "<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
      "<title>Tabulon: arithmetic worksheets</title>"
      "<link rel=\"stylesheet\" href=\"/style.css\"><script src=\"/app.js\" defer></script>"
      "</head><body><header><h1>Tabulon arithmetic worksheets</h1>";
  if (!state.siteText.empty()) html += "<p class=\"site\">" + htmlEscaped(state.siteText) + "</p>";
  html += "</header><main><form id=\"sheet-form\" method=\"get\" action=\"/sheet.pdf\">";
  if (!state.errorMessage.empty() && state.errorField.empty()) {
    html += "<p class=\"error\" id=\"form-error\" role=\"alert\">" +
            htmlEscaped(state.errorMessage) + "</p>";
  }
  return html;
}

// The kind, the operation and the family's questions. Every family's questions are on the
// page; those of other kinds are hidden and left out of the form until the kind changes. A
// question every kind asks (the count) comes last.
std::string problemFields(const PageState& state) {
  std::string html = "<fieldset><legend>Problems</legend>";
  html += selectField(state, "kind", "Kind of numbers", kSheetKinds, "");
  html += selectField(state, "operation", "Operation", kSheetOperations, "");
  html +=
      "<p class=\"no-script\"><button type=\"submit\" formaction=\"/\" id=\"show-questions\">"
      "Show the questions for this kind</button></p>";
  // Each question name is written once. The state's kind comes first in the list, so its own form
  // of a shared question is the one written, and it is written shown. The kind's second appearance
  // is then skipped through `done`.
  std::vector<std::string> done;
  for (const SheetKind kind : {state.kind, SheetKind::Whole, SheetKind::Integer, SheetKind::Decimal,
                               SheetKind::Fraction}) {
    for (const FormQuestion& question : familyQuestions(kind)) {
      const std::vector<SheetKind> asking = kindsAsking(question.name);
      // A question all four kinds ask is left to the loop below, which writes it once, for the
      // current kind, as the last field.
      if (asking.size() == 4 || std::find(done.begin(), done.end(), question.name) != done.end()) {
        continue;
      }
      done.push_back(question.name);
      html += textField(state, question, kind == state.kind, rangesByKind(question.name, asking));
    }
  }
  for (const FormQuestion& question : familyQuestions(state.kind)) {
    if (kindsAsking(question.name).size() == 4) html += textField(state, question, true, "");
  }
  return html + "</fieldset>";
}

// The page style, large print, paper, sheets, keys, two sides and the sheet code.
std::string paperFields(const PageState& state) {
  std::string html = "<fieldset><legend>Paper</legend>";
  if (offers(state, "style")) {
    // A fresh page starts with the classroom page; a sheet's address keeps batch mode's default.
    const SettingWord classroomFirst[] = {kSheetStyles[1], kSheetStyles[0]};
    html += state.fresh && !state.values.count("style")
                ? selectField(state, "style", "Page style", classroomFirst, "")
                : selectField(state, "style", "Page style", kSheetStyles, "");
  }
  if (offers(state, "large")) {
    // Large print is a classroom page's; the script shows it when that style is chosen.
    const bool large = valueOf(state, "large", "off") == "on";
    // An absent style counts as classroom only on a fresh page. Otherwise the large print box is
    // hidden and disabled.
    const bool classroom = valueOf(state, "style", state.fresh ? "classroom" : "") == "classroom";
    html += "<div class=\"field check\" id=\"large-field\"" +
            std::string(classroom ? "" : " hidden") +
            "><input type=\"checkbox\" id=\"large\" name=\"large\"" +
            std::string(large ? " checked" : "") + (classroom ? "" : " disabled") +
            "><label for=\"large\">Large print for the youngest</label></div>";
  }
  html += selectField(state, "paper", "Paper", kSheetPapers, "");
  // The sheets box is built here rather than taken from a family; it starts at 1 and its range
  // names `kMostWebSheets`.
  html += textField(state,
                    {"sheets", "How many sheets",
                     "1 to " + std::to_string(kMostWebSheets) + ", each with its own number", "1"},
                    true, "");
  if (offers(state, "keys")) {
    html += selectField(state, "keys", "Answer keys", kSheetKeyOrders, "");
  }
  if (offers(state, "duplex")) {
    const bool duplex = valueOf(state, "duplex", "off") == "on";
    html += "<div class=\"field check\"><input type=\"checkbox\" id=\"duplex\" name=\"duplex\"" +
            std::string(duplex ? " checked" : "") +
            "><label for=\"duplex\">Two-sided: each part on a fresh sheet of paper</label></div>";
  }
  html += textField(state,
                    {"seed", "Sheet code",
                     "the same code makes the same sheet again; empty for new problems", ""},
                    true, "");
  return html + "</fieldset>";
}

// Download, Print where there is a printer, and New problems, with the sheet code shown.
// They stay in sight at the foot of the window however long the form is.
std::string actionBar(const PageState& state) {
  std::string html =
      "<div class=\"action-bar\"><div class=\"actions\"><button type=\"submit\" "
      "id=\"download\">Download PDF</button>";
  if (offers(state, "keys")) {
    // The keys button is shown only while the keys are set to come apart; when shown, it submits
    // the same form to /keys.pdf.
    const bool apart = valueOf(state, "keys", "") == "apart";
    html += "<button type=\"submit\" id=\"download-keys\" formaction=\"/keys.pdf\"" +
            std::string(apart ? "" : " hidden") + ">Download the keys</button>";
  }
  // Print posts the form to /print and is written only when the state says a printer can be used.
  if (state.canPrint) {
    html +=
        "<button type=\"submit\" id=\"print\" formaction=\"/print\" formmethod=\"post\">Print"
        "</button>";
  }
  // The new-problems button, the sheet code, the status line and the again link start hidden or
  // empty.
  html +=
      "<button type=\"button\" id=\"new-problems\" class=\"secondary\" hidden>New problems"
      "</button></div><p id=\"sheet-code-shown\"></p><p id=\"status\" role=\"status\" "
      "aria-live=\"polite\"></p>"
      "<p><a id=\"again\" hidden href=\"/\">Link that makes this sheet again</a></p>"
      "</div>";
  return html;
}

// Every page of the worksheet and the key, shown by the script once the sheet is checked:
// it fills in the first page of each and adds the others beside it.
std::string previewSection() {
  return "<section class=\"preview\" id=\"preview\" aria-labelledby=\"preview-title\" "
         "hidden>"
         "<h2 id=\"preview-title\">Preview</h2>"
         "<p id=\"preview-stale\" class=\"stale-note\" hidden>Out of date: this is the sheet "
         "before the value marked in red. Put that value right to see the sheet again.</p>"
         "<p id=\"page-count\"></p><div class=\"pages\" id=\"pages\">"
         "<figure data-part=\"worksheet\"><a id=\"open-worksheet\" target=\"_blank\" "
         "rel=\"noopener\"><img id=\"preview-worksheet\" alt=\"Worksheet, page 1\"></a>"
         "<figcaption>Worksheet, page 1</figcaption></figure>"
         "<figure data-part=\"key\"><a id=\"open-key\" target=\"_blank\" rel=\"noopener\">"
         "<img id=\"preview-key\" alt=\"Answer key, page 1\"></a>"
         "<figcaption>Answer key, page 1</figcaption></figure></div>"
         "</section>";
}

}  // namespace

// Replaces the five characters that are special in HTML text and in quoted attributes; every other
// byte passes through as it is. Example: a"b<c becomes a&quot;b&lt;c.
std::string htmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

std::optional<SheetKind> sheetKindNamed(std::string_view name) {
  // Only an exact match of the command line's word is taken; an unknown or differently cased name
  // gives nothing.
  for (int i = 0; i < 4; ++i) {
    if (name == kSheetKinds[i].value) return static_cast<SheetKind>(i);
  }
  return std::nullopt;
}

std::vector<FormQuestion> familyQuestions(SheetKind kind) {
  std::vector<FormQuestion> questions;
  for (const Question& question : questionsOf(familyOf(kind)).questions) {
    const std::string name(question.option);
    const std::string rule(question.rule);
    // The two numbers' digits are one box, typed as A,B.
    if (question.id == QuestionId::SecondDigits) {
      for (FormQuestion& asked : questions) {
        if (asked.name == name) asked.range += "; the second " + rule + ", as 3,2";
      }
      continue;
    }
    // The label starts as the option name and the initial as empty, until `fieldTexts` supplies
    // both.
    FormQuestion form{name, name,
                      question.id == QuestionId::FirstDigits ? "the first " + rule : rule, ""};
    for (const FieldText& text : fieldTexts()) {
      if (name == text.name) {
        form.label = text.label;
        form.initial = text.initial;
      }
    }
    questions.push_back(form);
  }
  return questions;
}

std::vector<SheetKind> kindsAsking(const std::string& name) {
  std::vector<SheetKind> kinds;
  for (const SheetKind kind :
       {SheetKind::Whole, SheetKind::Integer, SheetKind::Decimal, SheetKind::Fraction}) {
    for (const Question& question : questionsOf(familyOf(kind)).questions) {
      if (question.option == name) {
        kinds.push_back(kind);
        // The break lists a kind once, even if several of its questions share the name.
        break;
      }
    }
  }
  return kinds;
}

PageState pageStateFor(const QueryParameters& query) {
  PageState state;
  const auto& names = sheetParameterNames();
  for (const auto& [name, value] : query) {
    // Parameters not in `sheetParameterNames` are dropped.
    if (std::find(names.begin(), names.end(), name) != names.end()) state.values[name] = value;
  }
  // A page is fresh only when the query had no parameters at all, not even unknown ones.
  state.fresh = query.empty();
  if (const auto kind = state.values.find("kind"); kind != state.values.end()) {
    // An unknown kind falls back to whole numbers; an absent kind leaves the state's own default.
    state.kind = sheetKindNamed(kind->second).value_or(SheetKind::Whole);
  }
  return state;
}

std::string renderPage(const PageState& state) {
  // The preview sits beside the settings column inside the same form, so the form's buttons and
  // the script work from a single form.
  return pageHead(state) + "<div class=\"columns\"><div class=\"settings\">" +
         problemFields(state) + choiceFields(state) + paperFields(state) + actionBar(state) +
         "</div>" + previewSection() + "</div></form></main></body></html>\n";
}

}  // namespace tabulon
