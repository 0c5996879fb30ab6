#pragma once

#include <filesystem>
#include <string>

namespace e2e {

// A fresh folder only this user may enter (mode 700, as XDG_RUNTIME_DIR must
// be), removed with everything in it when the object goes.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& prefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // A subfolder, made with the same private mode.
    std::filesystem::path Subfolder(const std::string& name) const;

private:
    std::filesystem::path path_;
};

}  // namespace e2e
