/*
 * Checks the conversions between engine filter lists and the filter objects scripts see, in both
 * directions, and the native that copies one filter object. The fixture plants class objects in a
 * global package, because the conversion finds a filter's class and prototype through names that
 * scripts can change. A list is then turned into an array, or an array into a list, and the engine
 * filters on both sides are walked in step and compared with equals. Later tests break the package
 * or the length on purpose to see what the conversion falls back to.
 */
#include "player/legacy/natives/LegacyFilterObjects.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "player/legacy/LegacyFunctionCall.h"
#include "player/legacy/ScriptObjectKind.h"
#include "render/filters/FilterList.h"
#include "render/filters/NativeBlurFilter.h"
#include "render/filters/NativeColorMatrixFilter.h"
#include "render/filters/NativeConvolutionFilter.h"
#include "render/filters/NativeDisplacementMapFilter.h"
#include "render/filters/NativeGradientFilter.h"
#include "render/filters/NativeShaderFilter.h"
#include "render/filters/ShadowKinds.h"
#include "tests/player/legacy/LegacyFilterFixture.h"

namespace lumio {
namespace {

using testing::kBevelClass;
using testing::kFilterCopyClass;

class LegacyFilterObjectsTest : public testing::LegacyFilterFixture {
protected:
    // The global "lumio.filters" with a class of each name; answers the package object.
    ScriptObject* addFilterClasses(const std::vector<const char*>& names) {
        // The package is hooked into the global object before its classes exist, which is fine
        // since nothing looks them up until a test converts a filter. It is returned so that a
        // test can add or change classes afterwards.
        ScriptObject* package = newObject();
        (void)addGlobalClass("lumio")->setVariable(name("filters"), objectValue(package), 0);
        for (const char* className : names) {
            // Every class gets a prototype object of its own, so a matching prototype link proves
            // that the right class was found.
            ScriptObject* classObject = newObject();
            (void)classObject->setVariable(name("prototype"), objectValue(newObject()), 0);
            (void)package->setVariable(name(className), objectValue(classObject), 0);
            classes_[className] = classObject;
        }
        return package;
    }
    ScriptObject* prototypeOf(const char* className) {
        // Reads the slot as it is now. The name must have been given to addFilterClasses, since an
        // unknown one would enter a null class and dereference it.
        return NativeCallRecord::objectOfValue(slotValue(*classes_[className], "prototype"));
    }
    // The engine filters of every kind, each changed from its defaults, the shader last.
    static void fillList(FilterList& list) {
        // A value away from the default lets equals tell a copied filter from a newly made one: a
        // default shadow would not match distance 9.
        auto shadow = std::make_unique<NativeDropShadowFilter>();
        shadow->setDistance(9);
        list.append(std::move(shadow));
        auto blur = std::make_unique<NativeBlurFilter>();
        blur->setQuality(3);
        list.append(std::move(blur));
        auto glow = std::make_unique<NativeGlowFilter>();
        glow->setColor(0x00ff00);
        list.append(std::move(glow));
        auto bevel = std::make_unique<NativeBevelFilter>();
        bevel->setType("full");
        list.append(std::move(bevel));
        // The flag picks the class: false reads back as GradientGlowFilter and true as
        // GradientBevelFilter.
        auto gradientGlow = std::make_unique<NativeGradientFilter>(false);
        gradientGlow->setColors({0xff0000, 0x0000ff});
        list.append(std::move(gradientGlow));
        list.append(std::make_unique<NativeGradientFilter>(true));
        auto convolution = std::make_unique<NativeConvolutionFilter>();
        convolution->resize(2, 2);
        list.append(std::move(convolution));
        list.append(std::make_unique<NativeColorMatrixFilter>());
        auto displacement = std::make_unique<NativeDisplacementMapFilter>();
        displacement->setScaleX(3);
        list.append(std::move(displacement));
        // Last on purpose: it has no legacy class and is skipped on the way back, so at the end it
        // does not shift the positions of the other nine.
        list.append(std::make_unique<NativeShaderFilter>(nullptr));
    }

    // Class objects by name, kept so that prototype and constructor links can be compared by
    // identity.
    std::map<std::string, ScriptObject*> classes_;
};

TEST_F(LegacyFilterObjectsTest, AFilterListReadsBackAsObjectsOfTheLegacyClasses) {
    const std::vector<const char*> names = {"DropShadowFilter",   "BlurFilter",          "GlowFilter",
                                            "BevelFilter",        "GradientGlowFilter",  "GradientBevelFilter",
                                            "ConvolutionFilter",  "ColorMatrixFilter",   "DisplacementMapFilter"};
    addFilterClasses(names);
    FilterList list;
    fillList(list);
    ScriptObject* array = legacyFilterArray(runtime(), list);
    ASSERT_NE(array, nullptr);
    // Nine filters with a class and the shader. The shader keeps its place in the array, so array
    // index and list position agree.
    ASSERT_EQ(array->getLength(), 10);
    const NativeBitmapFilter* engine = list.head();
    // Stops at nine because names has no entry for the shader at index 9.
    for (int32_t i = 0; i < 9; ++i, engine = engine->next()) {
        ScopedRCScriptAtom element;
        array->getElement(i, element);
        ScriptObject* object = NativeCallRecord::objectOfValue(element);
        ASSERT_NE(object, nullptr) << names[i];
        EXPECT_EQ(object->kindByte(), engine->legacyKind());
        // A copy of the engine filter, equal to it.
        const auto* copy = static_cast<const NativeBitmapFilter*>(object->getNativeData());
        ASSERT_NE(copy, nullptr) << names[i];
        // Were the object to hold the list's own filter, a script changing the object would change
        // the list as well.
        EXPECT_NE(copy, engine);
        EXPECT_TRUE(copy->equals(*engine)) << names[i];
        // An instance of its class.
        EXPECT_EQ(object->prototypeLink(), prototypeOf(names[i])) << names[i];
        EXPECT_EQ(slotValue(*object, "constructor").objectValue(), classes_[names[i]]) << names[i];
        // Masking and then comparing with the whole mask asks for all of its flags and ignores any
        // others the slot has.
        EXPECT_EQ(object->findSlotExact(name("constructor"))->getFlags() & kHiddenPermanentName, kHiddenPermanentName) << names[i];
    }
    // The kinds are those of the legacy classes, in the order of the list.
    std::vector<int32_t> kinds;
    for (int32_t i = 0; i < 9; ++i) {
        ScopedRCScriptAtom element;
        array->getElement(i, element);
        kinds.push_back(NativeCallRecord::objectOfValue(element)->kindByte());
    }
    // Plain numbers, because the check in the loop compares two values from the code under test
    // and would still pass if both moved together.
    EXPECT_EQ(kinds, (std::vector<int32_t>{28, 29, 30, 31, 32, 33, 34, 35, 36}));
    // The shader filter has no legacy class: a plain empty object.
    ScopedRCScriptAtom shader;
    array->getElement(9, shader);
    ScriptObject* plain = NativeCallRecord::objectOfValue(shader);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->isPlainGenericObject());
    // Not even a "constructor" slot is added when there is no class.
    EXPECT_EQ(plain->slotCount(), 0u);
}

TEST_F(LegacyFilterObjectsTest, AnArrayOfFilterObjectsSetsAListOfTheirCopies) {
    addFilterClasses({"DropShadowFilter", "BlurFilter", "GlowFilter", "BevelFilter", "GradientGlowFilter",
                      "GradientBevelFilter", "ConvolutionFilter", "ColorMatrixFilter", "DisplacementMapFilter"});
    FilterList source;
    fillList(source);
    // Ten elements here, eleven with the number pushed below; nine of them hold a filter that can
    // be copied.
    ScriptObject* array = legacyFilterArray(runtime(), source);
    // Elements that are no filter objects are passed over: a number and the shader's plain object.
    array->push(number(4), 0);
    FilterList list;
    setFilterListFromLegacyArray(list, objectValue(array));
    ASSERT_EQ(list.count(), 9);
    const NativeBitmapFilter* read = list.head();
    // Both lists advance together and the shorter one ends the loop. This pairs the right filters
    // only because the skipped shader is the last of the source.
    for (const NativeBitmapFilter* made = source.head(); read != nullptr; made = made->next(), read = read->next()) {
        EXPECT_TRUE(read->equals(*made)) << made->className();
    }
    // A value that is no object empties the list and does not leave the nine filters in place.
    setFilterListFromLegacyArray(list, number(1));
    EXPECT_EQ(list.count(), 0);
}

TEST_F(LegacyFilterObjectsTest, AnArrayLengthIsReadOnceAndCapped) {
    ScriptObject* blur = construct(testing::kBlurClass, {});
    // An ordinary object and not an Array, so that "length" can be replaced by any value.
    ScriptObject* array = newObject();
    array->setElement(0, objectValue(blur));
    // A "length" object: its valueOf runs once however many elements are read.
    int lengthReads = 0;
    ScriptObject* length = newObject();
    (void)length->setVariable(name("valueOf"), objectValue(native([&](NativeCallRecord& c) {
                                  ++lengthReads;
                                  // The length says three but only index 0 is filled. Indexes 1
                                  // and 2 give no filter, so the list ends up with one.
                                  c.result = number(3);
                              })),
                              0);
    (void)array->setVariable(name("length"), objectValue(length), 0);
    FilterList list;
    setFilterListFromLegacyArray(list, objectValue(array));
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(lengthReads, 1);
    // A length of billions is read only up to the cap: a filter past it is not reached.
    array->setElement(kMaxFilterArrayLength, objectValue(construct(testing::kGlowClass, {})));
    (void)array->setVariable(name("length"), number(2147483647.0), 0);
    // The list still holds the blur from the first call. A count of one after this shows that the
    // list is replaced and not added to.
    setFilterListFromLegacyArray(list, objectValue(array));
    ASSERT_EQ(list.count(), 1);
    // The glow sits at index kMaxFilterArrayLength, one past the last index read, so the blur at
    // index 0 is the only filter found.
    EXPECT_EQ(list.head()->legacyKind(), static_cast<int32_t>(ScriptObjectKind::kBlurFilter));
}

TEST_F(LegacyFilterObjectsTest, MissingClassesGivePlainObjects) {
    NativeBlurFilter blur;
    // Reused by each step below, so every call has to write a result of its own even when the
    // lookup fails.
    ScriptAtom out;
    // No global object at all, then a package without the class, then a class without a prototype.
    makeLegacyFilterObject(blur, runtime(), &out);
    EXPECT_TRUE(NativeCallRecord::objectOfValue(out)->isPlainGenericObject());
    // The package now exists but holds only GlowFilter, so the lookup for the blur gets as far as
    // the last name and fails there.
    ScriptObject* package = addFilterClasses({"GlowFilter"});
    makeLegacyFilterObject(blur, runtime(), &out);
    EXPECT_TRUE(NativeCallRecord::objectOfValue(out)->isPlainGenericObject());
    // Found by its path, yet without a "prototype" slot there is nothing to link an instance to.
    ScriptObject* blurClass = newObject();
    (void)package->setVariable(name("BlurFilter"), objectValue(blurClass), 0);
    makeLegacyFilterObject(blur, runtime(), &out);
    EXPECT_TRUE(NativeCallRecord::objectOfValue(out)->isPlainGenericObject());
    // A prototype that is no object is no class, as for every class looked up by its path.
    (void)blurClass->setVariable(name("prototype"), number(1), 0);
    makeLegacyFilterObject(blur, runtime(), &out);
    EXPECT_TRUE(NativeCallRecord::objectOfValue(out)->isPlainGenericObject());
    // A package that is no object.
    (void)runtime().global->setVariable(name("lumio"), number(1), 0);
    makeLegacyFilterObject(blur, runtime(), &out);
    EXPECT_TRUE(NativeCallRecord::objectOfValue(out)->isPlainGenericObject());
}

TEST_F(LegacyFilterObjectsTest, ACopyIsASeparateFilterOfTheSameKindAndPrototype) {
    ScriptObject* bevel = construct(kBevelClass, {number(5)});
    // This prototype belongs to no class, so the copy can only have taken its link from the source
    // object.
    ScriptObject* prototype = newObject();
    (void)bevel->setPrototype(objectValue(prototype), 0);
    ScriptObject* copy = NativeCallRecord::objectOfValue(call(kFilterCopyClass, kFilterCopyMethod, objectValue(bevel), {}));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, bevel);
    EXPECT_EQ(copy->kind(), ScriptObjectKind::kBevelFilter);
    EXPECT_EQ(copy->prototypeLink(), prototype);
    // Each object has a native filter of its own, which is what keeps the changes below apart.
    EXPECT_NE(copy->getNativeData(), bevel->getNativeData());
    // Changing the copy leaves the source as it was.
    (void)set(kBevelClass, copy, 2, number(40));
    (void)set(kBevelClass, copy, 24, text("outer"));
    // Method 2 wrote the value that method 1 reads: 40 on the copy, while the source still has the
    // 5 it was constructed with.
    EXPECT_EQ(numberOf(get(kBevelClass, copy, 1)), 40);
    EXPECT_EQ(numberOf(get(kBevelClass, bevel, 1)), 5);
    // The source was constructed with one argument, so this is the type it started with; method 24
    // wrote "outer" to the copy alone.
    EXPECT_EQ(textOf(get(kBevelClass, bevel, 23)), "inner");
    // Every filter kind copies; the copy of a copy too.
    for (const uint32_t classId : {testing::kDropShadowClass, testing::kBlurClass, testing::kGlowClass,
                                   testing::kGradientClass, testing::kConvolutionClass, testing::kColorMatrixClass,
                                   testing::kDisplacementClass}) {
        ScriptObject* source = construct(classId, {});
        ScriptObject* made = NativeCallRecord::objectOfValue(call(kFilterCopyClass, kFilterCopyMethod, objectValue(source), {}));
        ASSERT_NE(made, nullptr) << classId;
        EXPECT_EQ(made->kind(), source->kind()) << classId;
        EXPECT_TRUE(static_cast<NativeBitmapFilter*>(made->getNativeData())->equals(*static_cast<NativeBitmapFilter*>(source->getNativeData())));
    }
    // Taken after the copy was changed, so it must show 40 and not the 5 of the first source.
    ScriptObject* second = NativeCallRecord::objectOfValue(call(kFilterCopyClass, kFilterCopyMethod, objectValue(copy), {}));
    EXPECT_EQ(numberOf(get(kBevelClass, second, 1)), 40);
}

TEST_F(LegacyFilterObjectsTest, OnlyFilterObjectsCopy) {
    ScriptObject* plain = newObject();
    EXPECT_TRUE(call(kFilterCopyClass, kFilterCopyMethod, objectValue(plain), {}).isUndefined());
    EXPECT_TRUE(call(kFilterCopyClass, kFilterCopyMethod, number(3), {}).isUndefined());
    // A real filter as this, but method 0 of the class: only kFilterCopyMethod makes a copy.
    EXPECT_TRUE(call(kFilterCopyClass, 0, objectValue(construct(testing::kBlurClass, {})), {}).isUndefined());
    // A filter kind without its filter gives an empty object.
    ScriptObject* hollow = newObject();
    // The kind byte claims a blur filter while no native data is attached.
    hollow->setKind(static_cast<uint8_t>(ScriptObjectKind::kBlurFilter));
    ScriptObject* made = NativeCallRecord::objectOfValue(call(kFilterCopyClass, kFilterCopyMethod, objectValue(hollow), {}));
    ASSERT_NE(made, nullptr);
    // An object, unlike the undefined that a plain source gives: the kind decides whether there is
    // a result, the native data whether it holds a filter.
    EXPECT_TRUE(made->isPlainGenericObject());
}

}  // namespace
}  // namespace lumio
