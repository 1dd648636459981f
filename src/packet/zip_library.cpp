/*
 * Loads libzip at run time and stands in for the functions its callers use. Each extern "C"
 * function has libzip's own name and signature, looks up the real function on its first call,
 * keeps the address in a static and passes its arguments on unchanged. LoadZipLibrary must
 * therefore succeed before the first of these calls.
 */
#include "packet/zip_library.h"

#include <dlfcn.h>
#include <zip.h>

#include <string>

#include "build_settings.h"

namespace packet {

namespace {

// Set once by LoadZipLibrary and never closed, so the addresses kept in the forwarding functions
// stay valid.
void* g_library = nullptr;

// The library's function of that name; LoadZipLibrary() has succeeded.
template <typename Function>
Function* Resolved(const char* name) {
  return reinterpret_cast<Function*>(::dlsym(g_library, name));
}

}  // namespace

Status LoadZipLibrary() {
  // The static's initializer runs once, even when threads arrive together, and a failure is kept
  // as well: no later call tries again.
  static const Status loaded = [] {
    // RTLD_NOW makes an unresolved symbol fail here instead of at a later call; RTLD_LOCAL keeps
    // the library's names out of the global scope.
    g_library = ::dlopen(build_settings::kZipLibrary, RTLD_NOW | RTLD_LOCAL);
    if (g_library != nullptr) return Status::Ok();
    const char* reason = ::dlerror();
    const std::string why = reason == nullptr ? "unknown reason" : reason;
    return Status::Error(ErrorKind::kIo, build_settings::kZipLibrary, why,
                         std::string("Cannot load ") + build_settings::kZipLibrary + ": " + why + ".");
  }();
  return loaded;
}

}  // namespace packet

// The libzip functions in use, as <zip.h> declares them. The program does not
// export them, so libzip's own calls stay inside libzip.
extern "C" {

zip_t* zip_fdopen(int fd, int flags, int* error) {
  static const auto f = packet::Resolved<decltype(zip_fdopen)>("zip_fdopen");
  return f(fd, flags, error);
}

zip_int64_t zip_name_locate(zip_t* archive, const char* name, zip_flags_t flags) {
  static const auto f = packet::Resolved<decltype(zip_name_locate)>("zip_name_locate");
  return f(archive, name, flags);
}

void zip_stat_init(zip_stat_t* st) {
  static const auto f = packet::Resolved<decltype(zip_stat_init)>("zip_stat_init");
  f(st);
}

int zip_stat_index(zip_t* archive, zip_uint64_t index, zip_flags_t flags, zip_stat_t* st) {
  static const auto f = packet::Resolved<decltype(zip_stat_index)>("zip_stat_index");
  return f(archive, index, flags, st);
}

int zip_file_get_external_attributes(zip_t* archive, zip_uint64_t index, zip_flags_t flags, zip_uint8_t* system,
                                     zip_uint32_t* attributes) {
  static const auto f =
      packet::Resolved<decltype(zip_file_get_external_attributes)>("zip_file_get_external_attributes");
  return f(archive, index, flags, system, attributes);
}

void zip_discard(zip_t* archive) {
  static const auto f = packet::Resolved<decltype(zip_discard)>("zip_discard");
  f(archive);
}

}  // extern "C"
