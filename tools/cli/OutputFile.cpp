#include "tools/cli/OutputFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace lumio::tools {

namespace {

std::string systemError(int number) { return std::error_code(number, std::generic_category()).message(); }

}  // namespace

std::optional<std::string> writeOutputFile(const std::filesystem::path& path, std::string_view bytes) {
    // The temporary file is unique in the target's folder (so the rename cannot cross file systems and
    // two writers of one path cannot share it) and starts with a dot, out of the way of listings.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::string temporary = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) return "cannot create a file in " + folder.string() + ": " + systemError(errno);
    // mkstemp makes the file readable by its owner alone; the output gets the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    (void)::fchmod(descriptor, 0666 & ~mask);
    const auto fail = [&](const char* step) -> std::optional<std::string> {
        const int number = errno;
        ::close(descriptor);
        ::unlink(temporary.c_str());
        return std::string(step) + ": " + systemError(number);
    };
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t written = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return fail("cannot write");
        done += static_cast<std::size_t>(written);
    }
    if (::close(descriptor) != 0) {
        const int number = errno;
        ::unlink(temporary.c_str());
        return "cannot write: " + systemError(number);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int number = errno;
        ::unlink(temporary.c_str());
        return "cannot replace the file: " + systemError(number);
    }
    return std::nullopt;
}

std::optional<std::string> writeOutputFileIfChanged(const std::filesystem::path& path, std::string_view bytes) {
    std::ifstream in(path, std::ios::binary);
    if (in) {
        const std::string old{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (old == bytes) return std::nullopt;
    }
    return writeOutputFile(path, bytes);
}

}  // namespace lumio::tools
