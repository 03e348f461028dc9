#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>

#include "render/filters/FilterList.h"
#include "render/filters/FilterRecordStream.h"
#include "render/filters/LegacyFilterArguments.h"
#include "render/filters/NativeBlurFilter.h"
#include "render/filters/NativeColorMatrixFilter.h"
#include "render/filters/NativeConvolutionFilter.h"
#include "render/filters/NativeDisplacementMapFilter.h"
#include "render/filters/NativeGradientFilter.h"
#include "render/filters/NativeShaderFilter.h"
#include "render/filters/ShadowKinds.h"
#include "tests/render/filters/FilterTestSupport.h"

namespace lumio {

// The script objects a test host makes: the class name and the filter they hold.
class FilterScriptObject {
public:
    std::string className;
    std::unique_ptr<NativeBitmapFilter> filter;
};

namespace {

class ListScriptHost final : public FilterScriptHost {
public:
    FilterScriptObject* createFilterObject(const char* className, std::unique_ptr<NativeBitmapFilter> filter) override {
        objects.push_back(std::make_unique<FilterScriptObject>(FilterScriptObject{className, std::move(filter)}));
        return objects.back().get();
    }
    std::vector<std::unique_ptr<FilterScriptObject>> objects;
};

// A filter list record of the eight movie kinds with an unknown id (9) between them.
filtertest::RecordBytes eightKindsRecord() {
    filtertest::RecordBytes r;
    r.u8(9);
    // Drop shadow: distance 4 at angle 0, blur 4, quality 1, outer, the object drawn.
    r.u8(0).rgba(0x80102030u).fixed(4).fixed(4).fixed(0).fixed(4).u16(256).u8(0x20 | 1);
    // Blur 6 by 2, quality 2 (in the top 5 bits).
    r.u8(1).fixed(6).fixed(2).u8(2 << 3);
    // An unknown id: no record follows it.
    r.u8(9);
    // Glow: blur 3, strength 2, outer, quality 1.
    r.u8(2).rgba(0xff00ff00u).fixed(3).fixed(3).u16(512).u8(0x20 | 1);
    // Bevel: distance 2 at a quarter turn, blur 2, outer (inner flag clear), quality 1.
    r.u8(3).rgba(0xffffffffu).rgba(0xff000000u).fixed(2).fixed(2).fixed(1.5707963).fixed(2).u16(256).u8(0x20 | 1);
    // Gradient glow: two stops, outer, no distance, blur 2.
    r.u8(4).u8(2).rgba(0x00ffffffu).rgba(0xffff0000u).u8(0).u8(255).fixed(2).fixed(2).fixed(0).fixed(0).u16(256).u8(0x20 | 1);
    // Convolution 3 x 5, divisor 15, bias 1, all ones, default colour, clamp and preserveAlpha.
    r.u8(5).u8(3).u8(5).f32(15).f32(1);
    for (int32_t i = 0; i < 15; ++i) r.f32(1);
    r.rgba(0xff336699u).u8(3);
    // Colour matrix: the identity with half alpha.
    r.u8(6);
    for (int32_t i = 0; i < 20; ++i) r.f32(i == 0 || i == 6 || i == 12 ? 1.0f : i == 18 ? 0.5f : 0.0f);
    // Gradient bevel: three stops, inner.
    r.u8(7).u8(3).rgba(0xff000000u).rgba(0x00808080u).rgba(0xffffffffu).u8(0).u8(128).u8(255);
    r.fixed(3).fixed(3).fixed(0.7).fixed(2).u16(256).u8(0x80 | 0x20 | 1);
    return r;
}

TEST(FilterListTest, MovieRecordsOfEveryKindSurviveCloneCompareAndScriptObjects) {
    const filtertest::RecordBytes record = eightKindsRecord();
    FilterRecordStream stream(record.bytes().data(), record.size());
    FilterList list;
    EXPECT_EQ(list.readFromMovie(stream), record.size());
    EXPECT_FALSE(stream.hasError());
    ASSERT_EQ(list.count(), 8);

    // Bounds of each kind on the reference rectangle, in list order.
    const SRECT reference{0, 100, 0, 100};
    const struct {
        int32_t movieId;
        const char* className;
        SRECT bounds;
    } kinds[] = {
        {0, "lumio.filters.DropShadowFilter", {0, 106, -2, 102}},  {1, "lumio.filters.BlurFilter", {-7, 107, -2, 102}},
        {2, "lumio.filters.GlowFilter", {-2, 102, -2, 102}},       {3, "lumio.filters.BevelFilter", {-2, 102, -4, 104}},
        {4, "lumio.filters.GradientGlowFilter", {-2, 102, -2, 102}}, {5, "lumio.filters.ConvolutionFilter", {-1, 101, -2, 102}},
        {6, "lumio.filters.ColorMatrixFilter", {0, 100, 0, 100}},  {7, "lumio.filters.GradientBevelFilter", {0, 100, 0, 100}},
    };
    const NativeBitmapFilter* f = list.head();
    for (const auto& k : kinds) {
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->movieFilterId(), k.movieId);
        EXPECT_STREQ(f->className(), k.className);
        SRECT out;
        ASSERT_TRUE(f->computeBounds(reference, reference, out, 1, {}));
        EXPECT_EQ(out, k.bounds) << k.className;
        f = f->next();
    }
    EXPECT_EQ(list.tail()->previous()->movieFilterId(), 6);

    // A copy is equal and its script objects carry every parameter.
    FilterList copy;
    copy.copyFrom(list);
    EXPECT_TRUE(copy.equals(list));
    copy.copyFrom(copy);
    EXPECT_EQ(copy.count(), 8);
    ListScriptHost host;
    for (const NativeBitmapFilter* g = list.head(); g != nullptr; g = g->next()) {
        const FilterScriptObject* object = g->createScriptObject(host);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->className, g->className());
        EXPECT_TRUE(object->filter->equals(*g)) << g->className();
    }
    // One parameter apart is not equal; neither is the same pair in swapped order.
    static_cast<NativeBlurFilter*>(copy.head()->next())->setQuality(3);
    EXPECT_FALSE(copy.equals(list));
    FilterList a, b;
    a.append(std::make_unique<NativeDropShadowFilter>());
    a.append(std::make_unique<NativeGlowFilter>());
    b.append(std::make_unique<NativeGlowFilter>());
    b.append(std::make_unique<NativeDropShadowFilter>());
    EXPECT_FALSE(a.equals(b));
    EXPECT_TRUE(a.equals(a));
}

TEST(FilterListTest, CutAndEmptyRecords) {
    const filtertest::RecordBytes record = eightKindsRecord();
    struct Case {
        int64_t end;
        int64_t length;
        int64_t answer;
        bool error;
        int32_t kept;
    };
    const Case cases[] = {
        // Cut inside the blur record (bytes 26 to 34): the blur reads as zeros, the flag is set.
        {30, -1, 0, true, 2},
        // The stream's end reached exactly before an id: 0 without the flag.
        {35, -1, 0, false, 2},
        // A set length reached there instead: the flag is set.
        {record.size(), 35, 0, true, 2},
    };
    for (const Case& c : cases) {
        FilterRecordStream stream(record.bytes().data(), c.end, c.length);
        FilterList list;
        EXPECT_EQ(list.readFromMovie(stream), c.answer) << c.end;
        EXPECT_EQ(stream.hasError(), c.error) << c.end;
        EXPECT_EQ(list.count(), c.kept) << c.end;
    }
    const uint8_t none[] = {0};
    FilterRecordStream empty(none, 1);
    FilterList list;
    EXPECT_EQ(list.readFromMovie(empty), 1);
    EXPECT_EQ(list.count(), 0);
    FilterRecordStream flagged(none, 1);
    flagged.setError();
    EXPECT_EQ(list.readFromMovie(flagged), 0);
}

// Legacy arguments as plain values: numbers, strings, arrays of numbers.
class ValueArguments final : public LegacyFilterArguments {
public:
    using Value = std::variant<double, std::string, std::vector<double>>;
    explicit ValueArguments(std::vector<Value> values) : values_(std::move(values)) {}
    [[nodiscard]] int32_t count() const override { return static_cast<int32_t>(values_.size()); }
    [[nodiscard]] double number(int32_t i) const override {
        const Value& v = values_[static_cast<size_t>(i)];
        return std::holds_alternative<double>(v) ? std::get<double>(v) : std::nan("");
    }
    [[nodiscard]] int32_t integer(int32_t i) const override {
        const double n = number(i);
        return std::isfinite(n) ? static_cast<int32_t>(static_cast<int64_t>(n)) : 0;
    }
    [[nodiscard]] bool truth(int32_t i) const override { return number(i) != 0.0; }
    [[nodiscard]] std::string text(int32_t i) const override {
        const Value& v = values_[static_cast<size_t>(i)];
        return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : std::string();
    }
    [[nodiscard]] int32_t arrayLength(int32_t i) const override {
        const Value& v = values_[static_cast<size_t>(i)];
        return std::holds_alternative<std::vector<double>>(v) ? static_cast<int32_t>(std::get<std::vector<double>>(v).size()) : -1;
    }
    [[nodiscard]] double arrayNumber(int32_t i, int32_t element) const override {
        return std::get<std::vector<double>>(values_[static_cast<size_t>(i)])[static_cast<size_t>(element)];
    }
    [[nodiscard]] std::shared_ptr<DisplacementMapSource> bitmap(int32_t) const override { return nullptr; }
    [[nodiscard]] bool point(int32_t, double&, double&) const override { return false; }

private:
    std::vector<Value> values_;
};

TEST(FilterListTest, LegacyConstructorsAndArrays) {
    using V = std::vector<double>;
    const NativeBlurFilter blur(ValueArguments({300.0, 2.5, 40.0}));
    EXPECT_EQ(blur.blurX(), 255.0);
    EXPECT_EQ(blur.blurY(), 2.5);
    EXPECT_EQ(blur.quality(), 15);
    const NativeDropShadowFilter shadow(ValueArguments({5.0, 90.0, double(0x123456), 0.5}));
    EXPECT_EQ(shadow.record().distance, 5.0);
    EXPECT_EQ(shadow.record().color, 0x7f123456u);
    EXPECT_NEAR(shadow.angleDegrees(), 90.0, 1e-9);
    const NativeBevelFilter bevel(ValueArguments({1.0, 0.0, 0.0, 1.0, 0.0, 1.0, 2.0, 2.0, 1.0, 1.0, std::string("outer")}));
    EXPECT_STREQ(bevel.type(), "outer");
    // Gradient arrays: colours without alpha, rounded alphas (255 where missing), ratios capping the count.
    const NativeGradientFilter gradient(true, ValueArguments({4.0, 45.0, V{0xff0000, 0x00ff00, 0x0000ff}, V{0.5, 1.0}, V{0, 300}}));
    EXPECT_EQ(gradient.stops().count, 2);
    EXPECT_EQ(gradient.stops().colors[0], 0x80ff0000u);
    EXPECT_EQ(gradient.stops().ratios[1], 255);
    EXPECT_NE(gradient.ramp()[255], 0u);
    const NativeColorMatrixFilter matrix(ValueArguments({V{2, 0, 0, 0, 0, 0, 1}}));
    EXPECT_EQ(matrix.matrix()[0], 2.0f);
    EXPECT_EQ(matrix.matrix()[12], 0.0f);
    // Convolution: the divisor defaults to the weights' sum; the colour's alpha becomes 255.
    const NativeConvolutionFilter convolution(ValueArguments({2.0, 2.0, V{1, 2, 3}}));
    EXPECT_EQ(convolution.capacity(), 4);
    EXPECT_EQ(convolution.divisor(), 6.0f);
    const NativeConvolutionFilter colored(ValueArguments({1.0, 1.0, V{1}, 1.0, 0.0, 1.0, 0.0, double(0x112233)}));
    EXPECT_EQ(colored.color(), 0xff112233u);
    EXPECT_FALSE(colored.clamp());

    float floats[4] = {9, 9, 9, 9};
    EXPECT_TRUE(legacyArrayToFloats(ValueArguments({V{1.5, 2.5}}), 0, floats, 4));
    EXPECT_EQ(floats[1], 2.5f);
    EXPECT_EQ(floats[3], 0.0f);
    EXPECT_FALSE(legacyArrayToFloats(ValueArguments({1.0}), 0, floats, 4));
}

// A legacy filters array: its elements' filters, null for other values; it counts the reads of its
// length (a script's length may run script on every read).
class FilterArray final : public LegacyFilterArrayView {
public:
    explicit FilterArray(std::vector<const NativeBitmapFilter*> elements) : elements_(std::move(elements)) {}
    [[nodiscard]] int32_t length() const override {
        ++lengthReads;
        return static_cast<int32_t>(elements_.size());
    }
    [[nodiscard]] const NativeBitmapFilter* filterAt(int32_t i) const override { return elements_[static_cast<size_t>(i)]; }

    mutable int lengthReads = 0;

private:
    std::vector<const NativeBitmapFilter*> elements_;
};

class FilterArrayCollector final : public LegacyFilterArrayBuilder {
public:
    bool append(const NativeBitmapFilter& filter) override {
        names.emplace_back(filter.className());
        return true;
    }
    std::vector<std::string> names;
};

TEST(FilterListTest, LegacyArraysKeepClonesOfFilterElements) {
    NativeBlurFilter blur;
    NativeShaderFilter shader(nullptr);
    FilterList list;
    list.append(std::make_unique<NativeGlowFilter>());
    // A number (null here), a blur and a shader filter (no legacy class): one clone of the blur.
    const FilterArray array({nullptr, &blur, &shader});
    list.setFromLegacyArray(&array);
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(array.lengthReads, 1);
    EXPECT_NE(list.head(), &blur);
    EXPECT_TRUE(list.head()->equals(blur));
    FilterArrayCollector collector;
    EXPECT_TRUE(list.toLegacyArray(collector));
    EXPECT_EQ(collector.names, std::vector<std::string>{"lumio.filters.BlurFilter"});
    list.setFromLegacyArray(nullptr);
    EXPECT_EQ(list.count(), 0);
}


TEST(FilterListTest, ShaderFilterRefusesAndGrowsTheSourceBounds) {
    NativeShaderFilter filter(nullptr);
    auto* shader = reinterpret_cast<ShaderObject*>(&filter);  // any address names a shader here
    EXPECT_EQ(filter.setShader(nullptr, true).errorId, 2007);
    EXPECT_EQ(filter.setShader(shader, false).errorId, 2171);
    EXPECT_FALSE(filter.setShader(shader, true).refused());
    // Every use fails: no byte code, or no kernel from the compile.
    EXPECT_EQ(filter.prepareForUse(nullptr, false).errorId, 2171);
    EXPECT_EQ(filter.prepareForUse(nullptr, true).errorId, 2004);
    EXPECT_EQ(filter.program(), nullptr);
    EXPECT_EQ(filter.setExtension({1, 2, -3, 4}).errorId, 2006);
    SRECT out;
    ASSERT_TRUE(filter.computeBounds({0, 100, 0, 100}, {10, 20, 10, 20}, out, 20, {}));
    EXPECT_EQ(out, (SRECT{0, 100, 0, 100}));
    ASSERT_FALSE(filter.setExtension({1, 2, 3, 4}).refused());
    ASSERT_TRUE(filter.computeBounds({0, 100, 0, 100}, {10, 20, 10, 20}, out, 20, {}));
    EXPECT_EQ(out, (SRECT{-20, 140, -60, 180}));
    EXPECT_EQ(filter.originShift({}), (SPOINT{1, 3}));
    EXPECT_EQ(filter.legacyKind(), 0);
    EXPECT_EQ(filter.movieFilterId(), 10);
    FilterApply call;
    EXPECT_FALSE(filter.applyFilter(call));
    // Equal by shader alone; a clone keeps shader and extension and has no program.
    const std::unique_ptr<NativeBitmapFilter> copy = filter.clone();
    EXPECT_TRUE(copy->equals(filter));
    EXPECT_EQ(static_cast<const NativeShaderFilter&>(*copy).extension(), filter.extension());
}

// A device that makes one implementation per filter and keeps a resource list.
class CountingGpuDevice final : public FilterGpuDevice {
public:
    std::unique_ptr<FilterGpuImplementation> createFilterImplementation(const NativeBitmapFilter& filter) override {
        ++made;
        return filter.kind() == FilterKind::Shader ? nullptr : std::make_unique<FilterGpuImplementation>();
    }
    void attachResource(NativeBitmapFilter&) override { ++attached; }
    void detachResource(NativeBitmapFilter&) override { --attached; }
    int32_t made = 0;
    int32_t attached = 0;
};

TEST(FilterListTest, GpuImplementationsAreMadeOnceAndReleased) {
    CountingGpuDevice device;
    {
        NativeBlurFilter blur;
        FilterGpuImplementation* first = blur.acquireGpuImplementation(device);
        EXPECT_NE(first, nullptr);
        EXPECT_EQ(blur.acquireGpuImplementation(device), first);
        EXPECT_EQ(device.made, 1);
        EXPECT_EQ(device.attached, 1);
        blur.releaseGpuData();
        EXPECT_EQ(blur.gpuImplementation(), nullptr);
        EXPECT_EQ(device.attached, 0);
        // A clone has none; the destructor releases what is held.
        (void)blur.acquireGpuImplementation(device);
        EXPECT_EQ(blur.clone()->gpuImplementation(), nullptr);
        NativeShaderFilter shader(nullptr);
        EXPECT_EQ(shader.acquireGpuImplementation(device), nullptr);
        EXPECT_EQ(blur.restoreGpuData(), 0);
        EXPECT_EQ(blur.gpuBytes(), 0);
    }
    EXPECT_EQ(device.attached, 0);
}

}  // namespace
}  // namespace lumio
