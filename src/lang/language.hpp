#pragma once
// The languages the classroom page is written in, by their two-letter codes, and the paper a
// school of each country buys: en is US English on Letter; de, fr and es are written in
// Germany, France and Spain, on A4. The printer's page is US English whatever is chosen here.
// Example: languageNamed("fr") is Language::French; languageOfLocale(nullptr, nullptr,
// "de_AT.UTF-8") is Language::German; usualPaper(Language::German) is PaperSize::A4.

#include <optional>
#include <string_view>

#include "devices/paper_size.hpp"

namespace tabulon {

enum class Language { English, German, French, Spanish };

inline constexpr Language kLanguages[] = {Language::English, Language::German, Language::French,
                                          Language::Spanish};

// "en", "de", "fr" or "es".
std::string_view languageCode(Language language);
// The language of a code as the command line spells it; nothing for any other name.
std::optional<Language> languageNamed(std::string_view code);

// The language of the environment's locale, as programs read it: LC_ALL when set, else
// LC_MESSAGES, else LANG; only the language part counts ("fr_CA.UTF-8" is French). C, POSIX,
// an unset locale and any language without a catalogue are English.
Language languageOfLocale(const char* lcAll, const char* lcMessages, const char* lang);

PaperSize usualPaper(Language language);

}  // namespace tabulon
