#include "tools/lsc/syntax/SourceFiles.h"

namespace lsc {

uint32_t SourceFiles::add(std::string name, std::string text) {
    files_.push_back(File{std::move(name), std::move(text)});
    return static_cast<uint32_t>(files_.size() - 1);
}

const std::string& SourceFiles::name(uint32_t id) const {
    static const std::string unknown = "<unknown>";
    return id < files_.size() ? files_[id].name : unknown;
}

std::string_view SourceFiles::text(uint32_t id) const {
    return id < files_.size() ? std::string_view(files_[id].text) : std::string_view();
}

}  // namespace lsc
