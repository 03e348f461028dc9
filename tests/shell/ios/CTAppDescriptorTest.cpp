#include "shell/ios/CTAppDescriptor.h"

#include "shell/ios/DescriptorNamespaces.h"
#include "tests/shell/ShellTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace ios {
namespace {

// The Info.plist contents of the cases below, as Python dict literals.
const std::vector<std::pair<std::string, std::string>> kPlists{
    {"empty", "{}"},
    {"full",
     "{'CTInitialWindowContent': 'main.lmv', 'CTInitialWindowTitle': 'Game', 'CFBundleShortVersionString': '2.5',"
     " 'CFBundleIdentifier': 'com.example.game', 'CTNamespaceURI': 'http://ns.qorvane.com/nimbra/application/3.5',"
     " 'CTMaxLMVMajorVersion': 40, 'incomingDebugPort': 0, 'UIStatusBarHidden': False, 'CTAutoOrients': 'YES',"
     " 'CTAspectRatio': 'landscape', 'UIInterfaceOrientation': 'UIInterfaceOrientationPortrait',"
     " 'Extensions': ['com.a', 'com.b'], 'DebugMode': 1, 'CTTextureUploadTracking': True}"},
    {"portrait", "{'CTAspectRatio': 'portrait'}"},
    {"any", "{'CTAspectRatio': 'any'}"},
    {"number", "{'CTAspectRatio': 3}"},
    {"gpu", "{'renderMode': 'gpu', 'CTForceRenderModeCPUDevices': '  iPad3   iPhone4,1 '}"},
    {"direct", "{'renderMode': 'direct', 'CTForceRenderModeCPUDevices': '  iPad3   iPhone4,1 '}"},
    {"cpu", "{'renderMode': 'cpu', 'CTForceRenderModeCPUDevices': 'iPad9'}"},
};

// Info.plist files written by Python's plistlib (an independent writer), in both of its formats, all
// in one run: NAME.FMT_XML.plist and NAME.FMT_BINARY.plist.
class CTAppDescriptorTest : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() {
        scratch_ = new shelltest::ScratchDirectory;
        std::string program = "import plistlib\n";
        for (const auto& [name, dict] : kPlists) {
            for (const char* format : {"FMT_XML", "FMT_BINARY"}) {
                program += "with open('" + (scratch_->path() / (name + "." + format + ".plist")).string() +
                           "', 'wb') as f:\n    plistlib.dump(" + dict + ", f, fmt=plistlib." + format + ")\n";
            }
        }
        int status = -1;
        const std::string output = shelltest::runPython(scratch_->path(), program, &status);
        ASSERT_EQ(status, 0) << output;
    }
    static void TearDownTestSuite() {
        delete scratch_;
        scratch_ = nullptr;
    }

    // The descriptor of a bundle X.app with program X whose Info.plist is the named case.
    static CTAppDescriptor descriptorFor(const std::string& name, const std::string& machine = "iPad8,1") {
        auto read = host::InfoDictionary::read(scratch_->path() / (name + "." + GetParam() + ".plist"));
        EXPECT_TRUE(read.dictionary) << read.error;
        AppBundle bundle{read.dictionary.value_or(host::InfoDictionary{}), "/apps/X.app", "/apps/X.app/X", {}, {}};
        bundle.device.machine = machine;
        return CTAppDescriptor(std::move(bundle));
    }

    static shelltest::ScratchDirectory* scratch_;
};

shelltest::ScratchDirectory* CTAppDescriptorTest::scratch_ = nullptr;

TEST_P(CTAppDescriptorTest, NoKeysGiveTheDefaults) {
    const CTAppDescriptor d = descriptorFor("empty");
    EXPECT_EQ(d.initialWindowContent(), "X.app/X.lmv");
    EXPECT_EQ(d.initialWindowTitle(), "TestApp");
    EXPECT_EQ(d.version(), "1.0");
    EXPECT_EQ(d.appID(), "com.qorvane.nimbra.TestApp");
    EXPECT_EQ(d.namespaceURI(), descriptorNamespaceURI("2.7"));
    EXPECT_EQ(apiVersionOfDescriptorNamespace(d.namespaceURI()), 13);
    EXPECT_EQ(d.renderMode(), "auto");
    EXPECT_EQ(d.softKeyboardBehavior(), "pan");
    EXPECT_EQ(d.displayMode(), "standard");
    EXPECT_FALSE(d.debugHost());
    EXPECT_FALSE(d.forceRenderModeCPUDevices());
    EXPECT_EQ(d.maxLMVMajorVersion(), 44);
    EXPECT_EQ(d.incomingDebugPort(), -1);
    EXPECT_TRUE(d.wantsFullScreen());
    EXPECT_FALSE(d.autoOrients());
    EXPECT_FALSE(d.wantsLandscape());
    EXPECT_FALSE(d.wantsPortrait());
    EXPECT_FALSE(d.hasDefaultOrientation());
    EXPECT_FALSE(d.exitsOnSuspend());
    EXPECT_FALSE(d.extensions());
    EXPECT_FALSE(d.initialWindowVisible());
    EXPECT_TRUE(d.isPadDevice());
}

TEST_P(CTAppDescriptorTest, KeysOverrideTheDefaults) {
    const CTAppDescriptor d = descriptorFor("full");
    EXPECT_EQ(d.initialWindowContent(), "main.lmv");
    EXPECT_EQ(d.initialWindowTitle(), "Game");
    EXPECT_EQ(d.version(), "2.5");
    EXPECT_EQ(d.appID(), "com.example.game");
    EXPECT_EQ(apiVersionOfDescriptorNamespace(d.namespaceURI()), 25);
    EXPECT_EQ(d.maxLMVMajorVersion(), 40);
    EXPECT_EQ(d.incomingDebugPort(), 0);  // a given port, even 0
    EXPECT_FALSE(d.wantsFullScreen());
    EXPECT_TRUE(d.autoOrients());  // a string read as a truth value
    EXPECT_TRUE(d.wantsLandscape());
    EXPECT_FALSE(d.wantsPortrait());
    EXPECT_TRUE(d.hasDefaultOrientation());
    EXPECT_EQ(d.extensions(), (std::vector<std::string>{"com.a", "com.b"}));
    EXPECT_TRUE(d.debugMode());
    EXPECT_TRUE(d.wantsTextureUploadTracking());
}

TEST_P(CTAppDescriptorTest, AspectRatioSettings) {
    struct Case {
        const char* dict;
        bool landscape;
        bool portrait;
    };
    for (const Case c : {Case{"portrait", false, true}, Case{"any", false, false}, Case{"number", false, false}}) {
        const CTAppDescriptor d = descriptorFor(c.dict);
        EXPECT_EQ(d.wantsLandscape(), c.landscape) << c.dict;
        EXPECT_EQ(d.wantsPortrait(), c.portrait) << c.dict;
    }
}

TEST_P(CTAppDescriptorTest, ForcedCpuDevices) {
    struct Case {
        const char* renderMode;
        const char* machine;
        const char* expected;
    };
    const std::vector<Case> cases{
        {"gpu", "iPad3,4", "cpu"},       // a prefix entry names every iPad3,n
        {"gpu", "iPhone4,10", "gpu"},    // a comma entry needs the identical identifier
        {"gpu", "iPhone4,1", "cpu"},
        {"direct", "iPad8,1", "direct"},
        {"cpu", "iPad9,1", "cpu"},  // already cpu: the list is not needed
    };
    for (const Case& c : cases) {
        CTAppDescriptor d = descriptorFor(c.renderMode, c.machine);
        EXPECT_EQ(d.renderMode(), c.expected) << c.machine;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, CTAppDescriptorTest, ::testing::Values("FMT_XML", "FMT_BINARY"));

TEST(InfoDictionaryTest, RefusesWhatIsNoDictionary) {
    for (std::string_view bytes : {std::string_view{""}, std::string_view{"not a plist"},
                                   std::string_view{"<?xml version=\"1.0\"?><plist><array/></plist>"}}) {
        EXPECT_FALSE(host::InfoDictionary::parse(bytes).dictionary) << bytes;
    }
}

TEST(InfoDictionaryTest, StringsReadAsTruthValuesAndIntegers) {
    struct Case {
        const char* text;
        bool truth;
        int32_t integer;
    };
    for (const Case c : {Case{"YES", true, 0}, Case{"  true", true, 0}, Case{"no", false, 0}, Case{"-007", true, -7},
                         Case{"00", false, 0}, Case{"12abc", true, 12}, Case{"", false, 0},
                         Case{"99999999999", true, INT32_MAX}}) {
        EXPECT_EQ(host::stringReadsTrue(c.text), c.truth) << c.text;
        EXPECT_EQ(host::leadingInteger(c.text), c.integer) << c.text;
    }
}

TEST(DescriptorNamespacesTest, VersionsMapToApiVersions) {
    struct Case {
        const char* version;
        int32_t api;
    };
    for (const Case c : {Case{"1.0", 1}, Case{"1.5.1", 4}, Case{"2.7", 13}, Case{"3.5", 25}, Case{"4.0", 35},
                         Case{"13.0", 37}, Case{"20.0", 51}, Case{"32.0", 75}, Case{"33.1", 77}}) {
        EXPECT_EQ(apiVersionOfDescriptorNamespace(descriptorNamespaceURI(c.version)), c.api) << c.version;
    }
    EXPECT_EQ(apiVersionOfDescriptorNamespace("http://example.com/app/3.5"), 1);
    EXPECT_EQ(apiVersionOfDescriptorNamespace(descriptorNamespaceURI("5.0")), 1);
    EXPECT_EQ(newestDescriptorNamespaceURI(), descriptorNamespaceURI("33.1"));
}

}  // namespace
}  // namespace ios
