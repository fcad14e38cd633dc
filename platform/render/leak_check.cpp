#include "platform/render/leak_check.h"

#if defined(KV_ADDRESS_SANITIZER)

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

namespace {

int AddLibraryName(dl_phdr_info* info, size_t, void* names) {
  if (info->dlpi_name && info->dlpi_name[0] != '\0') {  // the program itself has no name
    static_cast<std::vector<std::string>*>(names)->push_back(info->dlpi_name);
  }
  return 0;
}

}  // namespace

void KeepLoadedLibraries() {
  std::vector<std::string> names;
  dl_iterate_phdr(AddLibraryName, &names);
  // Opening a loaded library again with RTLD_NODELETE makes every later dlclose of it a
  // no-op; RTLD_NOLOAD loads nothing new. The handles are kept on purpose.
  for (const std::string& name : names) dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

#else

void KeepLoadedLibraries() {}

#endif
