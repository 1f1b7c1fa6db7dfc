#pragma once
// libcups, loaded when a sheet first goes to a print queue. A run that prints to PDF files
// or a raw device never maps it, nor the two dozen libraries it brings along (TLS,
// Kerberos, DNS-SD), which would otherwise cost every start-up time and memory.

#include <cups/cups.h>

namespace tabulon {

#define TABULON_CUPS_FUNCTIONS(X) \
  X(cupsCancelDestJob)            \
  X(cupsCopyDestInfo)             \
  X(cupsCreateDestJob)            \
  X(cupsEncryption)               \
  X(cupsFinishDestDocument)       \
  X(cupsFreeDestInfo)             \
  X(cupsFreeDests)                \
  X(cupsGetNamedDest)             \
  X(cupsLastError)                \
  X(cupsLastErrorString)          \
  X(cupsServer)                   \
  X(cupsSetPasswordCB2)           \
  X(cupsStartDestDocument)        \
  X(cupsWriteRequestData)         \
  X(httpClose)                    \
  X(httpConnect2)                 \
  X(httpStatus)                   \
  X(ippErrorString)               \
  X(ippPort)

struct CupsLibrary {
#define TABULON_CUPS_MEMBER(name) decltype(&::name) name = nullptr;
  TABULON_CUPS_FUNCTIONS(TABULON_CUPS_MEMBER)
#undef TABULON_CUPS_MEMBER
};

// The library, loaded on the first call; nothing when it is not installed.
const CupsLibrary* cupsLibrary();

}  // namespace tabulon
