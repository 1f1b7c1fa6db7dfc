/*
 * Opens libcups once and fills a table of its function pointers; callers get null when the library
 * or any listed function is missing.
 */
#include "queue/cups_library.hpp"

#include <dlfcn.h>

#include <optional>

namespace tabulon {
namespace {

std::optional<CupsLibrary> load() {
  void* handle = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return std::nullopt;
  CupsLibrary library;
  bool complete = true;
#define TABULON_CUPS_LOAD(name)                                             \
  library.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name)); \
  complete = complete && library.name != nullptr;
  TABULON_CUPS_FUNCTIONS(TABULON_CUPS_LOAD)
#undef TABULON_CUPS_LOAD
  if (!complete) return std::nullopt;
  return library;
}

}  // namespace

const CupsLibrary* cupsLibrary() {
  // The static runs load once, thread-safely; a failure is cached, not retried.
  static const std::optional<CupsLibrary> library = load();
  return library ? &*library : nullptr;
}

}  // namespace tabulon
