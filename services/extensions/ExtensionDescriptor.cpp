/*
 * Reads an extension descriptor from XML and picks the platform entry to use. The parse loop pulls
 * tokens from the scanner and feeds them to a reader, which tracks the open elements and writes
 * into the descriptor it was given by reference. A platform is collected on the side and joins the
 * descriptor at its end tag. A file that cannot be opened, a scanner error or unbalanced tags
 * yield no descriptor at all, not a partial one.
 */
#include "services/extensions/ExtensionDescriptor.h"

#include <fstream>
#include <iterator>
#include <utility>

#include "vm/core/String.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/VmCore.h"
#include "vm/xml/XMLScanTag.h"
#include "vm/xml/XMLScanner.h"

namespace lumio {

namespace {

constexpr std::string_view kDescriptorPlatformName = "iPhone-ARM";
constexpr std::string_view kDefaultPlatformName = "default";

std::string descriptorUtf8(const vexcore::String* text) {
    if (text == nullptr) return {};
    const vexcore::StringUtf8Buffer utf8(text);
    return {utf8.data(), static_cast<std::size_t>(utf8.length())};
}

// Drops a namespace prefix: "ext:platform" gives "platform", and a name without a colon is
// returned whole. The result views the argument's characters, so it must not outlive them.
std::string_view descriptorLocalName(std::string_view qualifiedName) {
    const std::size_t colon = qualifiedName.find(':');
    return colon == std::string_view::npos ? qualifiedName : qualifiedName.substr(colon + 1);
}

// The descriptor's reaction to the scanner's tokens.
class DescriptorReader {
public:
    explicit DescriptorReader(CTExtensionDescriptor& descriptor) : descriptor_(descriptor) {}

    void startElement(const vexcore::XMLScanTag& tag, std::string name) {
        // The name is stored before its local part is taken, because that view points into the
        // stored string.
        open_.push_back(std::move(name));
        const std::string_view local = descriptorLocalName(open_.back());
        currentElement_ = std::string(local);
        if (local == "platforms") {
            // A later platforms element discards the entries gathered by an earlier one.
            descriptor_.platformInfoArray.clear();
        } else if (local == "platform") {
            currentPlatform_ = CTExtensionPlatform{};
            for (uint32_t i = 0; i < tag.attributeCount(); ++i) {
                if (descriptorUtf8(tag.attributeName(i)) == "name") currentPlatform_->platformName = descriptorUtf8(tag.attributeValue(i));
            }
        } else if (local == "applicationDeployment" || local == "deviceDeployment") {
            // Deployment elements count only inside a platform; elsewhere they are ignored.
            if (currentPlatform_) currentPlatform_->extIsAppDeployed = local == "applicationDeployment";
        }
    }

    // False when the end tag closes an element other than the innermost open one.
    [[nodiscard]] bool endElement(std::string_view name) {
        // Qualified names are compared here, prefix included, so "a:id" is not closed by "id".
        if (open_.empty() || open_.back() != name) return false;
        open_.pop_back();
        // Cleared, not set back to the parent, so whitespace between a child's end tag and the
        // next tag is not taken as the parent's value.
        currentElement_.clear();
        if (descriptorLocalName(name) == "platform" && currentPlatform_) {
            descriptor_.platformInfoArray.push_back(std::move(*currentPlatform_));
            currentPlatform_.reset();
        }
        return true;
    }

    void text(std::string value) {
        if (currentElement_ == "id") {
            descriptor_.extensionId = std::move(value);
        } else if (currentPlatform_) {
            if (currentElement_ == "initializer") currentPlatform_->initializerName = std::move(value);
            if (currentElement_ == "finalizer") currentPlatform_->finalizerName = std::move(value);
            if (currentElement_ == "nativeLibrary") currentPlatform_->nativeLibrary = std::move(value);
        }
    }

    [[nodiscard]] bool allClosed() const { return open_.empty(); }

private:
    CTExtensionDescriptor& descriptor_;
    // The qualified names of the open elements, innermost last.
    std::vector<std::string> open_;
    std::string currentElement_;
    // Holds a value only between a platform's start and end tags, which is how the other handlers
    // know they are inside one.
    std::optional<CTExtensionPlatform> currentPlatform_;
};

}  // namespace

std::string_view nativeExtensionPlatformName() { return kDescriptorPlatformName; }

std::optional<CTExtensionDescriptor> CTExtensionDescriptor::initWithContentsOfFile(vexcore::VmCore& core,
                                                                                   const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parseXML(core, bytes);
}

std::optional<CTExtensionDescriptor> CTExtensionDescriptor::parseXML(vexcore::VmCore& core, std::string_view text) {
    CTExtensionDescriptor descriptor;
    DescriptorReader reader(descriptor);
    vexcore::XMLScanner scanner(core, core.newStringUTF8(text.data(), static_cast<int32_t>(text.size())), false);
    vexcore::XMLScanTag tag(core.gc());
    for (;;) {
        const vexcore::XMLScanResult result = scanner.getNext(tag);
        if (result == vexcore::XMLScanResult::kEnd) break;
        if (result != vexcore::XMLScanResult::kToken) return std::nullopt;
        if (tag.type == vexcore::XMLTokenType::kText || tag.type == vexcore::XMLTokenType::kCData) {
            reader.text(descriptorUtf8(tag.text));
        } else if (tag.type == vexcore::XMLTokenType::kElementTag) {
            std::string name = descriptorUtf8(tag.text);
            // End tags arrive as element tokens whose text starts with a slash: "/platform" closes
            // "platform".
            if (name.starts_with('/')) {
                if (!reader.endElement(std::string_view(name).substr(1))) return std::nullopt;
                continue;
            }
            reader.startElement(tag, name);
            // A self-closing element is ended here at once, so it leaves nothing on the open stack
            // and an empty platform is still recorded.
            if (tag.empty && !reader.endElement(name)) return std::nullopt;
        }
    }
    // Input that ends with elements still open is rejected.
    if (!reader.allClosed()) return std::nullopt;
    return descriptor;
}

// An exact name match wins wherever it stands in the list; otherwise the last default entry is
// used, or null without one. The pointer refers into platformInfoArray and is valid only while
// that array is unchanged.
const CTExtensionPlatform* CTExtensionDescriptor::selectPlatform() const {
    const CTExtensionPlatform* fallback = nullptr;
    for (const CTExtensionPlatform& platform : platformInfoArray) {
        if (platform.platformName == kDescriptorPlatformName) return &platform;
        if (platform.platformName == kDefaultPlatformName) fallback = &platform;
    }
    return fallback;
}

}  // namespace lumio
