/*
 * Gathers the settings, descriptor text, namespace and application id that go with a movie. The
 * movie's folder is first classed as a bundle or not: a plain movie gets a generated descriptor, a
 * bundle has its files read from disk. The first failure ends the reading with an error and no
 * files.
 */
#include "platform/host/AppBundleFiles.h"

#include "platform/host/DescriptorDocument.h"

#include <fstream>
#include <iterator>

namespace host {

BundleResult readBundleFiles(const std::filesystem::path& movie, std::string_view newestNamespace) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(movie, error)) return {std::nullopt, "no movie at " + movie.string()};
    BundleFiles files;
    // Made absolute before the parent is taken, as a bare "game.lmv" has an empty parent path.
    files.bundlePath = std::filesystem::absolute(movie, error).parent_path();
    const auto plist = files.bundlePath / "Info.plist";
    const auto metaInf = files.bundlePath / "META-INF";
    // Either sign is enough, so a folder with only an Info.plist counts as a bundle and then fails
    // below for want of a descriptor.
    files.isBundle = std::filesystem::exists(plist, error) || std::filesystem::is_directory(metaInf, error);
    if (!files.isBundle) {
        files.descriptorNamespace = newestNamespace;
        files.descriptorText = builtInDescriptorDocument(newestNamespace, movie.filename().string());
        const DescriptorCheck check = checkDescriptorDocument(files.descriptorText);
        files.applicationId = check.applicationId;
        return {std::move(files), {}};
    }
    if (std::filesystem::exists(plist, error)) {
        auto read = InfoDictionary::read(plist);
        if (!read.dictionary) return {std::nullopt, read.error};
        files.info = std::move(*read.dictionary);
    }
    const auto descriptor = metaInf / "Nimbra" / "application.xml";
    std::ifstream in(descriptor, std::ios::binary);
    if (!in) return {std::nullopt, "the bundle has no descriptor " + descriptor.string()};
    files.descriptorText.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const DescriptorCheck check = checkDescriptorDocument(files.descriptorText);
    if (!check.wellFormed) return {std::nullopt, descriptor.string() + ": " + check.error};
    files.descriptorNamespace = check.namespaceURI;
    files.applicationId = check.applicationId;
    return {std::move(files), {}};
}

}  // namespace host
