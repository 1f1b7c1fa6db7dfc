/*
 * Maps Language values to and from their two-letter codes, reads the language from locale
 * variables, and picks paper by language; unknown names fall back to English.
 */
#include "lang/language.hpp"

namespace tabulon {

std::string_view languageCode(Language language) {
  switch (language) {
    case Language::German:
      return "de";
    case Language::French:
      return "fr";
    case Language::Spanish:
      return "es";
    case Language::English:
      break;
  }
  // English, and any value outside the enum, give "en".
  return "en";
}

std::optional<Language> languageNamed(std::string_view code) {
  for (Language language : kLanguages) {
    // An exact, case-sensitive match: "DE" names no language.
    if (languageCode(language) == code) return language;
  }
  return std::nullopt;
}

Language languageOfLocale(const char* lcAll, const char* lcMessages, const char* lang) {
  std::string_view locale;
  for (const char* value : {lcAll, lcMessages, lang}) {
    if (value != nullptr && value[0] != '\0') {
      locale = value;
      break;
    }
  }
  // "de_DE.UTF-8@euro": the language is what comes before the territory, codeset and modifier.
  locale = locale.substr(0, locale.find_first_of("_.@"));
  // With no variable set the locale is empty and so is its code; "C" and "POSIX" match no code
  // either. Both end in English.
  return languageNamed(locale).value_or(Language::English);
}

PaperSize usualPaper(Language language) {
  return language == Language::English ? PaperSize::Letter : PaperSize::A4;
}

}  // namespace tabulon
