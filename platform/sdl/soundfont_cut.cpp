#include "platform/sdl/soundfont_cut.h"

#include <sys/types.h>

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

namespace platform {
namespace midi {
namespace {

// A cut-down file FluidSynth may open: the layout and the file it is cut from.
struct CutDownFile {
    std::string source;
    std::unique_ptr<const Sf2Subset> subset;
};

// Every cut-down file made, by the name FluidSynth knows it by. Entries are
// never removed: the synthesizer opens a file again, from other threads,
// whenever it loads an instrument's samples.
struct CutDownFiles {
    std::mutex lock;
    std::map<std::string, std::shared_ptr<const CutDownFile>> byName;
};

CutDownFiles& Files() {
    static CutDownFiles* files = new CutDownFiles;
    return *files;
}

std::shared_ptr<const CutDownFile> Find(const char* name) {
    CutDownFiles& files = Files();
    std::lock_guard<std::mutex> guard(files.lock);
    auto it = files.byName.find(name);
    return it == files.byName.end() ? nullptr : it->second;
}

// One of FluidSynth's open files: a cut-down one (cut set, the position kept
// here), or any other file, read straight.
struct OpenFile {
    std::FILE* file;
    std::shared_ptr<const CutDownFile> cut;
    uint64_t position;
};

void* OpenCallback(const char* name) {
    if (!name) return nullptr;
    std::shared_ptr<const CutDownFile> cut = Find(name);
    std::FILE* file = std::fopen(cut ? cut->source.c_str() : name, "rb");
    return file ? new OpenFile{file, cut, 0} : nullptr;
}

int ReadCallback(void* buffer, fluid_long_long_t count, void* handle) {
    OpenFile& f = *static_cast<OpenFile*>(handle);
    if (count < 0) return FLUID_FAILED;
    if (!f.cut) return std::fread(buffer, 1, size_t(count), f.file) == size_t(count) ? FLUID_OK : FLUID_FAILED;
    if (!f.cut->subset->Read(f.position, buffer, size_t(count), f.file)) return FLUID_FAILED;
    f.position += uint64_t(count);
    return FLUID_OK;
}

int SeekCallback(void* handle, fluid_long_long_t offset, int origin) {
    OpenFile& f = *static_cast<OpenFile*>(handle);
    if (!f.cut) return fseeko(f.file, off_t(offset), origin) == 0 ? FLUID_OK : FLUID_FAILED;
    const long long size = (long long)f.cut->subset->Size();
    long long to = offset;
    if (origin == SEEK_CUR)
        to += (long long)f.position;
    else if (origin == SEEK_END)
        to += size;
    else if (origin != SEEK_SET)
        return FLUID_FAILED;
    if (to < 0 || to > size) return FLUID_FAILED;
    f.position = uint64_t(to);
    return FLUID_OK;
}

fluid_long_long_t TellCallback(void* handle) {
    OpenFile& f = *static_cast<OpenFile*>(handle);
    return f.cut ? fluid_long_long_t(f.position) : fluid_long_long_t(ftello(f.file));
}

int CloseCallback(void* handle) {
    OpenFile* f = static_cast<OpenFile*>(handle);
    const int rc = std::fclose(f->file) == 0 ? FLUID_OK : FLUID_FAILED;
    delete f;
    return rc;
}

}  // namespace

bool AddCutDownLoader(fluid_synth_t* synth, fluid_settings_t* settings) {
    fluid_sfloader_t* loader = new_fluid_defsfloader(settings);
    if (!loader) return false;
    if (fluid_sfloader_set_callbacks(loader, OpenCallback, ReadCallback, SeekCallback, TellCallback, CloseCallback) !=
        FLUID_OK) {
        delete_fluid_sfloader(loader);
        return false;
    }
    fluid_synth_add_sfloader(synth, loader);
    return true;
}

int LoadCutDownSoundFont(fluid_synth_t* synth, const std::string& path, const std::vector<PlayedNote>& notes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return FLUID_FAILED;
    auto cut = std::make_shared<CutDownFile>();
    cut->source = path;
    auto subset = std::make_unique<Sf2Subset>();
    const bool built = subset->Build(file, notes);
    std::fclose(file);
    if (!built) return FLUID_FAILED;
    cut->subset = std::move(subset);
    std::string name;
    {
        CutDownFiles& files = Files();
        std::lock_guard<std::mutex> guard(files.lock);
        // No real file has a regular file for its folder: the name cannot
        // open anything but this.
        name = path + "/cut-down-" + std::to_string(files.byName.size() + 1);
        files.byName[name] = cut;
    }
    return fluid_synth_sfload(synth, name.c_str(), 0);
}

}  // namespace midi
}  // namespace platform
