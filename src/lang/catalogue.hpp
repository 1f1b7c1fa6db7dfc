#pragma once
// The words of the classroom page in each language, from the gettext catalogues built from
// po/*.po (tabulon.mo under <folder>/<code>/LC_MESSAGES). The program reads the compiled
// catalogues itself rather than through the C library's gettext: that picks its catalogue from
// the process's locale, so choosing a language would mean switching the locale of the whole
// process (the printer's page and the terminal included, and every thread of the web server
// at once), and the C library finds a language only when the system has its locale installed.
// Here the language is an argument of every call, and each catalogue is read once, on first
// use, and never changes after, so any thread may ask at any time.
//
// A text without a translation, and every text when a catalogue is missing, stays in English,
// as gettext does. The catalogues are found beside the program (../share/locale from its
// folder, for an installed or unpacked package), else in the build tree, else under the
// installation prefix.
//
// Texts to translate are written in the code as tr(language, "Answer key") or
// trn(language, "{0} problem", "{0} problems", count), which is how po/update-pot finds them;
// N_("...") marks a text translated later. Placeholders are {0}, {1}, ... so a translation may
// put them in its own order: filled("page {0} of {1}", {"2", "3"}) is "page 2 of 3".
// Example: tr(Language::German, "Answer key") is "Lösungen".

#include <filesystem>
#include <initializer_list>
#include <string>

#include "lang/language.hpp"

namespace tabulon {

std::string tr(Language language, const char* text);
std::string trn(Language language, const char* singular, const char* plural, unsigned long count);
std::string filled(const std::string& pattern, std::initializer_list<std::string> values);

constexpr const char* N_(const char* text) {
  return text;
}

// The catalogue file read for a language, and whether one was found (never for English,
// whose texts are the code's own).
std::filesystem::path catalogueFile(Language language);

}  // namespace tabulon
