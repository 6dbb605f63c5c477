// Handing an address to the desktop's browser, with SDL, the program's own
// name, and its freed memory back to the system.
#include <SDL.h>
#include <sys/resource.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/file/user_files.h"
#include "platform/host/host.h"

namespace host {

bool OpenUrl(const char* url) { return url && SDL_OpenURL(url) == 0; }

std::string ProgramName()
{
    const std::string file = platform::ProgramFile();
    return file.substr(file.rfind('/') + 1);
}

void ReturnFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

uint64_t PagesBroughtIn()
{
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt > 0 ? (uint64_t)usage.ru_minflt : 0;
}

#if defined(__GLIBC__)
namespace {
// Blocks of 256 KiB and more (a picture being decoded or mipmapped, a sound
// being read, the driver's uploads and shader builds) are mapped on their own
// and go back to the system as soon as they are freed, rather than staying
// in the heap until ReturnFreedMemory: by default the C library raises that
// threshold with every such block freed, up to 32 MiB. Set before main, for
// every program of the back end.
[[maybe_unused]] const bool g_largeBlocksMappedAlone = mallopt(M_MMAP_THRESHOLD, 256 * 1024) == 1;
}  // namespace
#endif

}  // namespace host
