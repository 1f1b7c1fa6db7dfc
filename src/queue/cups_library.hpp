#pragma once
// libcups, loaded when a sheet first goes to a print queue. A run that prints to PDF files
// or a raw device never maps it, nor the two dozen libraries it brings along (TLS,
// Kerberos, DNS-SD), which would otherwise cost every start-up time and memory.

#include <cups/cups.h>

namespace tabulon {

#define TABULON_CUPS_FUNCTIONS(X) \
  X(cupsAddDest)                  \
  X(cupsAddOption)                \
  X(cupsCancelDestJob)            \
  X(cupsCopyDestInfo)             \
  X(cupsCreateDestJob)            \
  X(cupsDoRequest)                \
  X(cupsEncryption)               \
  X(cupsFinishDestDocument)       \
  X(cupsFreeDestInfo)             \
  X(cupsFreeDests)                \
  X(cupsGetDefault2)              \
  X(cupsGetDest)                  \
  X(cupsLastError)                \
  X(cupsLastErrorString)          \
  X(cupsServer)                   \
  X(cupsSetPasswordCB2)           \
  X(cupsStartDestDocument)        \
  X(cupsWriteRequestData)         \
  X(httpAssembleURIf)             \
  X(httpClose)                    \
  X(httpConnect2)                 \
  X(httpError)                    \
  X(httpGetFd)                    \
  X(httpGetStatus)                \
  X(httpSetTimeout)               \
  X(httpStatus)                   \
  X(ippAddString)                 \
  X(ippAddStrings)                \
  X(ippDelete)                    \
  X(ippErrorString)               \
  X(ippFindAttribute)             \
  X(ippGetBoolean)                \
  X(ippGetInteger)                \
  X(ippGetString)                 \
  X(ippNewRequest)                \
  X(ippPort)

struct CupsLibrary {
#define TABULON_CUPS_MEMBER(name) decltype(&::name) name = nullptr;
  TABULON_CUPS_FUNCTIONS(TABULON_CUPS_MEMBER)
#undef TABULON_CUPS_MEMBER
};

// The library, loaded on the first call; nothing when it is not installed.
const CupsLibrary* cupsLibrary();

}  // namespace tabulon
