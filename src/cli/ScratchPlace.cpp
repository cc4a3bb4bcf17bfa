// ScratchPlace.h: a tool's own data directory and settings.
#include "cli/ScratchPlace.h"

#include <unistd.h>

#include <system_error>

#include "engine/Device.h"
#include "engine/Settings.h"

namespace vantorra::cli {

std::unique_ptr<ScratchPlace> ScratchPlace::Make(const std::string& prefix, std::string& error,
                                                 const std::filesystem::path& startFrom) {
    std::error_code failed;
    const std::filesystem::path base = std::filesystem::temp_directory_path(failed);
    if (failed) {
        error = "no temp directory: " + failed.message();
        return nullptr;
    }
    std::string name = (base / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(name.data()) == nullptr) {
        error = "cannot make a scratch directory under " + base.string();
        return nullptr;
    }
    std::unique_ptr<ScratchPlace> place(new ScratchPlace(name));
    const std::filesystem::path settings = place->path_ / "settings.json";
    // Only a regular file is copied (a FIFO or a device would hang or feed the copy for ever);
    // anything else starts the scratch settings empty, as a missing file does.
    if (!startFrom.empty() && std::filesystem::is_regular_file(startFrom, failed)) {
        std::filesystem::copy_file(startFrom, settings, failed);
        if (failed) std::filesystem::remove(settings, failed);
    }
    engine::Device::SetDataDirectory(place->path_);
    engine::Settings::Open(settings);
    return place;
}

ScratchPlace::~ScratchPlace() {
    engine::Settings::Close();
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace vantorra::cli
